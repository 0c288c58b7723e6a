/*
 * Gives a test typed access to the fake kit's C exports in its own loaded copy. Answers are
 * scripted before the code under test makes its requests; call counts and the last request are
 * read afterwards. Both sides see the same state only when they load the same file.
 */
#pragma once

// Test side of the fake decryption kit (see CopiedFakeModule).

#include "tests/fakes/CopiedFakeModule.h"

#include <cstdint>
#include <string>

namespace daxtest {

class FakeKitLibrary : public CopiedFakeModule {
public:
    explicit FakeKitLibrary(const std::filesystem::path& file)
        : CopiedFakeModule(DAX_FAKE_DECRYPTION_KIT, file)
    {
    }

    // The export is found by name alone, so the compiler cannot check the signature given here; it
    // must match the fake's definition.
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
        // The pointers are valid only during this call; the fake copies the texts into its own
        // strings.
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
        // The fake returns a buffer that its next call overwrites, so the text is copied at once.
        return Call<const char*(const char*)>("FakeKitLastRequest", member);
    }
};

} // namespace daxtest
