#pragma once

#include <QImage>
#include <QPainterPath>

// Soft shadows that parts cast on the board under light from the upper left.
class ShadowLayer
{
public:
    explicit ShadowLayer(QSize size);

    void cast(const QPainterPath &footprint, double height);
    // Black image whose alpha is the blurred shadow, `strength` at its darkest.
    QImage overlay(int blurRadius, double strength) const;

private:
    QImage mask;
};
