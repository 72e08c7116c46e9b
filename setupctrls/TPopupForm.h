#pragma once

#include "TForm.h"

class QTimer;

class TBoardHighlight;
class TMemo;
class TRadioPanel;
class TStatusBar;

// A highlight's popup window: a sizeable tool window that stays on top,
// holding the highlight's panel above an explanation memo, the Previous,
// Next and Done buttons and a status bar. It reports activation and its
// buttons, and closes when the pointer leaves it while CloseOnLeave is set.
class TPopupForm : public TForm
{
    Q_OBJECT

public:
    // Builds the window around panel, which moves into it (without a panel
    // the window has its small fixed size), and puts its outer top-left
    // corner at place, moved as far as needed to keep it on the screen. Tag
    // and caption name the highlight group it serves.
    TPopupForm(TBoardHighlight *highlight, TRadioPanel *panel, const QString &caption, int tag, QPoint place);

    TBoardHighlight *Highlight() const { return m_highlight; }
    TStatusBar *PopupStatus() const { return m_popupStatus; }
    bool CloseOnLeave() const { return m_closeOnLeave; }
    void SetCloseOnLeave(bool close);

    // Hooks for a host: on activation the first is called when set,
    // otherwise the second.
    const TNotifyEvent &OnActivateNotify() const { return m_onActivateNotify; }
    void SetOnActivateNotify(TNotifyEvent h) { m_onActivateNotify = std::move(h); }
    const TNotifyEvent &OnActivateFallback() const { return m_onActivateFallback; }
    void SetOnActivateFallback(TNotifyEvent h) { m_onActivateFallback = std::move(h); }

    // Shows the window for the first time, the focus on its first control.
    void Open();
    // Focuses the panel's first control the keyboard reaches (for radio
    // buttons, the checked one) or, when it has none, Done.
    void FocusFirstControl();

    void MouseLeave(TMessage &message) override;

    // Whether a screen point lies in the window's outer rectangle (left and
    // top edges inside, right and bottom edges outside).
    bool ContainsScreenPoint(const QPoint &point) const;

signals:
    // Sent on every activation change, before the window's own handlers.
    void activeChanged(bool active);
    void previousClicked(QObject *sender);
    void nextClicked(QObject *sender);
    void doneClicked(QObject *sender);

protected:
    void Activated(bool active) override;
    // Esc closes the window and gives the focus back to its circle.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TStatusBar *m_popupStatus = nullptr;
    TRadioPanel *m_panel;
    QWidget *m_done = nullptr;
    TMemo *m_memo = nullptr;
    TBoardHighlight *m_highlight;
    bool m_closeOnLeave = false;
    // Looks for the pointer having gone while CloseOnLeave is set.
    QTimer *m_leaveWatch = nullptr;
    TNotifyEvent m_onActivateNotify;
    TNotifyEvent m_onActivateFallback;
};
