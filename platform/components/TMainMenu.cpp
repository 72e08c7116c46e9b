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
    // A change further down lives in its own menu; the bar changes only
    // with the top level.
    const QList<QAction *> shown = m_bar->actions();
    if (shown == topLevel)
        return;
    // Changed in place: each action the bar is given or loses makes it lay
    // itself out again, so a refill would cost one layout per entry.
    for (QAction *action : shown)
        if (!topLevel.contains(action))
            m_bar->removeAction(action);
    for (qsizetype i = 0; i < topLevel.size(); ++i)
        if (const QList<QAction *> now = m_bar->actions(); now.value(i) != topLevel.at(i))
            m_bar->insertAction(now.value(i), topLevel.at(i));
}
