#pragma once

// CHttp: the HTTP object through which the program asks for a transfer. It has
// no state: each operation builds an xnet::HttpRequest for the process-wide
// client (g_HttpThreadPool) and turns the response into a reply text and a
// result code. Create it as `new ComObject<CHttp>`, use it, then Release it;
// queued requests do not hold the object.
//
// Synchronous operations run the transfer on the calling thread; queued ones
// return at once and their completions run on a pool worker.

#include "net/ApiResult.h"
#include "net/ComObject.h"
#include "net/HttpInterface.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ManualResetEvent;

/// Result of a failed operation: the platform's "cancelled" code.
inline constexpr uint32_t kHttpFailed = kApiCancelled;
/// Result of a successful GetUrl; POST operations give 0.
inline constexpr uint32_t kHttpGetOk = 1;
/// Reply of a successful transfer whose body was empty.
inline constexpr const char* kHttpEmptyReply = "receive data is empty!";

/// The error text of a failed transfer: libcurl's text, else "HTTP status "
/// and the status read, else (no status at all) "transfer failed".
std::string HttpFailureText(const xnet::HttpResponse& response);

class CHttp : public IHttpInterface {
public:
    static constexpr std::chrono::milliseconds kWaitTimeout{300000};
    /// PostUrlRequest modes: kRunHere runs on the calling thread, anything else queues.
    static constexpr int kRunHere = 1;

    uint32_t QueryInterface(const InterfaceId& id, void** object) override;

    uint32_t PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                           const std::string& body, std::string& reply) override;
    /// The same post; a failure also hands out this transfer's own error text
    /// (libcurl's text, or the HTTP status when only the status was wrong), so
    /// concurrent callers never read each other's.
    uint32_t PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                           const std::string& body, std::string& reply,
                                           std::string& errorText);
    /// The same post; a failure logs loggedBody() in place of the body (a
    /// client whose body is not a form masks its own credentials). A set
    /// cancel event (may be null) ends the transfer within a short poll:
    /// kHttpFailed, nothing logged.
    uint32_t PostUrlRequestAndRecvResponse(const std::string& url, const std::string& header,
                                           const std::string& body, std::string& reply,
                                           std::string& errorText,
                                           const std::function<std::string()>& loggedBody,
                                           const ManualResetEvent* cancel = nullptr);
    uint32_t PostUrlRequestAndRecvResponseNoHeaders(const std::string& url, const std::string& body,
                                                    std::string& reply) override;
    uint32_t GetUrl(const std::string& url, const std::string& header, std::string& reply) override;
    uint32_t GetUrlNoHeaders(const std::string& url, std::string& reply) override;
    /// Queues the POST and waits up to kWaitTimeout for it, or until stopEvent
    /// (may be null) is set; a late reply is discarded.
    uint32_t PostUrlRequestAndWaitResponse(const std::string& url, const std::string& header,
                                           const std::string& body, ManualResetEvent* stopEvent,
                                           std::string& reply) override;
    void PostUrlRequest(const std::string& url, const std::string& header, const std::string& body,
                        int mode) override;
    void PostUrlRequestWithCallback(const std::string& url, const std::string& header,
                                    const std::string& body,
                                    xnet::HttpRequest::Completion completion, int mode) override;
    void PostUrlRequestWithCallbackNoHeaders(const std::string& url, const std::string& body,
                                             xnet::HttpRequest::Completion completion,
                                             int mode) override;

    /// Completion of the waiting POST: fills the request's HttpWaitContext.
    static void
    onPostUrlRequestAndWaitResponseMessage(const std::shared_ptr<xnet::HttpRequest>& request,
                                           const std::shared_ptr<xnet::HttpResponse>& response);
};
