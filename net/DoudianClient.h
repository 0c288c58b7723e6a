#pragma once

// CDoudianClient: the client of the vendor's Doudian relay, which forwards
// signed Doudian parameters to the Doudian open platform. One URL for every
// kind (the router clients' GetUrl) and their retrying completion; its own
// reply check. The program sends Doudian methods synchronously only, from
// the express dialog's worker.

#include "common/JsonItemRef.h"
#include "net/AlibabaClient.h"
#include "net/CallErrorText.h"
#include "net/RequestParamsEx.h"

#include <string>

class ISyncRetryWaiter;

/// The request kind of the Doudian methods.
inline constexpr int kDoudianKind = 10;

class CDoudianClient : public CAlibabaClient {
public:
    /// Six attempts, each followed by its wait while the answer is retried.
    static constexpr int kSyncRetryWaits = 6;

    /// Null arguments: the program's HTTP client, retry timer and real waits.
    explicit CDoudianClient(xnet::HttpClient* http = nullptr, IRetryScheduler* scheduler = nullptr,
                            ISyncRetryWaiter* waiter = nullptr);

    /// "code" 10000 is success; 10019 an invalid session; the Doudian call
    /// limits kApiCallLimit; anything else kApiCancelled.
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;

    ISyncRetryWaiter& Waiter() const;

private:
    ISyncRetryWaiter* m_waiter;
};

class CDoudianServiceAdapter final : public CDoudianClient {
public:
    using CDoudianClient::CDoudianClient;
};

/// Never destroyed, like the HTTP pool (see g_TaobaoClient).
extern CDoudianServiceAdapter& g_DoudianClient;

/// The last error text of the Doudian calls, read by the express dialog.
extern CCallErrorText g_DoudianCallError;

/// Doudian's system parameters: app_key, format, method, access_token (when
/// the session is set), sign_method, timestamp (platform time), v "2" and
/// partner_id. Signed with the kind-7 entry named by the shop's nick.
class CDoudianRequestParams : public CRequestParamsEx {
protected:
    void AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                         const std::wstring& session) override;
};

/// Sends the text (kind 10) on the calling thread; repeats call-limit and
/// platform-side answers after 3, 6, 12, 24, 48 and 60 s (six attempts, the
/// last wait after the sixth). A set cancel event ends a wait at once.
ApiResult SendDoudianRequestSync(const std::wstring& text, ManualResetEvent* cancel,
                                 JsonItemRef& json, CDoudianClient& client = g_DoudianClient);

/// An empty text sends nothing: kApiNoLoginData with a message naming the
/// nick. Otherwise SendDoudianRequestSync; on failure the error text goes to
/// errorText.
ApiResult ExecuteDoudianRequest(CCallErrorText& errorText, const std::wstring& nick,
                                const std::wstring& text, ManualResetEvent* cancel,
                                JsonItemRef& json, CDoudianClient& client = g_DoudianClient);
