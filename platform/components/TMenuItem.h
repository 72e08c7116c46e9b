#pragma once

#include "Events.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

// A menu entry, or a submenu when it holds entries. Its component owner
// (the QObject parent) and its place in the menu tree are separate, as the
// platform keeps them.
class TMenuItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE SetOnClick)

public:
    explicit TMenuItem(QObject *owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    const TNotifyEvent &OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    int Count() const { return int(m_items.size()); }
    TMenuItem *Items(int index) const { return m_items.at(index); }
    int IndexOf(const TMenuItem *item) const { return int(m_items.indexOf(item)); }
    TMenuItem *Parent() const { return m_parent; }
    void Add(TMenuItem *item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem *item);

    // Fires OnClick with this item as the sender.
    void Click();

    QAction *Action() const { return m_action; }

    // Called whenever the entries below it change, at any depth.
    void SetOnItemsChanged(std::function<void()> handler) { m_onItemsChanged = std::move(handler); }

private:
    void remove(TMenuItem *item);
    void itemsChanged();

    QString m_caption;
    bool m_checked = false;
    QAction *m_action;
    QMenu *m_submenu = nullptr;
    TMenuItem *m_parent = nullptr;
    QList<TMenuItem *> m_items;
    TNotifyEvent m_onClick;
    std::function<void()> m_onItemsChanged;
};
