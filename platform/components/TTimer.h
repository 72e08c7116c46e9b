/*
 * Declares a timer whose three settings together decide, in update, whether the QTimer runs.
 */
#pragma once

#include "Events.h"

#include <QObject>
#include <QTimer>

// A periodic timer whose ticks arrive through the message loop.
class TTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TNotifyEvent OnTimer READ OnTimer WRITE SetOnTimer)

public:
    explicit TTimer(QObject *owner = nullptr);

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    const TNotifyEvent &OnTimer() const { return m_onTimer; }
    void SetOnTimer(TNotifyEvent handler);

private:
    void update();

    QTimer m_timer;
    // In milliseconds; zero or less keeps the timer stopped.
    int m_interval = 1000;
    // On from the start, yet nothing ticks without a handler, so with the defaults setting OnTimer
    // is what starts it.
    bool m_enabled = true;
    TNotifyEvent m_onTimer;
};
