/*
 * Builds shadows by smearing footprints along the light direction into one shared mask, which
 * overlay copies, blurs and scales. Casts add to the mask, so they must come before the overlay
 * that is to show them.
 */
#include "ShadowLayer.h"

#include "ImageFilters.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Shadow length per pixel of height and its direction (down and to the right).
constexpr double reachPerHeight = 0.32;
const QPointF lightDirection(0.6, 0.8);

} // namespace

ShadowLayer::ShadowLayer(QSize size) : mask(size, QImage::Format_ARGB32_Premultiplied) { mask.fill(Qt::transparent); }

void ShadowLayer::cast(const QPainterPath &footprint, double height)
{
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPointF reach = lightDirection * height * reachPerHeight;
    // Copies lie at most about a pixel apart, so the smear has no gaps: height 40 reaches 12.8
    // pixels and takes 13 steps. The minimum of 1 keeps the division below valid at height 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(height * reachPerHeight)));
    for (int i = 0; i <= steps; ++i)
        painter.drawPath(footprint.translated(reach * i / steps));
}

QImage ShadowLayer::overlay(int blurRadius, double strength) const
{
    QImage result = mask.copy();
    ImageFilters::blur(result, blurRadius);
    for (int y = 0; y < result.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            row[x] = qRgba(0, 0, 0, static_cast<int>(qAlpha(row[x]) * strength + 0.5));
    }
    return result;
}
