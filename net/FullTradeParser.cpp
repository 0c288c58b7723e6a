/*
 * Turns one trade object into a trade record and one item per sub-order. ParseFullTrade locates
 * the promotion, receipt and order members, lets FillTrade copy the listed fields, and then builds
 * the receiver key from what was just written. Each sub-order is filled by FillOrderFromJson and
 * stamped with values of the trade record, and the items added by this call are joined into the
 * record's summary fields. The field lists steer the copying: a plain field that is not listed
 * keeps the value it had before.
 */
#include "net/FullTradeParser.h"

#include "common/JsonKeyIndex.h"
#include "common/JsonReadHelpers.h"
#include "common/TreeSearch.h"
#include "db/TradeCodeTexts.h"
#include "net/ProtectedValue.h"
#include "net/TradeFieldValues.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

namespace {

// The trade object's direct members.
constexpr int kDirectMembers = 1;

std::wstring Member(const JsonItemRef& holder, const char* key)
{
    return JsonGetStringEx(holder, key, kDirectMembers);
}

// The members that are sought anywhere below the trade object (then below the
// objects after it): each the first of its name in document order.
struct TradeParts {
    // These pointers are borrowed from the JSON tree and stay valid only as long as it does. Null
    // means the part was not found.
    cJSON* promotionDetails = nullptr;
    cJSON* receipt = nullptr;
    cJSON* order = nullptr;
};

// Works in two passes: a walk over the trade itself, then a separate search, starting at the
// trade's next sibling, for each part still missing.
TradeParts FindTradeParts(const JsonItemRef& trade)
{
    TradeParts parts;
    const struct {
        const char* key;
        // A pointer to member lets one loop fill three different fields of parts.
        cJSON* TradeParts::*slot;
    } wanted[] = {{"promotion_details", &TradeParts::promotionDetails},
                  {"receipt", &TradeParts::receipt},
                  {"order", &TradeParts::order}};
    // One walk for the three, ending once all are found.
    int found = 0;
    FindInTreePreorder(
        trade.Get(), false, kJsonUnlimitedDepth, [](cJSON* item) { return item->child; },
        [](cJSON* item) { return item->next; },
        [&](cJSON* item) {
            // Array elements carry no name in cJSON, and strcmp must not be given a null pointer.
            if (item->string == nullptr)
                return false;
            // A slot already filled is skipped, so the first match in document order wins and
            // found rises at most once per part. Comparing the first characters beforehand spares
            // most nodes the strcmp call; for an empty name that character is the terminator,
            // which matches no key.
            for (const auto& part : wanted)
                if (parts.*part.slot == nullptr && item->string[0] == part.key[0] &&
                    std::strcmp(item->string, part.key) == 0) {
                    parts.*part.slot = item;
                    ++found;
                }
            return found == 3;
        });
    // The sibling is read only when there is a trade. If the trade is the last in its list, next
    // is null and the missing parts stay null.
    cJSON* next = trade.Get() != nullptr ? trade.Get()->next : nullptr;
    for (const auto& part : wanted)
        if (parts.*part.slot == nullptr && next != nullptr)
            parts.*part.slot =
                JsonFindItem(JsonItemRef(next, false), part.key, true, kJsonUnlimitedDepth);
    return parts;
}

// A flag missing among the trade's members is also sought in the objects after it.
int TradeFlag(const JsonKeyIndex& members, const JsonItemRef& trade, const char* key)
{
    // A member that is present decides the flag, whatever its text; the wider search runs only
    // when the index has no such key.
    const cJSON* found = members.Find(key);
    const std::string text =
        found != nullptr ? JsonItemToStringA(found) : JsonGetStringAEx(trade, key, kDirectMembers);
    return TrueFlag(text);
}

// The comma depends on the position and not on whether joined is empty, so an empty first value
// still holds its place: "" followed by "a" gives ",a". Testing joined.empty() instead would shift
// the later entries against their sub-orders.
void AppendJoined(std::wstring& joined, const std::wstring& value, bool first)
{
    if (!first)
        joined.push_back(L',');
    joined.append(value);
}

void FillTrade(const std::wstring& nick, const JsonItemRef& trade, const TradeParts& parts,
               const std::wstring& fields, TradeRecord& record);

} // namespace

// The name and the gift are independent, so one element can add both, one or neither. An element
// named Sale with discount 5.00 and one gift Cup gives "Sale[5.00];{满送}Cup(1),". The closing ";"
// or "," stays at the end of the text.
std::wstring BuildPromotionText(const JsonItemRef& promotionDetails)
{
    const cJSON* list = JsonFindInFirstChildren(promotionDetails, "promotion_detail");
    std::wstring text;
    if (list == nullptr)
        return text;
    for (cJSON* element = list->child; element != nullptr; element = element->next) {
        const JsonItemRef detail(element, false);
        const std::wstring name = Member(detail, "promotion_name");
        const std::wstring gift = Member(detail, "gift_item_name");
        if (!name.empty())
            text += name + L"[" + Member(detail, "discount_fee") + L"];";
        if (!gift.empty())
            text += L"{满送}" + gift + L"(" + Member(detail, "gift_item_num") + L"),";
    }
    return text;
}

namespace {

// The order of the steps matters: the commission replaces receiver_zip, the receipt text is added
// to mark_desc, and the encrypt_ fields are copied from the receiver fields, so each of these must
// follow the plain assignment it builds on.
void FillTrade(const std::wstring& nick, const JsonItemRef& trade, const TradeParts& parts,
               const std::wstring& fields, TradeRecord& record)
{
    const FieldListTest listed(fields);
    // One index over the trade's own members serves all the lookups below, so that a sub-order's
    // payment or status is not taken for the trade's.
    const JsonKeyIndex members(trade, kDirectMembers);
    // Read whether or not the field list names it, because it decides how the protected fields and
    // the encrypt_ fields are filled.
    const std::wstring oaid = members.Text("oaid");
    const bool hasOaid = !oaid.empty();
    // key is the JSON member and name the same word in wide characters for the list test. The two
    // must be kept equal in each call, or a field would be copied under another field's listing.
    const auto text = [&](std::wstring& field, std::string_view key, const wchar_t* name) {
        if (listed.Names(name))
            field = members.Text(key);
    };
    // With an OAID the platform's masked values are kept as they came.
    const auto protectedText = [&](std::wstring& field, std::string_view key, const wchar_t* name,
                                   int kind) {
        // Leaving early also spares the decryption of a value that was not asked for.
        if (!listed.Names(name))
            return;
        std::wstring value = members.Text(key);
        field = hasOaid ? std::move(value) : DecryptProtectedValue(value, kind, nick);
    };
    const auto flag = [&](int& field, const char* key, const wchar_t* name) {
        if (listed.Names(name))
            field = TradeFlag(members, trade, key);
    };

    text(record.seller_nick, "seller_nick", L"seller_nick");
    text(record.payment, "payment", L"payment");
    text(record.post_fee, "post_fee", L"post_fee");
    protectedText(record.receiver_name, "receiver_name", L"receiver_name", kProtectedText);
    text(record.receiver_state, "receiver_state", L"receiver_state");
    protectedText(record.receiver_address, "receiver_address", L"receiver_address", kProtectedText);
    text(record.receiver_zip, "receiver_zip", L"receiver_zip");
    protectedText(record.receiver_mobile, "receiver_mobile", L"receiver_mobile", kProtectedPhone);
    protectedText(record.receiver_phone, "receiver_phone", L"receiver_phone", kProtectedPhone);
    text(record.receiver_country, "receiver_country", L"receiver_country");
    text(record.receiver_town, "receiver_town", L"receiver_town");
    text(record.receiver_city, "receiver_city", L"receiver_city");
    text(record.receiver_district, "receiver_district", L"receiver_district");
    text(record.consign_time, "consign_time", L"consign_time");
    text(record.received_payment, "received_payment", L"received_payment");
    text(record.tid, "tid", L"tid");
    text(record.status, "status", L"status");
    text(record.type, "type", L"type");
    if (listed.Names(L"promotion_details")) {
        // With the field listed but no promotions in the answer, discount_fee is emptied, so a
        // record used before does not keep an older text.
        const JsonItemRef promotions(parts.promotionDetails, false);
        record.discount_fee = promotions.Get() != nullptr ? BuildPromotionText(promotions) : L"";
    }
    flag(record.has_post_fee, "has_post_fee", L"has_post_fee");
    text(record.total_fee, "total_fee", L"total_fee");
    text(record.created, "created", L"created");
    text(record.pay_time, "pay_time", L"pay_time");
    text(record.modified, "modified", L"modified");
    text(record.end_time, "end_time", L"end_time");
    flag(record.has_buyer_message, "has_buyer_message", L"has_buyer_message");
    text(record.buyer_message, "buyer_message", L"buyer_message");
    text(record.seller_memo, "seller_memo", L"seller_memo");
    if (listed.Names(L"seller_flag"))
        record.seller_flag = UnsignedDecimal(members.Text("seller_flag"));
    // Handled apart from protectedText because this one list entry also brings in buyer_open_uid,
    // which is stored as it came.
    if (listed.Names(L"buyer_nick")) {
        std::wstring buyer = members.Text("buyer_nick");
        record.buyer_nick =
            hasOaid ? std::move(buyer) : DecryptProtectedValue(buyer, kProtectedNick, nick);
        record.encrypt_buyer_nick = members.Text("buyer_open_uid");
    }
    text(record.step_trade_status, "step_trade_status", L"step_trade_status");
    text(record.step_paid_fee, "step_paid_fee", L"step_paid_fee");
    text(record.mark_desc, "mark_desc", L"mark_desc");
    text(record.trade_from, "trade_from", L"trade_from");
    flag(record.seller_rate, "seller_rate", L"seller_rate");
    flag(record.buyer_rate, "buyer_rate", L"buyer_rate");
    text(record.trade_ex, "trade_ex", L"trade_ex");
    // Has to stay below the receiver_zip line. With zip 310000 and commission 1.50 the record ends
    // with 1.50 in receiver_zip; in the other order the zip would overwrite it.
    if (listed.Names(L"commission_fee")) {
        // The trade table keeps the commission in receiver_zip, its only copy.
        record.commission_fee = members.Text("commission_fee");
        record.receiver_zip = record.commission_fee;
    }

    // The receipt does not depend on the field list. Its text is appended, so mark_desc must
    // already have its own value; an assignment after this point would wipe the receipt out.
    const JsonItemRef receipt(parts.receipt, false);
    if (receipt.Get() != nullptr) {
        const std::wstring relatedIds =
            JsonGetStringEx(receipt, "receipt_rel_ids", kJsonUnlimitedDepth);
        if (!relatedIds.empty())
            record.mark_desc += L"小额收款 相关联订单号：" + relatedIds + L" 收款原因：" +
                                JsonGetStringEx(receipt, "receipt_type", kJsonUnlimitedDepth);
    }

    // This choice does not consult the field list either. With an OAID the address slot carries it
    // and the other three are emptied, so nothing from an earlier fill remains. Without one, the
    // four slots repeat the receiver fields as they now stand in the record.
    if (hasOaid) {
        record.encrypt_receiver_address = oaid;
        record.encrypt_receiver_name.clear();
        record.encrypt_receiver_mobile.clear();
        record.encrypt_receiver_phone.clear();
    } else {
        record.encrypt_receiver_name = record.receiver_name;
        record.encrypt_receiver_address = record.receiver_address;
        record.encrypt_receiver_mobile = record.receiver_mobile;
        record.encrypt_receiver_phone = record.receiver_phone;
    }
    text(record.alipay_no, "alipay_no", L"alipay_no");
}

} // namespace

// Does its own walk for the parts and has no use for the order list. ParseFullTrade calls
// FillTrade directly instead, so that one walk serves both the trade's fields and its sub-orders.
int FillTradeFromJson(const std::wstring& nick, const JsonItemRef& trade,
                      const std::wstring& fields, TradeRecord& record)
{
    FillTrade(nick, trade, FindTradeParts(trade), fields, record);
    return 1;
}

// Writes only what comes from the order object. The tid, tradeinfo, buyer_nick and seller_nick of
// the item are not set here; ParseFullTrade adds them from the trade record.
int FillOrderFromJson(const std::wstring& nick, const JsonItemRef& order,
                      const std::wstring& fields, CTBOrderItem& item)
{
    const FieldListTest listed(fields);
    // Unlike the trade's index, this one has no depth limit, so values nested deeper in the
    // sub-order are found as well.
    const JsonKeyIndex values(order, kJsonUnlimitedDepth);
    const auto text = [&](std::wstring& field, std::string_view key, const wchar_t* name) {
        if (listed.Names(name))
            field = values.Text(key);
    };
    // These five were always tested by their bare names; kept so, as callers rely on it.
    const auto looseText = [&](std::wstring& field, std::string_view key, const wchar_t* name) {
        // Only the list test differs from text above; the value is read in the same way.
        if (listed.Contains(name))
            field = values.Text(key);
    };
    // Flags of a sub-order come from the index alone, without the further search that TradeFlag
    // makes.
    const auto flag = [&](int& field, std::string_view key, const wchar_t* name) {
        if (listed.Names(name))
            field = TrueFlag(values.TextA(key));
    };

    text(item.item_meal_name, "item_meal_name", L"item_meal_name");
    text(item.pic_path, "pic_path", L"pic_path");
    text(item.refund_status, "refund_status", L"refund_status");
    text(item.outer_iid, "outer_iid", L"outer_iid");
    text(item.snapshot_url, "snapshot_url", L"snapshot_url");
    text(item.snapshot, "snapshot", L"snapshot");
    text(item.timeout_action_time, "timeout_action_time", L"timeout_action_time");
    flag(item.buyer_rate, "buyer_rate", L"buyer_rate");
    flag(item.seller_rate, "seller_rate", L"seller_rate");
    text(item.seller_type, "seller_type", L"seller_type");
    text(item.cid, "cid", L"cid");
    text(item.estimate_con_time, "estimate_con_time", L"estimate_con_time");
    text(item.oid, "oid", L"oid");
    text(item.status, "status", L"status");
    text(item.title, "title", L"title");
    text(item.item_oid, "item_oid", L"item_oid");
    text(item.type, "type", L"type");
    text(item.price, "price", L"price");
    text(item.num_iid, "num_iid", L"num_iid");
    text(item.service_id, "service_id", L"service_id");
    text(item.item_meal_id, "item_meal_id", L"item_meal_id");
    text(item.sku_id, "sku_id", L"sku_id");
    if (listed.Names(L"num")) {
        // A sub-order without its quantity takes the next one the answer gives.
        const cJSON* own = values.Find("num");
        const std::string num = own != nullptr
                                    ? JsonItemToStringA(own)
                                    : JsonGetStringAEx(order, "num", kJsonUnlimitedDepth);
        // Widening byte by byte is enough here, since decimal digits are ASCII.
        item.num = UnsignedDecimal(std::wstring(num.begin(), num.end()));
    }
    looseText(item.outer_sku_id, "outer_sku_id", L"outer_sku_id");
    looseText(item.order_from, "order_from", L"order_from");
    looseText(item.total_fee, "total_fee", L"total_fee");
    looseText(item.service_detail_url, "service_detail_url", L"service_detail_url");
    looseText(item.payment, "payment", L"payment");
    text(item.discount_fee, "discount_fee", L"discount_fee");
    text(item.adjust_fee, "adjust_fee", L"adjust_fee");
    text(item.modified, "modified", L"modified");
    text(item.sku_properties_name, "sku_properties_name", L"sku_properties_name");
    text(item.refund_id, "refund_id", L"refund_id");
    flag(item.is_oversold, "is_oversold", L"is_oversold");
    flag(item.is_service_order, "is_service_order", L"is_service_order");
    text(item.end_time, "end_time", L"end_time");
    text(item.consign_time, "consign_time", L"consign_time");
    text(item.order_attr, "order_attr", L"order_attr");
    text(item.shipping_type, "shipping_type", L"shipping_type");
    text(item.bind_oid, "bind_oid", L"bind_oid");
    text(item.bind_oids, "bind_oids", L"bind_oids");
    text(item.logistics_company, "logistics_company", L"logistics_company");
    text(item.invoice_no, "invoice_no", L"invoice_no");
    flag(item.is_daixiao, "is_daixiao", L"is_daixiao");
    text(item.store_code, "store_code", L"store_code");
    text(item.zhengji_status, "zhengji_status", L"zhengji_status");
    text(item.customization, "customization", L"customization");
    flag(item.is_sh_ship, "is_sh_ship", L"is_sh_ship");
    text(item.shipper, "shipper", L"shipper");
    return 1;
}

// With nick a, mobile 138, name Li, state X, city Y, no district or town, and address "No.1,Room
// 2", the key is "a,138,Li,XYNo.1Room 2". Records must agree in all eight fields, apart from
// commas in the address parts, to get the same key.
std::wstring BuildReceiverKey(const TradeRecord& record)
{
    // Built in one buffer: it is made for every trade of a download.
    const std::wstring* const joined[] = {&record.buyer_nick, &record.receiver_mobile,
                                          &record.receiver_name};
    const std::wstring* const address[] = {&record.receiver_state, &record.receiver_city,
                                           &record.receiver_district, &record.receiver_town,
                                           &record.receiver_address};
    // Starts at 3 for the commas after the joined parts. Commas in the address parts are counted
    // though they are dropped later, so the length is an upper bound and the buffer does not grow
    // again.
    size_t length = std::size(joined);
    for (const std::wstring* part : joined)
        length += part->size();
    for (const std::wstring* part : address)
        length += part->size();
    std::wstring key;
    key.reserve(length);
    // The comma follows even an empty part, so a missing mobile gives "a,,Li," and the name stays
    // in third place.
    for (const std::wstring* part : joined)
        key.append(*part).push_back(L',');
    // Copies around the commas and leaves the record's own strings as they are.
    for (const std::wstring* part : address)
        std::remove_copy(part->begin(), part->end(), std::back_inserter(key), L',');
    return key;
}

// When this returns 0, the items have already been appended to orders and the summaries joined;
// only num_count is left at 0. A caller that drops the record must therefore deal with the
// appended items too.
int ParseFullTrade(const std::wstring& nick, const JsonItemRef& trade,
                   const std::wstring& tradeFields, const std::wstring& orderFields,
                   TradeRecord& record, OrderItemList& orders)
{
    const TradeParts parts = FindTradeParts(trade);
    FillTrade(nick, trade, parts, tradeFields, record);
    // The summaries are built by appending, so the entries of an earlier fill would otherwise
    // remain in front of the new ones.
    for (std::wstring* joined : {&record.pic_paths, &record.nums, &record.num_iids, &record.titles,
                                 &record.prices, &record.item_meal_names, &record.outer_iids,
                                 &record.outer_sku_ids, &record.sku_properties_names})
        joined->clear();
    record.num_count = 0;
    record.refund_num = 0;
    record.ordernum = 0;
    // Must follow FillTrade, because the key reads the buyer and receiver fields in the form they
    // have in the record, decrypted or masked. It is built once and copied to each sub-order.
    const std::wstring receiverKey = BuildReceiverKey(record);
    int64_t count = 0;

    const cJSON* list = parts.order;
    // orders may already hold items of other trades, and the summaries must cover this trade's
    // alone. An index is kept, since an iterator would not survive the reallocation that reserve
    // can cause.
    const size_t firstOrder = orders.size();
    size_t listed = 0;
    // cJSON children form a linked list without a stored length, so they are counted first to
    // reserve the room in one step.
    for (const cJSON* element = list != nullptr ? list->child : nullptr; element != nullptr;
         element = element->next)
        ++listed;
    orders.reserve(firstOrder + listed);
    for (cJSON* element = list != nullptr ? list->child : nullptr; element != nullptr;
         element = element->next) {
        auto item = std::make_unique<CTBOrderItem>();
        // Taken from the record and not from the JSON, so the item and its trade row carry the
        // same number.
        item->tid = record.tid;
        FillOrderFromJson(nick, JsonItemRef(element, false), orderFields, *item);
        item->tradeinfo = receiverKey;
        item->buyer_nick = record.buyer_nick;
        item->seller_nick = record.seller_nick;
        count += item->num;
        // Counts sub-orders, not pieces: one sub-order of five pieces under refund adds 1.
        if (IsRefundActive(item->refund_status))
            ++record.refund_num;
        orders.push_back(std::move(item));
    }
    // The span points into the vector's storage, so it is taken after the last push_back and
    // orders must not change while it is in use.
    const std::span<const std::unique_ptr<CTBOrderItem>> own(orders.begin() + firstOrder,
                                                             orders.end());
    // Each summary is sized before it is filled: one allocation instead of
    // one per doubling.
    const auto join = [&own](std::wstring& joined, std::wstring CTBOrderItem::*field) {
        // One comma fewer than there are items. The empty case is separate because 0 - 1 would
        // wrap to a huge size_t. Three titles of 3, 4 and 5 characters need 2 + 12 = 14.
        size_t length = own.empty() ? 0 : own.size() - 1;
        for (const auto& item : own)
            length += ((*item).*field).size();
        joined.reserve(length);
        for (size_t i = 0; i < own.size(); ++i)
            AppendJoined(joined, (*own[i]).*field, i == 0);
    };
    join(record.pic_paths, &CTBOrderItem::pic_path);
    // Quantities are integers and need converting, so they cannot go through join, which takes a
    // text field.
    for (size_t i = 0; i < own.size(); ++i)
        AppendJoined(record.nums, std::to_wstring(own[i]->num), i == 0);
    join(record.num_iids, &CTBOrderItem::num_iid);
    join(record.titles, &CTBOrderItem::title);
    join(record.prices, &CTBOrderItem::price);
    join(record.item_meal_names, &CTBOrderItem::item_meal_name);
    join(record.outer_iids, &CTBOrderItem::outer_iid);
    join(record.outer_sku_ids, &CTBOrderItem::outer_sku_id);
    join(record.sku_properties_names, &CTBOrderItem::sku_properties_name);
    // This is the number of sub-orders, while num_count is the number of pieces: quantities 3 and
    // 1 give ordernum 2, nums "3,1" and num_count 4.
    record.ordernum = static_cast<int>(own.size());
    // Each num is at most INT_MAX, so the 64-bit sum cannot wrap.
    if (count > INT_MAX)
        return 0;
    // The cast is reached only when the sum fits. Quantities 2147483647 and 1 make 2147483648,
    // which has already returned 0 above.
    record.num_count = static_cast<int>(count);
    return 1;
}
