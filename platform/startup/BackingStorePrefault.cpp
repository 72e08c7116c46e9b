#include "BackingStorePrefault.h"

#include "FreshPages.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace {
bool storeIsAnImageOn(const QString &platform)
{
    // These keep one image per window from the store's creation on. Others,
    // such as Wayland's shared-memory buffers, have none to hand out before
    // the first paint begins, and asking for it there is a fault.
    static const QStringList withImage{QStringLiteral("xcb"), QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                       QStringLiteral("vnc"), QStringLiteral("linuxfb")};
    return withImage.contains(platform);
}
} // namespace

BackingStorePrefault::BackingStorePrefault(QWidget *window) : QObject(window), m_window(window) { }

void BackingStorePrefault::watch(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (handle && storeIsAnImageOn(QGuiApplication::platformName()))
        handle->installEventFilter(new BackingStorePrefault(window));
}

bool BackingStorePrefault::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Expose || !m_window || !static_cast<QWindow *>(watched)->isExposed())
        return false;
    if (QBackingStore *store = m_window->backingStore(); store && !m_window->size().isEmpty()) {
        if (store->size() != m_window->size())
            store->resize(m_window->size());
        // Raster stores paint into an image; others have nothing to populate.
        if (const auto *image = dynamic_cast<const QImage *>(store->paintDevice()))
            FreshPages::populate(image->constBits(), image->sizeInBytes());
    }
    watched->removeEventFilter(this);
    // Deferred, because this object's own filter function is still running.
    deleteLater();
    return false;
}
