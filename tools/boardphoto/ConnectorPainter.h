#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

class QPainter;

// Draws the connectors and jumpers of the board in photograph pixels.
class ConnectorPainter
{
public:
    enum class Side { Left, Right };

    // Shrouded header over `pins`, its polarising slot in the wall on `keySide`.
    static void boxHeader(QPainter &painter, const QRectF &base, double height, const std::vector<QPointF> &pins,
                          Side keySide);
    // Plastic strip with pins; a jumper cap stands on each of `caps` and
    // hides the pins under it.
    static void pinStrip(QPainter &painter, const QRectF &base, const std::vector<QPointF> &pins,
                         const std::vector<QRectF> &caps);
    // Type B socket whose opening faces the lower edge of the picture.
    static void usbB(QPainter &painter, const QRectF &base, double height);
    // Round power jack whose opening faces the lower edge of the picture.
    static void barrelJack(QPainter &painter, const QRectF &base, double height);

    static constexpr double stripHeight = 13.0;
    static constexpr double pinHeight = 46.0;
    static constexpr double capHeight = 40.0;
};
