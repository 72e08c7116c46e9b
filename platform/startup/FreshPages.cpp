/*
 * Rounds the range inwards to whole pages and asks the kernel to populate them for writing.
 */
#include "FreshPages.h"

#include <sys/mman.h>
#include <unistd.h>

bool FreshPages::populate(const void *start, qsizetype bytes)
{
    if (bytes <= 0)
        return false;
    static const quintptr pageSize = quintptr(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 10000 bytes from address 5000 give 8192 to 12288, one page.
    const quintptr begin = (quintptr(start) + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (quintptr(start) + quintptr(bytes)) & ~(pageSize - 1);
    if (end <= begin)
        return false;
    return madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
}
