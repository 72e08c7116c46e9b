#pragma once

#include "Events.h"

#include <QMetaType>
#include <QString>
#include <functional>

// Description of installed card number cardIndex.
using TPCIEvent = std::function<QString(QObject *sender, int cardIndex)>;
Q_DECLARE_METATYPE(TPCIEvent)

// Result text for one calibration channel; clears itsAllBad when the
// channel gave a usable reading.
using TCalibEvent = std::function<QString(QObject *sender, quint8 channel, bool &itsAllBad)>;
Q_DECLARE_METATYPE(TCalibEvent)
