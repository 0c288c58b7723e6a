#pragma once

// CDaxHttpClientBase: how every remote API request leaves the program and how
// its answer comes back. A client supplies the URL of a request kind, the
// reply parser and optionally its own completion; the base sends (on the
// caller's thread or queued on the HTTP pool), parses, logs each exchange
// with its credentials masked, calls the caller back on a pool worker, and
// repeats retryable answers after the retry table's waits on a timer.
//
// Several threads send through one client at once: the URLs, header blocks
// and parser are read-only after start-up; the last error text is guarded by
// the client's own lock. Every call also hands its error text to its own
// caller, so one thread never reports another call's failure.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"
#include "net/AsyncRequestRecord.h"
#include "net/HttpRequest.h"

#include <memory>
#include <mutex>
#include <string>

class IRetryScheduler;
class ManualResetEvent;
namespace xnet {
class HttpClient;
}

class CDaxHttpClientBase {
public:
    static constexpr const char* kFormHeader =
        "Accept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: Mozilla/5.0";
    static constexpr const char* kMultipartHeader =
        "Accept: */*\r\nContent-Type: multipart/form-data; boundary=--11e867f7b2b\r\n"
        "User-Agent: Mozilla/5.0";

    /// Null http or scheduler: the program's HTTP client and retry timer,
    /// looked up at each use (clients are built during static initialisation).
    explicit CDaxHttpClientBase(xnet::HttpClient* http = nullptr,
                                IRetryScheduler* scheduler = nullptr);
    virtual ~CDaxHttpClientBase() = default;
    CDaxHttpClientBase(const CDaxHttpClientBase&) = delete;
    CDaxHttpClientBase& operator=(const CDaxHttpClientBase&) = delete;

    /// The URL of a request kind. Returned by value: any thread may ask.
    virtual std::string GetUrl(int kind) = 0;
    /// Maps a reply to a result code; hands out the document only with kApiOk.
    virtual ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                                  std::wstring& errorText) = 0;
    /// The client's completion of a queued request: 1 when it has finished the
    /// request itself, anything else to let the base completion do it.
    virtual int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                                const xnet::HttpResponse& response) = 0;

    /// One transfer on the calling thread. A failed transfer gives its code
    /// (kApiCancelled) and its own error text (libcurl's, or the HTTP status)
    /// in errorText and the client's last error text; a cancel event found set
    /// afterwards gives kApiCancelled without parsing and leaves both texts
    /// alone. Otherwise the parse's code; its error text goes to errorText and
    /// the client's last error text.
    ApiResult SendSync(int kind, const std::string& body, const std::string& header,
                       ManualResetEvent* cancel, JsonItemRef& json, std::wstring& errorText);
    /// Queues the request (or runs it here when its run-inline flag is set);
    /// returns 1. A null record (one refused as it was made) is 0.
    int SendAsync(std::shared_ptr<AsyncRequestRecord> record);
    /// The completion installed on every queued request.
    static void OnQueuedResponse(const std::shared_ptr<xnet::HttpRequest>& request,
                                 const std::shared_ptr<xnet::HttpResponse>& response);
    /// Writes the request and reply texts as two lines, in code page 936 with
    /// credentials masked: at error level for a failure code, at info level
    /// (when enabled) for kApiOk.
    void LogExchange(ApiResult code, const std::string& request, const std::string& reply) const;
    /// The request as the log shows it: form credentials and the buyer's data
    /// masked. A client whose requests carry other secrets masks those too.
    virtual std::string RequestLogText(const std::string& request) const;

    /// A copy of the last synchronous send's error text (its parse's or its
    /// failed transfer's).
    std::wstring LastErrorText() const;
    void SetLastErrorText(const std::wstring& text);

    const std::string& FormHeader() const { return m_formHeader; }
    const std::string& MultipartHeader() const { return m_multipartHeader; }

protected:
    /// Parses and logs the reply of a transfer that succeeded; an empty body
    /// is parsed as the text "receive data is empty!".
    ApiResult ParseQueuedReply(const AsyncRequestRecord& record, const xnet::HttpResponse& response,
                               JsonItemRef& json, std::wstring& errorText);
    /// The retrying completion: a failed transfer is reported at once; a code
    /// for which retried() is true is sent again after the retry table's wait
    /// while retries are left, unless the cancel event ends the wait first.
    /// Always finishes the request; returns 1.
    int CompleteWithRetries(const std::shared_ptr<AsyncRequestRecord>& record,
                            const xnet::HttpResponse& response, bool (*retried)(ApiResult));
    /// Calls the record's callback, when it has one.
    static void Finish(const AsyncRequestRecord& record, ApiResult code, cJSON* json,
                       const std::wstring* errorText);

private:
    xnet::HttpClient& Http() const;
    IRetryScheduler& Scheduler() const;
    void CompleteInBase(const AsyncRequestRecord& record, const xnet::HttpResponse& response);

    xnet::HttpClient* m_http;
    IRetryScheduler* m_scheduler;
    mutable std::mutex m_errorMutex;
    std::wstring m_lastErrorText;
    const std::string m_formHeader = kFormHeader;
    const std::string m_multipartHeader = kMultipartHeader;
};

/// What a failed transfer tells the seller: kTransferFailedText, then the
/// transport's own text (libcurl's, from the ANSI code page) as the detail.
inline constexpr const wchar_t* kTransferFailedText = L"网络请求失败：";
std::wstring TransferErrorText(const std::string& detail);
std::wstring TransferErrorText(const xnet::HttpResponse& response);
