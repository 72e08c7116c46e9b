#include "TBoardImage.h"

#include "AccessibleControl.h"
#include "BoardScroll.h"
#include "HighlightMenus.h"
#include "HighlightStyle.h"
#include "TBoardHighlight.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>
#include <vector>

namespace {

// The photograph as assistive tools see it: its children, less the linked
// highlights that their group's lead stands for.
class BoardAccessible : public AccessibleControl
{
public:
    explicit BoardAccessible(TBoardImage *board)
        : AccessibleControl(board, QAccessible::Graphic, [] { return TBoardImage::tr("Board photograph"); })
    { }

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shown().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget *> shown() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            auto *highlight = qobject_cast<TBoardHighlight *>(object);
            if (child && !child->isWindow() && !(highlight && !highlight->GroupLead()))
                children.append(child);
        }
        return children;
    }
};

} // namespace

TBoardImage::TBoardImage(QWidget *parent) : TCustomPanel(parent), m_picture(new TPicture(this))
{
    m_picture->SetOnChange([this] { PictureChanged(); });
    SetBounds(Left(), Top(), Width(), 105);
    SetBounds(Left(), Top(), 105, Height());
    m_aspect = 1.0;
    SetAutoSize(true);
    m_scale = true;
    m_menu = nullptr;
    m_centerOnForm = true;
    m_positionSaved = false;
    SetStretch(false);
}

TBoardImage::~TBoardImage() = default;

void TBoardImage::SetScale(bool scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    PictureChanged();
}

void TBoardImage::SetAutoSize(bool autoSize)
{
    if (m_autoSize == autoSize)
        return;
    m_autoSize = autoSize;
    if (autoSize)
        SetBounds(Left(), Top(), Width(), Height());
}

void TBoardImage::SetCenter(bool center)
{
    if (m_center == center)
        return;
    m_center = center;
    PictureChanged();
}

void TBoardImage::SetStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    PictureChanged();
}

void TBoardImage::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    PictureChanged();
}

void TBoardImage::SetPicture(const TPicture *picture) { m_picture->Assign(picture); }

void TBoardImage::PictureChanged()
{
    const int pw = m_picture->Width();
    const int ph = m_picture->Height();
    if (pw > 0 && ph > 0) {
        m_aspect = static_cast<double>(static_cast<long double>(ph) / pw);
        if (m_autoSize)
            SetBounds(Left(), Top(), pw, ph);
    }
    if (m_picture->HasGraphic()) {
        m_picture->SetTransparent(m_transparent);
        // A picture that covers the control spares the toolkit clearing under it.
        const bool covers = m_stretch || (pw >= Width() && ph >= Height());
        setAttribute(Qt::WA_OpaquePaintEvent, !m_picture->Transparent() && covers);
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    if (!m_drawing)
        update();
}

QRect TBoardImage::DrawRectFor(const QSize &control, const QSize &picture, bool stretch, bool center)
{
    if (stretch)
        return QRect(QPoint(0, 0), control);
    if (center)
        return QRect((control.width() - picture.width()) / 2, (control.height() - picture.height()) / 2,
                     picture.width(), picture.height());
    return QRect(QPoint(0, 0), picture);
}

QRect TBoardImage::DrawRect() const
{
    return DrawRectFor(size(), QSize(m_picture->Width(), m_picture->Height()), m_stretch, m_center);
}

QPoint TBoardImage::CentredPosition(const QSize &parentOuter, const QSize &image)
{
    return QPoint((parentOuter.width() - image.width()) / 2, (parentOuter.height() - image.height()) / 2);
}

bool TBoardImage::CanAutoSize(int &newWidth, int &newHeight)
{
    using Ctl::TAlign;
    const TAlign a = Align();
    if (a == TAlign::alNone || a == TAlign::alLeft || a == TAlign::alRight)
        newWidth = m_picture->Width();
    if (a == TAlign::alNone || a == TAlign::alTop || a == TAlign::alBottom)
        newHeight = m_picture->Height();
    return true;
}

bool TBoardImage::centreOnForm()
{
    if (!m_positionSaved) {
        m_designLeft = Left();
        m_designTop = Top();
        m_positionSaved = true;
    }
    // An aligned image belongs where its alignment puts it: moved away, it
    // would be put back and painted again, over and over.
    if (!m_centerOnForm || Align() != Ctl::TAlign::alNone || !parentWidget())
        return false;
    const QPoint centred = placeInWindow();
    if (centred == pos())
        return false;
    if (centred.x() != Left())
        SetLeft(centred.x());
    if (centred.y() != Top())
        SetTop(centred.y());
    return true;
}

QPoint TBoardImage::placeInWindow()
{
    QWidget *parent = parentWidget();
    const QPoint centred = CentredPosition(TForm::OuterSizeOf(parent), size());
    // The part of the client area below the controls aligned to its top
    // (the header line), where a board too large to centre scrolls.
    QRect free = parent->rect();
    std::vector<TControl *> above;
    for (QObject *child : parent->children()) {
        auto *control = qobject_cast<TControl *>(child);
        if (control && control != this && !control->isHidden() && control->Align() == Ctl::TAlign::alTop) {
            free.setTop(qMax(free.top(), control->geometry().bottom() + 1));
            above.push_back(control);
        }
    }
    if (!m_scroll)
        m_scroll = new BoardScroll(this, [this] {
            if (centreOnForm())
                update();
        });
    const QPoint placed = m_scroll->place(centred, parent->rect(), free);
    // Scrolled up, the board passes under those controls: they hide it
    // there, painted over it on the client area's own background.
    if (m_scroll->Scrolls())
        for (TControl *control : above) {
            control->setAutoFillBackground(true);
            control->raise();
        }
    return placed;
}

void TBoardImage::Reveal(const QRect &area)
{
    if (m_scroll)
        m_scroll->reveal(area);
}

void TBoardImage::wheelEvent(QWheelEvent *event)
{
    if (!m_scroll || !m_scroll->wheel(event))
        TCustomPanel::wheelEvent(event);
}

void TBoardImage::showEvent(QShowEvent *event)
{
    TCustomPanel::showEvent(event);
    // Centred as its window begins to paint, not in its own paint: moved
    // there, the image would miss the frame being painted, which would show
    // the window without the photograph until the next one.
    QWidget *window = this->window();
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    if (m_watchedHandle)
        m_watchedHandle->removeEventFilter(this);
    m_watchedWindow = window;
    m_watchedHandle = window->windowHandle();
    window->installEventFilter(this);
    if (m_watchedHandle)
        m_watchedHandle->installEventFilter(this);
}

bool TBoardImage::eventFilter(QObject *watched, QEvent *event)
{
    // A window paints on an update request (widgets asked for it) or on an
    // expose (the window system asked for it).
    if ((watched == m_watchedWindow && event->type() == QEvent::UpdateRequest)
        || (watched == m_watchedHandle && event->type() == QEvent::Expose)) {
        centreOnForm();
        enterShownHighlights();
    }
    return TCustomPanel::eventFilter(watched, event);
}

void TBoardImage::enterShownHighlights()
{
    // Entered from their own paint, the highlights would change the menu
    // bar while the frame is being painted, and the bar would lay out and
    // paint once more before the frame is complete. Those this paint shows
    // enter now, in the order they paint; the others still do at their
    // first paint.
    if (!isVisible())
        return;
    for (QObject *child : children())
        if (auto *highlight = qobject_cast<TBoardHighlight *>(child);
            highlight && !highlight->MenuEntered() && highlight->isVisible() && !highlight->visibleRegion().isEmpty())
            highlight->EnterMenu();
}

void TBoardImage::Paint(QPainter &canvas)
{
    if (centreOnForm()) {
        // This paint was prepared for the old place; drawn now, the picture
        // would land there. Paint again where the image stands.
        update();
        return;
    }
    const bool wasDrawing = m_drawing;
    m_drawing = true;
    struct Restore
    {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_drawing, wasDrawing};
    if (m_picture->HasGraphic())
        canvas.drawImage(DrawRect(), m_picture->Image());
}

void TBoardImage::Dispatch(TMessage &message)
{
    if (message.Msg == Messages::WM_OPENFIRSTHIGHLIGHT)
        openFirstHighlight();
    else
        TCustomPanel::Dispatch(message);
}

void TBoardImage::openFirstHighlight()
{
    if (m_first)
        m_first->OpenAndPin();
}

QList<TBoardHighlight *> TBoardImage::HighlightsInMenuOrder() const
{
    QList<TBoardHighlight *> leads;
    for (QObject *child : children())
        if (auto *h = qobject_cast<TBoardHighlight *>(child); h && h->GroupLead())
            leads.append(h);
    QList<TBoardHighlight *> ordered;
    const TMenuItem *items = m_menu ? m_menu->Items() : nullptr;
    for (int t = 0; items && t < items->Count(); ++t) {
        const TMenuItem *top = items->Items(t);
        for (int e = 0; e < top->Count(); ++e)
            for (TBoardHighlight *h : std::as_const(leads))
                if (!ordered.contains(h) && h->Title() == top->Items(e)->Caption()
                    && top->Caption() == QLatin1String(HighlightStyle::of(h->HighlightType()).menuCaption))
                    ordered.append(h);
    }
    for (TBoardHighlight *h : std::as_const(leads))
        if (!ordered.contains(h))
            ordered.append(h);
    return ordered;
}

bool TBoardImage::focusNextPrevChild(bool next)
{
    const QList<TBoardHighlight *> order = HighlightsInMenuOrder();
    const qsizetype here = order.indexOf(qobject_cast<TBoardHighlight *>(QApplication::focusWidget()));
    if (here < 0)
        return TCustomPanel::focusNextPrevChild(next);
    const qsizetype count = order.size();
    order[(here + (next ? 1 : -1) + count) % count]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QAccessibleInterface *TBoardImage::CreateAccessible(QWidget *) { return new BoardAccessible(this); }
