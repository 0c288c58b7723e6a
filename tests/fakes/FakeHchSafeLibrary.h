#pragma once

// Test side of the fake audit-log library: a copy of the fake module placed
// where the code under test loads the library from, and a handle of the
// test's own on that copy to script and inspect it. The handle keeps the copy
// loaded, so its state lasts while the code under test loads and frees it.

#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace daxtest {

class FakeHchSafeLibrary {
public:
    explicit FakeHchSafeLibrary(const std::filesystem::path& file) : m_file(file)
    {
        std::filesystem::copy_file(DAX_FAKE_HCHSAFE, file,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!m_library.Load(file))
            throw std::runtime_error(m_library.Error());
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
    const std::filesystem::path& File() const { return m_file; }

private:
    template <typename Function, typename... Args>
    std::invoke_result_t<Function*, Args...> Call(const char* name, Args... args) const
    {
        auto* function = m_library.GetFunction<Function>(name);
        if (!function)
            throw std::runtime_error(name);
        return function(args...);
    }

    std::filesystem::path m_file;
    DynamicLibrary m_library;
};

} // namespace daxtest
