// A stand-in for the decryption kit's libraries, built as a loadable module:
// one file answers for the path library and the proxy library alike. Every
// loaded copy keeps its own state; a test drives a copy through the FakeKit*
// exports on its own handle to the same file.

#include "net/DecryptionKit.h"

#include <cwchar>
#include <dlfcn.h>
#include <optional>
#include <string>

#define FAKE_KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t s_refusedId = 0;
bool s_pathFails = false;
std::optional<std::wstring> s_folder; // unset: the folder of this copy
bool s_startResult = true;
int s_startCalls = 0;
std::string s_lastStartMode;

std::wstring OwnFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname)
        return {};
    const std::string file = info.dli_fname;
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    return std::wstring(folder.begin(), folder.end()); // test folders are ASCII
}

class FakeKitPath final : public IKitPath {
public:
    int GetPath(wchar_t* buffer, int capacity) override
    {
        if (s_pathFails)
            return 0;
        // Like wcsncpy in a careless kit: a folder that fills the buffer
        // leaves no terminator.
        std::wcsncpy(buffer, s_folder.value_or(OwnFolder()).c_str(), capacity);
        return 1;
    }
};

class FakeErrorCode {};

class FakeProxy final : public IEndpointDecryptProxy {
public:
    bool start(const char* mode) override
    {
        ++s_startCalls;
        s_lastStartMode = mode ? mode : "(null)";
        return s_startResult;
    }
    void getCSecToken(KitResult*, KitTokenRequest*) override {}
    void GetCTopData(KitResult*, KitDataRequest*) override {}
};

FakeKitPath s_path;
FakeErrorCode s_errorCode;
FakeProxy s_proxy;

} // namespace

FAKE_KIT_EXPORT int QueryInterface(int32_t id, void** object)
{
    if (id == s_refusedId)
        return 0;
    switch (id) {
    case kKitPathInterfaceId:
        *object = static_cast<IKitPath*>(&s_path);
        return 1;
    case kKitErrorCodeInterfaceId:
        *object = &s_errorCode;
        return 1;
    case kKitEndpointDecryptProxyInterfaceId:
        *object = static_cast<IEndpointDecryptProxy*>(&s_proxy);
        return 1;
    default:
        return 0;
    }
}

FAKE_KIT_EXPORT void FakeKitRefuse(int32_t id)
{
    s_refusedId = id;
}

FAKE_KIT_EXPORT void FakeKitFailPathQuery(int fails)
{
    s_pathFails = fails != 0;
}

FAKE_KIT_EXPORT void FakeKitReportFolder(const wchar_t* folder)
{
    s_folder = folder;
}

FAKE_KIT_EXPORT void FakeKitSetStartResult(int result)
{
    s_startResult = result != 0;
}

FAKE_KIT_EXPORT int FakeKitStartCalls()
{
    return s_startCalls;
}

FAKE_KIT_EXPORT const char* FakeKitLastStartMode()
{
    return s_lastStartMode.c_str();
}
