#pragma once

#include <QPainterPath>
#include <functional>
#include <vector>

class QPainter;
class ShadowLayer;

// The parts standing on the board: each casts a shadow and is painted after
// the flat layers, farther parts first so that nearer ones hide them.
class Scene
{
public:
    using Paint = std::function<void(QPainter &)>;

    void add(const QPainterPath &footprint, double height, Paint paint);
    void castShadows(ShadowLayer &shadows) const;
    void paint(QPainter &painter) const;

private:
    struct Part
    {
        QPainterPath footprint;
        double height;
        Paint paint;
    };
    std::vector<Part> parts;
};
