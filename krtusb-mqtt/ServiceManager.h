#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// What systemd's service manager hears of the program (Type=notify):
// READY=1 once it serves, a status line, STOPPING=1, and WATCHDOG=1 from the
// main thread's event loop at half the interval the unit's WatchdogSec=
// asks for, so that a hung loop gets the service restarted. Outside
// systemd (no NOTIFY_SOCKET) every call does nothing.
class ServiceManager : public QObject
{
    Q_OBJECT

public:
    explicit ServiceManager(QObject *parent = nullptr);

    void ready(const QString &status);
    void stopping();

private:
    QTimer m_watchdog;
};
