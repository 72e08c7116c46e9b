#pragma once

#include "GuideTypes.h"
#include "Types.h"

#include <QImage>

// The three-pin jumper's drawing as pure functions: the upright picture and
// its turn into the control's orientation.
namespace JumperDrawing {

struct Metrics
{
    int pinInset;  // P: centre of the outer pins from the edges
    int pinRadius; // R
    int cx;
    int cy;
    int capReach; // D
};

struct Colors
{
    TColor background;
    TColor base;
    TColor pin;
    TColor jumper;
};

Metrics metrics(int wb, int hb);

// The drawing in the upright frame, wb x hb.
QImage upright(int wb, int hb, Guide::TJumperState state, const Colors &colors, Ctl::TBorderStyle border);

// The upright drawing turned so its top edge faces the given side.
QImage orient(const QImage &upright, Guide::TOrientationType orientation);

// Whether an orientation lies in the vertical pair (otLeft, otRight).
bool isVertical(Guide::TOrientationType orientation);

} // namespace JumperDrawing
