#pragma once

#include <QtGlobal>

// Memory the program is about to fill, such as a decoded picture or a
// window's backing store, made present in one system call instead of one
// page fault per page as it is first written. On a virtual machine each
// fault costs several microseconds, and a screen-sized window has over a
// thousand pages. Only whole pages inside the range are touched; a kernel
// without the call leaves the pages to fault as before.
class FreshPages
{
public:
    // False when the kernel did not populate them (or there was no whole page).
    static bool populate(const void *start, qsizetype bytes);
};
