/*
 * Watches input for the whole application and changes the application-wide cursor flash time.
 * Input events restore blinking and restart the single-shot timer; a focus change restarts or
 * stops the timer but does not restore blinking. When the timer fires, the flash time is saved and
 * set to zero.
 */
#include "CursorBlinkTimeout.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStyleHints>

namespace {

bool editableBoxHasFocus()
{
    const auto *edit = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    return edit && !edit->isReadOnly() && edit->isEnabled();
}

} // namespace

CursorBlinkTimeout::CursorBlinkTimeout(std::chrono::milliseconds timeout, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeout);
    connect(&m_timer, &QTimer::timeout, this, &CursorBlinkTimeout::stopBlinking);
    connect(qApp, &QApplication::focusChanged, this, [this] { rearm(); });
    qApp->installEventFilter(this);
}

bool CursorBlinkTimeout::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        resumeBlinking();
        rearm();
        break;
    default:
        break;
    }
    // The filter just observes; returning true would swallow the input.
    return false;
}

void CursorBlinkTimeout::rearm()
{
    if (editableBoxHasFocus())
        m_timer.start();
    else
        m_timer.stop();
}

void CursorBlinkTimeout::stopBlinking()
{
    QStyleHints *hints = QGuiApplication::styleHints();
    // A cursor that already stands still is left alone, so the saved value stays positive and
    // isBlinkStopped remains true just while there is something to restore.
    if (m_stoppedFlashTime > 0 || hints->cursorFlashTime() <= 0)
        return;
    m_stoppedFlashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0); // a steady cursor
}

void CursorBlinkTimeout::resumeBlinking()
{
    if (m_stoppedFlashTime <= 0)
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(m_stoppedFlashTime);
    m_stoppedFlashTime = 0;
}
