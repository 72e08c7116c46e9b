/*
 * Wraps a toolkit radio button and keeps the grouping itself. A user click reaches SetChecked
 * through onUserClick, which then records the state, unchecks the siblings and fires Click last.
 * The toolkit's setChecked emits no clicked signal, so the handler is not re-entered.
 */
#include "TRadioButton.h"

#include "TApplication.h"

#include <QRadioButton>

TRadioButton::TRadioButton(QWidget *parent) : TControl(parent), m_button(new QRadioButton(this))
{
    // Each toolkit button sits alone in its wrapper, so grouping is done here.
    m_button->setAutoExclusive(false);
    Wrap(m_button);
    SetBounds(0, 0, 113, 17);
    connect(m_button, &QRadioButton::clicked, this, [this] { TApplication::guard([this] { onUserClick(); }); });
}

QString TRadioButton::Caption() const { return m_button->text(); }

void TRadioButton::SetCaption(const QString &caption) { m_button->setText(caption); }

void TRadioButton::onUserClick()
{
    if (m_checked)
        m_button->setChecked(true); // a click never unchecks a radio button
    else
        SetChecked(true);
}

void TRadioButton::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    m_button->setChecked(checked);
    // Unchecking stops here, without a Click, so the calls made to siblings below go one level
    // deep.
    if (!checked)
        return;
    if (QWidget *p = parentWidget())
        for (QObject *sibling : p->children())
            if (auto *radio = qobject_cast<TRadioButton *>(sibling); radio && radio != this)
                radio->SetChecked(false);
    Click();
}
