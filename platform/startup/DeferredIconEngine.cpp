/*
 * Puts off making an icon until it is painted, measured or tested for null. Those calls go through
 * icon(), which runs the maker and keeps the result for the later ones.
 */
#include "DeferredIconEngine.h"

#include <QPainter>

DeferredIconEngine::DeferredIconEngine(Maker maker) : m_maker(std::move(maker)) { }

const QIcon &DeferredIconEngine::icon()
{
    if (!m_made) {
        m_icon = m_maker();
        // Set after the maker returns: a null icon counts as made, while a maker that throws is
        // asked again.
        m_made = true;
    }
    return m_icon;
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool DeferredIconEngine::isNull() { return icon().isNull(); }

QString DeferredIconEngine::key() const { return QStringLiteral("deferred"); }

QIconEngine *DeferredIconEngine::clone() const
{
    auto *copy = new DeferredIconEngine(m_maker);
    // A copy shares an icon already made; one cloned earlier runs the maker for itself.
    copy->m_icon = m_icon;
    copy->m_made = m_made;
    return copy;
}
