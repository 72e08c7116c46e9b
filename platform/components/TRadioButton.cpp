/*
 * Makes the radio buttons on one parent act as a group, although each wraps its own QRadioButton.
 * m_checked holds the state and the inner button mirrors it. Clicks, arrow keys and calls from
 * code meet in SetChecked, which unchecks the siblings and fires the click.
 */
#include "TRadioButton.h"

#include "FormHost.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

TRadioButton::TRadioButton(QWidget *parent) : TControl(parent), m_button(new QRadioButton(this))
{
    // Each toolkit button sits alone in its wrapper, so grouping is done here.
    m_button->setAutoExclusive(false);
    Wrap(m_button);
    SetBounds(0, 0, 113, 17);
    m_button->installEventFilter(this);
    connect(m_button, &QRadioButton::clicked, this, [this] { FormHost::guard([this] { onUserClick(); }); });
}

QString TRadioButton::Caption() const { return m_button->text(); }

void TRadioButton::SetCaption(const QString &caption) { m_button->setText(caption); }

void TRadioButton::onUserClick()
{
    // Qt has already toggled the inner button when this runs, so its mark must be put back.
    // SetChecked would not do it, because m_checked is still true and it returns early.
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
    SetTabStop(checked);
    // Unchecking ends here, without touching siblings or firing a click, so the calls made below
    // do not spread any further.
    if (!checked)
        return;
    if (QWidget *p = parentWidget())
        for (QObject *sibling : p->children())
            if (auto *radio = qobject_cast<TRadioButton *>(sibling); radio && radio != this)
                radio->SetChecked(false);
    Click();
}

// Given a parent, the list holds this button even when it is hidden or disabled; moveInGroup needs
// that for its index and its modulo.
QList<TRadioButton *> TRadioButton::group() const
{
    QList<TRadioButton *> buttons;
    if (QWidget *p = parentWidget())
        for (QObject *sibling : p->children())
            if (auto *radio = qobject_cast<TRadioButton *>(sibling);
                radio && (radio == this || (radio->isVisible() && radio->isEnabled())))
                buttons.append(radio);
    // The sort is stable, so buttons with equal tab orders keep the order of the parent's
    // children.
    std::stable_sort(buttons.begin(), buttons.end(), [](const TRadioButton *a, const TRadioButton *b) {
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder()); // -1 sorts last
    });
    return buttons;
}

void TRadioButton::moveInGroup(int step)
{
    const QList<TRadioButton *> buttons = group();
    const qsizetype here = buttons.indexOf(this);
    // Adding the size keeps the index from going negative and wraps at both ends: among three
    // buttons, step -1 from 0 gives (0 - 1 + 3) % 3 = 2, and step 1 from 2 gives 0.
    TRadioButton *target = buttons[(here + step + buttons.size()) % buttons.size()];
    target->m_button->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    target->SetChecked(true);
}

bool TRadioButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrows on the numeric keypad carry KeypadModifier and still count; with Shift, Ctrl or
        // Alt held the key is passed on.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return TControl::eventFilter(watched, event);
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            return TControl::eventFilter(watched, event);
        }
        FormHost::guard([this, step] { moveInGroup(step); });
        // Reports the key as handled, so the inner button does not act on the arrow as well.
        return true;
    }
    return TControl::eventFilter(watched, event);
}
