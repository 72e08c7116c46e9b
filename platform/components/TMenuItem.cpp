#include "TMenuItem.h"

#include "FormHost.h"

#include <QAction>
#include <QMenu>

TMenuItem::TMenuItem(QObject *owner) : QObject(owner), m_action(new QAction(this))
{
    connect(m_action, &QAction::triggered, this, [this] {
        // The toolkit flips a checkable action's mark by itself; here the
        // mark only follows what the handlers decide.
        m_action->setChecked(m_checked);
        FormHost::guard([this] { Click(); });
    });
}

TMenuItem::~TMenuItem()
{
    // Unhooks both sides of the tree, so that neither the parent nor the entries keep a pointer to
    // a deleted item.
    if (m_parent)
        m_parent->remove(this);
    for (TMenuItem *item : std::as_const(m_items))
        item->m_parent = nullptr;
    // The menu is created without a parent, and QAction::setMenu does not take ownership, so it
    // must be deleted here.
    delete m_submenu;
}

void TMenuItem::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_action->setText(caption);
    if (m_submenu)
        m_submenu->setTitle(caption);
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    m_action->setCheckable(checked);
    m_action->setChecked(checked);
}

bool TMenuItem::Enabled() const { return m_action->isEnabled(); }

void TMenuItem::SetEnabled(bool enabled) { m_action->setEnabled(enabled); }

void TMenuItem::Insert(int index, TMenuItem *item)
{
    if (item->m_parent)
        item->m_parent->remove(item);
    item->m_parent = this;
    const int at = qBound(0, index, Count());
    m_items.insert(at, item);
    if (!m_submenu) {
        m_submenu = new QMenu(m_caption);
        m_action->setMenu(m_submenu);
    }
    // One action more, not the menu refilled: every action a menu is given
    // or loses makes it, and a menu bar above, lay out anew.
    m_submenu->insertAction(at + 1 < Count() ? m_items.at(at + 1)->m_action : nullptr, item->m_action);
    itemsChanged();
}

void TMenuItem::remove(TMenuItem *item)
{
    m_items.removeOne(item);
    if (m_submenu)
        m_submenu->removeAction(item->m_action);
    itemsChanged();
}

void TMenuItem::Click()
{
    if (m_onClick)
        m_onClick(this);
}

void TMenuItem::itemsChanged()
{
    // A menu bar shows the whole tree: tell every level up.
    for (TMenuItem *level = this; level; level = level->m_parent)
        if (level->m_onItemsChanged)
            level->m_onItemsChanged();
}
