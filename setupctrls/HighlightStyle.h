#pragma once

#include "GuideTypes.h"
#include "Types.h"

#include <QString>

class QImage;

// What a highlight's kind fixes: tint colour, the strengths of its three
// looks and its top-level menu; and the tint itself, as pure functions.
struct HighlightStyle
{
    TColor tint;
    float idleStrength;
    float hotStrength;
    float focusStrength;
    const char *menuCaption; // the source text; HighlightMenus::captionOf() translates it
    const char *menuNameWord;

    static const HighlightStyle &of(Guide::THighlightType type);

    // Tints the ellipse inscribed in the image with a translucent disc and a
    // brighter ring; the white core makes the ring run to white in its middle.
    // Works on the rows of a 32-bit image directly.
    static void tintEllipse(QImage &image, float strength, TColor color, bool whiteCore);
};
