#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>
#include <vector>

class QPainter;

// The top copper as it shows through green solder mask: a ground pour with
// clearances around traces, pads and vias; tinned pads open in the mask.
class CopperLayer
{
public:
    // Joins the points with straight runs and 45-degree bends, the way a
    // router draws traces.
    static QPolygonF route(std::initializer_list<QPointF> points);
    // Green of the mask where no copper lies under it.
    static QColor bareMask();

    void trace(const QPolygonF &path, double width);
    void via(QPointF centre);
    void pad(const QPainterPath &shape);
    void padRect(const QRectF &rect);
    void padRound(QPointF centre, double radius);
    // Area the ground pour stays out of.
    void keepOut(const QPainterPath &area);
    // True when nothing of this layer lies within `radius` of `point`.
    bool isClear(QPointF point, double radius) const;

    // Under the mask: pour, clearances, traces and tented vias.
    void paintCopper(QPainter &painter, const QPainterPath &pourArea) const;
    // Over the mask and the silkscreen: the tinned pads.
    void paintPads(QPainter &painter) const;

private:
    struct Trace
    {
        QPolygonF path;
        double width;
    };
    std::vector<Trace> traces;
    std::vector<QPointF> vias;
    std::vector<QPainterPath> pads;
    QPainterPath keepOuts;
};
