#include "HighlightStyle.h"

#include <QImage>
#include <array>
#include <cmath>
#include <vector>

using Guide::THighlightType;

namespace {

const std::array<HighlightStyle, 3> kStyles{{
    {TColor(0xFF0000), 0.25f, 0.5f, 1.0f, QT_TRANSLATE_NOOP("HighlightMenus", "&Options"), "Options"},
    {TColor(0x00FFFF), 0.5f, 0.75f, 1.0f, QT_TRANSLATE_NOOP("HighlightMenus", "&Settings"), "Settings"},
    {TColor(0x0000FF), 0.5f, 0.75f, 1.0f, QT_TRANSLATE_NOOP("HighlightMenus", "&Calibration"), "Calibration"},
}};

constexpr float kInnerRadiusSquared = 0.5929f; // 0.77 squared
constexpr float kInnerWeight = 0.16f;

// Maps a pixel index onto -1..1 across the span; a span of one pixel is its
// own centre line.
float normalised(int index, float factor) { return factor == 0.0f ? 0.0f : float(index) * factor - 1.0f; }

float factorFor(int size) { return size > 1 ? 2.0f / float(size - 1) : 0.0f; }

// Rounds to the nearest integer, halves to even, as nearbyint does in the
// default rounding mode, but without a library call per colour channel:
// adding 1.5 * 2^23 leaves no fraction bits, so the addition itself rounds
// any value from 0 to 2^22.
float roundHalfEven(float value)
{
    constexpr float kNoFractionBits = 12582912.0f;
    return (value + kNoFractionBits) - kNoFractionBits;
}

uchar blend(uchar old, float a, int tint)
{
    return static_cast<uchar>(roundHalfEven((1.0f - a) * float(old) + a * float(tint)));
}

} // namespace

const HighlightStyle &HighlightStyle::of(THighlightType type) { return kStyles.at(static_cast<size_t>(type)); }

void HighlightStyle::tintEllipse(QImage &image, float strength, TColor color, bool whiteCore)
{
    const int w = image.width();
    const int h = image.height();
    const float fx = factorFor(w);
    const float fy = factorFor(h);
    const int tr = int(color.value & 0xFF);
    const int tg = int((color.value >> 8) & 0xFF);
    const int tb = int((color.value >> 16) & 0xFF);
    // Inside the ring every pixel has the same weight: its blends are looked
    // up, computed once per channel value rather than once per pixel.
    const float inner = kInnerWeight * strength;
    // Each table holds its channel in place, so a pixel is three look-ups.
    std::array<std::array<QRgb, 256>, 3> innerBlend;
    for (int level = 0; level < 256; ++level) {
        innerBlend[0][level] = QRgb(blend(uchar(level), inner, tr)) << 16;
        innerBlend[1][level] = QRgb(blend(uchar(level), inner, tg)) << 8;
        innerBlend[2][level] = blend(uchar(level), inner, tb);
    }
    // The horizontal term of the distance is the same in every row.
    std::vector<float> uSquared(size_t(qMax(w, 0)));
    for (int x = 0; x < w; ++x) {
        const float u = normalised(x, fx);
        uSquared[size_t(x)] = u * u;
    }
    for (int y = 0; y < h; ++y) {
        const float v = normalised(y, fy);
        const float vSquared = v * v;
        if (vSquared >= 1.0f)
            continue; // no pixel of the row lies inside
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float d = uSquared[size_t(x)] + vSquared;
            if (d >= 1.0f)
                continue;
            QRgb pixel = row[x];
            if (d < kInnerRadiusSquared) {
                row[x] = (pixel & 0xFF000000u) | innerBlend[0][qRed(pixel)] | innerBlend[1][qGreen(pixel)]
                    | innerBlend[2][qBlue(pixel)];
                continue;
            }
            float weight = 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
            if (whiteCore) {
                weight *= 2.0f;
                if (weight > 1.0f) {
                    pixel = qRgb(255, 255, 255);
                    weight = 2.0f - weight;
                }
            }
            const float a = weight * strength;
            const QRgb tinted = qRgb(blend(uchar(qRed(pixel)), a, tr), blend(uchar(qGreen(pixel)), a, tg),
                                     blend(uchar(qBlue(pixel)), a, tb));
            row[x] = (pixel & 0xFF000000u) | (tinted & 0x00FFFFFFu);
        }
    }
}
