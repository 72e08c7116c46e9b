#pragma once

#include "TControl.h"

class QRadioButton;

// A radio button. Checking it, by the user or from code, unchecks the radio
// buttons on the same parent and then fires its click; checking a checked
// button does nothing.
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

private:
    void onUserClick();

    QRadioButton *m_button;
    bool m_checked = false;
};
