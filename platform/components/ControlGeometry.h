#pragma once

#include "Types.h"

#include <QList>
#include <QRect>

// Anchor and alignment rules as pure functions, so they can be checked
// without widgets.
namespace ControlGeometry {

// Where a control that stood at `reference` while its parent's client area
// was `referenceParent` goes when that area becomes `parent`: anchored edges
// keep their distances; an axis with neither edge anchored keeps the
// control's centre at the same relative place.
QRect anchored(const QRect &reference, const QSize &referenceParent, const QSize &parent, Ctl::TAnchors anchors);

struct Aligned
{
    Ctl::TAlign align;
    QRect rect;
};

// Lays out aligned controls inside `client` in the platform's order: top,
// bottom, left, right, then client; each takes its strip from what is left.
// Controls with alNone keep their rectangles.
QList<QRect> align(const QRect &client, const QList<Aligned> &controls);

} // namespace ControlGeometry
