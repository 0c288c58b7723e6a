/*
 * Holds the service address and turns replies into either a JSON document or an error text. SetUrl
 * and GetUrl share m_urlMutex, and GetUrl returns a copy, so the caller's string is unaffected by
 * a later change. OnAsyncResponse leaves completion to CompleteWithRetries and supplies the test
 * for codes worth retrying.
 */
#include "net/AlibabaClient.h"

#include "common/JsonReadHelpers.h"
#include "net/ApiAnswerParser.h"

CAlibabaServiceAdapter g_AlibabaClient;

namespace {

// The first non-empty of the members, searched at any depth.
std::wstring FirstOf(const JsonItemRef& root, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        std::wstring value = JsonGetString(root, key);
        if (!value.empty())
            return value;
    }
    return {};
}

} // namespace

void CAlibabaClient::SetUrl(const std::string& url)
{
    std::lock_guard lock(m_urlMutex);
    m_url = url;
}

std::string CAlibabaClient::GetUrl(int)
{
    std::lock_guard lock(m_urlMutex);
    return m_url;
}

ApiResult CAlibabaClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                      std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    const std::wstring code = FirstOf(document, {"errorCode", "error_code", "error"});
    if (code.empty()) {
        json = std::move(document);
        return kApiOk;
    }
    // A reply with errorCode "401", errorMessage "denied" and no exception gives "401:denied:",
    // since both colons are written even when a part is empty. The caller's json is left untouched
    // on this path.
    const std::wstring message = FirstOf(
        document, {"errorMessage", "error_message", "errorDescription", "error_description"});
    errorText = code + L":" + message + L":" + JsonGetString(document, "exception");
    return kApiCancelled;
}

int CAlibabaClient::OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                                    const xnet::HttpResponse& response)
{
    return CompleteWithRetries(record, response, &IsSharedRetryCode);
}
