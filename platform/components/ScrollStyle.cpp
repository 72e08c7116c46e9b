/*
 * Derives each bar's policy from the style independently, and a style naming neither direction
 * turns both off. Neither bar comes and goes with the content, so the visible area does not change
 * as text grows.
 */
#include "ScrollStyle.h"

#include <QAbstractScrollArea>

namespace ScrollStyle {

void apply(QAbstractScrollArea *area, Ctl::TScrollStyle style)
{
    using Ctl::TScrollStyle;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

} // namespace ScrollStyle
