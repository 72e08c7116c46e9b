#pragma once

#include "Types.h"

#include <QString>

// What a screen reader says for a channel panel: "Output 3, Valve A,
// energized", "Input 0, high"; the name is left out while it is empty.
namespace ChannelDescription {

QString output(int number, const QString &name, TColor color);
QString input(int number, const QString &name, TColor color);

} // namespace ChannelDescription
