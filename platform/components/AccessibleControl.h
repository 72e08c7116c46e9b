#pragma once

#include <QAccessibleWidget>
#include <functional>

class QWidget;

// What assistive technology is told about a control drawn by this system: a
// role, a name, its states and the actions it offers, as the toolkit's own
// widgets tell it. Made only when an assistive tool asks (see
// TControl::CreateAccessible), so a run without one never builds any.
class AccessibleControl : public QAccessibleWidget
{
public:
    using NameSource = std::function<QString()>;
    using StateSource = std::function<void(QAccessible::State &)>;

    // name: the name when the widget has no accessible name of its own.
    AccessibleControl(QWidget *widget, QAccessible::Role role, NameSource name = {});

    // An action under one of the toolkit's standard names (pressAction(),
    // toggleAction()); it runs through the error display like a handler.
    void AddAction(const QString &name, std::function<void()> run);
    void SetStates(StateSource states) { m_states = std::move(states); }

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // A caption as it is read: '&' marks an accelerator, "&&" is an '&'.
    static QString WithoutAccelerator(const QString &caption);

    // Tells assistive tools that the name of object changed, when one listens.
    static void NameChanged(QObject *object);
    // Tells assistive tools that a state of object changed, when one listens.
    static void StatesChanged(QObject *object, QAccessible::State changed);

private:
    NameSource m_name;
    StateSource m_states;
    QList<std::pair<QString, std::function<void()>>> m_actions;
};
