#pragma once

#include <QImage>

class XorShift;

// Whole-image operations that turn a clean drawing into something that reads
// as a photograph. Images are QImage::Format_RGB32 or
// Format_ARGB32_Premultiplied.
class ImageFilters
{
public:
    // Approximately Gaussian blur: three box passes of the given radius.
    static void blur(QImage &image, int radius);
    // Mixes a one-pixel blur into the image; lenses are never perfectly sharp.
    static void soften(QImage &image, double amount);
    // Uneven light: brighter towards the upper left, falling off to the corners.
    static void light(QImage &image);
    // Sensor noise, mostly in brightness with a little colour.
    static void grain(QImage &image, XorShift &random, double sigma);
};
