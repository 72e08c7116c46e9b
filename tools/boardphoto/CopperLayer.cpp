/*
 * Collects traces, vias, pads and keep-out areas, and paints them in two stages. paintCopper draws
 * what lies under the mask and paintPads the tinned pads, so that other layers can go between the
 * two. isClear tests a spot against the shapes added so far, which means its answer holds only
 * until the next one is added.
 */
#include "CopperLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor laminate(20, 70, 40);
const QColor copperUnderMask(40, 104, 56);
const QColor tin(196, 197, 192);
constexpr double clearance = 1.6;
constexpr double viaRadius = 3.0;
constexpr double drillRadius = 1.2;

double sign(double value) { return value < 0 ? -1.0 : 1.0; }

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // Clamping keeps the nearest point on the segment. A segment of zero length, which route() can
    // produce, would divide by zero, so the distance to `a` is used.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + ab * t);
    return std::sqrt(QPointF::dotProduct(d, d));
}

QPainterPath polylinePath(const QPolygonF &points)
{
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

} // namespace

QColor CopperLayer::bareMask() { return laminate; }

QPolygonF CopperLayer::route(std::initializer_list<QPointF> points)
{
    QPolygonF result;
    for (const QPointF &to : points) {
        if (!result.isEmpty()) {
            const QPointF from = result.last();
            const double dx = to.x() - from.x();
            const double dy = to.y() - from.y();
            // The longer axis runs straight first and the diagonal ends at the target: (0, 0) to
            // (10, 3) bends at (7, 0). On a level or upright run the bend falls on the target
            // itself, which then appears twice.
            if (std::abs(dx) > std::abs(dy))
                result << QPointF(to.x() - sign(dx) * std::abs(dy), from.y());
            else if (std::abs(dy) > std::abs(dx))
                result << QPointF(from.x(), to.y() - sign(dy) * std::abs(dx));
        }
        result << to;
    }
    return result;
}

void CopperLayer::trace(const QPolygonF &path, double width) { traces.push_back({path, width}); }

void CopperLayer::via(QPointF centre) { vias.push_back(centre); }

void CopperLayer::pad(const QPainterPath &shape) { pads.push_back(shape); }

void CopperLayer::padRect(const QRectF &rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, 0.6, 0.6);
    pad(shape);
}

void CopperLayer::padRound(QPointF centre, double radius)
{
    QPainterPath shape;
    shape.addEllipse(centre, radius, radius);
    pad(shape);
}

void CopperLayer::keepOut(const QPainterPath &area) { keepOuts.addPath(area); }

bool CopperLayer::isClear(QPointF point, double radius) const
{
    for (const Trace &trace : traces) {
        for (qsizetype i = 1; i < trace.path.size(); ++i) {
            // Half the width is added because the distance is measured to the centre line. The
            // comparison is strict, so a circle that just touches the trace is clear. Clearance
            // rings and keep-out areas play no part in this test.
            if (distanceToSegment(point, trace.path.at(i - 1), trace.path.at(i)) < radius + trace.width / 2)
                return false;
        }
    }
    for (const QPointF &via : vias) {
        const QPointF d = via - point;
        if (std::sqrt(QPointF::dotProduct(d, d)) < radius + viaRadius)
            return false;
    }
    // Pads are tested with the square around the circle, which is a little stricter at its
    // corners.
    const QRectF around(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius);
    return std::none_of(pads.begin(), pads.end(), [&](const QPainterPath &pad) { return pad.intersects(around); });
}

void CopperLayer::paintCopper(QPainter &painter, const QPainterPath &pourArea) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(copperUnderMask);
    painter.drawPath(pourArea.subtracted(keepOuts));

    // Clearances first, as bare laminate, then the copper inside them.
    auto strokeAll = [&](const QColor &colour, double extra) {
        // `extra` counts both sides: with 3.2 a trace of width 4 is stroked 7.2 wide, leaving 1.6
        // of laminate on either side once the copper is drawn.
        for (const Trace &trace : traces) {
            painter.setPen(QPen(colour, trace.width + extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(polylinePath(trace.path));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF &via : vias)
            painter.drawEllipse(via, viaRadius + extra / 2, viaRadius + extra / 2);
    };
    strokeAll(laminate, 2 * clearance);
    painter.setPen(QPen(laminate, 2 * clearance, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(laminate);
    for (const QPainterPath &pad : pads)
        painter.drawPath(pad);
    // Copper waits until the clearances of all traces, vias and pads are down; otherwise the
    // clearance of one shape would cut through a trace that joins it.
    strokeAll(copperUnderMask, 0.0);

    // Tented vias: the mask dips into the drill and catches the light on one rim.
    for (const QPointF &via : vias) {
        painter.setPen(QPen(QColor(130, 180, 130, 60), 0.7));
        painter.setBrush(QColor(48, 118, 62));
        // With half the pen added, the ring ends at 2.95, just inside the via's copper radius of
        // 3.
        painter.drawEllipse(via, viaRadius - 0.4, viaRadius - 0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(16, 48, 30));
        painter.drawEllipse(via, drillRadius, drillRadius);
    }
    painter.restore();
}

void CopperLayer::paintPads(QPainter &painter) const
{
    painter.save();
    for (const QPainterPath &pad : pads) {
        const QRectF box = pad.boundingRect();
        // The gradient spans each pad's own box, so small and large pads show the same run from
        // light to dark.
        QLinearGradient shine(box.topLeft(), box.bottomRight());
        shine.setColorAt(0.0, tin.lighter(118));
        shine.setColorAt(0.55, tin);
        shine.setColorAt(1.0, tin.darker(135));
        painter.setPen(QPen(QColor(120, 122, 115), 0.5));
        painter.setBrush(shine);
        painter.drawPath(pad);
    }
    painter.restore();
}
