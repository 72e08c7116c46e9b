/*
 * Blurs, softens, lights and adds grain to an image in place, working on 32-bit pixels. soften
 * builds on blur, which runs boxPass along rows and columns of a packed copy; light and grain
 * change each pixel on its own. Apart from blur, the filters write pixels with qRgb, so their
 * result is opaque.
 */
#include "ImageFilters.h"

#include "XorShift.h"

#include <algorithm>
#include <vector>

namespace {

// One box pass along rows (step 1) or columns (step = width) of four 8-bit
// channels packed into 32-bit pixels; edges repeat the border pixel.
void boxPass(std::vector<QRgb> &pixels, int lines, int length, int lineStride, int step, int radius)
{
    // The line is copied first because results overwrite the pixels, while the moving window still
    // needs the old values behind it.
    std::vector<QRgb> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        QRgb *base = pixels.data() + static_cast<size_t>(l) * lineStride;
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = base[static_cast<size_t>(i) * step];
        auto at = [&](int i) { return line[static_cast<size_t>(std::clamp(i, 0, length - 1))]; };
        int sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = at(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xFF;
        }
        for (int i = 0; i < length; ++i) {
            QRgb out = 0;
            // Adding half the window rounds to nearest: a sum of 5 over 3 pixels gives 2.
            for (int c = 0; c < 4; ++c)
                out |= static_cast<QRgb>((sum[c] + window / 2) / window) << (8 * c);
            base[static_cast<size_t>(i) * step] = out;
            // Moving the window by one pixel takes one subtraction and one addition per channel,
            // so the cost does not grow with the radius.
            const QRgb leaving = at(i - radius);
            const QRgb entering = at(i + radius + 1);
            for (int c = 0; c < 4; ++c)
                sum[c] +=
                    static_cast<int>((entering >> (8 * c)) & 0xFF) - static_cast<int>((leaving >> (8 * c)) & 0xFF);
        }
    }
}

int clampByte(double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); }

} // namespace

void ImageFilters::blur(QImage &image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<QRgb> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(image.constScanLine(y)), width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    // Rows are packed without padding here, so a step of `width` moves down one pixel. Three
    // passes spread a pixel up to 3 * radius each way.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(pixels, height, width, width, 1, radius);
        boxPass(pixels, width, height, 1, width, radius);
    }
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    reinterpret_cast<QRgb *>(image.scanLine(y)));
}

void ImageFilters::soften(QImage &image, double amount)
{
    QImage blurred = image.copy();
    blur(blurred, 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *soft = reinterpret_cast<const QRgb *>(blurred.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // An amount of 0 keeps the sharp value and 1 takes the blurred one; 100 and 140 at
            // 0.25 give 110.
            const auto mix = [&](int a, int b) { return clampByte(a + (b - a) * amount); };
            row[x] = qRgb(mix(qRed(row[x]), qRed(soft[x])), mix(qGreen(row[x]), qGreen(soft[x])),
                          mix(qBlue(row[x]), qBlue(soft[x])));
        }
    }
}

void ImageFilters::light(QImage &image)
{
    const double width = image.width();
    const double height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double u = x / width - 0.45;
            const double v = y / height - 0.42;
            // Falls from 1.07 at the upper left to about 0.91 at the lower right. With the
            // vignette, the gain is close to 1.0 at its centre (0.45, 0.42) and about 0.72 in the
            // lower right corner.
            const double slope = 1.07 - 0.16 * (x / width + y / height) / 2.0;
            const double vignette = 1.0 - 0.32 * (u * u + v * v);
            const double gain = slope * vignette;
            // The camera's muted, slightly warm rendering of colour.
            const double luma = 0.3 * qRed(row[x]) + 0.59 * qGreen(row[x]) + 0.11 * qBlue(row[x]);
            const auto tone = [&](int channel, double tint) {
                // Pulls each channel 20% towards the brightness: 200 at a luma of 100 becomes 180.
                // The tint then turns a grey of 100 into 103, 100, 96 at a gain of 1.
                return clampByte((luma + (channel - luma) * 0.8) * gain * tint);
            };
            row[x] = qRgb(tone(qRed(row[x]), 1.03), tone(qGreen(row[x]), 1.0), tone(qBlue(row[x]), 0.96));
        }
    }
}

void ImageFilters::grain(QImage &image, XorShift &random, double sigma)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One draw is shared by the three channels and shifts brightness; the smaller ones add
            // colour. The draws stand in separate statements to fix their order, since C++ leaves
            // the order of function arguments open and the same seed could then give another
            // picture.
            const double luma = random.gaussian() * sigma;
            const double red = luma + random.gaussian() * sigma * 0.35;
            const double green = luma + random.gaussian() * sigma * 0.25;
            const double blue = luma + random.gaussian() * sigma * 0.45;
            row[x] =
                qRgb(clampByte(qRed(row[x]) + red), clampByte(qGreen(row[x]) + green), clampByte(qBlue(row[x]) + blue));
        }
    }
}
