#pragma once

#include "Types.h"

class QAbstractScrollArea;

namespace ScrollStyle {

// Shows the scroll bars a style asks for always, the others never.
void apply(QAbstractScrollArea *area, Ctl::TScrollStyle style);

} // namespace ScrollStyle
