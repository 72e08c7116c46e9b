/*
 * Builds the configuration messages of Home Assistant's MQTT discovery, one for each output and
 * input, but leaves sending them to the caller. messages() copies a common part into each entity
 * and adds its name, topics and class. removals() turns such a list into one that takes the
 * entities away again, so both work on the same topics.
 */
#include "Discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <krtusb/krtusb.h>

namespace {

const QString kPrefix = QStringLiteral("homeassistant");

QJsonObject deviceInfo(const BoardDevice::Identity &board)
{
    // The same identifiers go into each entity, by which the hub groups them under one device. The
    // product ID is padded to four hex digits: 12 becomes 0x000c.
    return QJsonObject{
        {QStringLiteral("identifiers"), QJsonArray{Discovery::deviceId(board)}},
        {QStringLiteral("name"), board.name.isEmpty() ? QStringLiteral("Device %1").arg(board.index) : board.name},
        {QStringLiteral("model"), QStringLiteral("USB-VARN-16")},
        {QStringLiteral("hw_version"), QStringLiteral("product ID 0x%1").arg(board.productId, 4, 16, QLatin1Char('0'))},
        {QStringLiteral("sw_version"), QStringLiteral(KRTUSB_MQTT_VERSION)},
        {QStringLiteral("serial_number"), board.boardId()},
    };
}

// The program that published the configuration; the support address is
// the one the build was given (KRTUSB_MQTT_SUPPORT_URL), if any.
QJsonObject origin()
{
    QJsonObject program{
        {QStringLiteral("name"), QStringLiteral("krtusb-mqtt")},
        {QStringLiteral("sw_version"), QStringLiteral(KRTUSB_MQTT_VERSION)},
    };
    if (const QString url = QStringLiteral(KRTUSB_MQTT_SUPPORT_URL); !url.isEmpty())
        program.insert(QStringLiteral("support_url"), url);
    return program;
}

// The unique ID serves both in the payload and in the topic: component switch and ID
// krtusb_X_output_3 give homeassistant/switch/krtusb_X_output_3/config. The config comes by value,
// so the caller's object is not changed.
Discovery::Message entity(const QString &component, const QString &uniqueId, QJsonObject config)
{
    config.insert(QStringLiteral("unique_id"), uniqueId);
    return {QStringLiteral("%1/%2/%3/config").arg(kPrefix, component, uniqueId),
            QJsonDocument(config).toJson(QJsonDocument::Compact)};
}

QString nameOr(const QString &name, const QString &fallback)
{
    // A name of nothing but spaces counts as none.
    return name.trimmed().isEmpty() ? fallback : name.trimmed();
}

} // namespace

// Part of the unique IDs and discovery topics, so it has to stay the same from run to run:
// changing its form would leave the old retained entries behind beside new ones.
QString Discovery::deviceId(const BoardDevice::Identity &board)
{
    return QStringLiteral("krtusb_") + Topics::safeWord(board.boardId());
}

// An empty payload on a discovery topic makes the hub drop the entity. The topics must be those
// once published, hence a list from messages() as input.
QList<Discovery::Message> Discovery::removals(QList<Message> messages)
{
    for (Message &message : messages)
        message.payload.clear();
    return messages;
}

QList<Discovery::Message> Discovery::messages(const Topics &topics, const BoardDevice::Identity &board,
                                              const ChannelNames::Names &names, const DeviceClasses &classes)
{
    // These words must match what the bridge publishes and accepts; "offline" is also the will
    // that BridgeRunner gives the broker.
    const QJsonObject common{
        {QStringLiteral("availability_topic"), topics.availability()},
        {QStringLiteral("payload_available"), QStringLiteral("online")},
        {QStringLiteral("payload_not_available"), QStringLiteral("offline")},
        {QStringLiteral("payload_on"), QStringLiteral("ON")},
        {QStringLiteral("payload_off"), QStringLiteral("OFF")},
        {QStringLiteral("device"), deviceInfo(board)},
        {QStringLiteral("origin"), origin()},
    };
    QList<Message> all;
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n) {
        QJsonObject config = common;
        config.insert(QStringLiteral("name"), nameOr(names[n], QStringLiteral("Output %1").arg(n)));
        config.insert(QStringLiteral("command_topic"), topics.outputCommand(n));
        config.insert(QStringLiteral("state_topic"), topics.outputState(n));
        if (!classes.outputs.isEmpty())
            config.insert(QStringLiteral("device_class"), classes.outputs);
        // Numbered by channel rather than by name, so that renaming a channel changes the label
        // and not the entity.
        all.append(entity(QStringLiteral("switch"), deviceId(board) + QStringLiteral("_output_%1").arg(n), config));
    }
    for (int n = 0; n < KRTUSB_INPUT_COUNT; ++n) {
        QJsonObject config = common;
        // The names list holds the outputs first and the inputs right after them, so input 0 is at
        // KRTUSB_OUTPUT_COUNT. Inputs get no command topic, as they can only be read.
        config.insert(QStringLiteral("name"),
                      nameOr(names[KRTUSB_OUTPUT_COUNT + n], QStringLiteral("Input %1").arg(n)));
        config.insert(QStringLiteral("state_topic"), topics.inputState(n));
        if (!classes.inputs.isEmpty())
            config.insert(QStringLiteral("device_class"), classes.inputs);
        all.append(
            entity(QStringLiteral("binary_sensor"), deviceId(board) + QStringLiteral("_input_%1").arg(n), config));
    }
    return all;
}
