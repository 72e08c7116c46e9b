/*
 * Collects strokes and filled shapes as marks, then paints them in the order they were added. Text
 * is placed when it is added, so paint treats it like any other line.
 */
#include "Silkscreen.h"

#include "StrokeFont.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace {

const QColor ink(232, 235, 226, 236);

} // namespace

QRectF Silkscreen::text(QPointF centre, const QString &text, double capHeight, double angle)
{
    const QPainterPath glyphs = StrokeFont::path(text, capHeight);
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(angle);
    // Transforms apply to points in reverse order of these calls: the text is first centred on the
    // origin, then turned, then moved to its place.
    place.translate(-StrokeFont::width(text, capHeight) / 2.0, -capHeight / 2.0);
    const QPainterPath placed = place.map(glyphs);
    // Below a cap height of about 6.3 the minimum pen width takes over; height 10 gives 1.5.
    marks.push_back({placed, std::max(0.95, capHeight * 0.15)});
    return placed.boundingRect();
}

void Silkscreen::line(const QPainterPath &path, double width) { marks.push_back({path, width}); }

void Silkscreen::dot(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    marks.push_back({path, 0.0});
}

void Silkscreen::paint(QPainter &painter) const
{
    painter.save();
    // The legend never lands exactly on the copper.
    painter.translate(0.5, -0.4);
    for (const Mark &mark : marks) {
        if (mark.width > 0) {
            painter.setPen(QPen(ink, mark.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
        }
        painter.drawPath(mark.path);
    }
    painter.restore();
}
