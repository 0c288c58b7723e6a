/*
 * Asks whether a delivery company serves one sender and receiver pair, and reads the verdict.
 * BuildReachableBatchJudgeRequest wraps the JSON from BuildReachableJudgeDataJson into a signed
 * request; the caller sends it and gives the parsed reply to ReadReachableJudgeAnswer. The request
 * carries a single address pair, which is why only the first element of the reply's list is read.
 */
#include "net/ReachableJudge.h"

#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"
#include "net/TopRequestText.h"

#include <json/value.h>

namespace {

// The arguments run city, detail, area, province, town, not from the largest region down. All are
// wide strings, so a swapped pair compiles and sends a wrong address.
Json::Value AddressOf(const std::wstring& city, const std::wstring& detail,
                      const std::wstring& area, const std::wstring& province,
                      const std::wstring& town)
{
    Json::Value address;
    JsonSetStringUtf8(address, "city_name", city);
    JsonSetStringUtf8(address, "address_detail", detail);
    JsonSetStringUtf8(address, "area_name", area);
    JsonSetStringUtf8(address, "province_name", province);
    JsonSetStringUtf8(address, "town_name", town);
    return address;
}

// Looks for the key at any depth below the item, so the fields need not be its direct children.
std::wstring Text(const JsonItemRef& item, const char* key)
{
    return JsonGetStringEx(item, key, kJsonUnlimitedDepth);
}

} // namespace

std::wstring BuildReachableJudgeDataJson(const ReachableJudgeQuery& query)
{
    Json::Value entry;
    entry["send_address"] = AddressOf(query.sender_city, query.sender_detail, query.sender_area,
                                      query.sender_province, query.sender_town);
    entry["receive_address"] =
        AddressOf(query.receiver_city, query.receiver_detail, query.receiver_area,
                  query.receiver_province, query.receiver_town);
    entry["object_id"] = "8";
    // The oaid decides for both fields: without it the order id is left out even when the query
    // has one.
    if (!query.receiver_oaid.empty()) {
        JsonSetStringUtf8(entry, "oaid", query.receiver_oaid);
        JsonSetStringUtf8(entry, "order_id", query.order_id);
    }
    Json::Value data;
    JsonSetStringUtf8(data, "cp_code", query.cp_code);
    // Indexing creates the missing member and append makes it an array, so even this single pair
    // is sent as a list.
    data["address_and_service_list"].append(std::move(entry));
    return JsonValueToStringUtf8(data);
}

std::wstring BuildReachableBatchJudgeRequest(const std::wstring& sellerNick,
                                             const ReachableJudgeQuery& query,
                                             const std::wstring& programName,
                                             const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"cainiao.reachable.batchjudge",
        [&](CTOPRequestParams& params) {
            Json::Value clientInfo;
            JsonSetStringUtf8(clientInfo, "description", programName);
            params.SetParam(L"address_type", L"1");
            // This parameter is itself a JSON text, not a plain name.
            params.SetParam(L"client_info", JsonValueToStringUtf8(clientInfo));
            params.SetParam(L"data", BuildReachableJudgeDataJson(query));
        },
        list);
}

ApiResult ReadReachableJudgeAnswer(const JsonItemRef& answer, std::wstring& reason,
                                   CCallErrorText& errorText)
{
    const cJSON* array =
        JsonFindItem(answer, "reachable_service_waybill_response_dto", true, kJsonUnlimitedDepth);
    // cJSON_IsArray returns false for a null pointer, so a reply without the list, like one with
    // an empty list, goes on to the error lookup below.
    if (cJSON_IsArray(array) && array->child != nullptr) {
        const JsonItemRef first(array->child, false);
        ApiResult result = kReachable;
        // Any text other than "true" counts as a refusal. This case fills reason but leaves
        // errorText alone.
        if (Text(first, "success") != L"true") {
            reason = Text(first, "error_message");
            result = kApiCancelled;
        }
        // Checked even after a success, and last, so that an interrupt wins. With success "false"
        // and message "A" plus an interrupt with reason "B", reason ends as "B" and errorText gets
        // "B" too.
        if (Text(first, "interrupt_apply_waybill_code") == L"true") {
            reason = Text(first, "interrupt_reason");
            errorText.Set(reason);
            result = kApiCancelled;
        }
        return result;
    }
    const JsonItemRef error(JsonFindItem(answer, "one_error_info", true, kJsonUnlimitedDepth),
                            false);
    if (error.Get() != nullptr) {
        // Message and code are joined without a separator: "no route" and "E1" give "no routeE1".
        reason = Text(error, "error_message") + Text(error, "error_code");
        errorText.Set(reason);
    }
    // Also reached when the reply has neither a result nor an error; reason and errorText then
    // keep what the caller passed in.
    return kApiCancelled;
}
