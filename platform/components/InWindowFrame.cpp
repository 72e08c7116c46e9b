/*
 * Draws a title bar, border and close box around a TForm that lives as a child widget inside a
 * host window, and lets the user move and resize it there. The form's size is the master: the
 * frame derives its own from it, and a resize drag changes the form, whose Resize event brings the
 * frame along through the event filter. A press records the grip, the pointer and the geometry,
 * later moves are computed from that record, and the release clears the grip.
 */
#include "InWindowFrame.h"

#include "TForm.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kBorder = 4;

// A font 15 pixels high gives 23, one 10 pixels high gives the floor of 20.
int titleHeight(const QWidget *widget) { return qMax(20, widget->fontMetrics().height() + 8); }

} // namespace

InWindowFrame::InWindowFrame(TForm *form, QWidget *host)
    : QWidget(host, Qt::SubWindow), m_form(form), m_closeBox(new QToolButton(this))
{
    // A sub-window is where Tab stops going round: the keys stay in the
    // form as they do in a window of its own.
    setMouseTracking(true);
    // Mouse events the frame leaves unhandled stop here instead of reaching the host underneath.
    setAttribute(Qt::WA_NoMousePropagation);
    m_closeBox->setAutoRaise(true);
    m_closeBox->setFocusPolicy(Qt::NoFocus);
    m_closeBox->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_closeBox->setAccessibleName(tr("Close"));
    m_closeBox->setToolTip(tr("Close"));
    connect(m_closeBox, &QToolButton::clicked, form, &TForm::Close);
    // Made for the form, it goes with it.
    connect(form, &QObject::destroyed, this, &QObject::deleteLater);

    // Read before setParent, which turns the form from a window into a child placed relative to
    // the frame.
    const QRect outer = form->Bounds();
    const QMargins frame = margins(form);
    form->setParent(this, Qt::Widget);
    form->move(frame.left(), frame.top());
    form->installEventFilter(this);
    // The size must be settled before the move, because MoveOuterTo clamps by size().
    FollowForm();
    MoveOuterTo(outer.topLeft());
}

QMargins InWindowFrame::margins(const QWidget *form)
{
    return QMargins(kBorder, kBorder + titleHeight(form), kBorder, kBorder);
}

QRect InWindowFrame::Outer() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

void InWindowFrame::MoveOuterTo(const QPoint &screenPoint)
{
    const QWidget *host = parentWidget();
    move(keptInside(host->mapFromGlobal(screenPoint), size(), host->size()));
}

// Keeps a frame inside the host: 300 wide in an area of 800, a wanted x of 600 becomes 500. A
// frame 900 wide gives -100, which the outer qMax raises to 0.
QPoint InWindowFrame::keptInside(const QPoint &topLeft, const QSize &size, const QSize &area)
{
    // Too large to fit, it shows its top-left part: the title bar stays reachable.
    return QPoint(qMax(0, qMin(topLeft.x(), area.width() - size.width())),
                  qMax(0, qMin(topLeft.y(), area.height() - size.height())));
}

void InWindowFrame::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void InWindowFrame::FollowForm()
{
    // The frame is deleted later than the form, so events can still arrive here with the form
    // gone.
    if (!m_form)
        return;
    const QMargins frame = margins(m_form);
    resize(m_form->size().grownBy(frame));
    // Leaves 2 pixels above and below the box within the title: a title of 23 gives a box of 19.
    const int box = titleHeight(m_form) - 4;
    m_closeBox->setGeometry(width() - kBorder - box - 2, kBorder + 2, box, box);
    update();
}

QRect InWindowFrame::titleRect() const
{
    return QRect(kBorder, kBorder, width() - 2 * kBorder, m_form ? titleHeight(m_form) : 0);
}

bool InWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        switch (event->type()) {
        case QEvent::Resize:
            FollowForm();
            break;
        case QEvent::WindowTitleChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InWindowFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(rect(), pal.window());
    painter.setPen(pal.color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect title = titleRect();
    painter.fillRect(title, m_active ? pal.highlight() : pal.mid());
    painter.setPen(m_active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
    // The box ends 2 pixels before the title does, so reserving its width plus 8 leaves a gap of 6
    // beside the text.
    const QRect text = title.adjusted(6, 0, -(m_closeBox->width() + 8), 0);
    const QString caption = m_form ? m_form->Caption() : QString();
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
}

int InWindowFrame::gripAt(const QPoint &point, const QSize &frame, const QMargins &margins)
{
    int grip = None;
    if (point.x() < margins.left())
        grip |= Left;
    if (point.x() >= frame.width() - margins.right())
        grip |= Right;
    if (point.y() >= frame.height() - margins.bottom())
        grip |= Bottom;
    // Edges win over the title, so its outermost side pixels resize; the strip above the title
    // grips nothing.
    if (grip == None && point.y() >= kBorder && point.y() < margins.top())
        grip = Move;
    return grip;
}

QRect InWindowFrame::dragged(const QRect &frame, int grip, const QPoint &delta, const QSize &minimumInside,
                             const QMargins &margins)
{
    if (grip & Move)
        return frame.translated(delta);
    // The limit holds the opposite edge still. QRect's right() is left + width - 1, hence the
    // ones: with left 100, right 299 and a minimum of 108, the left edge stops at 192, leaving
    // exactly 108.
    const QSize minimum = minimumInside.grownBy(margins);
    QRect r = frame;
    if (grip & Left)
        r.setLeft(qMin(frame.left() + delta.x(), frame.right() + 1 - minimum.width()));
    if (grip & Right)
        r.setRight(qMax(frame.right() + delta.x(), frame.left() + minimum.width() - 1));
    if (grip & Bottom)
        r.setBottom(qMax(frame.bottom() + delta.y(), frame.top() + minimum.height() - 1));
    return r;
}

void InWindowFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_form)
        return;
    m_grip = gripAt(event->position().toPoint(), size(), margins(m_form));
    m_pressedAt = event->globalPosition().toPoint();
    m_pressedFrame = geometry();
    raise();
    // A press on the frame gives the form the keyboard, as on a window's frame.
    if (!m_form->isAncestorOf(QApplication::focusWidget())) {
        // Returns the keyboard to the child that last had it, or to the form itself if there was
        // none.
        QWidget *last = m_form->focusWidget();
        (last ? last : m_form.data())->setFocus(Qt::MouseFocusReason);
    }
}

void InWindowFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_form)
        return;
    const QMargins frame = margins(m_form);
    // Without a grip under way the move only picks the cursor.
    if (!(event->buttons() & Qt::LeftButton) || m_grip == None) {
        const int grip = gripAt(event->position().toPoint(), size(), frame);
        if (grip == (Left | Bottom))
            setCursor(Qt::SizeBDiagCursor);
        else if (grip == (Right | Bottom))
            setCursor(Qt::SizeFDiagCursor);
        else if (grip == Left || grip == Right)
            setCursor(Qt::SizeHorCursor);
        else if (grip == Bottom)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    // Measured from the press in screen coordinates, since the frame itself moves under the
    // pointer; clamped steps therefore add up to no drift.
    const QRect r =
        dragged(m_pressedFrame, m_grip, event->globalPosition().toPoint() - m_pressedAt, m_form->minimumSize(), frame);
    if (m_grip & Move) {
        move(keptInside(r.topLeft(), size(), parentWidget()->size()));
        return;
    }
    // Shrinking by the margins undoes what FollowForm adds. The move then places the left edge,
    // which a resize alone leaves where it was.
    m_form->resize(r.size().shrunkBy(frame));
    move(r.topLeft());
}

void InWindowFrame::mouseReleaseEvent(QMouseEvent *) { m_grip = None; }

void InWindowFrame::leaveEvent(QEvent *event)
{
    // The pointer that leaves the frame leaves the window it stands for.
    if (m_form && m_grip == None) {
        // Held back during a drag, when the pointer may outrun the frame.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_form, &leave);
    }
    QWidget::leaveEvent(event);
}
