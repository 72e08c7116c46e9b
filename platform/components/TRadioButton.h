#pragma once

#include "TControl.h"

class QRadioButton;

// A radio button. Checking it, by the user or from code, unchecks the radio
// buttons on the same parent and then fires its click; checking a checked
// button does nothing. The radio buttons on one parent are a group: the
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

protected:
    // A click focuses a button that Tab passes by.
    Qt::FocusPolicy FocusPolicyFor(bool tabStop) const override { return tabStop ? Qt::StrongFocus : Qt::ClickFocus; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onUserClick();
    // The group's buttons that can take the focus, in tab order.
    QList<TRadioButton *> group() const;
    void moveInGroup(int step);

    QRadioButton *m_button;
    bool m_checked = false;
};
