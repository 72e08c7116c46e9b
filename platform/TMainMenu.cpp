/*
 * Shows a menu's top-level items on a QMenuBar, clearing and refilling the bar when it is attached
 * and when the items report a change.
 */
#include "TMainMenu.h"

#include "TMenuItem.h"

#include <QAction>
#include <QMenuBar>

TMainMenu::TMainMenu(QObject *owner) : QObject(owner), m_items(new TMenuItem(this))
{
    m_items->SetOnItemsChanged([this] { rebuild(); });
}

void TMainMenu::AttachTo(QMenuBar *bar)
{
    m_bar = bar;
    rebuild();
}

void TMainMenu::rebuild()
{
    if (!m_bar)
        return;
    m_bar->clear();
    for (int i = 0; i < m_items->Count(); ++i)
        m_bar->addAction(m_items->Items(i)->Action());
}
