#pragma once

#include <QString>
#include <chrono>

// An exclusive advisory lock on a folder, held while the object lives, so
// that processes which read, merge and replace a file in that folder take
// turns. The folder itself is locked rather than the file, because an
// atomic save replaces the file. Waits at most `patience` for another
// holder: a stopped or hung process must not freeze the caller, who then
// goes on without the lock.
class FolderLock
{
public:
    FolderLock(const QString &folder, std::chrono::milliseconds patience);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
