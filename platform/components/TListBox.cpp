/*
 * Presents a QListWidget as a list of strings with one selected index. The widget holds the lines
 * and the selection, so reads query it directly, and SetItems refills it line by line through
 * AddItem.
 */
#include "TListBox.h"

#include <QListWidget>

TListBox::TListBox(QWidget *parent) : TControl(parent), m_list(new QListWidget(this))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    Wrap(m_list);
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < m_list->count(); ++i)
        items.append(m_list->item(i)->text());
    return items;
}

void TListBox::SetItems(const QStringList &items)
{
    Clear();
    for (const QString &item : items)
        AddItem(item);
}

void TListBox::Clear() { m_list->clear(); }

void TListBox::AddItem(const QString &text)
{
    auto *item = new QListWidgetItem(text, m_list);
    // The font's height is the lower limit: with an item height of 13 and a font 16 pixels high,
    // the row asks for 16.
    item->setSizeHint(QSize(0, qMax(m_itemHeight, fontMetrics().height())));
}

int TListBox::Count() const { return m_list->count(); }

int TListBox::ItemIndex() const
{
    // Asks for the selection, not the current row, because clearing the selection leaves the
    // current row in place.
    const auto selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void TListBox::SetItemIndex(int index)
{
    m_list->clearSelection();
    // An index outside the list, such as -1, leaves nothing selected.
    if (index >= 0 && index < m_list->count()) {
        m_list->setCurrentRow(index);
        m_list->item(index)->setSelected(true);
    }
}

void TListBox::SetItemHeight(int height) { m_itemHeight = height; }
