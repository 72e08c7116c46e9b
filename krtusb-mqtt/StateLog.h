#pragma once

#include <QByteArray>
#include <QString>

// Writes a line to standard error (the journal under systemd) only when
// the state it describes differs from the last one written, so that a
// broker that stays away for a day fills no disk. When standard error is
// the journal's stream, each line starts with its priority (<3> to <6>)
// instead of the program's name, which the journal shows anyway.
class StateLog
{
public:
    enum class Priority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

    void note(Priority priority, const QString &state);
    // Forgets the last state, so that the next note is written.
    void clear();
    // One line, whatever came before.
    static void write(Priority priority, const QString &line);

    // The line as written: for the journal or for a terminal.
    static QByteArray formatted(Priority priority, const QString &line, bool toJournal);
    // True when standard error is the stream that JOURNAL_STREAM names.
    static bool errorStreamIsJournal();

private:
    QString m_last;
};
