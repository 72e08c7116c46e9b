#pragma once

#include <QMetaType>
#include <functional>

class QObject;

// An object-bound event handler taking the sender; empty when unassigned.
using TNotifyEvent = std::function<void(QObject *sender)>;
Q_DECLARE_METATYPE(TNotifyEvent)
