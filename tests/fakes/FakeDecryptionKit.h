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

    enum class Request { Token = 0, Data = 1 };
    struct Result {
        bool success = true;
        int32_t code = 0;
        std::string msg = "success";
        std::string data;
        std::string subCode;
        std::wstring subMsg;
    };
    /// What every following request of that kind answers.
    void Script(Request kind, const Result& r)
    {
        Call<void(int, int, int, const char*, const char*, const char*, const wchar_t*)>(
            "FakeKitScript", static_cast<int>(kind), r.success ? 1 : 0, r.code, r.msg.c_str(),
            r.data.c_str(), r.subCode.c_str(), r.subMsg.c_str());
    }
    int RequestCalls(Request kind) const
    {
        return Call<int(int)>("FakeKitRequestCalls", static_cast<int>(kind));
    }
    /// A member of the last request as the kit received it (ANSI bytes).
    std::string LastRequest(const char* member) const
    {
        return Call<const char*(const char*)>("FakeKitLastRequest", member);
    }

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
