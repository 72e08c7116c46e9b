/*
 * Paints the board without its parts, and the surface under it, as separate passes over the same
 * stored rectangle. The rounded outline serves as the laminate's shape, the line of the rim and
 * the clip that keeps texture and sheen off the table. Table and mask get their unevenness from
 * one routine, run once with large cells and once with small ones. Random numbers come from the
 * caller's generator, so changing the order or number of draws changes the later ones as well.
 */
#include "PcbPainter.h"

#include "CopperLayer.h"
#include "XorShift.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

constexpr double cornerRadius = 9.0;
constexpr double pourMargin = 7.0;

} // namespace

PcbPainter::PcbPainter(const QRectF &board) : board(board) { }

QPainterPath PcbPainter::outline() const
{
    QPainterPath path;
    path.addRoundedRect(board, cornerRadius, cornerRadius);
    return path;
}

// Leaves 7 pixels free on each side and rounds the corners with radius 6, so copper limited to
// this shape stays clear of the rim drawn by edge().
QPainterPath PcbPainter::pourArea() const
{
    QPainterPath path;
    const QRectF inner = board.adjusted(pourMargin, pourMargin, -pourMargin, -pourMargin);
    path.addRoundedRect(inner, cornerRadius - 3, cornerRadius - 3);
    return path;
}

// Fills a tiny image with one random light or dark value per cell and stretches it over the area,
// letting smooth scaling blend the cells into soft blotches. It can paint past the area, so a
// caller that needs a sharp limit has to set a clip.
void PcbPainter::mottle(QPainter &painter, const QRectF &area, XorShift &random, double cell, int strength)
{
    // The two extra cells give a margin beyond both ends. An area 100 wide with cells of 30 needs
    // 4 columns and gets 6, drawn from -30 to 150.
    const int columns = static_cast<int>(std::ceil(area.width() / cell)) + 2;
    const int rows = static_cast<int>(std::ceil(area.height() / cell)) + 2;
    QImage blotches(columns, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const double value = random.uniform(-1.0, 1.0);
            // The sign picks white or black and the size sets the opacity, so `strength` is the
            // highest alpha and must stay within 255.
            const int alpha = static_cast<int>(std::abs(value) * strength);
            const int grey = value > 0 ? 255 : 0;
            // The image format is premultiplied and setPixel stores the value as given, so the
            // grey has to be scaled here: 0.5 at strength 18 gives alpha 9 and grey 9.
            blotches.setPixel(x, y, qRgba(grey * alpha / 255, grey * alpha / 255, grey * alpha / 255, alpha));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area.left() - cell, area.top() - cell, columns * cell, rows * cell), blotches);
    painter.restore();
}

void PcbPainter::table(QPainter &painter, const QRectF &area, XorShift &random) const
{
    QLinearGradient fall(area.topLeft(), area.bottomRight());
    fall.setColorAt(0.0, QColor(104, 104, 101));
    fall.setColorAt(1.0, QColor(70, 71, 70));
    painter.fillRect(area, fall);
    mottle(painter, area, random, 22.0, 18);
    mottle(painter, area, random, 5.0, 10);
}

void PcbPainter::laminate(QPainter &painter) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // The colour comes from CopperLayer, so a change there reaches the board's ground too.
    painter.setBrush(CopperLayer::bareMask());
    painter.drawPath(outline());
    painter.restore();
}

void PcbPainter::maskTexture(QPainter &painter, XorShift &random) const
{
    painter.save();
    // Without the clip the blotches, which overshoot by a cell or more, would also mark the table
    // around the board.
    painter.setClipPath(outline());
    mottle(painter, board, random, 30.0, 14);
    mottle(painter, board, random, 6.0, 8);
    painter.restore();
}

void PcbPainter::edge(QPainter &painter) const
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The routed edge of the glass-fibre core shows as a pale rim, the mask
    // stops just short of it.
    painter.setPen(QPen(QColor(150, 160, 105, 200), 1.6));
    painter.drawPath(outline());
    painter.setPen(QPen(QColor(10, 50, 22, 170), 1.0));
    QPainterPath inner;
    // The radius shrinks by the same 1.6 as the rectangle, so the dark line keeps an even distance
    // from the pale rim around the corners.
    inner.addRoundedRect(board.adjusted(1.6, 1.6, -1.6, -1.6), cornerRadius - 1.6, cornerRadius - 1.6);
    painter.drawPath(inner);
    // The near edge of the board, seen a little from the front.
    QLinearGradient thickness(0, board.bottom(), 0, board.bottom() + 3.5);
    thickness.setColorAt(0.0, QColor(170, 170, 120));
    thickness.setColorAt(1.0, QColor(95, 100, 70));
    painter.setPen(Qt::NoPen);
    painter.setBrush(thickness);
    // The strip runs only between the rounded corners, where the bottom edge is straight.
    painter.drawRect(QRectF(board.left() + cornerRadius, board.bottom(), board.width() - 2 * cornerRadius, 3.0));
    painter.restore();
}

void PcbPainter::sheen(QPainter &painter) const
{
    painter.save();
    painter.setClipPath(outline());
    painter.setPen(Qt::NoPen);
    // The glare is centred in the upper left, in keeping with the light on the parts, and fades
    // out at 65% of the board's width. Its peak alpha of 46 leaves the board readable beneath it.
    QRadialGradient glare(QPointF(board.left() + board.width() * 0.28, board.top() + board.height() * 0.22),
                          board.width() * 0.65);
    glare.setColorAt(0.0, QColor(255, 255, 240, 46));
    glare.setColorAt(0.5, QColor(255, 255, 240, 16));
    glare.setColorAt(1.0, QColor(255, 255, 240, 0));
    painter.setBrush(glare);
    painter.drawRect(board);
    painter.restore();
}

void PcbPainter::dust(QPainter &painter, const QRectF &area, XorShift &random)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPointF at(random.uniform(area.left(), area.right()), random.uniform(area.top(), area.bottom()));
        const double size = random.uniform(0.4, 1.3);
        painter.setBrush(QColor(235, 232, 220, static_cast<int>(random.uniform(60, 150))));
        // The second radius is 60 to 100% of the first, so the specks are not all perfect circles.
        painter.drawEllipse(at, size, size * random.uniform(0.6, 1.0));
    }
    for (int i = 0; i < 3; ++i) {
        const QPointF from(random.uniform(area.left(), area.right()), random.uniform(area.top(), area.bottom()));
        QPainterPath fibre;
        fibre.moveTo(from);
        // The random offsets are all measured from the starting point, so a fibre ends at most 10
        // pixels away from it in x and in y.
        fibre.cubicTo(from + QPointF(random.uniform(-6, 6), random.uniform(-6, 6)),
                      from + QPointF(random.uniform(-8, 8), random.uniform(-8, 8)),
                      from + QPointF(random.uniform(-10, 10), random.uniform(-10, 10)));
        painter.setPen(QPen(QColor(225, 222, 210, 90), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(fibre);
        painter.setPen(Qt::NoPen);
    }
    painter.restore();
}

void PcbPainter::mountingHole(QPainter &painter, QPointF centre, double radius)
{
    painter.save();
    painter.setPen(QPen(QColor(110, 112, 105), 0.7));
    QLinearGradient ring(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    ring.setColorAt(0.0, QColor(222, 223, 216));
    ring.setColorAt(1.0, QColor(150, 151, 146));
    painter.setBrush(ring);
    painter.drawEllipse(centre, radius, radius);
    const double drill = radius * 0.58;
    // The lighter spot lies towards the lower right, opposite to the ring's: light from the upper
    // left falls on the far wall of the hole.
    QRadialGradient hole(centre + QPointF(drill * 0.3, drill * 0.3), drill * 1.2);
    hole.setColorAt(0.0, QColor(62, 62, 60));
    hole.setColorAt(1.0, QColor(22, 22, 22));
    painter.setBrush(hole);
    painter.setPen(QPen(QColor(90, 92, 88), 0.8));
    painter.drawEllipse(centre, drill, drill);
    painter.restore();
}
