#pragma once

// Test side of the fake decryption kit: a copy of the fake module placed
// where the code under test looks for a kit library, and a handle of the
// test's own on that copy to drive and inspect it. The handle keeps the copy
// loaded, so its state lasts while the code under test loads and frees it.

#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace daxtest {

class FakeKitLibrary {
public:
    /// Copies the fake module to `file` and loads it.
    explicit FakeKitLibrary(const std::filesystem::path& file) : m_file(file)
    {
        std::filesystem::copy_file(DAX_FAKE_DECRYPTION_KIT, file,
                                   std::filesystem::copy_options::overwrite_existing);
        if (!m_library.Load(file))
            throw std::runtime_error(m_library.Error());
    }

    void Refuse(int32_t interfaceId) { Call<void(int32_t)>("FakeKitRefuse", interfaceId); }
    void FailPathQuery() { Call<void(int)>("FakeKitFailPathQuery", 1); }
    void ReportFolder(const std::wstring& folder)
    {
        Call<void(const wchar_t*)>("FakeKitReportFolder", folder.c_str());
    }
    void SetStartResult(bool result) { Call<void(int)>("FakeKitSetStartResult", result ? 1 : 0); }
    int StartCalls() const { return Call<int()>("FakeKitStartCalls"); }
    std::string LastStartMode() const { return Call<const char*()>("FakeKitLastStartMode"); }

    const std::filesystem::path& File() const { return m_file; }

private:
    // Exports of the fake that are missing mean the wrong module was copied.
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
