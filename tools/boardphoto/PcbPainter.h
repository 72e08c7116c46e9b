#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;
class XorShift;

// The bare board and what it lies on: the table, the laminate under green
// mask, its cut edge, the glossy sheen and the plated mounting holes.
class PcbPainter
{
public:
    explicit PcbPainter(const QRectF &board);

    QPainterPath outline() const;
    // Where the ground pour may lie: the board less a margin at its edge.
    QPainterPath pourArea() const;

    void table(QPainter &painter, const QRectF &area, XorShift &random) const;
    void laminate(QPainter &painter) const;
    // Uneven mask thickness over the whole board.
    void maskTexture(QPainter &painter, XorShift &random) const;
    void edge(QPainter &painter) const;
    void sheen(QPainter &painter) const;
    static void mountingHole(QPainter &painter, QPointF centre, double radius);
    // A few specks of dust and lint lying on everything.
    static void dust(QPainter &painter, const QRectF &area, XorShift &random);

private:
    // Slow blotchy variation, as in a cloth or in uneven mask thickness.
    static void mottle(QPainter &painter, const QRectF &area, XorShift &random, double cell, int strength);

    QRectF board;
};
