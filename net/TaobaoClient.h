#pragma once

// CTaobaoClient: the platform's open API as the program reaches it, through
// the relay on the vendor's REST server. Every platform method is a signed
// form post (CTOPRequestParams); the client picks the endpoint by request
// kind, maps the platform's answers to result codes, and repeats call-limit,
// platform-side and consignment-refused answers: ten waits for a synchronous
// call, ten retries for a queued one.
//
// The three URLs are set once at start-up from the settings and only read
// afterwards (any thread). Every platform call wrapper runs
//   builder -> ExecuteTopRequest or SendTopRequestAsync -> reader.

#include "common/JsonItemRef.h"
#include "net/AsyncRequestRecord.h"
#include "net/CallErrorText.h"
#include "net/DaxHttpClientBase.h"

#include <mutex>
#include <string>

class ISyncRetryWaiter;

/// The request kinds of the platform client.
inline constexpr int kTopKindPlatform = 2; ///< every platform call: the relay
inline constexpr int kTopKindDaxRest = 3;  ///< the vendor's REST path
inline constexpr int kTopKindTestGateway = 5;

struct TaobaoClientUrls {
    std::string relay;       ///< "/top/rest"
    std::string daxRest;     ///< "/dax/rest"
    std::string testGateway; ///< "/mockgw/gw?"
};

class CTaobaoClient : public CDaxHttpClientBase {
public:
    /// Synchronous sends wait out ten delays, queued ones retry ten times.
    static constexpr int kSyncRetryWaits = 10;
    static constexpr int kAsyncRetries = 10;

    /// Null arguments: the program's HTTP client, retry timer and real waits.
    explicit CTaobaoClient(xnet::HttpClient* http = nullptr, IRetryScheduler* scheduler = nullptr,
                           ISyncRetryWaiter* waiter = nullptr);

    void SetUrls(TaobaoClientUrls urls);
    /// Kind 3: the vendor REST URL; kind 5: the test gateway; any other: the relay.
    std::string GetUrl(int kind) override;
    /// The platform's answers (error envelope mapped by code and sub-code).
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;
    /// Repeats the platform's retried codes while retries are left; the
    /// client's last error text is left alone. Returns 1.
    int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                        const xnet::HttpResponse& response) override;

    ISyncRetryWaiter& Waiter() const;

private:
    ISyncRetryWaiter* m_waiter;
    mutable std::mutex m_urlMutex;
    TaobaoClientUrls m_urls;
};

class CTBServiceAdapter final : public CTaobaoClient {
public:
    using CTaobaoClient::CTaobaoClient;
};

/// Never destroyed, like the HTTP pool: answers of queued requests may still
/// arrive while the exit handlers run.
extern CTBServiceAdapter& g_TaobaoClient;

/// Sends the signed parameter text (kind 2) on the calling thread; repeats
/// call-limit, platform-side and consignment-refused answers after waits of
/// 3, 6, 12, 24, 48 and 60 s (ten waits, the last after the tenth send). A
/// set cancel event ends a wait and returns the last code. On kApiOk the
/// answer is in json.
ApiResult SendTopRequestSync(const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                             CTaobaoClient& client = g_TaobaoClient);

/// Queues the request; the callback runs once on a pool worker. kApiOk once
/// queued; kApiNoLoginData (and the client's error text) for an empty text.
ApiResult SendTopRequestAsync(int kind, const std::wstring& text, ApiCallback callback,
                              void* userData, ManualResetEvent* cancel,
                              CTaobaoClient& client = g_TaobaoClient);
/// As SendTopRequestAsync, for a send nobody waits for: it and its retries
/// are queued behind every other request of the pool.
ApiResult SendTopRequestInBackground(int kind, const std::wstring& text, ApiCallback callback,
                                     void* userData, CTaobaoClient& client = g_TaobaoClient);

/// An empty text (no credential for the account) sends nothing and gives
/// kApiNoLoginData with a message naming the nick; otherwise
/// SendTopRequestSync. On failure the client's error text is copied into
/// errorText; success leaves errorText alone.
ApiResult ExecuteTopRequest(CCallErrorText& errorText, const std::wstring& nick,
                            const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                            CTaobaoClient& client = g_TaobaoClient);
