#include "OutputWrites.h"

OutputWrites::OutputWrites(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    // The worker stays for the next click instead of being made anew.
    m_pool.setExpiryTimeout(-1);
}

OutputWrites::~OutputWrites()
{
    m_pool.clear();
    m_pool.waitForDone();
}

bool OutputWrites::start(const BoardLink &link, int output, bool level)
{
    if (output < 0 || output >= static_cast<int>(m_pending.size()) || m_pending.test(output))
        return false;
    m_pending.set(output);
    // A copy of the link: the poll may follow the board elsewhere meanwhile.
    m_pool.start([this, link, output, level] {
        const BoardLink::Result result = link.write(output, level);
        QMetaObject::invokeMethod(
            this,
            [this, output, level, result] {
                m_pending.reset(output);
                emit finished(output, level, result);
            },
            Qt::QueuedConnection);
    });
    return true;
}
