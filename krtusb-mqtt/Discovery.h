#pragma once

#include "BoardDevice.h"
#include "ChannelNames.h"
#include "Topics.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The retained configuration messages by which a home-automation hub finds
// the board on its own: a switch per output and a binary sensor per input,
// all of one device. Their IDs come from the board's name and index, so
// that a restart finds the same entities instead of making new ones.
namespace Discovery {

struct Message
{
    QString topic;
    QByteArray payload;
};

QString deviceId(const BoardDevice::Identity &board);

// Entity names are the channel names where they are set, "Output n" and
// "Input n" elsewhere.
QList<Message> messages(const Topics &topics, const BoardDevice::Identity &board, const ChannelNames::Names &names);

} // namespace Discovery
