#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

class QPainter;

// The camera of the board photograph: it looks down from a little in front of
// the board, so tall parts lean away from the viewer and show their front
// faces. All positions are photograph pixels on the board surface.
class Projection
{
public:
    // Maps a point on the board to where a point `height` pixels above it appears.
    static QTransform lift(double height);
    // Where on the board a part `height` tall must stand so that its whole
    // visible body (foot to top) is centred on `visualCentre`.
    static QPointF footFor(QPointF visualCentre, double height);
    // Draws the sides of a prism over `base` (a shape on the board) from
    // `bottom` to `top` pixels above it, shading from `foot` to `crest`; the
    // caller then draws its top face at lift(top).
    static void extrude(QPainter &painter, const QPainterPath &base, double bottom, double top, const QColor &foot,
                        const QColor &crest);
};
