#include "IdleDetector.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <climits>

namespace {
struct Probe : QEvent
{
    Probe(int type, quint64 serial) : QEvent(QEvent::Type(type)), serial(serial) { }
    const quint64 serial;
};
} // namespace

IdleDetector::IdleDetector(QObject *parent) : QObject(parent), m_probeType(QEvent::registerEventType()) { }

void IdleDetector::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (active) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleDetector::onAboutToBlock);
    } else {
        disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleDetector::onAboutToBlock);
        disarm();
    }
}

void IdleDetector::onAboutToBlock()
{
    if (m_probePending || m_quietSinceIdle)
        return;
    m_probePending = true;
    m_otherEventSeen = false;
    watchEvents(true);
    // Lowest priority: whatever is posted, now or while the probe waits,
    // is delivered ahead of it.
    QCoreApplication::postEvent(this, new Probe(m_probeType, ++m_probeSerial), INT_MIN);
}

bool IdleDetector::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == m_probeType)
        return false;
    m_otherEventSeen = true;
    if (m_quietSinceIdle) {
        m_quietSinceIdle = false;
        watchEvents(false);
    }
    return false;
}

bool IdleDetector::event(QEvent *event)
{
    if (event->type() != m_probeType)
        return QObject::event(event);
    if (!m_probePending || static_cast<Probe *>(event)->serial != m_probeSerial)
        return true; // disarmed while it waited
    m_probePending = false;
    if (m_otherEventSeen) {
        // Not quiet: the next pass of the loop that is about to wait probes again.
        watchEvents(false);
        return true;
    }
    emit idle();
    // Quiet until some other event arrives; what the handlers sent directly
    // does not count, as a direct call does not pass a message queue either.
    if (m_active) {
        m_quietSinceIdle = true;
        watchEvents(true);
    }
    return true;
}

void IdleDetector::watchEvents(bool watch)
{
    if (watch == m_watching)
        return;
    m_watching = watch;
    if (watch)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void IdleDetector::disarm()
{
    watchEvents(false);
    m_probePending = false;
    m_quietSinceIdle = false;
}
