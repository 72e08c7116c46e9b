#include "TRadioButton.h"

#include "AccessibleControl.h"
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
    connect(m_button, &QRadioButton::toggled, this,
            [this](bool on) { FormHost::guard([this, on] { onToggled(on); }); });
}

QString TRadioButton::Caption() const { return m_button->text(); }

void TRadioButton::SetCaption(const QString &caption) { m_button->setText(caption); }

void TRadioButton::onToggled(bool on)
{
    if (on == m_checked)
        return; // SetChecked at work
    if (on)
        SetChecked(true);
    else
        m_button->setChecked(true); // a click never unchecks a radio button
}

QAccessibleInterface *TRadioButton::CreateAccessible(QWidget *target)
{
    // The toolkit button is what takes the focus, so it is the one to describe;
    // alone in its wrapper it would pass for a check box.
    if (target != m_button)
        return nullptr;
    auto *face = new AccessibleControl(m_button, QAccessible::RadioButton,
                                       [this] { return AccessibleControl::WithoutAccelerator(Caption()); });
    face->SetStates([this](QAccessible::State &s) {
        s.checkable = true;
        s.checked = m_checked;
    });
    const auto check = [this] { SetChecked(true); };
    face->AddAction(QAccessibleActionInterface::pressAction(), check);
    face->AddAction(QAccessibleActionInterface::toggleAction(), check);
    return face;
}

void TRadioButton::SetChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    m_button->setChecked(checked);
    SetTabStop(checked);
    QAccessible::State changed;
    changed.checked = true;
    AccessibleControl::StatesChanged(m_button, changed);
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
