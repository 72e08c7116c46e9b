#pragma once

#include <QObject>

// Enumerations of the board guide controls, as layout data names them.
namespace Guide {
Q_NAMESPACE

enum class THighlightType { htOptions, htSettings, htCalibration };
Q_ENUM_NS(THighlightType)

enum class TJumperState : quint8 { jsOpen, jsLeft, jsRight };
Q_ENUM_NS(TJumperState)

enum class TOrientationType { otUp, otDown, otLeft, otRight };
Q_ENUM_NS(TOrientationType)

} // namespace Guide
