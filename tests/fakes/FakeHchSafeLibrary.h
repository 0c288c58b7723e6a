#pragma once

// Test side of the fake audit-log library (see CopiedFakeModule).

#include "tests/fakes/CopiedFakeModule.h"

#include <string>
#include <vector>

namespace daxtest {

class FakeHchSafeLibrary : public CopiedFakeModule {
public:
    explicit FakeHchSafeLibrary(const std::filesystem::path& file)
        : CopiedFakeModule(DAX_FAKE_HCHSAFE, file)
    {
    }

    void SetSessionId(const std::string& id)
    {
        Call<void(const char*)>("FakeHchSafeSetSessionId", id.c_str());
    }
    /// The next answer of SyncReportActionV2 (after the scripted ones: 0).
    void Script(int answer) { Call<void(int)>("FakeHchSafeScript", answer); }
    /// Every report as "sessionId|appKey|action", in order.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        const int count = Call<int()>("FakeHchSafeReportCount");
        for (int i = 0; i < count; ++i)
            reports.emplace_back(Call<const char*(int)>("FakeHchSafeReport", i));
        return reports;
    }
    int PlainReports() const { return Call<int()>("FakeHchSafePlainReports"); }
};

} // namespace daxtest
