#pragma once

#include <QRect>
#include <array>

// The four one-pixel edges of a rectangle's outline, as solid fills: the
// raster engine fills a rectangle in a fraction of the time it strokes a
// line, and frames are drawn for every panel on every repaint.
namespace PixelOutline {

// Top, left, bottom and right edge of the pixels on r's border (r's own
// corners included, as lines drawn from corner to corner cover them).
// Empty rectangles when r is.
std::array<QRect, 4> edges(const QRect &r);

} // namespace PixelOutline
