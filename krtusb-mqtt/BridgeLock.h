#pragma once

#include <QString>

// Held while one bridge serves a board: a second bridge for the same board
// ID on this host would answer every command twice. The lock file sits
// beside the virtual board's state file.
class BridgeLock
{
public:
    explicit BridgeLock(const QString &boardId);
    ~BridgeLock();
    BridgeLock(const BridgeLock &) = delete;
    BridgeLock &operator=(const BridgeLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Why it is not held.
    const QString &problem() const { return m_problem; }

private:
    int m_fd = -1;
    QString m_problem;
};
