#pragma once

// CDaxHttpClient: the client of the vendor's own REST server and its "dax"
// methods (relayed trades, usage counters, address parsing, batch
// decryption). Two servers: kind 11 goes to the second, every other kind to
// the first, unless the kind-to-URL map (filled by the gift module) names
// another. Error answers are kApiCancelled with the server's text; nothing
// is retried, and queued requests are completed by the base.
//
// The two server URLs and the product code are set once at start-up; the
// map is written on the UI thread and read by every send, under one lock.

#include "common/JsonItemRef.h"
#include "net/AsyncRequestRecord.h"
#include "net/CallErrorText.h"
#include "net/DaxHttpClientBase.h"

#include <map>
#include <mutex>
#include <string>

/// Usage counters, address parsing and batch decryption: the first server.
inline constexpr int kDaxKindMain = 3;
/// The gift module's server, once bound; the first server until then.
inline constexpr int kDaxKindGift = 10;
/// Trades relayed from the platform's push service: the second server.
inline constexpr int kDaxKindRelayedTrades = 11;

class CDaxHttpClient : public CDaxHttpClientBase {
public:
    using CDaxHttpClientBase::CDaxHttpClientBase;
    using CDaxHttpClientBase::SendAsync;
    using CDaxHttpClientBase::SendSync;

    void SetServerUrls(std::string first, std::string second);
    /// Inserts or replaces the kind's entry in the kind-to-URL map.
    void SetKindUrl(int kind, std::string url);
    /// The map's URL for the kind; else kind 11 the second server, any other the first.
    std::string GetUrl(int kind) override;
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;
    /// 0: the base completes queued requests (parse, log, callback; no retry).
    int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                        const xnet::HttpResponse& response) override;

    /// One synchronous send of the wide parameter text (form header);
    /// errorText receives this call's own error text.
    ApiResult SendSync(int kind, const std::wstring& text, ManualResetEvent* cancel,
                       JsonItemRef& json, std::wstring& errorText);
    /// Queues the text with no retries; returns 0 (the queue cannot refuse).
    int SendAsync(int kind, const std::wstring& text, ApiCallback callback, void* userData,
                  ManualResetEvent* cancel);

    /// The program's product code at the platform's service market ("appver").
    void SetProductCode(std::wstring code);
    std::wstring ProductCode() const;

private:
    mutable std::mutex m_mutex;
    std::string m_firstUrl;
    std::string m_secondUrl;
    std::map<int, std::string> m_kindUrlMap;
    std::wstring m_productCode;
};

class CDaxServiceAdapter final : public CDaxHttpClient {
public:
    using CDaxHttpClient::CDaxHttpClient;
};

/// Never destroyed, like the HTTP pool: answers of queued requests may still
/// arrive while the exit handlers run.
extern CDaxServiceAdapter& g_DaxRestClient;

/// The error texts of the usage and address calls, and of batch decryption.
extern CCallErrorText g_DaxErrorText;
extern CCallErrorText g_DecryptErrorText;

/// The gift module's server for a kind (kind 10).
void SetDaxServiceUrl(int kind, const std::string& url, CDaxHttpClient& client = g_DaxRestClient);

/// An empty text sends nothing: kApiNoLoginData with a message naming the
/// nick. Otherwise one send; on failure its error text goes to errorText.
ApiResult ExecuteDaxRequest(CCallErrorText& errorText, int kind, const std::wstring& nick,
                            const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                            CDaxHttpClient& client = g_DaxRestClient);

/// Queues the request; the callback runs once on a pool worker. Returns 0.
ApiResult ExecuteDaxRequestAsync(int kind, const std::wstring& text, ApiCallback callback,
                                 void* userData, ManualResetEvent* cancel,
                                 CDaxHttpClient& client = g_DaxRestClient);
