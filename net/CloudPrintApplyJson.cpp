/*
 * Turns the application records into the JSON parameter of a signed waybill request, and reads the
 * answer back into items. The small builders nest: each package takes its recipient and package
 * info from its own helper, and the sender shares the contact builder with the recipient. A
 * request can be built from records or from JSON text kept from an earlier one; both use the same
 * method name and parameter. After a read, the lookup by object id ties a returned number to the
 * package that asked for it.
 */
#include "net/CloudPrintApplyJson.h"

#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "net/TopRequestText.h"

#include <json/value.h>

namespace {

Json::Value AddressOf(const WaybillContact& contact)
{
    // A default Json::Value is null and turns into an object only when a member is set. As empty
    // texts are left out, a contact with no address texts yields "address": null, not {}.
    Json::Value address;
    JsonSetStringUtf8(address, "city", contact.city);
    JsonSetStringUtf8(address, "detail", contact.detail);
    JsonSetStringUtf8(address, "district", contact.district);
    JsonSetStringUtf8(address, "province", contact.province);
    JsonSetStringUtf8(address, "town", contact.town);
    return address;
}

Json::Value ContactOf(const WaybillContact& contact)
{
    Json::Value value;
    value["address"] = AddressOf(contact);
    JsonSetStringUtf8(value, "mobile", contact.mobile);
    JsonSetStringUtf8(value, "name", contact.name);
    JsonSetStringUtf8(value, "phone", contact.phone);
    return value;
}

Json::Value RecipientOf(const WaybillContact& contact)
{
    Json::Value value = ContactOf(contact);
    // The tid travels only together with an oaid: a contact with a tid but an empty oaid sends
    // neither.
    if (!contact.oaid.empty()) {
        JsonSetStringUtf8(value, "oaid", contact.oaid);
        JsonSetStringUtf8(value, "tid", contact.tid);
    }
    return value;
}

Json::Value PackageInfoOf(const CloudPrintPackageInfo& info)
{
    Json::Value value;
    JsonSetStringUtf8(value, "id", info.id);
    // Stays null until the first append, so a package without items sends "items": null rather
    // than an empty array.
    Json::Value items;
    for (const auto& item : info.items) {
        Json::Value element;
        // Numbers have no left-out case like the empty texts: a count, volume or weight of 0 is
        // written as 0.
        element["count"] = item.count;
        JsonSetStringUtf8(element, "name", item.name);
        items.append(std::move(element));
    }
    value["items"] = std::move(items);
    value["volume"] = info.volume;
    value["weight"] = info.weight;
    return value;
}

Json::Value TradeOrderInfoOf(const CloudPrintTradeOrderInfo& info,
                             const std::wstring& accountUserId)
{
    Json::Value value;
    JsonSetStringUtf8(value, "logistics_service", info.logistics_service);
    JsonSetStringUtf8(value, "object_id", info.object_id);
    Json::Value orderInfo;
    JsonSetStringUtf8(orderInfo, "order_channels_type", info.order_channels_type);
    JsonSetStringArrayUtf8(orderInfo, "trade_order_list", info.trade_order_list);
    value["order_info"] = std::move(orderInfo);
    value["package_info"] = PackageInfoOf(info.package_info);
    value["recipient"] = RecipientOf(info.recipient);
    JsonSetStringUtf8(value, "template_url", info.template_url);
    // The fallback is chosen per package, so one request can mix packages with their own user id
    // and packages under the account's.
    JsonSetStringUtf8(value, "user_id", info.user_id.empty() ? accountUserId : info.user_id);
    return value;
}

} // namespace

std::wstring BuildCloudPrintApplyJson(const CloudPrintApplyRequest& request,
                                      const std::wstring& accountUserId)
{
    Json::Value root;
    JsonSetStringUtf8(root, "cp_code", request.cp_code);
    JsonSetNeedEncrypt(root);
    // Built with ContactOf, not RecipientOf, so an oaid or tid set on the sender is not sent.
    root["sender"] = ContactOf(request.sender);
    Json::Value infos;
    for (const auto& info : request.trade_order_infos)
        infos.append(TradeOrderInfoOf(info, accountUserId));
    root["trade_order_info_dtos"] = std::move(infos);
    return JsonValueToStringUtf8(root);
}

std::wstring BuildWaybillIiGetRequest(const std::wstring& sellerNick,
                                      const CloudPrintApplyRequest& request, bool withEagleEye,
                                      const CCredentialList& list, std::wstring* applyJson)
{
    return BuildShopTopRequest(
        sellerNick, L"cainiao.waybill.ii.get",
        [&](CTOPRequestParams& params) {
            // The JSON is built inside the callback because the account's user id is available
            // only from the credential that params carries.
            const std::wstring json = BuildCloudPrintApplyJson(request, params.Credential().userId);
            params.SetParam(L"param_waybill_cloud_print_apply_new_request", json);
            if (withEagleEye)
                params.SetParam(L"tb_eagleeyex_t", L"1");
            // Hands out the very string set as the parameter, so the caller can keep it and later
            // pass it to BuildSavedWaybillIiGetRequest.
            if (applyJson)
                *applyJson = json;
        },
        list);
}

std::wstring BuildSavedWaybillIiGetRequest(const std::wstring& sellerNick,
                                           const std::wstring& applyJson,
                                           const CCredentialList& list)
{
    // The kept text already holds the user ids chosen when it was built, so nothing is filled in
    // here; the tb_eagleeyex_t parameter is not set on this path.
    return BuildShopTopRequest(
        sellerNick, L"cainiao.waybill.ii.get",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"param_waybill_cloud_print_apply_new_request", applyJson);
        },
        list);
}

ApiResult ReadCloudPrintApplyAnswer(const JsonItemRef& answer, CloudPrintApplyResponse& response)
{
    const cJSON* array =
        JsonFindItem(answer, "waybill_cloud_print_response", true, kJsonUnlimitedDepth);
    // The response may already hold items from earlier answers, so success is judged by growth,
    // not by size. With 3 items before and two elements without a number, the size is still 3 and
    // the result is kApiCancelled.
    const size_t before = response.items.size();
    // cJSON_IsArray is false for null, so a missing field and a field of another type both give
    // zero rounds. Array elements are linked through next, and the last one's next is null.
    for (cJSON* element = cJSON_IsArray(array) ? array->child : nullptr; element != nullptr;
         element = element->next) {
        const JsonItemRef item(element, false);
        CloudPrintWaybillItem read{
            JsonGetStringEx(item, "object_id", kJsonUnlimitedDepth),
            JsonGetStringEx(item, "waybill_code", kJsonUnlimitedDepth),
            JsonGetStringEx(item, "print_data", kJsonUnlimitedDepth),
            JsonGetStringEx(item, "parent_waybill_code", kJsonUnlimitedDepth)};
        // Without a number there is nothing to store, print or cancel.
        if (read.waybill_code.empty()) {
            LogError("waybill answer item of object %s carries no number",
                     WideToUtf8A(read.object_id).c_str());
            continue;
        }
        response.items.push_back(std::move(read));
    }
    // One numbered element is enough for success: of three elements with two lacking a number, one
    // item is added and kApiOk returned. The message is written only on the failing path, so an
    // earlier text survives a success.
    if (response.items.size() == before) {
        response.message = kEmptyWaybillAnswerText;
        return kApiCancelled;
    }
    return kApiOk;
}

// The result points into items, so it is valid only until that vector is changed or destroyed. An
// incomplete item does not end the search: a later one with the same object id can still match.
const CloudPrintWaybillItem*
FindCloudPrintWaybillItem(const std::vector<CloudPrintWaybillItem>& items,
                          const std::wstring& objectId)
{
    for (const CloudPrintWaybillItem& item : items) {
        if (item.object_id == objectId && !item.waybill_code.empty() && !item.print_data.empty())
            return &item;
    }
    return nullptr;
}
