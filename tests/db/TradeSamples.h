/*
 * Builds a filled trade and a filled order from a single seed number. Both builders hand the
 * field's own name and the seed to the text helper for text fields, give most integers seed * 100
 * plus a fixed offset, and set the remaining ones to 1. The values depend on nothing but the seed,
 * so a test can build the same record twice, or a differing one by changing the seed. Records are
 * returned by value and may be altered freely; nothing here opens a database.
 */
#pragma once

// Records whose every field holds a value of its own, so a column written
// to or read from the wrong field shows. Texts carry the characters SQL text
// gets wrong: apostrophes, a backslash, "%", commas, Chinese and a character
// outside the BMP.

#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"

#include <string>

namespace daxtest {

// Joins the field name, the seed and a fixed awkward tail. SampleText(L"tid", 2) starts with
// "tid-2 O'Neil''s", so a failed comparison tells which field and which record a text came from.
// The tail has a single and a doubled apostrophe: quoting must turn O'Neil''s into O''Neil''''s,
// and code that takes the existing pair for a quoted one would lose a character. field must not be
// null.
inline std::wstring SampleText(const wchar_t* field, int seed)
{
    // The pointer becomes a std::wstring first, since two C strings cannot be joined with +.
    return std::wstring(field) + L"-" + std::to_wstring(seed) +
           L" O'Neil''s \\ 100% ,收货\U0001F600";
}

// Offsets follow the place of the assignment, counted from 0: id has 0, num_count 20, dbstate 66.
// As they stay below 100, these integers cannot meet across seeds: seed 1 spans 100 to 166 and
// seed 2 spans 200 to 266. A field added in the middle keeps the pattern only if the later offsets
// move along.
inline TradeRecord SampleTrade(int seed)
{
    TradeRecord trade;
    trade.id = seed * 100 + 0;
    trade.seller_nick = SampleText(L"seller_nick", seed);
    trade.pic_paths = SampleText(L"pic_paths", seed);
    trade.payment = SampleText(L"payment", seed);
    trade.post_fee = SampleText(L"post_fee", seed);
    trade.receiver_name = SampleText(L"receiver_name", seed);
    trade.receiver_state = SampleText(L"receiver_state", seed);
    trade.receiver_address = SampleText(L"receiver_address", seed);
    trade.receiver_zip = SampleText(L"receiver_zip", seed);
    trade.receiver_mobile = SampleText(L"receiver_mobile", seed);
    trade.receiver_phone = SampleText(L"receiver_phone", seed);
    trade.receiver_country = SampleText(L"receiver_country", seed);
    trade.receiver_town = SampleText(L"receiver_town", seed);
    trade.receiver_city = SampleText(L"receiver_city", seed);
    trade.receiver_district = SampleText(L"receiver_district", seed);
    trade.consign_time = SampleText(L"consign_time", seed);
    trade.received_payment = SampleText(L"received_payment", seed);
    // Carries the seed, so trades of different seeds can share a table; a second insert with the
    // same tid is refused.
    trade.tid = SampleText(L"tid", seed);
    trade.status = SampleText(L"status", seed);
    trade.type = SampleText(L"type", seed);
    trade.num_count = seed * 100 + 20;
    trade.nums = SampleText(L"nums", seed);
    trade.num_iids = SampleText(L"num_iids", seed);
    trade.titles = SampleText(L"titles", seed);
    trade.prices = SampleText(L"prices", seed);
    trade.discount_fee = SampleText(L"discount_fee", seed);
    // Flags are stored as 1 for a non-zero value (the statement tests turn 7 into '1'), so an
    // offset value such as 126 would not read back equal. Since 1 is the same for each seed, a
    // test that wants to see a flag change must store 0 first.
    trade.has_post_fee = 1;
    trade.total_fee = SampleText(L"total_fee", seed);
    trade.created = SampleText(L"created", seed);
    trade.pay_time = SampleText(L"pay_time", seed);
    trade.modified = SampleText(L"modified", seed);
    trade.end_time = SampleText(L"end_time", seed);
    trade.has_buyer_message = seed * 100 + 32;
    trade.buyer_message = SampleText(L"buyer_message", seed);
    trade.seller_memo = SampleText(L"seller_memo", seed);
    trade.seller_flag = seed * 100 + 35;
    trade.buyer_nick = SampleText(L"buyer_nick", seed);
    trade.step_trade_status = SampleText(L"step_trade_status", seed);
    trade.step_paid_fee = SampleText(L"step_paid_fee", seed);
    trade.mark_desc = SampleText(L"mark_desc", seed);
    trade.trade_from = SampleText(L"trade_from", seed);
    trade.seller_rate = 1;
    trade.buyer_rate = 1;
    trade.trade_ex = SampleText(L"trade_ex", seed);
    trade.alipay_no = SampleText(L"alipay_no", seed);
    trade.item_meal_names = SampleText(L"item_meal_names", seed);
    trade.outer_iids = SampleText(L"outer_iids", seed);
    trade.outer_sku_ids = SampleText(L"outer_sku_ids", seed);
    trade.sku_properties_names = SampleText(L"sku_properties_names", seed);
    // Does not survive an insert: the trade reads back with the text of receiver_zip in this
    // field.
    trade.commission_fee = SampleText(L"commission_fee", seed);
    trade.refund_num = seed * 100 + 50;
    trade.trade_expand = SampleText(L"trade_expand", seed);
    trade.trade_expandid = seed * 100 + 52;
    trade.encrypt_receiver_name = SampleText(L"encrypt_receiver_name", seed);
    trade.encrypt_receiver_mobile = SampleText(L"encrypt_receiver_mobile", seed);
    trade.encrypt_receiver_address = SampleText(L"encrypt_receiver_address", seed);
    trade.encrypt_receiver_phone = SampleText(L"encrypt_receiver_phone", seed);
    trade.encrypt_buyer_nick = SampleText(L"encrypt_buyer_nick", seed);
    trade.ordernum = seed * 100 + 58;
    trade.custom1 = SampleText(L"custom1", seed);
    trade.custom2 = SampleText(L"custom2", seed);
    trade.custom3 = SampleText(L"custom3", seed);
    trade.removeflag = seed * 100 + 62;
    trade.dbmodified = SampleText(L"dbmodified", seed);
    trade.dbcreated = SampleText(L"dbcreated", seed);
    trade.dbflag = seed * 100 + 65;
    // Not what a stored row should hold: an insert writes 3 and an update 2, so 166 in a row would
    // mean the caller's value had got through.
    trade.dbstate = seed * 100 + 66;
    return trade;
}

// Follows the trade builder's scheme with offsets counted over this record: num is the 27th
// assignment and gets 26, dbstate the 73rd and gets 72. Fields named alike in both records, such
// as tid and seller_nick, get equal text for an equal seed, so the order of seed 1 matches the
// trade of seed 1 by tid.
inline CTBOrderItem SampleOrder(int seed)
{
    CTBOrderItem order;
    order.id = seed * 100 + 0;
    order.tid = SampleText(L"tid", seed);
    order.item_meal_name = SampleText(L"item_meal_name", seed);
    order.pic_path = SampleText(L"pic_path", seed);
    order.seller_nick = SampleText(L"seller_nick", seed);
    order.buyer_nick = SampleText(L"buyer_nick", seed);
    order.refund_status = SampleText(L"refund_status", seed);
    order.outer_iid = SampleText(L"outer_iid", seed);
    order.snapshot_url = SampleText(L"snapshot_url", seed);
    order.snapshot = SampleText(L"snapshot", seed);
    order.timeout_action_time = SampleText(L"timeout_action_time", seed);
    order.buyer_rate = 1;
    order.seller_rate = 1;
    order.seller_type = SampleText(L"seller_type", seed);
    order.cid = SampleText(L"cid", seed);
    order.estimate_con_time = SampleText(L"estimate_con_time", seed);
    order.oid = SampleText(L"oid", seed);
    order.status = SampleText(L"status", seed);
    order.title = SampleText(L"title", seed);
    order.item_oid = SampleText(L"item_oid", seed);
    order.type = SampleText(L"type", seed);
    order.price = SampleText(L"price", seed);
    order.num_iid = SampleText(L"num_iid", seed);
    order.service_id = SampleText(L"service_id", seed);
    order.item_meal_id = SampleText(L"item_meal_id", seed);
    order.sku_id = SampleText(L"sku_id", seed);
    order.num = seed * 100 + 26;
    order.outer_sku_id = SampleText(L"outer_sku_id", seed);
    order.order_from = SampleText(L"order_from", seed);
    order.total_fee = SampleText(L"total_fee", seed);
    order.service_detail_url = SampleText(L"service_detail_url", seed);
    order.payment = SampleText(L"payment", seed);
    order.discount_fee = SampleText(L"discount_fee", seed);
    order.adjust_fee = SampleText(L"adjust_fee", seed);
    order.modified = SampleText(L"modified", seed);
    order.sku_properties_name = SampleText(L"sku_properties_name", seed);
    order.refund_id = SampleText(L"refund_id", seed);
    order.is_oversold = 1;
    order.is_service_order = 1;
    order.end_time = SampleText(L"end_time", seed);
    order.consign_time = SampleText(L"consign_time", seed);
    order.order_attr = SampleText(L"order_attr", seed);
    order.shipping_type = SampleText(L"shipping_type", seed);
    order.bind_oid = SampleText(L"bind_oid", seed);
    order.bind_oids = SampleText(L"bind_oids", seed);
    order.logistics_company = SampleText(L"logistics_company", seed);
    order.invoice_no = SampleText(L"invoice_no", seed);
    order.is_daixiao = 1;
    order.store_code = SampleText(L"store_code", seed);
    order.zhengji_status = SampleText(L"zhengji_status", seed);
    order.customization = SampleText(L"customization", seed);
    order.is_sh_ship = 1;
    order.shipper = SampleText(L"shipper", seed);
    order.tradeinfo = SampleText(L"tradeinfo", seed);
    order.stock_num = seed * 100 + 54;
    order.stock_time = SampleText(L"stock_time", seed);
    order.waybill_code = SampleText(L"waybill_code", seed);
    order.cp_code = SampleText(L"cp_code", seed);
    order.printexpress_time = SampleText(L"printexpress_time", seed);
    order.printexpress_flag = seed * 100 + 59;
    order.invoice_code = SampleText(L"invoice_code", seed);
    order.printinvoice_time = SampleText(L"printinvoice_time", seed);
    order.printinvoice_flag = seed * 100 + 62;
    order.order_expandid = seed * 100 + 63;
    order.order_expand = SampleText(L"order_expand", seed);
    order.custom1 = SampleText(L"custom1", seed);
    order.custom2 = SampleText(L"custom2", seed);
    order.custom3 = SampleText(L"custom3", seed);
    order.removeflag = seed * 100 + 68;
    order.dbmodified = SampleText(L"dbmodified", seed);
    order.dbcreated = SampleText(L"dbcreated", seed);
    order.dbflag = seed * 100 + 71;
    order.dbstate = seed * 100 + 72;
    return order;
}

} // namespace daxtest
