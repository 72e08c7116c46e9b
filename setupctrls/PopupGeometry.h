#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The numbers a highlight's popup is built from, as pure functions.
namespace PopupGeometry {

inline constexpr int kMinWidth = 194;
inline constexpr int kMinHeight = 122;
inline constexpr int kPanelFreeHeight = 51; // one free row, gap, buttons, status bar
inline constexpr QSize kNoPanelSize{194, 141};
inline constexpr int kNoPanelMemoHeight = 58;
inline constexpr int kBelowBoardGap = 38;

struct Layout
{
    QSize client;
    QRect status;
    QRect previous;
    QRect next;
    QRect done;
    QRect memo;
};

// The client size before the minimum applies: the panel's width, and its
// height with room for the memo and the bottom controls.
QSize clientForPanel(const QSize &panel, int memoHeight);

// Enlarges the client area until the whole window, its frame adding
// `frame` to the client size, is at least the minimum outer size, and
// places the bottom controls in it.
Layout layout(const QSize &client, int memoHeight, const QSize &frame = QSize(0, 0));

// Moves a window of that outer size at `topLeft` onto a screen of that size.
QPoint keepOnScreen(const QPoint &topLeft, const QSize &window, const QSize &screen);

} // namespace PopupGeometry
