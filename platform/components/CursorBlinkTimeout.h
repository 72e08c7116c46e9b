#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// Stops the text cursor blinking once an edit box has had the focus for a
// while without input, as desktops do to spare an idle machine; the next key
// or click sets it blinking again. Only an editable box arms it, so a window
// without one keeps no timer.
class CursorBlinkTimeout : public QObject
{
    Q_OBJECT

public:
    explicit CursorBlinkTimeout(std::chrono::milliseconds timeout, QObject *parent = nullptr);

    bool isBlinkStopped() const { return m_stoppedFlashTime > 0; }
    bool isWaiting() const { return m_timer.isActive(); }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void rearm();
    void stopBlinking();
    void resumeBlinking();

    QTimer m_timer;
    int m_stoppedFlashTime = 0; // the flash time to restore; 0 while blinking
};
