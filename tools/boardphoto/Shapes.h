#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

// Small geometry and shading helpers shared by the painters.
class Shapes
{
public:
    static QRectF centred(QPointF centre, double width, double height);
    static QPainterPath rect(const QRectF &rect);
    static QPainterPath roundedRect(const QRectF &rect, double radius);
    static QPainterPath circle(QPointF centre, double radius);
    // Light at the upper left corner, dark at the lower right.
    static QLinearGradient diagonal(const QRectF &rect, const QColor &light, const QColor &dark);
};
