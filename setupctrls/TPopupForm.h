#pragma once

#include "TForm.h"

class TBoardHighlight;
class TStatusBar;

// A highlight's popup window: a sizeable tool window that stays on top. It
// tells its highlight about activation, and closes when the pointer leaves
// it while CloseOnLeave is set.
class TPopupForm : public TForm
{
    Q_OBJECT

public:
    explicit TPopupForm(TBoardHighlight *highlight);

    TBoardHighlight *Highlight() const { return m_highlight; }
    TStatusBar *PopupStatus() const { return m_popupStatus; }
    void SetPopupStatus(TStatusBar *status) { m_popupStatus = status; }
    bool CloseOnLeave() const { return m_closeOnLeave; }
    void SetCloseOnLeave(bool close) { m_closeOnLeave = close; }

    // Hooks for a host: on activation the first is called when set,
    // otherwise the second.
    const TNotifyEvent &OnActivateNotify() const { return m_onActivateNotify; }
    void SetOnActivateNotify(TNotifyEvent h) { m_onActivateNotify = std::move(h); }
    const TNotifyEvent &OnActivateFallback() const { return m_onActivateFallback; }
    void SetOnActivateFallback(TNotifyEvent h) { m_onActivateFallback = std::move(h); }

    void MouseLeave(TMessage &message) override;

    // Whether a screen point lies in the window's outer rectangle (left and
    // top edges inside, right and bottom edges outside).
    bool ContainsScreenPoint(const QPoint &point) const;

protected:
    void Activated(bool active) override;

private:
    TStatusBar *m_popupStatus = nullptr;
    TBoardHighlight *m_highlight;
    bool m_closeOnLeave = false;
    TNotifyEvent m_onActivateNotify;
    TNotifyEvent m_onActivateFallback;
};
