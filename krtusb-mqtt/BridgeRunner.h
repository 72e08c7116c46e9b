#pragma once

#include "BoardDevice.h"
#include "BridgeSettings.h"
#include "ServiceManager.h"
#include "StateLog.h"

#include <QObject>
#include <QTimer>
#include <memory>

class Bridge;
class BridgeLock;
class BrokerConnection;
class TerminationSignals;

// The program's life: waits until the board can be found (its ID names
// the topics), takes the lock that keeps a second bridge off the board, then runs the bridge until SIGTERM or SIGINT,
// which end it with "offline" published and exit status 0.
class BridgeRunner : public QObject
{
    Q_OBJECT

public:
    explicit BridgeRunner(const BridgeSettings &settings, QObject *parent = nullptr);
    ~BridgeRunner() override;

    void start();

private:
    void tryToStart();
    void terminate();

    BridgeSettings m_settings;
    BoardDevice m_board;
    StateLog m_log;
    StateLog m_namesLog;
    ServiceManager m_service;
    QTimer m_retry;
    std::unique_ptr<TerminationSignals> m_signals;
    std::unique_ptr<BridgeLock> m_lock;
    std::unique_ptr<BrokerConnection> m_broker;
    std::unique_ptr<Bridge> m_bridge;
};
