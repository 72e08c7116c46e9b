/*
 * Prints a noted state only when it changes: A, A, B gives two lines.
 */
#include "StateLog.h"

#include <cstdio>

void StateLog::note(const QString &state)
{
    if (state == m_last)
        return;
    m_last = state;
    write(state);
}

void StateLog::write(const QString &line)
{
    std::fprintf(stderr, "krtusb-mqtt: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}
