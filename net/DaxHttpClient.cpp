/*
 * Supplies what the shared sending base needs to talk to this server: a URL for each request kind,
 * the reply parser, and a completion hook that leaves queued requests to the base. The free
 * functions at the end are thin wrappers over the client's sends. One mutex guards the URLs, the
 * map and the product code, and the getters return copies, so nothing is read after the lock is
 * gone.
 */
#include "net/DaxHttpClient.h"

#include "common/TextConversion.h"
#include "net/ApiAnswerParser.h"
#include "net/FormRequest.h"
#include "net/RequestExecutor.h"

CDaxServiceAdapter& g_DaxRestClient = *new CDaxServiceAdapter;
CCallErrorText g_DaxErrorText;
CCallErrorText g_DecryptErrorText;

void CDaxHttpClient::SetServerUrls(std::string first, std::string second)
{
    std::lock_guard lock(m_mutex);
    // A send that has already fetched its URL keeps its own copy; the change reaches later GetUrl
    // calls.
    m_firstUrl = std::move(first);
    m_secondUrl = std::move(second);
}

void CDaxHttpClient::SetKindUrl(int kind, std::string url)
{
    std::lock_guard lock(m_mutex);
    m_kindUrlMap[kind] = std::move(url);
}

std::string CDaxHttpClient::GetUrl(int kind)
{
    std::lock_guard lock(m_mutex);
    // The map is asked first, even for kind 11: after SetKindUrl(11, u) the result is u, without
    // an entry it is m_secondUrl. Kind 10 without an entry gives m_firstUrl.
    if (const auto found = m_kindUrlMap.find(kind); found != m_kindUrlMap.end())
        return found->second;
    return kind == kDaxKindRelayedTrades ? m_secondUrl : m_firstUrl;
}

ApiResult CDaxHttpClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                      std::wstring& errorText)
{
    return ParseDaxServerAnswer(reply, json, errorText);
}

int CDaxHttpClient::OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>&,
                                    const xnet::HttpResponse&)
{
    return 0;
}

ApiResult CDaxHttpClient::SendSync(int kind, const std::wstring& text, ManualResetEvent* cancel,
                                   JsonItemRef& json, std::wstring& errorText)
{
    return SendFormTextSync(*this, kind, text, cancel, json, errorText);
}

int CDaxHttpClient::SendAsync(int kind, const std::wstring& text, ApiCallback callback,
                              void* userData, ManualResetEvent* cancel)
{
    // Resolves to the base overload that takes a record. Its result is dropped: the 0 returned
    // below says nothing about the outcome, which reaches the caller through the callback.
    SendAsync(MakeFormRequestRecord(*this, kind, WideToUtf8A(text), std::move(callback), userData,
                                    cancel, 0));
    return 0;
}

void CDaxHttpClient::SetProductCode(std::wstring code)
{
    std::lock_guard lock(m_mutex);
    m_productCode = std::move(code);
}

std::wstring CDaxHttpClient::ProductCode() const
{
    std::lock_guard lock(m_mutex);
    return m_productCode;
}

void SetDaxServiceUrl(int kind, const std::string& url, CDaxHttpClient& client)
{
    client.SetKindUrl(kind, url);
}

ApiResult ExecuteDaxRequest(CCallErrorText& errorText, int kind, const std::wstring& nick,
                            const std::wstring& text, ManualResetEvent* cancel, JsonItemRef& json,
                            CDaxHttpClient& client)
{
    return ExecuteWithLoginCheck(errorText, nick, text, client, [&](std::wstring& callError) {
        // The error text comes back through callError rather than LastErrorText, which another
        // thread's send may have replaced by then.
        return client.SendSync(kind, text, cancel, json, callError);
    });
}

ApiResult ExecuteDaxRequestAsync(int kind, const std::wstring& text, ApiCallback callback,
                                 void* userData, ManualResetEvent* cancel, CDaxHttpClient& client)
{
    return static_cast<ApiResult>(
        client.SendAsync(kind, text, std::move(callback), userData, cancel));
}
