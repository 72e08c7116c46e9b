#include "TTimer.h"

#include "FormHost.h"

TTimer::TTimer(QObject *owner) : QObject(owner)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        FormHost::guard([this] {
            if (m_onTimer)
                m_onTimer(this);
        });
    });
}

void TTimer::SetInterval(int ms)
{
    if (m_interval == ms)
        return;
    m_interval = ms;
    update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    update();
}

// Runs only while enabled, with a positive interval and a handler, as the
// platform's timer does.
void TTimer::update()
{
    if (m_enabled && m_interval > 0 && m_onTimer)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}
