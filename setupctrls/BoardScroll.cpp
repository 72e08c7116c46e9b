/*
 * Scrolls a board that is larger than the room it has. The placing step decides which bars are
 * needed, sizes them and turns their values into the board's position; a changed value calls the
 * owner's callback. Revealing an area and wheel events work only on bars already showing.
 */
#include "BoardScroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

BoardScroll::BoardScroll(QWidget *board, std::function<void()> moved)
    : QObject(board), m_board(board), m_moved(std::move(moved))
{ }

QScrollBar *BoardScroll::bar(Qt::Orientation orientation)
{
    // A reference to the member pointer, so the bar made below is kept and reused.
    QScrollBar *&bar = orientation == Qt::Vertical ? m_vertical : m_horizontal;
    if (!bar) {
        bar = new QScrollBar(orientation, m_board->parentWidget());
        bar->setObjectName(orientation == Qt::Vertical ? QStringLiteral("BoardVerticalScroll")
                                                       : QStringLiteral("BoardHorizontalScroll"));
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_moved(); });
    }
    return bar;
}

int BoardScroll::showBar(Qt::Orientation orientation, const QRect &geometry, int hidden, int shown)
{
    QScrollBar *scroll = bar(orientation);
    scroll->setGeometry(geometry);
    // Qt pulls the value into the new range, so a shrinking range can emit valueChanged and run
    // the moved callback from here, before placing has finished.
    scroll->setRange(0, qMax(0, hidden));
    scroll->setPageStep(shown);
    scroll->setSingleStep(qMax(1, shown / 10));
    // Raised as it appears only: raising a control repaints its window, and
    // two bars raised at every paint would take turns on top for ever.
    if (scroll->isHidden()) {
        scroll->raise();
        scroll->show();
    }
    return scroll->value();
}

QPoint BoardScroll::place(const QPoint &centred, const QRect &whole, const QRect &free)
{
    const int thickness = m_board->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_board);
    const QSize board = m_board->size();
    // A bar along one edge takes room from the other axis.
    const bool tall = board.height() > whole.height();
    const bool wide = board.width() > whole.width() - (tall ? thickness : 0);
    // The horizontal bar can itself make the vertical one necessary: with bars 16 thick and 400 by
    // 300 of room, a 410 by 290 board is too wide, and 290 exceeds the 284 left.
    const bool tallWithBar = tall || (wide && board.height() > whole.height() - thickness);
    const QSize view(free.width() - (tallWithBar ? thickness : 0), free.height() - (wide ? thickness : 0));

    // An axis without a bar keeps its centred coordinate; one with a bar starts at the free area's
    // edge minus the scroll value.
    QPoint placed = centred;
    if (tallWithBar)
        placed.setY(free.top()
                    - showBar(Qt::Vertical, QRect(free.right() + 1 - thickness, free.top(), thickness, view.height()),
                              board.height() - view.height(), view.height()));
    else if (m_vertical)
        m_vertical->hide();
    if (wide)
        placed.setX(free.left()
                    - showBar(Qt::Horizontal,
                              QRect(free.left(), free.bottom() + 1 - thickness, view.width(), thickness),
                              board.width() - view.width(), view.width()));
    else if (m_horizontal)
        m_horizontal->hide();
    return placed;
}

bool BoardScroll::Scrolls() const
{
    return (m_vertical && !m_vertical->isHidden()) || (m_horizontal && !m_horizontal->isHidden());
}

void BoardScroll::reveal(const QRect &area)
{
    const auto bringIn = [](QScrollBar *bar, int first, int last) {
        if (!bar || bar->isHidden())
            return;
        // With a page of 100 and value 0, an area from 150 to 180 sets 81, so 180 is the last line
        // in view.
        if (last >= bar->value() + bar->pageStep())
            bar->setValue(last + 1 - bar->pageStep());
        // Checked last, so an area longer than the page shows its beginning.
        if (first < bar->value())
            bar->setValue(first);
    };
    bringIn(m_vertical, area.top(), area.bottom());
    bringIn(m_horizontal, area.left(), area.right());
}

bool BoardScroll::wheel(QWheelEvent *event)
{
    // The vertical bar takes the wheel whenever it shows; the horizontal one gets it only when
    // alone.
    QScrollBar *target = m_vertical && !m_vertical->isHidden() ? m_vertical : m_horizontal;
    if (!target || target->isHidden())
        return false;
    QApplication::sendEvent(target, event);
    return true;
}
