/*
 * Builds the configuration messages for a home-automation hub, one per output and one per input,
 * and leaves sending them to the caller. messages() starts each from the same common fields, adds
 * the name and topics of the channel, and has entity() add the unique ID and wrap it up. The ON,
 * OFF, online and offline payloads named here must be the ones the bridge publishes and accepts.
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
    // The identifier is the same in all messages of a board, which lets the hub group them as one
    // device.
    return QJsonObject{
        {QStringLiteral("identifiers"), QJsonArray{Discovery::deviceId(board)}},
        {QStringLiteral("name"), board.name.isEmpty() ? QStringLiteral("Device %1").arg(board.index) : board.name},
        {QStringLiteral("model"), QStringLiteral("USB-VARN-16")},
        {QStringLiteral("hw_version"), QStringLiteral("product ID 0x%1").arg(board.productId, 4, 16, QLatin1Char('0'))},
    };
}

// The ID is also a level of the topic, as in
// homeassistant/switch/krtusb_USB-VARN-16_0_output_2/config.
Discovery::Message entity(const QString &component, const QString &uniqueId, QJsonObject config)
{
    config.insert(QStringLiteral("unique_id"), uniqueId);
    return {QStringLiteral("%1/%2/%3/config").arg(kPrefix, component, uniqueId),
            QJsonDocument(config).toJson(QJsonDocument::Compact)};
}

QString nameOr(const QString &name, const QString &fallback)
{
    // A name of blanks alone counts as unset.
    return name.trimmed().isEmpty() ? fallback : name.trimmed();
}

} // namespace

QString Discovery::deviceId(const BoardDevice::Identity &board)
{
    // safeWord() leaves no percent sign in the name, so the second arg() can only fill the index.
    return QStringLiteral("krtusb_%1_%2").arg(Topics::safeWord(board.name)).arg(board.index);
}

QList<Discovery::Message> Discovery::messages(const Topics &topics, const BoardDevice::Identity &board,
                                              const ChannelNames::Names &names)
{
    const QJsonObject common{
        {QStringLiteral("availability_topic"), topics.availability()},
        {QStringLiteral("payload_available"), QStringLiteral("online")},
        {QStringLiteral("payload_not_available"), QStringLiteral("offline")},
        {QStringLiteral("payload_on"), QStringLiteral("ON")},
        {QStringLiteral("payload_off"), QStringLiteral("OFF")},
        {QStringLiteral("device"), deviceInfo(board)},
    };
    QList<Message> all;
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n) {
        QJsonObject config = common;
        config.insert(QStringLiteral("name"), nameOr(names[n], QStringLiteral("Output %1").arg(n)));
        config.insert(QStringLiteral("command_topic"), topics.outputCommand(n));
        config.insert(QStringLiteral("state_topic"), topics.outputState(n));
        all.append(entity(QStringLiteral("switch"), deviceId(board) + QStringLiteral("_output_%1").arg(n), config));
    }
    for (int n = 0; n < KRTUSB_INPUT_COUNT; ++n) {
        QJsonObject config = common;
        // Names hold the outputs first: with 16 outputs, input 4 has names[20].
        config.insert(QStringLiteral("name"),
                      nameOr(names[KRTUSB_OUTPUT_COUNT + n], QStringLiteral("Input %1").arg(n)));
        config.insert(QStringLiteral("state_topic"), topics.inputState(n));
        all.append(
            entity(QStringLiteral("binary_sensor"), deviceId(board) + QStringLiteral("_input_%1").arg(n), config));
    }
    return all;
}
