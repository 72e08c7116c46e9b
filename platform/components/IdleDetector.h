#pragma once

#include <QObject>

// Tells when the event queue is empty in the sense of a Windows message
// loop: not merely that the loop is about to wait (the toolkit says so even
// with events still posted, paints among them), but that a probe posted
// behind everything came back with no other event delivered meanwhile.
// Like that loop it fires once per emptied queue: the next probe waits for
// some other event to arrive first.
class IdleDetector : public QObject
{
    Q_OBJECT

public:
    explicit IdleDetector(QObject *parent = nullptr);

    // Listens to the loop only while active: an inactive detector costs
    // nothing on each pass.
    void setActive(bool active);
    bool isActive() const { return m_active; }

signals:
    void idle();

private:
    void onAboutToBlock();
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void watchEvents(bool watch);
    void disarm();

    const int m_probeType;
    bool m_active = false;
    quint64 m_probeSerial = 0; // tells a probe from one disarmed earlier
    bool m_probePending = false;
    bool m_otherEventSeen = false;
    bool m_quietSinceIdle = false; // idle told, nothing delivered since
    bool m_watching = false;
};
