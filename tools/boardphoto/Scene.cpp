#include "Scene.h"

#include "ShadowLayer.h"

#include <QPainter>
#include <algorithm>

void Scene::add(const QPainterPath &footprint, double height, Paint paint)
{
    parts.push_back({footprint, height, std::move(paint)});
}

void Scene::castShadows(ShadowLayer &shadows) const
{
    for (const Part &part : parts)
        shadows.cast(part.footprint, part.height);
}

void Scene::paint(QPainter &painter) const
{
    // The camera sits beyond the lower edge: a part lower in the picture is
    // nearer and is painted over those behind it.
    std::vector<const Part *> order;
    for (const Part &part : parts)
        order.push_back(&part);
    std::stable_sort(order.begin(), order.end(), [](const Part *a, const Part *b) {
        return a->footprint.boundingRect().bottom() < b->footprint.boundingRect().bottom();
    });
    for (const Part *part : order) {
        painter.save();
        part->paint(painter);
        painter.restore();
    }
}
