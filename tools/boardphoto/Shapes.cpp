/*
 * Turns plain measurements into rectangles, paths and gradients, keeping no state between calls.
 */
#include "Shapes.h"

QRectF Shapes::centred(QPointF centre, double width, double height)
{
    // Centre (10, 10) with size 4 by 2 gives a top-left corner of (8, 9).
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QPainterPath Shapes::rect(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath Shapes::roundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath Shapes::circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QLinearGradient Shapes::diagonal(const QRectF &rect, const QColor &light, const QColor &dark)
{
    // The end points are in the same coordinates as rect, so the shading follows the shape's
    // position.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, light);
    gradient.setColorAt(1.0, dark);
    return gradient;
}
