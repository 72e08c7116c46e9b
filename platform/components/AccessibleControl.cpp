/*
 * Answers accessibility queries for one widget from the callbacks and actions it was given, and
 * falls back on QAccessibleWidget for the rest. Names and states are computed at each query, so
 * none is stored here; the static notifiers only announce that something changed.
 */
#include "AccessibleControl.h"

#include "FormHost.h"

#include <QWidget>

AccessibleControl::AccessibleControl(QWidget *widget, QAccessible::Role role, NameSource name)
    : QAccessibleWidget(widget, role), m_name(std::move(name))
{ }

void AccessibleControl::AddAction(const QString &name, std::function<void()> run)
{
    m_actions.append({name, std::move(run)});
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && m_name)
        return m_name();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // The callback edits the base class's states in place, so it can clear a flag as well as set
    // one.
    if (m_states)
        m_states(s);
    return s;
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names;
    for (const auto &action : m_actions)
        names.append(action.first);
    return names + QAccessibleWidget::actionNames();
}

void AccessibleControl::doAction(const QString &actionName)
{
    // A tool can ask for an action at any moment, so a disabled widget has to refuse it here.
    if (!widget()->isEnabled())
        return;
    for (const auto &action : std::as_const(m_actions))
        if (action.first == actionName) {
            FormHost::guard(action.second);
            return;
        }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleControl::keyBindingsForAction(const QString &actionName) const
{
    for (const auto &action : m_actions)
        if (action.first == actionName)
            return {};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

QString AccessibleControl::WithoutAccelerator(const QString &caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The ++i steps past the '&' and keeps what follows: "&Save" gives "Save", "A&&B" gives
        // "A&B", and an '&' at the very end is dropped.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        read.append(caption[i]);
    }
    return read;
}

void AccessibleControl::NameChanged(QObject *object)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void AccessibleControl::StatesChanged(QObject *object, QAccessible::State changed)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(object, changed);
    QAccessible::updateAccessibility(&event);
}
