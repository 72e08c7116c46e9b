/*
 * Draws the adapter symbol on one horizontal axis: labels at both ends, ring and pin between them,
 * joined by leads. The leads start from the measured label widths, so they follow a change of text
 * or font.
 */
#include "PolarityPicture.h"

#include "StrokeFont.h"

#include <QPainter>

namespace {

constexpr int width = 112;
constexpr int height = 48;
constexpr double capHeight = 12.0;
// Half the picture's height, so the symbol is centred vertically.
constexpr double axis = 24.0;

} // namespace

QImage PolarityPicture::render()
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Hard pixels: the picture is shown at its own size and must stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);

    const double top = axis - capHeight / 2.0;
    const QString ground = QStringLiteral("GND");
    const QString positive = QStringLiteral("+9V");
    painter.drawPath(StrokeFont::path(ground, capHeight).translated(3, top));
    painter.drawPath(
        StrokeFont::path(positive, capHeight).translated(width - 3 - StrokeFont::width(positive, capHeight), top));

    // Sleeve: a ring open towards the centre pin's lead.
    const QRectF sleeve(45, axis - 10, 20, 20);
    // Qt takes sixteenths of a degree. The arc runs from 40 to 320 degrees, leaving 80 open on the
    // right so that the pin's lead passes without touching the ring.
    painter.drawArc(sleeve, 40 * 16, 280 * 16);
    const double groundEnd = 3 + StrokeFont::width(ground, capHeight) + 4;
    painter.drawLine(QPointF(groundEnd, axis), QPointF(sleeve.left(), axis));

    const QPointF pin = sleeve.center();
    painter.setBrush(Qt::black);
    painter.drawEllipse(pin, 2.5, 2.5);
    // Stops 4 pixels short of the label, which itself ends 3 pixels from the edge.
    const double positiveStart = width - 3 - StrokeFont::width(positive, capHeight) - 4;
    painter.drawLine(pin, QPointF(positiveStart, axis));
    return image;
}
