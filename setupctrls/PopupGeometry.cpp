/*
 * Computes a popup's size and control positions, stacking upwards from the bottom edge, and shifts
 * the window onto the screen.
 */
#include "PopupGeometry.h"

#include <algorithm>

namespace PopupGeometry {

QSize clientForPanel(const QSize &panel, int memoHeight)
{
    return QSize(panel.width(), panel.height() + memoHeight + kPanelFreeHeight);
}

Layout layout(const QSize &client, int memoHeight, const QSize &frame)
{
    const int cw = std::max(kMinWidth - frame.width(), client.width());
    const int ch = std::max(kMinHeight - frame.height(), client.height());
    // The 25-pixel buttons end where the 19-pixel status bar begins. A client of 194 by 141 puts
    // them at 97, the bar at 122 and a 58-pixel memo at 33.
    const int buttonTop = ch - 44;
    Layout l;
    l.client = QSize(cw, ch);
    l.status = QRect(0, ch - 19, cw, 19);
    l.previous = QRect(6, buttonTop, 58, 25);
    l.next = QRect((cw - 58) / 2, buttonTop, 58, 25);
    l.done = QRect(cw - 64, buttonTop, 58, 25);
    l.memo = QRect(6, buttonTop - 6 - memoHeight, cw - 12, memoHeight);
    return l;
}

namespace {
int keepInside(int start, int extent, int limit)
{
    if (start < 0)
        return 0;
    // A start of 700 with extent 200 and limit 800 moves back to 600.
    if (start + extent > limit)
        return limit - extent;
    return start;
}
} // namespace

QPoint keepOnScreen(const QPoint &topLeft, const QSize &window, const QSize &screen)
{
    return QPoint(keepInside(topLeft.x(), window.width(), screen.width()),
                  keepInside(topLeft.y(), window.height(), screen.height()));
}

} // namespace PopupGeometry
