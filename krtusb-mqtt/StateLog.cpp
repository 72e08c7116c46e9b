#include "StateLog.h"

#include <cstdio>
#include <sys/stat.h>

void StateLog::note(Priority priority, const QString &state)
{
    if (state == m_last)
        return;
    m_last = state;
    write(priority, state);
}

void StateLog::clear() { m_last.clear(); }

void StateLog::write(Priority priority, const QString &line)
{
    static const bool toJournal = errorStreamIsJournal();
    const QByteArray text = formatted(priority, line, toJournal);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

QByteArray StateLog::formatted(Priority priority, const QString &line, bool toJournal)
{
    // One message is one line: a newline in it would start a line of no
    // priority in the journal.
    QByteArray text = line.toLocal8Bit().replace('\n', ' ');
    const QByteArray prefix = toJournal ? "<" + QByteArray::number(int(priority)) + ">" : "krtusb-mqtt: ";
    return prefix + text + '\n';
}

bool StateLog::errorStreamIsJournal()
{
    // systemd sets it to "device:inode" of the stream it connected; a child
    // whose standard error went elsewhere inherits the variable but not the
    // stream.
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    struct stat info;
    if (stream.isEmpty() || ::fstat(2, &info) != 0)
        return false;
    return stream == QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}
