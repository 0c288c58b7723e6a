#pragma once

#include "net/ApiResult.h"

#include <cjson/cJSON.h>
#include <functional>
#include <string>

class CDaxHttpClientBase;
class ManualResetEvent;

/// The caller's completion of a queued API request: the code, the parsed
/// answer (kApiOk only; it is freed when the callback returns, so copy what is
/// needed), the caller's user data and the error text (null on success).
/// Runs on a pool worker, or on the caller's thread for a request refused
/// before it was queued.
using ApiCallback =
    std::function<void(ApiResult code, cJSON* json, void* userData, const wchar_t* errorText)>;

/// One queued API request. Shared by the transfer and any pending retry; it
/// dies with the completion that finishes it.
struct AsyncRequestRecord {
    CDaxHttpClientBase* client = nullptr;
    int kind = 0;       ///< handed to the client's GetUrl
    std::string header; ///< the client's form header block
    std::string body;   ///< UTF-8 signed parameter text
    ApiCallback callback;
    void* userData = nullptr;
    ManualResetEvent* cancel = nullptr; ///< ends the retry waits; may be null
    int runInline = 0;                  ///< non-zero: transfer on the sender's thread
    int retriesLeft = 0;
    bool background = false; ///< see HttpRequest::background
};
