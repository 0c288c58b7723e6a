#pragma once

// xnet::HttpClient turns a request record into one libcurl transfer, fills the
// response and calls the request's completion. A transfer runs on the caller's
// thread (ProcessRequest) or on a worker of the client's pool (Send).
//
// Every transfer owns its header list and error buffer and borrows an easy
// handle from the client's EasyHandlePool, which keeps connections alive for
// the next transfer; the settings are copied under their own mutex at each
// set-up and may be changed from any thread.
//
// Certificate and host-name checks are always on. Only http and https URLs are
// fetched; a GET follows at most a few redirects, never to another scheme and
// never from https back to http.

#include "net/EasyHandlePool.h"
#include "net/HttpRequest.h"
#include "net/ThreadPool.h"

#include <chrono>
#include <cstddef>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xnet {

/// Workers for a machine with this many processors: 2 x processors + 1, or 4 below 2.
int WorkerCountForProcessors(unsigned processors);

/// The header entries of a request: each text split at its CR LF into one
/// entry per line. A request without a body carries no Content-Type, and one
/// with a body carries only the caller's, since libcurl adds its own form type
/// only where no entry names one.
std::vector<std::string> HeaderLines(const std::vector<std::string>& texts, bool hasBody);

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{120000};
    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{300000};
    static constexpr size_t kDefaultMaxBodyBytes = 64u << 20;
    static constexpr long kMaxRedirects = 10;

    /// Initialises libcurl, then starts the pool "HttpThreadPool" with
    /// WorkerCountForProcessors(processors) workers.
    HttpClient();
    /// The same with an explicit worker count (0: transfers run on the caller of Send).
    explicit HttpClient(int workerCount);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues one transfer of the request on the pool; returns at once.
    void Send(const std::shared_ptr<HttpRequest>& request);
    /// Runs the transfer on the calling thread, fills the response, then calls
    /// the completion (an exception from it is logged and dropped).
    void ProcessRequest(const std::shared_ptr<HttpRequest>& request,
                        const std::shared_ptr<HttpResponse>& response);

    /// Empty: cookies off (the default).
    void SetCookieFile(const std::string& path);
    /// Empty: libcurl's default CA store (the default).
    void SetCaFile(const std::string& path);
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds transfer);
    /// A response whose body or header bytes would exceed this fails.
    void SetMaxBodyBytes(size_t bytes);

    ThreadPool& Pool() { return m_pool; }

private:
    struct Settings {
        std::string cookieFile;
        std::string caFile;
        std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
        std::chrono::milliseconds transferTimeout = kDefaultTransferTimeout;
        size_t maxBodyBytes = kDefaultMaxBodyBytes;
    };
    class Transfer;

    Settings CopySettings() const;
    bool SetupEasyHandle(Transfer& transfer, const HttpRequest& request, HttpResponse& response);
    bool Perform(Transfer& transfer, int& status);
    /// curl_easy_perform of a transfer that its cancel event may stop.
    static CURLcode PerformStoppable(Transfer& transfer);
    bool ProcessGet(Transfer& transfer, const HttpRequest& request, HttpResponse& response);
    bool ProcessPost(Transfer& transfer, const HttpRequest& request, HttpResponse& response);
    bool ProcessPut(Transfer& transfer, const HttpRequest& request, HttpResponse& response);
    static void CallCompletion(const std::shared_ptr<HttpRequest>& request,
                               const std::shared_ptr<HttpResponse>& response);

    mutable std::mutex m_settingsMutex;
    Settings m_settings;
    EasyHandlePool m_handles; ///< outlives the pool's workers, which use it
    ThreadPool m_pool;
};

} // namespace xnet

/// The program's one HTTP client, created during static initialisation and
/// never destroyed (its pool lives until the process ends).
extern xnet::HttpClient* const g_HttpThreadPool;
