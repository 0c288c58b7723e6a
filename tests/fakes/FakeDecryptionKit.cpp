// A stand-in for the decryption kit's libraries, built as a loadable module:
// one file answers for the path library and the proxy library alike. Every
// loaded copy keeps its own state; a test drives a copy through the FakeKit*
// exports on its own handle to the same file.

#include "net/DecryptionKit.h"
#include "net/KitRecords.h"

#include <cwchar>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#define FAKE_KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int32_t s_refusedId = 0;
bool s_pathFails = false;
std::optional<std::wstring> s_folder; // unset: the folder of this copy
bool s_startResult = true;
int s_startCalls = 0;
std::string s_lastStartMode;

// What the next token and data requests answer, and what the last ones held.
struct ScriptedResult {
    bool success = false;
    int32_t code = 0;
    std::string msg, data, subCode;
    std::wstring subMsg;
};
ScriptedResult s_tokenResult{true, 0, "success", "sec-token-1", "", L""};
ScriptedResult s_dataResult{true, 0, "success", "{}", "", L""};
int s_tokenCalls = 0;
int s_dataCalls = 0;
// A vector, not a map: the map's node construction would make this module
// impossible to unload, and tests load fresh copies.
std::vector<std::pair<std::string, std::string>> s_lastRequest;

void Answer(KitResult* result, const ScriptedResult& scripted)
{
    result->success = scripted.success;
    result->code = scripted.code;
    result->msg.assign(scripted.msg.begin(), scripted.msg.end());
    result->data.assign(scripted.data.begin(), scripted.data.end());
    result->subCode.assign(scripted.subCode.begin(), scripted.subCode.end());
    result->subMsg.assign(scripted.subMsg.begin(), scripted.subMsg.end());
}

std::string Std(const KitText& text)
{
    return std::string(text.begin(), text.end());
}

void RecordTokenRequest(const KitTokenRequest& request)
{
    s_lastRequest = {{"appKey", Std(request.appKey)},
                     {"time", Std(request.time)},
                     {"userId", Std(request.userId)},
                     {"taobaoUserId", Std(request.taobaoUserId)},
                     {"topAppKey", Std(request.topAppKey)},
                     {"appName", Std(request.appName)},
                     {"sessionId", Std(request.sessionId)},
                     {"reserved", Std(request.reserved)},
                     {"userIp", Std(request.userIp)},
                     {"ati", Std(request.ati)},
                     {"sign", Std(request.sign)},
                     {"extraEmpty", request.extra.empty() ? "yes" : "no"}};
}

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
    void getCSecToken(KitResult* result, KitTokenRequest* request) override
    {
        ++s_tokenCalls;
        RecordTokenRequest(*request);
        Answer(result, s_tokenResult);
    }
    void GetCTopData(KitResult* result, KitDataRequest* request) override
    {
        ++s_dataCalls;
        RecordTokenRequest(*request);
        s_lastRequest.emplace_back("secToken", Std(request->secToken));
        s_lastRequest.emplace_back("topToken", Std(request->topToken));
        s_lastRequest.emplace_back("method", Std(request->method));
        s_lastRequest.emplace_back("query", Std(request->query));
        Answer(result, s_dataResult);
    }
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

// kind 0: the token request, 1: the data request.
FAKE_KIT_EXPORT void FakeKitScript(int kind, int success, int code, const char* msg,
                                   const char* data, const char* subCode, const wchar_t* subMsg)
{
    (kind == 0 ? s_tokenResult : s_dataResult) = {success != 0, code, msg, data, subCode, subMsg};
}

FAKE_KIT_EXPORT int FakeKitRequestCalls(int kind)
{
    return kind == 0 ? s_tokenCalls : s_dataCalls;
}

// The member of the last token or data request; "(none)" before any.
FAKE_KIT_EXPORT const char* FakeKitLastRequest(const char* member)
{
    static std::string value;
    value = "(none)";
    for (const auto& [key, text] : s_lastRequest)
        if (key == member)
            value = text;
    return value.c_str();
}
