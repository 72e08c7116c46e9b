/*
 * Brings the bridge up in stages: find the board, settle the topics, make the broker client, then
 * make and start the Bridge. While settle() fails, a timer repeats the attempt; once it succeeds
 * the timer stops, and a board lost later is left to the Bridge's polling. terminate() can come
 * before or after the Bridge exists.
 */
#include "BridgeRunner.h"

#include "Bridge.h"
#include "BrokerConnection.h"
#include "ChannelNames.h"
#include "Discovery.h"
#include "NamesFileLocation.h"
#include "TerminationSignals.h"
#include "Topics.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The exit status of a configuration that cannot be used.
constexpr int kBadConfiguration = 3;

// The names relaydesk shows, read from where relaydesk, installed beside
// this program, reads them; or from the file the settings name.
ChannelNames::Names channelNames(const QString &namesFile)
{
    // A failed read is logged and gives empty names, so an unreadable names file does not keep the
    // bridge from starting.
    try {
        if (!namesFile.isEmpty())
            return ChannelNames::readFile(namesFile);
        const QString relaydesk = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("relaydesk"));
        return ChannelNames::readFirst(NamesFileLocation(relaydesk, UserFolders::configHome()).readOrder()).names;
    } catch (const std::exception &e) {
        StateLog::write(
            QStringLiteral("channel names not read, using Output n and Input n: %1").arg(QString::fromUtf8(e.what())));
        return {};
    }
}

} // namespace

BridgeRunner::BridgeRunner(const BridgeSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_board(settings.device)
{
    m_retry.setInterval(settings.periodSeconds * 1000);
    connect(&m_retry, &QTimer::timeout, this, &BridgeRunner::tryToStart);
}

// Defined here, where the classes that the header forward-declares are complete, as unique_ptr
// needs to delete them.
BridgeRunner::~BridgeRunner() = default;

void BridgeRunner::start()
{
    // Set up before the first attempt, so that a signal during the wait for the board is handled
    // too.
    m_signals = std::make_unique<TerminationSignals>([this](int) { terminate(); });
    tryToStart();
}

void BridgeRunner::tryToStart()
{
    if (!m_board.settle()) {
        m_log.note(QStringLiteral("waiting for the board: %1").arg(m_board.problem()));
        m_retry.start();
        return;
    }
    m_retry.stop();
    const BoardDevice::Identity &board = m_board.identity();
    const Topics topics(m_settings.baseTopic.isEmpty() ? Topics::defaultBase(m_settings.device, board.index, board.name)
                                                       : m_settings.baseTopic);
    try {
        // The will has the topic and payload that Bridge::stop() publishes, so a lost connection
        // and a normal end look alike to subscribers.
        m_broker = std::make_unique<BrokerConnection>(m_settings, topics.availability(), QByteArrayLiteral("offline"));
    } catch (const BrokerConnection::Error &e) {
        StateLog::write(QString::fromUtf8(e.what()));
        QCoreApplication::exit(kBadConfiguration);
        return;
    }
    QList<Discovery::Message> discovery;
    if (m_settings.discovery)
        discovery = Discovery::messages(topics, board, channelNames(m_settings.namesFile));
    // The Bridge keeps references to m_board and *m_broker. Its member is declared after theirs,
    // so it is destroyed first.
    m_bridge = std::make_unique<Bridge>(m_board, *m_broker, topics, discovery, m_settings.periodSeconds * 1000);
    StateLog::write(QStringLiteral("device %1 (%2) on topics %3/…").arg(board.index).arg(board.name, topics.base()));
    m_bridge->start();
}

void BridgeRunner::terminate()
{
    if (m_bridge)
        m_bridge->stop();
    QCoreApplication::quit();
}
