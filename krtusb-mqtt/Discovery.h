#pragma once

#include "BoardDevice.h"
#include "ChannelNames.h"
#include "Topics.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The retained configuration messages by which a home-automation hub finds
// the board on its own: a switch per output and a binary sensor per input,
// all of one device. Their IDs come from the board ID, so that a restart
// finds the same entities and two boards never share one.
namespace Discovery {

struct Message
{
    QString topic;
    QByteArray payload;
};

// Home Assistant's device classes of the entities; empty: none.
struct DeviceClasses
{
    QString outputs;
    QString inputs;
};

QString deviceId(const BoardDevice::Identity &board);

// Entity names are the channel names where they are set, "Output n" and
// "Input n" elsewhere.
QList<Message> messages(const Topics &topics, const BoardDevice::Identity &board, const ChannelNames::Names &names,
                        const DeviceClasses &classes);

// The same topics with empty payloads, which remove the configurations.
QList<Message> removals(QList<Message> messages);

} // namespace Discovery
