#pragma once

// CPinduoduoClient: the client of the vendor's Pinduoduo relay; the request
// kind picks the path under the relay's base URL. No operation of the program
// sends through it. Shares the router clients' retrying completion.

#include "net/AlibabaClient.h"

#include <mutex>
#include <string>

class CPinduoduoClient : public CAlibabaClient {
public:
    using CAlibabaClient::CAlibabaClient;

    /// The relay's base URL (scheme and host, no path); set from the settings.
    void SetBaseUrl(const std::string& url);
    /// Base URL + the kind's path; "/pdd/test" for an unknown kind.
    std::string GetUrl(int kind) override;
    /// "error_response" answers map error_code 10019 to an invalid session and
    /// the call-limit codes to kApiCallLimit; other answers must name a response.
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;

private:
    std::mutex m_baseMutex;
    std::string m_baseUrl;
};

class CPDDServiceAdapter final : public CPinduoduoClient {
public:
    using CPinduoduoClient::CPinduoduoClient;
};

extern CPDDServiceAdapter g_PddClient;
