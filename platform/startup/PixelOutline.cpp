/*
 * Builds the outline from four overlapping strips; a corner pixel lies in at least two.
 */
#include "PixelOutline.h"

namespace PixelOutline {

std::array<QRect, 4> edges(const QRect &r)
{
    if (r.isEmpty())
        return {};
    return {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.top(), 1, r.height()),
            QRect(r.left(), r.bottom(), r.width(), 1), QRect(r.right(), r.top(), 1, r.height())};
}

} // namespace PixelOutline
