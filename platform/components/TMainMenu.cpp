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
    QList<QAction *> topLevel;
    for (int i = 0; i < m_items->Count(); ++i)
        topLevel.append(m_items->Items(i)->Action());
    // A change further down lives in its own menu; the bar, which lays
    // itself out anew whenever it is refilled, changes only with the top level.
    if (m_bar->actions() == topLevel)
        return;
    m_bar->clear();
    m_bar->addActions(topLevel);
}
