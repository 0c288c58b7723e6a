/*
 * Turns shop activity into signed form posts for the event gateway. Each sender takes its own copy
 * of the process credential, returns 0 at once if it cannot report, fills a parameter set and
 * passes it to SignAndPost, which signs, joins and queues it. Signing has to come last, because it
 * works on the parameters present at that moment. The batch sender adds a second level: one
 * parameter set per trade, turned into JSON text that travels as a single field of the outer form.
 */
#include "net/SecurityEvents.h"

#include "common/StringParser.h"
#include "common/TextConversion.h"
#include "net/Http.h"
#include "net/SecurityEventSettings.h"
#include "net/TaobaoClient.h"

#include <cjson/cJSON.h>

namespace {

// An empty address or session id makes the senders skip the event instead of posting it
// incomplete.
bool CanReport(const SecurityEventCredential& credential)
{
    return !credential.userIp.empty() && !credential.ati.empty();
}

// The two parts are joined as they stand, so path has to bring its own leading slash.
std::wstring GatewayUrl(const wchar_t* path)
{
    return Utf8ToWide(g_SecurityEventSettings.m_gateway) + path;
}

std::wstring RelayUrl()
{
    return Utf8ToWide(g_TaobaoClient.GetUrl(kTopKindPlatform));
}

// Expects finished params: a field added after this call is neither signed nor sent. The secret
// comes from the same credential copy the sender has just checked.
void SignAndPost(SecurityEventParams& params, const SecurityEventCredential& credential,
                 const wchar_t* path)
{
    PostSecurityEvent(GatewayUrl(path), SignAndJoinEventParams(params, credential.secret));
}

// The trade ids of a comma-separated text, empty ones left out.
std::vector<std::wstring> TradeIdsOf(const std::wstring& tradeIds)
{
    // For "11,,22" the result is "11" and "22". A text of commas alone gives an empty vector,
    // which the batch sender takes as nothing to report.
    CStringParser parser;
    const int count = parser.Parse(tradeIds, DefaultParserOptions(L','));
    std::vector<std::wstring> ids;
    for (int i = 0; i < count; ++i)
        if (!parser.Token(i).empty())
            ids.push_back(parser.Token(i));
    return ids;
}

} // namespace

int PostSecurityEvent(const std::wstring& url, const std::wstring& body)
{
    CHttp* http = new ComObject<CHttp>;
    http->PostUrlRequest(WideToAnsi(url), kSecurityEventHeader, WideToAnsi(body), 0);
    // Gives up this function's reference right after queueing, so http must not be used past this
    // line. The outcome of the post is not known here, hence the constant 0.
    http->Release();
    return 0;
}

int ReportLoginEvent(const std::wstring& nick)
{
    const SecurityEventCredential credential = CurrentSecurityEventCredential();
    if (!CanReport(credential))
        return 0;
    SecurityEventParams params;
    AddBaseEventParams(nick, params, credential);
    AddEventParam(params, L"tid", nick);
    AddEventParam(params, L"loginResult", L"success");
    AddEventParam(params, L"loginMessage", L"登录成功");
    AddEventParam(params, L"sellerNick", nick);
    SignAndPost(params, credential, L"/event/login");
    return 0;
}

int ReportOrderEvent(const std::wstring& nick, const std::wstring& tradeIds)
{
    const SecurityEventCredential credential = CurrentSecurityEventCredential();
    // The id text is sent whole: "11,22" makes one event here, while ReportBatchOrderLog makes two
    // records of it.
    if (!CanReport(credential) || tradeIds.empty())
        return 0;
    SecurityEventParams params;
    AddBaseEventParams(nick, params, credential);
    AddEventParam(params, L"url", RelayUrl());
    AddEventParam(params, L"tradeIds", tradeIds);
    AddEventParam(params, L"operation", L"query");
    SignAndPost(params, credential, L"/event/Order");
    return 0;
}

int ReportDecryptEvent(const std::wstring& nick, const std::wstring& orderId,
                       const std::wstring& topRequestId)
{
    const SecurityEventCredential credential = CurrentSecurityEventCredential();
    if (!CanReport(credential))
        return 0;
    SecurityEventParams params;
    AddBaseEventParams(nick, params, credential);
    // Taken once, so that decryptTime and logTime are identical even if the clock moves on between
    // the two fields.
    const std::wstring stamp = EventTimeText(credential);
    AddEventParam(params, L"action", L"1005");
    AddEventParam(params, L"orderId", orderId);
    AddEventParam(params, L"topRequestId", topRequestId);
    AddEventParam(params, L"decryptTime", stamp);
    AddEventParam(params, L"logTime", stamp);
    AddEventParam(params, L"url", RelayUrl());
    SignAndPost(params, credential, L"/event/Decrypt");
    return 0;
}

std::wstring BuildBatchLogData(const std::vector<SecurityEventParams>& records)
{
    // Ownership moves upwards: a string belongs to its object once added, and an object to the
    // array, so the single cJSON_Delete at the end frees the whole tree. An empty vector of
    // records gives "[]".
    cJSON* array = cJSON_CreateArray();
    for (const SecurityEventParams& record : records) {
        cJSON* object = cJSON_CreateObject();
        // The outer form carries appKey once for the whole batch, so it is left out of the
        // records. The temporary UTF-8 strings may end with the statement, because cJSON copies
        // both key and value.
        for (const auto& [key, value] : record.params.Params())
            if (key != L"appKey")
                cJSON_AddItemToObject(object, WideToUtf8A(key).c_str(),
                                      cJSON_CreateString(WideToUtf8A(value).c_str()));
        cJSON_AddItemToArray(array, object);
    }
    // cJSON escapes quotes, backslashes and control characters and leaves
    // other bytes as they are, so ordinary values read exactly as written.
    char* printed = cJSON_PrintUnformatted(array);
    // The printed text is an allocation separate from the tree, so it is copied into data and then
    // freed on its own. A failed print gives an empty text.
    std::wstring data = printed != nullptr ? Utf8ToWide(printed) : std::wstring();
    cJSON_free(printed);
    cJSON_Delete(array);
    return data;
}

int ReportBatchOrderLog(const std::wstring& nick, const std::wstring& tradeIds)
{
    const SecurityEventCredential credential = CurrentSecurityEventCredential();
    if (!CanReport(credential))
        return 0;
    const std::vector<std::wstring> ids = TradeIdsOf(tradeIds);
    if (ids.empty())
        return 0;
    const std::wstring url = RelayUrl();
    // Sized up front so that records[i] belongs to ids[i]. For "11,,22" there are two records,
    // each with the full base fields and one id.
    std::vector<SecurityEventParams> records(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        AddBaseEventParams(nick, records[i], credential);
        AddEventParam(records[i], L"url", url);
        AddEventParam(records[i], L"tradeIds", ids[i]);
        AddEventParam(records[i], L"operation", L"query");
    }
    // The outer form sets its own time and keys instead of calling AddBaseEventParams. The records
    // must be complete by now, since their JSON becomes an ordinary field that is signed with the
    // rest.
    SecurityEventParams params;
    AddEventParam(params, L"time", EventTimeText(credential));
    AddEventParam(params, L"appKey", credential.appKey);
    AddEventParam(params, L"topAppKey", g_SecurityEventSettings.m_topAppKey);
    AddEventParam(params, L"format", L"json");
    AddEventParam(params, L"method", L"order");
    AddEventParam(params, L"data", BuildBatchLogData(records));
    SignAndPost(params, credential, L"/event/batchLog");
    return 0;
}
