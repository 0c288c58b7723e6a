/*
 * Maps request kinds to relay addresses and sorts the relay's answers into usable documents and
 * error codes. The base URL is guarded by a mutex in both the setter and GetUrl, so it can change
 * while other threads build requests. ParseResult judges an answer by the name of its first member
 * alone and hands the document out only on success.
 */
#include "net/PinduoduoClient.h"

#include "common/JsonReadHelpers.h"
#include "net/ApiAnswerParser.h"

#include <cstring>
#include <strings.h>

CPDDServiceAdapter g_PddClient;

namespace {

// The position is the key: entry 0 belongs to kind 101 and the last one, entry 27, to kind 128.
// Inserting or removing a path in the middle would shift the kinds of the paths after it.
constexpr const char* kPaths[] = {"/waybill/get",
                                  "/decrypt/mask",
                                  "/logistics/online/send",
                                  "/order/list",
                                  "/cloud/page/code",
                                  "/order/information",
                                  "/waybill/search",
                                  "/mall/info",
                                  "/auth/token",
                                  "/time/get",
                                  "/cloudprint/stdtemplates",
                                  "/logistics/address",
                                  "/logistics/companies",
                                  "/vas/order/search",
                                  "/order/increment",
                                  "/servicemarket/search",
                                  "/waybill/cancel",
                                  "/upload/extra",
                                  "/upload/relation",
                                  "/decrypt/open",
                                  "/order/note/update",
                                  "/fulfillment/list",
                                  "/fulfillment/increment",
                                  "/fulfillment/information",
                                  "/logistics/fulfillment/send",
                                  "/refund/addresslist/get",
                                  "/waybill/query/by/waybillcode",
                                  "/auth/refresh"};
constexpr int kFirstKind = 101;

} // namespace

void CPinduoduoClient::SetBaseUrl(const std::string& url)
{
    std::lock_guard lock(m_baseMutex);
    m_baseUrl = url;
}

std::string CPinduoduoClient::GetUrl(int kind)
{
    const int index = kind - kFirstKind;
    // Kind 103 gives index 2 and so "/logistics/online/send"; kind 100 gives -1 and takes the test
    // path.
    const bool known = index >= 0 && index < static_cast<int>(std::size(kPaths));
    std::lock_guard lock(m_baseMutex);
    return m_baseUrl + (known ? kPaths[index] : "/pdd/test");
}

ApiResult CPinduoduoClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                        std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    // An empty object, or an answer that is no object, leaves the name as "", which contains no
    // "response" and so ends as kApiBadAnswer.
    const cJSON* first = cJSON_IsObject(document.Get()) ? document.Get()->child : nullptr;
    const char* name = first != nullptr && first->string != nullptr ? first->string : "";
    if (strcasecmp(name, "error_response") != 0) {
        if (std::strstr(name, "response") == nullptr)
            return kApiBadAnswer;
        json = std::move(document);
        return kApiOk;
    }
    // The error object is still a node of document's tree, so document must stay alive until the
    // four texts have been read.
    const JsonItemRef error(const_cast<cJSON*>(first), false);
    const std::wstring code = JsonGetStringEx(error, "error_code", kJsonUnlimitedDepth);
    errorText = ErrorAnswerText(code, JsonGetStringEx(error, "error_msg", kJsonUnlimitedDepth),
                                JsonGetStringEx(error, "sub_code", kJsonUnlimitedDepth),
                                JsonGetStringEx(error, "sub_msg", kJsonUnlimitedDepth));
    return MapRouterErrorCode(ApiCodeNumber(code));
}
