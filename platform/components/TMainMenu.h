#pragma once

#include <QObject>
#include <QMenuBar>
#include <QPointer>

class TMenuItem;

// A window's menu bar: Items holds the top-level entries.
class TMainMenu : public QObject
{
    Q_OBJECT

public:
    explicit TMainMenu(QObject *owner = nullptr);

    TMenuItem *Items() const { return m_items; }
    // Shows the menu in bar, kept in step with every later change.
    void AttachTo(QMenuBar *bar);

private:
    void rebuild();

    TMenuItem *m_items;
    QPointer<QMenuBar> m_bar;
};
