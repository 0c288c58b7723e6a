/*
 * Sends signed Doudian texts on the calling thread and turns the replies into results. Both send
 * functions go through one helper, which hands the client, its waiter and the retry rule to the
 * shared retry loop. The execute variant puts the shared login check around that helper and keeps
 * the error text.
 */
#include "net/DoudianClient.h"

#include "net/ApiAnswerParser.h"
#include "net/RequestExecutor.h"
#include "net/SyncRetry.h"

// The heap object is never deleted, so no static destructor can end it while a late call still
// uses it.
CDoudianServiceAdapter& g_DoudianClient = *new CDoudianServiceAdapter;
CCallErrorText g_DoudianCallError;

CDoudianClient::CDoudianClient(xnet::HttpClient* http, IRetryScheduler* scheduler,
                               ISyncRetryWaiter* waiter)
    : CAlibabaClient(http, scheduler), m_waiter(waiter)
{
}

ApiResult CDoudianClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                      std::wstring& errorText)
{
    return ParseDoudianAnswer(reply, json, errorText);
}

// Null is resolved at each call and not in the constructor, so building the global client does not
// touch the default waiter during static initialisation.
ISyncRetryWaiter& CDoudianClient::Waiter() const
{
    return m_waiter != nullptr ? *m_waiter : DefaultSyncRetryWaiter();
}

void CDoudianRequestParams::AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                                            const std::wstring& session)
{
    AddCommonSystemParams(appKey, method, session, L"2", L"access_token");
    SetParam(L"partner_id", L"topsdkcpp");
}

namespace {

ApiResult SendWithDoudianRetries(const std::wstring& text, ManualResetEvent* cancel,
                                 JsonItemRef& json, CDoudianClient& client, std::wstring& callError)
{
    return SendSyncWithRetryWaits(client, kDoudianKind, text, CDoudianClient::kSyncRetryWaits,
                                  &IsSharedRetryCode, cancel, client.Waiter(), json, callError);
}

} // namespace

// The error text is dropped here; a caller that wants to show it uses ExecuteDoudianRequest.
ApiResult SendDoudianRequestSync(const std::wstring& text, ManualResetEvent* cancel,
                                 JsonItemRef& json, CDoudianClient& client)
{
    std::wstring callError;
    return SendWithDoudianRetries(text, cancel, json, client, callError);
}

ApiResult ExecuteDoudianRequest(CCallErrorText& errorText, const std::wstring& nick,
                                const std::wstring& text, ManualResetEvent* cancel,
                                JsonItemRef& json, CDoudianClient& client)
{
    // The send is passed as a callable so that the login check can leave it out when the text is
    // empty.
    return ExecuteWithLoginCheck(errorText, nick, text, client, [&](std::wstring& callError) {
        return SendWithDoudianRetries(text, cancel, json, client, callError);
    });
}
