// A stand-in for the optional gift plug-in, built as a loadable module with
// the plug-in's one export. Its objects answer the query with the scripted
// value (0 by default: gift-shipping mode on). A test scripts it and reads
// back what the program did through the FakeGiftPlugIn* exports on its own
// handle to the same file. Built a second time without the export.
//
// Plain C data only, so that the loader can unload the module again.

#include "trades/GiftPlugIn.h"

#include <cstring>

#define FAKE_GIFT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int s_answer = 0;
bool s_nullObject = false;
int s_created = 0;
int s_released = 0;
int s_queries = 0;
int s_dirtyBuffers = 0; // queries whose buffer was not zeroed

uint32_t Release(IPlugActivex* self)
{
    ++s_released;
    delete self;
    return 0;
}

int32_t Query(IPlugActivex*, unsigned char* buffer)
{
    ++s_queries;
    for (size_t i = 0; i < kPlugActivexBufferSize; ++i)
        if (buffer[i] != 0) {
            ++s_dirtyBuffers;
            break;
        }
    // The caller must not rely on what the plug-in leaves there.
    std::memset(buffer, 'x', kPlugActivexBufferSize);
    return s_answer;
}

const IPlugActivexTable s_table = {nullptr, nullptr, Release, nullptr, Query};

} // namespace

#ifndef FAKE_GIFT_PLUGIN_WITHOUT_EXPORT
FAKE_GIFT_EXPORT void CreateIPlugActivex(IPlugActivex** object)
{
    if (s_nullObject)
        return;
    ++s_created;
    *object = new IPlugActivex{&s_table};
}
#endif

FAKE_GIFT_EXPORT void FakeGiftPlugInScript(int answer, int nullObject)
{
    s_answer = answer;
    s_nullObject = nullObject != 0;
}

/// created, released, queries, queries with a dirty buffer.
FAKE_GIFT_EXPORT void FakeGiftPlugInCounts(int* counts)
{
    counts[0] = s_created;
    counts[1] = s_released;
    counts[2] = s_queries;
    counts[3] = s_dirtyBuffers;
}
