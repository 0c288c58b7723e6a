#pragma once

// Test side of the fake gift plug-in (see CopiedFakeModule).

#include "tests/fakes/CopiedFakeModule.h"

namespace daxtest {

struct FakeGiftPlugInCounts {
    int created = 0;
    int released = 0;
    int queries = 0;
    int dirtyBuffers = 0;
    bool operator==(const FakeGiftPlugInCounts&) const = default;
};

class FakeGiftPlugInLibrary : public CopiedFakeModule {
public:
    /// The fake copied to file; withoutExport copies the build that lacks
    /// "CreateIPlugActivex".
    explicit FakeGiftPlugInLibrary(const std::filesystem::path& file, bool withoutExport = false)
        : CopiedFakeModule(withoutExport ? DAX_FAKE_GIFT_PLUGIN_NO_EXPORT : DAX_FAKE_GIFT_PLUGIN,
                           file)
    {
    }

    /// The objects' answer, or no object at all.
    void Script(int answer, bool nullObject = false)
    {
        Call<void(int, int)>("FakeGiftPlugInScript", answer, nullObject ? 1 : 0);
    }
    FakeGiftPlugInCounts Counts() const
    {
        int counts[4] = {};
        Call<void(int*)>("FakeGiftPlugInCounts", counts);
        return {counts[0], counts[1], counts[2], counts[3]};
    }
};

} // namespace daxtest
