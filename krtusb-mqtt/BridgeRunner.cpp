/*
 * Brings the bridge up in a fixed order: signal handling, the board's identity, the lock, the
 * broker connection, then the bridge itself. The order matters because the board ID names both the
 * lock and the default base topic, so tryToStart() goes through the whole chain or leaves early. A
 * board that does not settle is tried again on a timer, while a lock not obtained or broker
 * settings that cannot be used end the program with kExitConfig. terminate() can come at any point
 * of this, even before there is a bridge.
 */
#include "BridgeRunner.h"

#include "Bridge.h"
#include "BridgeLock.h"
#include "BrokerConnection.h"
#include "ChannelNames.h"
#include "Discovery.h"
#include "ExitStatus.h"
#include "NamesFileLocation.h"
#include "TerminationSignals.h"
#include "Topics.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The names relaydesk shows, read from where relaydesk, installed beside
// this program, reads them; or from the file the settings name.
// Read again every period, so that an edit reaches the hub.
ChannelNames::Names channelNames(const QString &namesFile, StateLog &log)
{
    // A names file that cannot be read costs only the names: the exception stops here and the
    // empty result makes Discovery fall back to its numbered ones.
    try {
        ChannelNames::Names names;
        if (!namesFile.isEmpty()) {
            names = ChannelNames::readFile(namesFile);
        } else {
            const QString relaydesk =
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("relaydesk"));
            names = ChannelNames::readFirst(NamesFileLocation(relaydesk, UserFolders::configHome()).readOrder()).names;
        }
        log.clear();
        return names;
    } catch (const std::exception &e) {
        log.note(
            StateLog::Priority::Warning,
            QStringLiteral("channel names not read, using Output n and Input n: %1").arg(QString::fromUtf8(e.what())));
        return {};
    }
}

// What a client of the topics needs to know of the board, retained on
// BASE/info.
QByteArray boardInfo(const BoardDevice::Identity &board)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), board.name},
                                     {QStringLiteral("productId"), qint64(board.productId)},
                                     {QStringLiteral("boardId"), board.boardId()}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

BridgeRunner::BridgeRunner(const BridgeSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_board(settings.device)
{
    // Seconds to milliseconds: a period of 1 gives 1000. The timer repeats until tryToStart()
    // stops it.
    m_retry.setInterval(settings.periodSeconds * 1000);
    connect(&m_retry, &QTimer::timeout, this, &BridgeRunner::tryToStart);
}

// Defined here because the unique_ptr members need their complete types. Members are destroyed in
// reverse order of declaration: the bridge before the broker connection it was given, and the lock
// after both.
BridgeRunner::~BridgeRunner() = default;

void BridgeRunner::start()
{
    // Set up before the first try, so that a signal during a long wait for the board also ends the
    // program through terminate().
    m_signals = std::make_unique<TerminationSignals>([this](int) { terminate(); });
    tryToStart();
}

void BridgeRunner::tryToStart()
{
    if (!m_board.settle()) {
        const QString waiting = QStringLiteral("waiting for the board: %1").arg(m_board.problem());
        m_log.note(StateLog::Priority::Warning, waiting);
        // Started as far as systemd is concerned: the wait may be long.
        m_service.ready(waiting);
        m_retry.start();
        return;
    }
    // Stopped before anything is built: another tick would replace the lock and the broker
    // connection while the bridge still uses them.
    m_retry.stop();
    const BoardDevice::Identity &board = m_board.identity();
    m_lock = std::make_unique<BridgeLock>(board.boardId());
    if (!m_lock->held()) {
        StateLog::write(StateLog::Priority::Error, m_lock->problem());
        QCoreApplication::exit(kExitConfig);
        return;
    }
    const Topics topics(m_settings.baseTopic.isEmpty() ? Topics::defaultBase(board.boardId()) : m_settings.baseTopic);
    try {
        // The will has to be given at construction, since MQTT carries it in the connection
        // request. Its payload must stay the one Discovery announces as payload_not_available.
        m_broker = std::make_unique<BrokerConnection>(m_settings, topics.availability(), QByteArrayLiteral("offline"));
    } catch (const BrokerConnection::Error &e) {
        StateLog::write(StateLog::Priority::Error, QString::fromUtf8(e.what()));
        QCoreApplication::exit(kExitConfig);
        return;
    }
    const Discovery::DeviceClasses classes{m_settings.outputDeviceClass, m_settings.inputDeviceClass};
    // Switched off, discovery removes what an earlier run published.
    auto discovery = [this, topics, board, classes] {
        const auto configs =
            Discovery::messages(topics, board, channelNames(m_settings.namesFile, m_namesLog), classes);
        return m_settings.discovery ? configs : Discovery::removals(configs);
    };
    m_bridge = std::make_unique<Bridge>(m_board, *m_broker, topics, discovery, boardInfo(board), m_settings.interlock,
                                        m_settings.periodSeconds * 1000);
    StateLog::write(StateLog::Priority::Info,
                    QStringLiteral("device %1 (%2, board ID %3) on topics %4/…")
                        .arg(board.index)
                        .arg(board.name, board.boardId(), topics.base()));
    m_bridge->start();
    m_service.ready(QStringLiteral("board %1 on topics %2/…").arg(board.boardId(), topics.base()));
}

void BridgeRunner::terminate()
{
    m_service.stopping();
    // Still null while the program waits for the board.
    if (m_bridge)
        m_bridge->stop();
    QCoreApplication::quit();
}
