#pragma once

// The records of one HTTP transfer. A caller builds the request; the queue,
// the transfer and the completion share it and the response by shared pointer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ManualResetEvent;

namespace xnet {

struct HttpResponse;

enum HttpRequestType : int {
    kHttpGet = 0,
    kHttpPost = 1,
    kHttpPut = 2,
    kHttpPutFile = 3,
    kHttpNone = 4, ///< a new record: no transfer
};

struct HttpRequest {
    using Completion = std::function<void(const std::shared_ptr<HttpRequest>&,
                                          const std::shared_ptr<HttpResponse>&)>;

    int type = kHttpNone;
    std::string url; ///< already encoded by the caller
    std::vector<char> body;
    std::shared_ptr<void> context; ///< kept alive with the request
    Completion completion;         ///< may be empty; called once after the transfer
    /// Each text becomes one header entry; one text may hold several lines split by CR LF.
    std::vector<std::string> headers;
    std::string uploadFile;   ///< PUT only; empty: none
    void* userData = nullptr; ///< not read by the transfer layer
    /// Not owned; outlives the transfer. Once set, the transfer ends within
    /// a short poll instead of at its time-out (the response is cancelled).
    const ManualResetEvent* cancel = nullptr;
    /// Nobody waits for it: queued behind every other request.
    bool background = false;
};

struct HttpResponse {
    bool success = false; ///< the transfer completed with a status in 200..299
    std::vector<char> body;
    std::vector<char> headerBytes;
    int status = -1;
    std::string errorText;  ///< empty when only the status was wrong
    bool cancelled = false; ///< ended by the request's cancel event
};

} // namespace xnet
