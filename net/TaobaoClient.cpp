/*
 * Sends signed platform requests either on the calling thread or through the asynchronous queue.
 * Both synchronous entry points meet in SendWithPlatformRetries, and both queued ones in
 * QueueTopRequest, so each pair shares one retry policy. The client object supplies what the
 * shared send code asks of it: the URL for a kind, the reading of an answer, and the waiter used
 * between synchronous attempts. An empty request text means that no credential was found, and the
 * queued path refuses it before a record is made.
 */
#include "net/TaobaoClient.h"

#include "common/TextConversion.h"
#include "net/ApiAnswerParser.h"
#include "net/FormRequest.h"
#include "net/RequestExecutor.h"
#include "net/SyncRetry.h"

CTBServiceAdapter& g_TaobaoClient = *new CTBServiceAdapter;

CTaobaoClient::CTaobaoClient(xnet::HttpClient* http, IRetryScheduler* scheduler,
                             ISyncRetryWaiter* waiter)
    : CDaxHttpClientBase(http, scheduler), m_waiter(waiter)
{
}

void CTaobaoClient::SetUrls(TaobaoClientUrls urls)
{
    // Guards the three strings as one set, so a GetUrl on another thread sees either the old URLs
    // or the new ones, not a mixture.
    std::lock_guard lock(m_urlMutex);
    m_urls = std::move(urls);
}

std::string CTaobaoClient::GetUrl(int kind)
{
    // The result is a copy made under the lock; a reference would dangle once SetUrls replaced the
    // strings.
    std::lock_guard lock(m_urlMutex);
    switch (kind) {
    case kTopKindDaxRest:
        return m_urls.daxRest;
    case kTopKindTestGateway:
        return m_urls.testGateway;
    // Takes kind 2 and also unknown kinds, so a new endpoint needs its own case or its requests go
    // to the relay.
    default:
        return m_urls.relay;
    }
}

ApiResult CTaobaoClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                     std::wstring& errorText)
{
    return ParsePlatformAnswer(reply, json, errorText);
}

int CTaobaoClient::OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                                   const xnet::HttpResponse& response)
{
    // Uses the same predicate as the synchronous path, so both repeat the same codes; keep the two
    // in step.
    return CompleteWithRetries(record, response, &IsPlatformRetryCode);
}

ISyncRetryWaiter& CTaobaoClient::Waiter() const
{
    // The waiter is held as a plain pointer and not deleted here, so one passed to the constructor
    // must outlive the client.
    return m_waiter != nullptr ? *m_waiter : DefaultSyncRetryWaiter();
}

namespace {

ApiResult SendWithPlatformRetries(const std::wstring& text, ManualResetEvent* cancel,
                                  JsonItemRef& json, CTaobaoClient& client, std::wstring& callError)
{
    return SendSyncWithRetryWaits(client, kTopKindPlatform, text, CTaobaoClient::kSyncRetryWaits,
                                  &IsPlatformRetryCode, cancel, client.Waiter(), json, callError);
}

ApiResult QueueTopRequest(int kind, const std::wstring& text, ApiCallback callback, void* userData,
                          ManualResetEvent* cancel, CTaobaoClient& client, bool background)
{
    std::string body = WideToUtf8A(text);
    // The callback does not run on this path: the caller learns of the refusal from the return
    // code alone.
    if (body.empty()) {
        client.SetLastErrorText(kAsyncNoLoginDataText);
        return kApiNoLoginData;
    }
    auto record = MakeFormRequestRecord(client, kind, std::move(body), std::move(callback),
                                        userData, cancel, CTaobaoClient::kAsyncRetries);
    // Has to be set before SendAsync, because the record is moved away there.
    if (record)
        record->background = background;
    client.SendAsync(std::move(record));
    return kApiOk;
}

} // namespace

ApiResult SendTopRequestSync(const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                             CTaobaoClient& client)
{
    // Receives the call's error text and is then dropped; callers who need the message use
    // ExecuteTopRequest.
    std::wstring callError;
    return SendWithPlatformRetries(text, cancel, json, client, callError);
}

ApiResult SendTopRequestAsync(int kind, const std::wstring& text, ApiCallback callback,
                              void* userData, ManualResetEvent* cancel, CTaobaoClient& client)
{
    return QueueTopRequest(kind, text, std::move(callback), userData, cancel, client, false);
}

ApiResult SendTopRequestInBackground(int kind, const std::wstring& text, ApiCallback callback,
                                     void* userData, CTaobaoClient& client)
{
    // Passes no cancel event, so a background send cannot be called off by its caller.
    return QueueTopRequest(kind, text, std::move(callback), userData, nullptr, client, true);
}

ApiResult ExecuteTopRequest(CCallErrorText& errorText, const std::wstring& nick,
                            const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                            CTaobaoClient& client)
{
    // The lambda captures by reference and is valid only during this call; it must not be stored
    // or queued.
    return ExecuteWithLoginCheck(errorText, nick, text, client, [&](std::wstring& callError) {
        return SendWithPlatformRetries(text, cancel, json, client, callError);
    });
}
