#pragma once

#include <QString>

// Writes a line to standard error (the journal under systemd) only when
// the state it describes differs from the last one written, so that a
// broker that stays away for a day fills no disk.
class StateLog
{
public:
    void note(const QString &state);
    // One line, whatever came before.
    static void write(const QString &line);

private:
    QString m_last;
};
