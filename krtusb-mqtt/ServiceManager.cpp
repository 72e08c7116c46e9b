/*
 * Reports the program's state to systemd through sd_notify(), with a timer that sends the
 * keep-alives.
 */
#include "ServiceManager.h"

#include <chrono>
#include <cstdint>
#include <systemd/sd-daemon.h>

ServiceManager::ServiceManager(QObject *parent) : QObject(parent)
{
    uint64_t usec = 0;
    // Without a watchdog set for this process the timer stays stopped; ready() and stopping() do
    // not depend on it.
    if (sd_watchdog_enabled(0, &usec) <= 0 || usec == 0)
        return;
    // With 30 s asked for, the timer fires every 15 s.
    m_watchdog.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(usec / 2)));
    connect(&m_watchdog, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
    m_watchdog.start();
}

void ServiceManager::ready(const QString &status)
{
    const QByteArray message = "READY=1\nSTATUS=" + status.toUtf8();
    sd_notify(0, message.constData());
}

void ServiceManager::stopping() { sd_notify(0, "STOPPING=1"); }
