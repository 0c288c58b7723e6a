/*
 * Rounds the buffer inward to 2 MB boundaries and advises that range.
 */
#include "common/LargeBuffer.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(void* data, size_t bytes)
{
    constexpr uintptr_t kHugePage = 2 * 1024 * 1024;
    // From 4 MB on, any alignment leaves a whole page inside.
    if (bytes < 2 * kHugePage)
        return;
    auto begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    auto end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
#ifdef MADV_HUGEPAGE
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}
