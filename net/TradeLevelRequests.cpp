/*
 * Builds the signed request texts for the calls on one known trade. Each builder names a platform
 * method and hands BuildShopTopRequest a lambda that sets that method's parameters; the result is
 * ready to send. Simple values go in as plain parameters, while the decryption and the extension
 * pack theirs as JSON text into a single parameter. Nothing is sent or kept here.
 */
#include "net/TradeLevelRequests.h"

#include "common/JsonWriteHelpers.h"
#include "net/TopRequestText.h"

#include <json/value.h>

namespace {

Json::Value OaidQueryObject(const std::wstring& oaid, const std::wstring& tid,
                            const std::wstring& days)
{
    Json::Value query(Json::objectValue);
    JsonSetString(query, "oaid", oaid.c_str());
    JsonSetString(query, "tid", tid.c_str());
    // OaidDecryptToRecord stores the number under this same constant, so the request and the table
    // agree on the scene as long as both use it.
    JsonSetString(query, "scene", kSceneOaidDecrypt);
    // Sent as a JSON string, not a number: the 30 days of OaidDecryptToRecord arrive here as "30".
    JsonSetString(query, "secret_no_days", days.c_str());
    return query;
}

} // namespace

std::wstring BuildTradeMemoUpdateRequest(const std::wstring& nick, const std::wstring& tid,
                                         const std::wstring& memo, int32_t flag,
                                         const CCredentialList& list)
{
    // The lambda holds references to the arguments. That is sound because it has to run before
    // BuildShopTopRequest can return the finished text; it must not be kept for later.
    return BuildShopTopRequest(
        nick, L"taobao.trade.memo.update",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            params.SetParam(L"memo", memo);
            params.SetParam(L"reset", L"false");
            // 0 is a real flag value and is sent as "0"; with -1 the parameter is absent and the
            // trade keeps its flag.
            if (flag >= 0)
                params.SetParam(L"flag", std::to_wstring(flag));
        },
        list);
}

std::wstring BuildTradeMemoResetRequest(const std::wstring& nick, const std::wstring& tid,
                                        const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.trade.memo.update",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            // Clearing needs this switch: empty values are left out of a request, so an update
            // with an empty memo would not ask for an empty memo.
            params.SetParam(L"reset", L"true");
        },
        list);
}

std::wstring BuildTradeMemoAddRequest(const std::wstring& nick, const std::wstring& tid,
                                      const std::wstring& memo, int32_t flag,
                                      const std::wstring& flagTag, const std::wstring& operatorName,
                                      const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.trade.memo.add",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            params.SetParam(L"memo", memo);
            // The tag belongs to the flag, so a negative flag drops flagTag too, even when the
            // caller gave one.
            if (flag >= 0) {
                params.SetParam(L"flag", std::to_wstring(flag));
                params.SetParam(L"flag_tag", flagTag);
            }
            params.SetParam(L"operator", operatorName);
        },
        list);
}

std::wstring BuildSellerMemosGetRequest(const std::wstring& nick, const std::wstring& tid,
                                        const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.trade.sellermemos.get",
        [&](CTOPRequestParams& params) { params.SetParam(L"tid", tid); }, list);
}

std::wstring BuildReceiveTimeDelayRequest(const std::wstring& nick, const std::wstring& tid,
                                          int32_t days, const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.trade.receivetime.delay",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"tid", tid);
            // Unlike the memo flag, a value out of range is replaced and not left out, so a count
            // is sent each time: 5 gives "5", 0 and -2 give "3".
            params.SetParam(L"days", days > 0 ? std::to_wstring(days) : L"3");
        },
        list);
}

std::wstring OaidQueryObjectText(const std::wstring& oaid, const std::wstring& tid,
                                 const std::wstring& days)
{
    // Uses the same object as BuildOaidDecryptRequest, so a change to the query's members reaches
    // both; here it stands alone, without the surrounding array.
    return JsonValueToString(OaidQueryObject(oaid, tid, days));
}

std::wstring BuildOaidDecryptRequest(const std::wstring& nick, const std::wstring& oaid,
                                     const std::wstring& tid, const std::wstring& days,
                                     const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.top.oaid.decrypt",
        [&](CTOPRequestParams& params) {
            // The method takes a list of queries, so even the single one is wrapped in an array.
            // OwnReceiver picks the matching receiver from the answer by the same oaid and tid.
            Json::Value queryList(Json::arrayValue);
            queryList.append(OaidQueryObject(oaid, tid, days));
            params.SetParam(L"query_list", JsonValueToString(queryList));
        },
        list);
}

std::wstring BuildSecretExtendRequest(const std::wstring& nick, const std::wstring& oaid,
                                      const std::wstring& tid, const std::wstring& days,
                                      const CCredentialList& list)
{
    return BuildShopTopRequest(
        nick, L"taobao.top.secret.extend",
        [&](CTOPRequestParams& params) {
            Json::Value request(Json::objectValue);
            JsonSetString(request, "oaid", oaid.c_str());
            // The trade id goes under "order_id" here, while the decryption query calls it "tid";
            // the days member differs as well, so OaidQueryObject cannot serve both.
            JsonSetString(request, "order_id", tid.c_str());
            JsonSetString(request, "scene", kSceneSecretExtend);
            JsonSetString(request, "extend_days", days.c_str());
            // The whole object travels as the text of one parameter, so it must be complete before
            // it is set.
            params.SetParam(L"extend_request", JsonValueToString(request));
        },
        list);
}
