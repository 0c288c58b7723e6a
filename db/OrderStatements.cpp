/*
 * Maps sub-order records to and from the tradeorder table. Three column tables steer everything:
 * one for reading, one for inserting and one for updating, and a column takes part in an operation
 * only if its table lists it or the builder adds it as a fixed column. Build functions only
 * produce text, PrepareOrderInsertSql also resets local fields of the record, and InsertOrder and
 * UpdateOrder run the result on the given database.
 */
#include "db/OrderStatements.h"

#include "db/RecordStatements.h"
#include "db/SqlText.h"

namespace {

using Column = RecordColumn<CTBOrderItem>;

// Each entry names its column after the field it carries.
#define TEXT(field) TextColumn(L"" #field, &CTBOrderItem::field)
// The field name becomes both the column text and the member pointer: INTEGER(num) gives L"num"
// and &CTBOrderItem::num. Renaming a member therefore changes the SQL too and breaks against
// existing tables.
#define INTEGER(field) NumberColumn(L"" #field, ColumnKind::Integer, &CTBOrderItem::field)
// Marks a number as a flag column, so the statement and reader helpers can treat it apart from
// plain integers.
#define FLAG(field) NumberColumn(L"" #field, ColumnKind::Flag, &CTBOrderItem::field)
// package_id is held by the table only.
#define UNREAD(column) NumberColumn<CTBOrderItem>(L"" #column, ColumnKind::Integer, nullptr)

// The order matters here. The select list and the row reader both walk this table, so each value
// is found at the position its name was selected at. package_id has no member to fill but must
// keep its entry: without it, the selected columns would no longer be the table's full set. It
// accounts for the difference between 74 selected columns and 73 filled fields.
const Column kReadColumns[] = {
    INTEGER(id),
    TEXT(tid),
    TEXT(item_meal_name),
    TEXT(pic_path),
    TEXT(seller_nick),
    TEXT(buyer_nick),
    TEXT(refund_status),
    TEXT(outer_iid),
    TEXT(snapshot_url),
    TEXT(snapshot),
    TEXT(timeout_action_time),
    FLAG(buyer_rate),
    FLAG(seller_rate),
    TEXT(seller_type),
    TEXT(cid),
    TEXT(estimate_con_time),
    TEXT(oid),
    TEXT(status),
    TEXT(title),
    TEXT(item_oid),
    TEXT(type),
    TEXT(price),
    TEXT(num_iid),
    TEXT(service_id),
    TEXT(item_meal_id),
    TEXT(sku_id),
    INTEGER(num),
    TEXT(outer_sku_id),
    TEXT(order_from),
    TEXT(total_fee),
    TEXT(service_detail_url),
    TEXT(payment),
    TEXT(discount_fee),
    TEXT(adjust_fee),
    TEXT(modified),
    TEXT(sku_properties_name),
    TEXT(refund_id),
    FLAG(is_oversold),
    FLAG(is_service_order),
    TEXT(end_time),
    TEXT(consign_time),
    TEXT(order_attr),
    TEXT(shipping_type),
    TEXT(bind_oid),
    TEXT(bind_oids),
    TEXT(logistics_company),
    TEXT(invoice_no),
    FLAG(is_daixiao),
    TEXT(store_code),
    TEXT(zhengji_status),
    TEXT(customization),
    FLAG(is_sh_ship),
    TEXT(shipper),
    INTEGER(stock_num),
    TEXT(stock_time),
    TEXT(tradeinfo),
    TEXT(waybill_code),
    TEXT(cp_code),
    TEXT(printexpress_time),
    INTEGER(printexpress_flag),
    TEXT(invoice_code),
    TEXT(printinvoice_time),
    INTEGER(printinvoice_flag),
    UNREAD(package_id),
    TEXT(order_expand),
    INTEGER(order_expandid),
    TEXT(custom1),
    TEXT(custom2),
    TEXT(custom3),
    INTEGER(removeflag),
    TEXT(dbmodified),
    TEXT(dbcreated),
    INTEGER(dbflag),
    INTEGER(dbstate),
};

// Leaves out five columns of the reading table: id, which is not supplied by the record, and
// package_id, dbstate, dbmodified and dbcreated, which the insert builder adds itself. Listing one
// of those four here as well would name it twice in the statement. The order may differ from the
// reading table, as with seller_rate and buyer_rate, because an insert names its columns.
const Column kInsertColumns[] = {
    TEXT(tid),
    TEXT(item_meal_name),
    TEXT(pic_path),
    TEXT(seller_nick),
    TEXT(buyer_nick),
    TEXT(refund_status),
    TEXT(outer_iid),
    TEXT(snapshot_url),
    TEXT(snapshot),
    TEXT(timeout_action_time),
    FLAG(seller_rate),
    FLAG(buyer_rate),
    TEXT(seller_type),
    TEXT(cid),
    TEXT(estimate_con_time),
    TEXT(oid),
    TEXT(status),
    TEXT(title),
    TEXT(item_oid),
    TEXT(type),
    TEXT(price),
    TEXT(num_iid),
    TEXT(service_id),
    TEXT(item_meal_id),
    TEXT(sku_id),
    INTEGER(num),
    TEXT(outer_sku_id),
    TEXT(order_from),
    TEXT(total_fee),
    TEXT(service_detail_url),
    TEXT(payment),
    TEXT(discount_fee),
    TEXT(adjust_fee),
    TEXT(modified),
    TEXT(sku_properties_name),
    TEXT(refund_id),
    FLAG(is_oversold),
    FLAG(is_service_order),
    TEXT(end_time),
    TEXT(consign_time),
    TEXT(order_attr),
    TEXT(shipping_type),
    TEXT(bind_oid),
    TEXT(bind_oids),
    TEXT(logistics_company),
    TEXT(invoice_no),
    FLAG(is_daixiao),
    TEXT(store_code),
    TEXT(zhengji_status),
    TEXT(customization),
    FLAG(is_sh_ship),
    TEXT(shipper),
    TEXT(tradeinfo),
    INTEGER(stock_num),
    TEXT(stock_time),
    TEXT(waybill_code),
    TEXT(cp_code),
    TEXT(printexpress_time),
    INTEGER(printexpress_flag),
    TEXT(invoice_code),
    TEXT(printinvoice_time),
    INTEGER(printinvoice_flag),
    INTEGER(order_expandid),
    TEXT(order_expand),
    TEXT(custom1),
    TEXT(custom2),
    TEXT(custom3),
    INTEGER(removeflag),
    INTEGER(dbflag),
};

// These are the columns a fresh copy from the platform may overwrite. Adding a waybill, print or
// custom column here would let an update replace locally kept values with whatever the incoming
// record holds, often just empty text.
const Column kUpdateColumns[] = {
    TEXT(refund_status),     TEXT(timeout_action_time),
    FLAG(buyer_rate),        FLAG(seller_rate),
    TEXT(estimate_con_time), TEXT(status),
    TEXT(modified),          TEXT(refund_id),
    TEXT(end_time),          TEXT(consign_time),
    TEXT(logistics_company), TEXT(invoice_no),
    TEXT(store_code),        TEXT(zhengji_status),
    TEXT(customization),     FLAG(is_sh_ship),
    TEXT(shipper),
};

#undef TEXT
#undef INTEGER
#undef FLAG
#undef UNREAD

} // namespace

// The text is joined on the first call and kept; initialisation of a local static is thread-safe,
// and the returned reference stays valid for the whole run.
const std::wstring& GetOrderColumnList()
{
    static const std::wstring list = JoinColumnNames<CTBOrderItem>(kReadColumns);
    return list;
}

int ReadOrderRow(const CppSQLite3Query& query, CTBOrderItem& record)
{
    return ReadRecordRow<CTBOrderItem>(query, kReadColumns, record);
}

std::wstring BuildOrderUpdateSql(std::wstring_view tid, std::wstring_view oid,
                                 std::wstring_view fieldList, const CTBOrderItem& record)
{
    // Both ids have to match, so an oid stored under another trade is left untouched. For tid 100
    // and oid 101 this gives: where tid='100' and oid='101'; with the semicolon that ends the
    // whole statement.
    std::wstring where = L" where tid=";
    AppendSqlQuoted(where, tid);
    where += L" and oid=";
    AppendSqlQuoted(where, oid);
    where += L';';
    return BuildUpdateStatement<CTBOrderItem>(L"tradeorder", kUpdateColumns, fieldList, record,
                                              where);
}

std::wstring BuildOrderInsertSql(std::wstring_view fieldList, const CTBOrderItem& record)
{
    // The fixed names and values pair up in order: package_id gets 0 and dbstate gets 3. The
    // trailing comma leads into the two time stamps that the helper appends for dbmodified and
    // dbcreated.
    return BuildInsertStatement<CTBOrderItem>(L"tradeorder", kInsertColumns, fieldList, record,
                                              L"package_id,dbstate,dbmodified,dbcreated", L"0,3,");
}

std::wstring PrepareOrderInsertSql(std::wstring_view fieldList, CTBOrderItem& record)
{
    // The caller's record is changed, not a copy, so waybill or print data still needed must be
    // saved beforehand. Resetting it matters because the insert table lists these columns: a
    // record that was read or used earlier would otherwise carry its old print state into the new
    // row. BuildOrderInsertSql on its own writes them as they stand.
    record.waybill_code.clear();
    record.cp_code.clear();
    record.printexpress_time.clear();
    record.printexpress_flag = 0;
    record.invoice_code.clear();
    record.printinvoice_time.clear();
    record.printinvoice_flag = 0;
    record.order_expand.clear();
    record.order_expandid = 0;
    record.custom1.clear();
    record.custom2.clear();
    record.custom3.clear();
    record.removeflag = 0;
    record.dbflag = 0;
    return BuildOrderInsertSql(fieldList, record);
}

int InsertOrder(CSQLite3DBEx& db, std::wstring_view fieldList, CTBOrderItem& record)
{
    // The record is reset before the statement runs, so its local fields are gone even when the
    // insert fails.
    return db.ExecDMLWide(PrepareOrderInsertSql(fieldList, record));
}

int UpdateOrder(CSQLite3DBEx& db, std::wstring_view tid, std::wstring_view oid,
                std::wstring_view fieldList, const CTBOrderItem& record)
{
    // Unlike the insert, this leaves the record as it was. A result of 0 tells the caller that no
    // such sub-order is stored yet.
    return db.ExecDMLWide(BuildOrderUpdateSql(tid, oid, fieldList, record));
}
