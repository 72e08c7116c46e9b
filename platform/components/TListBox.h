/*
 * Declares the list control around a QListWidget, which stores the lines and the selection; the
 * wrapper keeps only the row height.
 */
#pragma once

#include "TControl.h"

class QListWidget;

// A single-selection list of text lines; ItemIndex is the selected line or -1.
class TListBox : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    explicit TListBox(QWidget *parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList &items);
    void Clear();
    void AddItem(const QString &text);
    int Count() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);

private:
    QListWidget *m_list;
    // The minimum in pixels, read as each line is added.
    int m_itemHeight = 13;
};
