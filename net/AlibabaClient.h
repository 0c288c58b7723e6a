#pragma once

// CAlibabaClient: the client of the vendor's Alibaba router, one URL for every
// request kind. No operation of the program sends through it; its retrying
// completion is the one the other router-style clients share.

#include "net/DaxHttpClientBase.h"

#include <mutex>
#include <string>

class CAlibabaClient : public CDaxHttpClientBase {
public:
    using CDaxHttpClientBase::CDaxHttpClientBase;

    /// Set at start-up from the settings; empty until then (transfers fail).
    void SetUrl(const std::string& url);
    std::string GetUrl(int kind) override;
    /// Error answers carry "errorCode", "error_code" or "error" (at any depth);
    /// they give kApiCancelled with "code:message:exception" as the error text.
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;
    /// Repeats call-limit and platform-side answers after the retry table's
    /// waits; always finishes the request and returns 1.
    int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                        const xnet::HttpResponse& response) override;

private:
    std::mutex m_urlMutex;
    std::string m_url;
};

class CAlibabaServiceAdapter final : public CAlibabaClient {
public:
    using CAlibabaClient::CAlibabaClient;
};

extern CAlibabaServiceAdapter g_AlibabaClient;
