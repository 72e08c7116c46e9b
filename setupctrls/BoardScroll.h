#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class QScrollBar;
class QWheelEvent;
class QWidget;

// Scroll bars for a board that its window cannot show whole (a small screen
// at a large scale factor): along an axis where the board is larger than
// its window's client area, it starts at the edge of the part left free,
// less the bar's value, so that every part of it can be brought into view.
class BoardScroll : public QObject
{
public:
    // moved: asked to place the board again after a bar moved.
    BoardScroll(QWidget *board, std::function<void()> moved);

    // Where the board goes: `centred` along an axis where it fits the
    // whole area, else scrolled within the free part (the whole less what
    // is laid out above it). Shows the bars that are needed along the free
    // part's right and bottom edges and hides the others.
    QPoint place(const QPoint &centred, const QRect &whole, const QRect &free);

    // Whether a bar is shown (by the last place()).
    bool Scrolls() const;

    // A wheel turned over the board scrolls it where it can scroll.
    bool wheel(QWheelEvent *event);

    // Scrolls as little as brings area (in the board's coordinates) into
    // view, as far as the bars go.
    void reveal(const QRect &area);

private:
    QScrollBar *bar(Qt::Orientation orientation);
    // Shows the bar at geometry for `hidden` pixels beyond the `shown`
    // ones; returns how far it is scrolled.
    int showBar(Qt::Orientation orientation, const QRect &geometry, int hidden, int shown);

    QWidget *m_board;
    std::function<void()> m_moved;
    QScrollBar *m_vertical = nullptr;
    QScrollBar *m_horizontal = nullptr;
};
