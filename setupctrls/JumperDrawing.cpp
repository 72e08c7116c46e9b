/*
 * Paints the three-pin jumper and turns the picture to the wanted side. upright takes its sizes
 * from metrics and paints background, body, cap and pins in that order, each over the last. orient
 * then copies the result pixel by pixel, so the painting code deals with one orientation only.
 */
#include "JumperDrawing.h"

#include "Numeric.h"

#include <QPainter>
#include <algorithm>

using Guide::TJumperState;
using Guide::TOrientationType;

namespace {

// The platform's rectangle (x1, y1)-(x2, y2) covers x1..x2-1 and y1..y2-1,
// its 1-pixel outline drawn inside that area.
void rectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen, const QColor &brush)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), brush);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // drawRect's outline reaches one pixel beyond the given width and height, hence the extra -1
    // that keeps it inside the filled area.
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

} // namespace

namespace JumperDrawing {

Metrics metrics(int wb, int hb)
{
    Metrics m{};
    // For 47 by 22, 45 / 4.5 gives an inset of 11, the radius is min(10 / 3, 5) = 3, the centre is
    // (23, 11) and capReach is 23 - 11 + 2 = 14.
    m.pinInset = Numeric::roundHalfEven((wb - 2) / 4.5) + 1;
    m.pinRadius = std::min((m.pinInset - 1) / 3, Numeric::roundHalfEven((hb - 2) / 4.0));
    m.cx = wb / 2;
    m.cy = hb / 2;
    m.capReach = m.cx - m.pinInset + 2;
    return m;
}

QImage upright(int wb, int hb, TJumperState state, const Colors &colors, Ctl::TBorderStyle border)
{
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage image(std::max(wb, 1), std::max(hb, 1), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor background = colors.background.ToQColor();
    rectangle(p, 0, 0, wb, hb, background, background);

    const Metrics m = metrics(wb, hb);
    // Body: a rounded rectangle (1, 1)-(wb - 1, hb - 1), corner ellipses hb/2 across.
    const QColor base = colors.base.ToQColor();
    p.setPen(border == Ctl::TBorderStyle::bsSingle ? QColor(Qt::black) : base);
    p.setBrush(base);
    const qreal corner = (hb / 2) / 2.0;
    p.drawRoundedRect(QRect(1, 1, wb - 3, hb - 3), corner, corner);

    const QColor jumper = colors.jumper.ToQColor();
    // The cap spans the middle pin and one outer pin. At width 47 the left cap covers x 0 to 29,
    // over the pins at 11 and 23, and the right one starts at 16, over those at 23 and 36.
    if (state == TJumperState::jsLeft)
        rectangle(p, 0, 0, m.cx + m.capReach / 2, hb, Qt::black, jumper);
    else if (state == TJumperState::jsRight)
        rectangle(p, m.cx - m.capReach / 2, 0, wb, hb, Qt::black, jumper);

    p.setPen(Qt::NoPen);
    p.setBrush(colors.pin.ToQColor());
    const int r = m.pinRadius;
    for (int centre : {m.pinInset, m.cx, wb - m.pinInset})
        p.drawEllipse(QRect(centre - r, m.cy - r, 2 * r, 2 * r));
    return image;
}

bool isVertical(TOrientationType orientation)
{
    return orientation == TOrientationType::otLeft || orientation == TOrientationType::otRight;
}

QImage orient(const QImage &upright, TOrientationType orientation)
{
    const int wb = upright.width();
    const int hb = upright.height();
    // The vertical pair swaps width and height. Each source pixel lands on its own target, so the
    // new image, which starts uninitialised, is filled completely.
    QImage out = isVertical(orientation) ? QImage(hb, wb, QImage::Format_RGB32) : QImage(wb, hb, QImage::Format_RGB32);
    for (int y = 0; y < hb; ++y) {
        // Reading rows as QRgb needs a 32-bit image, which upright supplies.
        const auto *row = reinterpret_cast<const QRgb *>(upright.constScanLine(y));
        for (int x = 0; x < wb; ++x) {
            switch (orientation) {
            case TOrientationType::otUp:
                out.setPixel(x, y, row[x]);
                break;
            case TOrientationType::otDown:
                out.setPixel(wb - 1 - x, hb - 1 - y, row[x]);
                break;
            case TOrientationType::otLeft:
                // The top row becomes the left column, read from bottom to top: in a 3 by 2
                // picture, (0, 0) goes to (0, 2).
                out.setPixel(y, wb - 1 - x, row[x]);
                break;
            case TOrientationType::otRight:
                out.setPixel(hb - 1 - y, x, row[x]);
                break;
            }
        }
    }
    return out;
}

} // namespace JumperDrawing
