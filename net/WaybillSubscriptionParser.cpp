/*
 * Rebuilds a seller's subscription from the Base64 text kept in the database.
 * ParseWaybillSubscriptions decodes and parses the text, then ParseWaybillSubscriptionJson fills
 * the top level and goes down through branch accounts, their addresses and services, and the
 * services' attributes. ForEachElement drives each level, and a missing list simply leaves the
 * matching vector empty.
 */
#include "net/WaybillSubscriptionParser.h"

#include "common/Base64.h"
#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "net/AnswerNumber.h"

#include <functional>

namespace {

// Lookups stay beneath the item: an element that lacks a member must not
// take its next sibling's.
std::wstring Text(const JsonItemRef& item, const char* key)
{
    return JsonGetStringEx(item, key, kJsonUnlimitedDepth);
}

int Number(const JsonItemRef& item, const char* key)
{
    // Goes through the text form, like the numbers read for the stored rows, so both follow the
    // same conversion rule.
    return AnswerDecimalInt(Text(item, key));
}

// Calls onElement for each element of the first array named key beneath item.
void ForEachElement(const JsonItemRef& item, const char* key,
                    const std::function<void(const JsonItemRef&)>& onElement)
{
    // The item given to onElement is a temporary that points into the parsed tree, so a callback
    // has to copy what it wants to keep.
    const cJSON* array = JsonFindItem(item, key, false, kJsonUnlimitedDepth);
    if (!cJSON_IsArray(array))
        return;
    for (cJSON* element = array->child; element != nullptr; element = element->next)
        onElement(JsonItemRef(element, false));
}

WaybillService ReadService(const JsonItemRef& item)
{
    WaybillService service;
    service.service_name = Text(item, "service_name");
    service.service_code = Text(item, "service_code");
    service.service_desc = Text(item, "service_desc");
    // The comparison is exact: "True", "1" or a missing member all leave the service optional.
    service.required = Text(item, "required") == L"true";
    ForEachElement(item, "service_attribute_dto", [&](const JsonItemRef& attribute) {
        service.attributes.push_back({Text(attribute, "attribute_code"),
                                      Text(attribute, "attribute_name"),
                                      Text(attribute, "attribute_type")});
    });
    return service;
}

WaybillBranchAccount ReadBranchAccount(const JsonItemRef& item)
{
    WaybillBranchAccount account;
    account.allocated_quantity = Number(item, "allocated_quantity");
    account.branch_code = Text(item, "branch_code");
    account.branch_name = Text(item, "branch_name");
    // An unnamed branch gets a display name here, so code that needs to recognise one must compare
    // with kUnnamedBranchName and not test for an empty name.
    if (account.branch_name.empty())
        account.branch_name = kUnnamedBranchName;
    account.branch_status = Number(item, "branch_status");
    account.cancel_quantity = Number(item, "cancel_quantity");
    account.print_quantity = Number(item, "print_quantity");
    account.quantity = Number(item, "quantity");
    account.segment_code = Text(item, "segment_code");
    ForEachElement(item, "address_dto", [&](const JsonItemRef& address) {
        AddressParts parts;
        parts.detail = Text(address, "detail");
        parts.district = Text(address, "district");
        parts.city = Text(address, "city");
        parts.province = Text(address, "province");
        parts.town = Text(address, "town");
        account.addresses.push_back(std::move(parts));
    });
    ForEachElement(item, "service_info_dto", [&](const JsonItemRef& service) {
        // Appended in the answer's order.
        account.services.push_back(ReadService(service));
        const JsonItemRef attributes(
            JsonFindItem(service, "service_attribute_dto", false, kJsonUnlimitedDepth), false);
        // Assigned anew for each service, so with two services the second one's attributes remain.
        // The parsed attributes of both are still found in services.
        account.service_attributes = JsonItemPrint(attributes);
    });
    return account;
}

} // namespace

void ParseWaybillSubscriptionJson(const JsonItemRef& object, WaybillSubscription& subscription)
{
    subscription.cp_type = Number(object, "cp_type");
    subscription.cp_code = Text(object, "cp_code");
    // Accounts are appended and nothing is cleared, so a caller passing a used subscription would
    // add to its old accounts; ParseWaybillSubscriptions resets it first.
    ForEachElement(object, "waybill_branch_account", [&](const JsonItemRef& account) {
        subscription.branch_accounts.push_back(ReadBranchAccount(account));
    });
}

bool ParseWaybillSubscriptions(const std::wstring& storedText, WaybillSubscription& subscription)
{
    // Done before the text is looked at, so a failed parse leaves an empty subscription and not
    // the previous one's data.
    subscription = WaybillSubscription();
    const std::string json = Base64DecodeToStringA(WideToUtf8A(storedText).c_str());
    // Going through c_str() ends the view at the first zero byte, so anything decoded after it is
    // not parsed.
    const JsonItemRef root = JsonParse(std::string_view(json.c_str()));
    // False means only that the text did not parse. Valid JSON without the expected members
    // returns true with no branch accounts.
    if (root.Get() == nullptr)
        return false;
    ParseWaybillSubscriptionJson(root, subscription);
    return true;
}
