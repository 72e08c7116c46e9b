#pragma once

#include <QString>
#include <QtGlobal>

namespace PollStatus {

// The status line after reading the device: empty when the read succeeded,
// otherwise which device did not answer and why.
QString text(qint32 deviceIndex, quint32 status);

} // namespace PollStatus
