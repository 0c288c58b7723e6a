#include "platform/MemoryAllocator.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>
#include <vector>

namespace {

// Bytes the allocator keeps in fast bins after many small blocks, more than
// the thread's cache holds, were freed.
size_t FastBinBytesAfterSmallFrees()
{
    std::vector<void*> blocks(4000);
    for (void*& block : blocks)
        block = std::malloc(40);
    for (void* block : blocks)
        std::free(block);
    return mallinfo2().fsmblks;
}

TEST(MemoryAllocator, SmallFreesNoLongerWaitInFastBins)
{
    // The default setting parks them there: the measure sees what it must.
    ASSERT_EQ(mallopt(M_MXFAST, 64 * sizeof(size_t) / 4), 1);
    ASSERT_GT(FastBinBytesAfterSmallFrees(), 0u);

    ASSERT_TRUE(TuneMemoryAllocator());
    malloc_trim(0); // merges what the default setting left behind
    EXPECT_EQ(FastBinBytesAfterSmallFrees(), 0u);
}

} // namespace
