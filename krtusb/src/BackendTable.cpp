#include "BackendTable.h"

#include "BackendKinds.h"
#include "DeviceIndex.h"
#include "krtusb/krtusb.h"

#include <pthread.h>
#include <thread>

namespace krtusb {

namespace {

BackendTable *forkWatched = nullptr;

} // namespace

BackendTable::BackendTable()
{
    // One table per process (the library's); a fork() between two of its
    // steps must not leave the child a lock that nobody will release.
    forkWatched = this;
    // The virtual board's own lock, held across its state file's use, goes
    // the same way (taken after the table's, as every call takes them).
    pthread_atfork(
        [] {
            forkWatched->m_mutex.lock();
            forkWatched->m_virtual->holdForFork();
        },
        [] {
            forkWatched->m_virtual->releaseAfterFork();
            forkWatched->m_mutex.unlock();
        },
        [] {
            forkWatched->m_virtual->releaseAfterFork();
            forkWatched->m_forked = true;
            forkWatched->m_mutex.unlock();
        });
}

void BackendTable::refresh()
{
    if (m_forked) {
        // A child of fork() has none of the parent's threads, and shares
        // its sockets: the backends made before are left alone (never
        // destroyed, which would wait for their threads) and made afresh.
        for (auto &backend : m_others)
            if (backend)
                new std::shared_ptr<Backend>(std::move(backend));
        m_lines = {};
        m_seen = {};
        m_forked = false;
    }
    const Board &config = m_config.current();
    // Every call comes here: the lines are compared only when the
    // configuration was read afresh.
    const Seen seen{&config, m_config.loads()};
    if (seen == m_seen)
        return;
    m_seen = seen;
    for (int i = 0; i < kSlotCount; ++i) {
        if (config.others[i] == m_lines[i])
            continue;
        m_lines[i] = config.others[i];
        // Its network thread may be in a connect to a host that does not
        // answer: it is let go elsewhere, so that no call waits for that.
        if (m_others[i])
            std::thread([retired = std::move(m_others[i])]() mutable { retired.reset(); }).detach();
        if (m_lines[i])
            m_others[i] = findBackendKind(m_lines[i]->keyword)->make(i, m_lines[i]->words);
    }
}

uint32_t BackendTable::attachedMask()
{
    std::array<std::shared_ptr<Backend>, kSlotCount> table;
    {
        const std::lock_guard guard(m_mutex);
        refresh();
        table = m_others;
    }
    uint32_t mask = m_virtual->attachedMask();
    for (const auto &backend : table)
        if (backend)
            mask |= backend->attachedMask();
    return mask;
}

BackendTable::Choice BackendTable::at(int32_t index)
{
    const int slot = index == KRTUSB_ONLY_DEVICE ? slotOf(attachedMask(), index) : slotOf(0, index);
    std::shared_ptr<Backend> backend;
    {
        const std::lock_guard guard(m_mutex);
        refresh();
        backend = m_others[slot];
    }
    return {backend ? backend : m_virtual, slot};
}

} // namespace krtusb
