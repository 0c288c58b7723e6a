/*
 * Copies the current row of a query result into a trade, sub-order or grouped sub-order structure,
 * field by field and by column position. Nothing is looked up by column name, so the indexes here
 * and the column order of each list's select statement form one contract and have to change
 * together. The readers don't move the table; the caller chooses the row before each call. The
 * grouped reader runs the sub-order reader first, adds its own columns behind it and derives the
 * row's identity last.
 */
#include "trades/ListRowReaders.h"

#include "common/TextConversion.h"

#include <cstring>

// The text of a column in the current row, converted from UTF-8. A database null and an empty text
// both come back empty, so callers can't tell them apart.
std::wstring TextField(const CppSQLite3Table& table, int field)
{
    const char* value = table.fieldValue(field);
    // The null test has to come before the length is taken, since strlen on a null pointer is
    // undefined. The length ends at the first zero byte.
    return value ? Utf8ToWide(std::string_view(value, std::strlen(value))) : std::wstring();
}

// Reads indexes 0 to 58, so the statement has to supply 59 columns in this order. A column
// inserted in the middle moves every later index by one, and a shift between two text columns
// still compiles and shows up only as values in the wrong fields. Each field named here is
// overwritten, with a null text becoming empty, so a reused row keeps no old value in them.
void ReadTradeListRow(const CppSQLite3Table& table, TradeRecord& row)
{
    row.id = table.getIntField(0);
    row.seller_nick = TextField(table, 1);
    row.pic_paths = TextField(table, 2);
    // Amounts stay as text here, the form a Money cell takes from its row; MoneyValue turns such a
    // text into a number later.
    row.payment = TextField(table, 3);
    row.post_fee = TextField(table, 4);
    row.receiver_name = TextField(table, 5);
    row.receiver_state = TextField(table, 6);
    row.receiver_address = TextField(table, 7);
    row.receiver_zip = TextField(table, 8);
    row.receiver_mobile = TextField(table, 9);
    row.receiver_phone = TextField(table, 10);
    row.receiver_country = TextField(table, 11);
    row.receiver_town = TextField(table, 12);
    row.receiver_city = TextField(table, 13);
    row.receiver_district = TextField(table, 14);
    row.consign_time = TextField(table, 15);
    row.received_payment = TextField(table, 16);
    row.tid = TextField(table, 17);
    row.status = TextField(table, 18);
    row.type = TextField(table, 19);
    row.num_count = table.getIntField(20);
    row.nums = TextField(table, 21);
    row.num_iids = TextField(table, 22);
    row.titles = TextField(table, 23);
    row.prices = TextField(table, 24);
    row.discount_fee = TextField(table, 25);
    row.has_post_fee = table.getIntField(26);
    row.total_fee = TextField(table, 27);
    row.created = TextField(table, 28);
    row.pay_time = TextField(table, 29);
    row.modified = TextField(table, 30);
    row.end_time = TextField(table, 31);
    row.buyer_message = TextField(table, 32);
    row.seller_memo = TextField(table, 33);
    row.seller_flag = table.getIntField(34);
    row.buyer_nick = TextField(table, 35);
    row.step_trade_status = TextField(table, 36);
    row.step_paid_fee = TextField(table, 37);
    row.mark_desc = TextField(table, 38);
    row.trade_from = TextField(table, 39);
    row.seller_rate = table.getIntField(40);
    row.buyer_rate = table.getIntField(41);
    row.trade_ex = TextField(table, 42);
    row.item_meal_names = TextField(table, 43);
    row.outer_iids = TextField(table, 44);
    row.outer_sku_ids = TextField(table, 45);
    row.sku_properties_names = TextField(table, 46);
    row.trade_expand = TextField(table, 47);
    row.trade_expandid = table.getIntField(48);
    row.ordernum = table.getIntField(49);
    row.custom1 = TextField(table, 50);
    row.custom2 = TextField(table, 51);
    row.custom3 = TextField(table, 52);
    row.removeflag = table.getIntField(53);
    row.dbmodified = TextField(table, 54);
    row.dbcreated = TextField(table, 55);
    row.dbflag = table.getIntField(56);
    row.dbstate = table.getIntField(57);
    row.encrypt_buyer_nick = TextField(table, 58);
}

// Reads indexes 0 to 50. It serves the sub-order list directly and also the first part of a
// grouped row, so both select lists have to begin with the same 51 columns in this order.
void ReadOrderListRow(const CppSQLite3Table& table, CTBOrderItem& row)
{
    row.id = table.getIntField(0);
    // Kept as text, unlike the row's own id, so a long number loses no digits to the range of an
    // int.
    row.oid = TextField(table, 1);
    row.tid = TextField(table, 2);
    row.title = TextField(table, 3);
    row.price = TextField(table, 4);
    row.num = table.getIntField(5);
    row.num_iid = TextField(table, 6);
    row.outer_sku_id = TextField(table, 7);
    row.sku_properties_name = TextField(table, 8);
    row.item_meal_name = TextField(table, 9);
    row.payment = TextField(table, 10);
    row.buyer_nick = TextField(table, 11);
    row.modified = TextField(table, 12);
    row.pic_path = TextField(table, 13);
    row.seller_nick = TextField(table, 14);
    row.tradeinfo = TextField(table, 15);
    row.waybill_code = TextField(table, 16);
    row.cp_code = TextField(table, 17);
    row.printexpress_time = TextField(table, 18);
    row.printexpress_flag = table.getIntField(19);
    row.invoice_code = TextField(table, 20);
    row.printinvoice_time = TextField(table, 21);
    row.printinvoice_flag = table.getIntField(22);
    row.is_sh_ship = table.getIntField(23);
    row.consign_time = TextField(table, 24);
    row.status = TextField(table, 25);
    row.refund_status = TextField(table, 26);
    row.outer_iid = TextField(table, 27);
    row.buyer_rate = table.getIntField(28);
    row.seller_rate = table.getIntField(29);
    row.cid = TextField(table, 30);
    row.estimate_con_time = TextField(table, 31);
    row.item_meal_id = TextField(table, 32);
    row.sku_id = TextField(table, 33);
    row.order_from = TextField(table, 34);
    row.total_fee = TextField(table, 35);
    row.discount_fee = TextField(table, 36);
    row.adjust_fee = TextField(table, 37);
    row.refund_id = TextField(table, 38);
    row.is_oversold = table.getIntField(39);
    row.is_service_order = table.getIntField(40);
    row.end_time = TextField(table, 41);
    row.shipping_type = TextField(table, 42);
    row.is_daixiao = table.getIntField(43);
    row.store_code = TextField(table, 44);
    row.zhengji_status = TextField(table, 45);
    row.shipper = TextField(table, 46);
    row.custom1 = TextField(table, 47);
    row.custom2 = TextField(table, 48);
    row.custom3 = TextField(table, 49);
    // The last shared column. A column added after it would take index 51, where ReadGroupOrderRow
    // starts, so all of that reader's indexes would have to move up too.
    row.dbstate = table.getIntField(50);
}

void ReadGroupOrderRow(const CppSQLite3Table& table, GroupOrderRow& row)
{
    // The first 51 columns are the sub-order list's (column 12 the trade's modified).
    ReadOrderListRow(table, row);
    // The grouped list's own columns start right behind the shared ones: 51 to 69 are 19 more,
    // which makes 70 in all.
    row.receiver_name = TextField(table, 51);
    row.receiver_state = TextField(table, 52);
    row.receiver_address = TextField(table, 53);
    row.receiver_mobile = TextField(table, 54);
    row.receiver_phone = TextField(table, 55);
    row.receiver_town = TextField(table, 56);
    row.receiver_city = TextField(table, 57);
    row.receiver_district = TextField(table, 58);
    // Held apart from row.status, which ReadOrderListRow has already filled from index 25.
    row.trade_status = TextField(table, 59);
    row.buyer_message = TextField(table, 60);
    row.seller_memo = TextField(table, 61);
    row.seller_flag = table.getIntField(62);
    row.pay_time = TextField(table, 63);
    row.created = TextField(table, 64);
    row.encrypt_receiver_name = TextField(table, 65);
    row.encrypt_receiver_address = TextField(table, 66);
    row.encrypt_receiver_mobile = TextField(table, 67);
    row.encrypt_receiver_phone = TextField(table, 68);
    row.encrypt_buyer_nick = TextField(table, 69);
    // Derived from the row itself, not from a column, so it stays after all the assignments;
    // placed earlier, it would be handed fields that this call had not yet filled.
    row.identity = GroupOrderIdentity(row);
}
