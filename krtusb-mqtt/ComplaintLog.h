#pragma once

#include "StateLog.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

// Complaints about what others send, at most one line per kind a second:
// a flood of junk gives a line a second and a count, not a line a message.
// The count of those held back comes with the next line of the kind, or a
// second later on its own.
class ComplaintLog : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 1000;

    explicit ComplaintLog(QObject *parent = nullptr);

    void complain(const QString &kind, const QString &line);

private:
    struct Kind
    {
        QElapsedTimer lastWritten;
        int heldBack = 0;
    };

    void reportHeldBack();
    static QString heldBackText(int count, const QString &kind);

    QHash<QString, Kind> m_kinds;
    QTimer m_flush;
};
