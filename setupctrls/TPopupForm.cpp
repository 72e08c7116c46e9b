#include "TPopupForm.h"

#include "Desktop.h"
#include "FormHost.h"
#include "PopupGeometry.h"
#include "TBoardHighlight.h"
#include "TButton.h"
#include "TMemo.h"
#include "TRadioPanel.h"
#include "TStatusBar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

using Ctl::TAnchorKind;

TPopupForm::TPopupForm(TBoardHighlight *highlight, TRadioPanel *panel, const QString &caption, int tag, QPoint place)
    : TForm(highlight), m_panel(panel), m_highlight(highlight)
{
    SetBorderStyle(Ctl::TFormBorderStyle::bsSizeToolWin);
    SetFormStyle(Ctl::TFormStyle::fsStayOnTop);
    // Its sizes and place are the whole window's: its frame is needed first.
    RequestFrame();

    int memoHeight = PopupGeometry::kNoPanelMemoHeight;
    if (panel) {
        memoHeight = panel->MemoHeight();
        SetOnActivate(panel->OnActivate());
        SetOnDeactivate(panel->OnDeactivate());
        const QSize client = PopupGeometry::clientForPanel(panel->size(), memoHeight);
        SetClientWidth(client.width());
        SetClientHeight(client.height());
        panel->HostIn(ClientArea());
    } else {
        SetBounds(0, 0, PopupGeometry::kNoPanelSize.width(), PopupGeometry::kNoPanelSize.height());
    }
    SetCaption(caption);

    const PopupGeometry::Layout layout =
        PopupGeometry::layout(QSize(ClientWidth(), ClientHeight()), memoHeight, OuterSize() - QSize(width(), height()));
    SetClientWidth(layout.client.width());
    SetClientHeight(layout.client.height());
    SetMinimumOuterSize(OuterSize().width(), OuterSize().height());
    SetTag(tag);
    SetPosition(Ctl::TPosition::poDesigned);

    QWidget *client = ClientArea();
    m_popupStatus = new TStatusBar(client);
    m_popupStatus->setObjectName(QStringLiteral("PopupStatus"));
    m_popupStatus->SetBounds(layout.status.x(), layout.status.y(), layout.status.width(), layout.status.height());
    m_popupStatus->SetAnchors(Ctl::TAnchors(TAnchorKind::akLeft) | TAnchorKind::akRight | TAnchorKind::akBottom);

    auto addButton = [client](const char *name, const QString &caption, const QRect &r, Ctl::TAnchors anchors,
                              TNotifyEvent onClick) {
        auto *button = new TButton(client);
        button->setObjectName(QLatin1String(name));
        button->SetCaption(caption);
        button->SetBounds(r.x(), r.y(), r.width(), r.height());
        button->SetAnchors(anchors);
        button->SetOnClick(std::move(onClick));
        return button;
    };
    addButton("PreviousButton", tr("Previous"), layout.previous,
              Ctl::TAnchors(TAnchorKind::akLeft) | TAnchorKind::akBottom,
              [this](QObject *s) { emit previousClicked(s); });
    addButton("NextButton", tr("Next"), layout.next, Ctl::TAnchors(TAnchorKind::akBottom),
              [this](QObject *s) { emit nextClicked(s); });
    m_done =
        addButton("DoneButton", tr("Done"), layout.done, Ctl::TAnchors(TAnchorKind::akRight) | TAnchorKind::akBottom,
                  [this](QObject *s) { emit doneClicked(s); });

    auto *memo = new TMemo(client);
    memo->setObjectName(QStringLiteral("StatusMemo"));
    memo->SetBounds(layout.memo.x(), layout.memo.y(), layout.memo.width(), layout.memo.height());
    memo->SetReadOnly(true);
    // The text is read, not typed in: Tab passes it by, a click still selects.
    memo->FocusTarget()->setFocusPolicy(Qt::ClickFocus);
    memo->FocusTarget()->setAccessibleName(tr("Explanation"));
    memo->SetScrollBars(Ctl::TScrollStyle::ssVertical);
    memo->SetAnchors(Ctl::TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop | TAnchorKind::akRight
                     | TAnchorKind::akBottom);
    m_memo = memo;

    // The whole window, frame included, is to stay on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        place = PopupGeometry::keepOnScreen(place, OuterSize(), screen->size());
    MoveOuterTo(place);
}

void TPopupForm::Open()
{
    Show();
    // The explanation is laid out once the window is shown, at the memo's
    // own size (laid out while hidden, it was laid out again at the show),
    // and while the window manager frames the window, before its first
    // paint can come.
    if (m_panel)
        m_memo->SetLines(m_panel->Lines());
    FocusFirstControl();
}

void TPopupForm::FocusFirstControl()
{
    for (QWidget *w = m_panel ? m_panel->nextInFocusChain() : nullptr; w && m_panel->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_done->setFocus(Qt::OtherFocusReason);
}

void TPopupForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        FormHost::guard([this] { m_highlight->CloseFromKey(); });
        return;
    }
    TForm::keyPressEvent(event);
}

// With a left edge at 100 and a width of 200, x from 100 to 299 is inside and 300 is outside.
bool TPopupForm::ContainsScreenPoint(const QPoint &point) const
{
    // QRect::contains treats right() and bottom() as inside, which is what
    // "right and bottom edges outside" of the platform's rectangles means.
    return Bounds().contains(point);
}

void TPopupForm::SetCloseOnLeave(bool close)
{
    m_closeOnLeave = close;
    // A popup that opened under the pointer is not always told that the
    // pointer came in, and then not that it went. Where the pointer's place
    // on the screen is known (Wayland does not tell it), it is looked at
    // while the rule holds, as a leave would have it.
    if (close && !m_leaveWatch && !QGuiApplication::platformName().startsWith(u"wayland")) {
        m_leaveWatch = new QTimer(this);
        m_leaveWatch->setInterval(150);
        connect(m_leaveWatch, &QTimer::timeout, this, [this] {
            if (m_closeOnLeave && isVisible() && !ContainsScreenPoint(Desktop::pointerPosition()))
                Close();
        });
    }
    if (m_leaveWatch) {
        if (close)
            m_leaveWatch->start();
        else
            m_leaveWatch->stop();
    }
}

void TPopupForm::MouseLeave(TMessage &message)
{
    // The pointer's position is checked because a leave can also mean that it moved onto the frame
    // or a child control, still within the window. In that case, or with CloseOnLeave off, the
    // base class handles the message.
    if (!ContainsScreenPoint(Desktop::pointerPosition()) && m_closeOnLeave)
        Close();
    else
        TForm::MouseLeave(message);
}

void TPopupForm::Activated(bool active)
{
    emit activeChanged(active);
    // Deactivation calls neither hook; a host that needs it listens to activeChanged.
    if (active) {
        if (m_onActivateNotify)
            m_onActivateNotify(this);
        else if (m_onActivateFallback)
            m_onActivateFallback(this);
    }
    TForm::Activated(active);
}
