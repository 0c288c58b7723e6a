/*
 * Asks up to two configured services for the machine's public address and reduces the first
 * successful reply to its digits and dots. The lookups share one HTTP client, whose time-outs are
 * set from the settings before the first request goes out.
 */
#include "net/PublicIp.h"

#include "net/HttpClient.h"
#include "net/SecurityEvents.h"

#include <memory>

namespace {

// Transfers on the calling thread, with the lookup's own time-outs.
xnet::HttpClient& LookupClient()
{
    static xnet::HttpClient s_client(0);
    return s_client;
}

bool Get(const std::string& url, std::string& reply)
{
    auto request = std::make_shared<xnet::HttpRequest>();
    request->type = xnet::kHttpGet;
    request->url = url;
    request->headers.push_back(kSecurityEventHeader);
    auto response = std::make_shared<xnet::HttpResponse>();
    LookupClient().ProcessRequest(request, response);
    if (!response->success)
        return false;
    reply.assign(response->body.begin(), response->body.end());
    return true;
}

} // namespace

std::wstring KeepAddressCharacters(const std::string& reply)
{
    std::wstring address;
    for (char c : reply)
        if ((c >= '0' && c <= '9') || c == '.')
            address.push_back(static_cast<wchar_t>(c));
    return address;
}

std::wstring GetPublicIp(const SecurityEventSettings& settings)
{
    LookupClient().SetTimeouts(settings.m_ipConnectTimeout, settings.m_ipTransferTimeout);
    for (const std::string* url : {&settings.m_ipEcho, &settings.m_ipVendor}) {
        std::string reply;
        // An unset URL is skipped. A successful reply ends the search even when filtering leaves
        // nothing of it; the second service is asked only if the first is unset or fails.
        if (!url->empty() && Get(*url, reply))
            return KeepAddressCharacters(reply);
    }
    return {};
}
