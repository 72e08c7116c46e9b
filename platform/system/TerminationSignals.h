#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a call on the event loop, so that a
// program asked to end by the system, a closing terminal or Ctrl+C ends as
// a normal close does, with its data saved. The signal handler only writes
// the signal's number into a pipe; the handler runs at the next loop pass.
// A signal ignored when the object is made (nohup, a background job of a
// script) stays ignored. One instance at a time; the previous signal
// handling returns with it.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void(int signal)> handler, QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignals();

    std::function<void(int)> m_handler;
    QSocketNotifier *m_notifier = nullptr;
};
