#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes a window's backing store present before its first paint fills it
// (see FreshPages). Watches the window's first exposure, when its size is
// final, sizes the store as the paint would and populates it; then goes.
class BackingStorePrefault : public QObject
{
public:
    // For a window that is about to show for the first time. Does nothing on
    // a platform whose store has no image before its first paint begins.
    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BackingStorePrefault(QWidget *window);

    QPointer<QWidget> m_window;
};
