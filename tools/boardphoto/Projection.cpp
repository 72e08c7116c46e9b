/*
 * Models height as a scaling about the one point directly below the camera. Walls are many copies
 * of the base shape, each lifted a little further.
 */
#include "Projection.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QPointF nadir(300.0, 1000.0);
constexpr double cameraDistance = 2600.0;

} // namespace

// The height must stay below cameraDistance. At height 100 the scale is 1.04, so a point 500 above
// the nadir moves 20 pixels further up.
QTransform Projection::lift(double height)
{
    const double scale = cameraDistance / (cameraDistance - height);
    return QTransform::fromTranslate(-nadir.x(), -nadir.y()) * QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(nadir.x(), nadir.y());
}

// Steps back by half the lean measured at the wanted centre, a close approximation: in that
// example the foot goes 10 pixels lower.
QPointF Projection::footFor(QPointF visualCentre, double height)
{
    return visualCentre - (lift(height).map(visualCentre) - visualCentre) / 2.0;
}

void Projection::extrude(QPainter &painter, const QPainterPath &base, double bottom, double top, const QColor &foot,
                         const QColor &crest)
{
    const QRectF low = lift(bottom).mapRect(base.boundingRect());
    const QRectF high = lift(top).mapRect(base.boundingRect());
    const double travel = std::max({std::abs(high.left() - low.left()), std::abs(high.right() - low.right()),
                                    std::abs(high.top() - low.top()), std::abs(high.bottom() - low.bottom())});
    // About two copies per pixel of travel hide the steps; the minimum of 1 avoids dividing by
    // zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(travel * 2.0)));
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QColor shade = QColor::fromRgbF(foot.redF() + (crest.redF() - foot.redF()) * t,
                                              foot.greenF() + (crest.greenF() - foot.greenF()) * t,
                                              foot.blueF() + (crest.blueF() - foot.blueF()) * t);
        painter.setBrush(shade);
        painter.drawPath(lift(bottom + (top - bottom) * t).map(base));
    }
    painter.restore();
}
