#pragma once

#include "TControl.h"

class QRadioButton;

// A radio button. Checking it, by the user, an assistive tool or from code,
// unchecks the radio buttons on the same parent and then fires its click;
// checking a checked button does nothing, and nothing but checking another
// unchecks it. The radio buttons on one parent are a group: the
// checked one is the group's tab stop, and the arrow keys move to the next
// or previous button of the group and check it.
class TRadioButton : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TRadioButton(QWidget *parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);

    QAccessibleInterface *CreateAccessible(QWidget *target) override;

protected:
    // A click focuses a button that Tab passes by.
    Qt::FocusPolicy FocusPolicyFor(bool tabStop) const override { return tabStop ? Qt::StrongFocus : Qt::ClickFocus; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whatever changed the toolkit button (pointer, keys) comes here.
    void onToggled(bool on);
    // The group's buttons that can take the focus, in tab order.
    QList<TRadioButton *> group() const;
    void moveInGroup(int step);

    QRadioButton *m_button;
    bool m_checked = false;
};
