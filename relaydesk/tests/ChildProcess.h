#pragma once

#include <functional>

// Fault tests that must not harm the test process itself (a size limit, a
// lost user, a SIGKILL) run their work in a forked child.
namespace ChildProcess {

// Exit status of the child when work returned normally; 128 + the signal
// when a signal ended it. The child leaves with _exit, so nothing of the
// parent's (open files, the application object) is torn down twice.
int run(const std::function<int()> &work);

// Starts work in a child and returns its process id without waiting.
int start(const std::function<int()> &work);

// Waits for the child and returns its status as run() does.
int wait(int pid);

// Makes the calling child an unprivileged user (nobody), so that file
// permissions apply even when the tests run as root. False when root
// cannot change its user here; true when the process is not root anyway.
bool becomeUnprivileged();

} // namespace ChildProcess
