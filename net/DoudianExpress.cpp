/*
 * Builds the signed request for express recommendations and sends it through the Doudian client.
 * The address and the orders each travel as a JSON text inside one ordinary parameter. Building
 * and sending are joined by the text alone: an empty one stands for a missing credential and is
 * reported by the execute step.
 */
#include "net/DoudianExpress.h"

#include "common/JsonWriteHelpers.h"

#include <json/value.h>

namespace {

// The address part called town is sent as street_name, and the country is fixed.
std::wstring SenderAddressText(const AddressParts& address)
{
    Json::Value sender(Json::objectValue);
    JsonSetString(sender, "country_code", L"CHN");
    JsonSetString(sender, "city_name", address.city.c_str());
    JsonSetString(sender, "detail_address", address.detail.c_str());
    JsonSetString(sender, "district_name", address.district.c_str());
    JsonSetString(sender, "province_name", address.province.c_str());
    JsonSetString(sender, "street_name", address.town.c_str());
    return JsonValueToString(sender);
}

// The ids "11" and "12" become an array of two objects with order_id "11" and "12". They stay
// strings, so long ids lose no digits; no ids give an empty array.
std::wstring OrderListText(const std::vector<std::wstring>& orderIds)
{
    Json::Value orders(Json::arrayValue);
    for (const std::wstring& id : orderIds) {
        Json::Value order(Json::objectValue);
        JsonSetString(order, "order_id", id.c_str());
        orders.append(order);
    }
    return JsonValueToString(orders);
}

} // namespace

std::wstring BuildLogisticsRecommendedExpressRequest(const std::wstring& nick,
                                                     const DoudianExpressQuery& query,
                                                     const CCredentialList& list)
{
    CDoudianRequestParams params;
    // Without a credential nothing can be signed. The empty text makes ExecuteDoudianRequest
    // answer kApiNoLoginData and send nothing.
    if (!params.Init(kCredentialDoudian, nick, L"logistics.getRecommendedAndDeliveryExpressByOrder",
                     list))
        return {};
    params.SetParam(L"sender_address", SenderAddressText(query.senderAddress));
    params.SetParam(L"order_info_list", OrderListText(query.orderIds));
    // Signing comes last, since the signature has to cover both parameters set above.
    return params.SignedText();
}

ApiResult LogisticsGetRecommendedExpress(const std::wstring& nick, const DoudianExpressQuery& query,
                                         ManualResetEvent* cancel, JsonItemRef& json,
                                         CDoudianClient& client, const CCredentialList& list)
{
    return ExecuteDoudianRequest(g_DoudianCallError, nick,
                                 BuildLogisticsRecommendedExpressRequest(nick, query, list), cancel,
                                 json, client);
}
