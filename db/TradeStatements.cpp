/*
 * Three column tables drive the SQL for the trade table: one for reading, one for inserting and
 * one for updating. Each entry ties a column name to a member of TradeRecord, and the generic
 * record builders walk a table to produce a column list, fill a record or write a statement. The
 * Build and Format functions only return text, while InsertTrade and UpdateTrade pass that text to
 * the connection. A new column therefore needs an entry in each table whose statements should
 * carry it.
 */
#include "db/TradeStatements.h"

#include "db/RecordStatements.h"
#include "db/SqlText.h"

namespace {

using Column = RecordColumn<TradeRecord>;

// Each entry names its column after the field it carries.
#define TEXT(field) TextColumn(L"" #field, &TradeRecord::field)
// The macro argument becomes both the SQL column name and the member pointer, so renaming a member
// of TradeRecord also changes the generated SQL. INTEGER(num_count), for example, gives the name
// L"num_count" and &TradeRecord::num_count.
#define INTEGER(field) NumberColumn(L"" #field, ColumnKind::Integer, &TradeRecord::field)
#define FLAG(field) NumberColumn(L"" #field, ColumnKind::Flag, &TradeRecord::field)

// Reading order of the loaders' selects; differs from the table's own order.
const Column kReadColumns[] = {
    INTEGER(id),
    TEXT(seller_nick),
    TEXT(pic_paths),
    TEXT(payment),
    TEXT(post_fee),
    TEXT(receiver_name),
    TEXT(receiver_state),
    TEXT(receiver_address),
    TEXT(receiver_zip),
    TEXT(receiver_mobile),
    TEXT(receiver_phone),
    TEXT(receiver_country),
    TEXT(receiver_town),
    TEXT(receiver_city),
    TEXT(receiver_district),
    TEXT(consign_time),
    TEXT(received_payment),
    TEXT(tid),
    TEXT(status),
    TEXT(type),
    INTEGER(num_count),
    TEXT(nums),
    TEXT(num_iids),
    TEXT(titles),
    TEXT(prices),
    TEXT(discount_fee),
    FLAG(has_post_fee),
    TEXT(total_fee),
    TEXT(created),
    TEXT(pay_time),
    TEXT(modified),
    TEXT(end_time),
    INTEGER(has_buyer_message),
    TEXT(buyer_message),
    TEXT(seller_memo),
    INTEGER(seller_flag),
    TEXT(buyer_nick),
    TEXT(step_trade_status),
    TEXT(step_paid_fee),
    TEXT(mark_desc),
    TEXT(trade_from),
    FLAG(seller_rate),
    FLAG(buyer_rate),
    TEXT(trade_ex),
    TEXT(item_meal_names),
    TEXT(outer_iids),
    TEXT(outer_sku_ids),
    TEXT(sku_properties_names),
    TEXT(trade_expand),
    INTEGER(trade_expandid),
    INTEGER(ordernum),
    TEXT(custom1),
    TEXT(custom2),
    TEXT(custom3),
    INTEGER(removeflag),
    TEXT(dbmodified),
    TEXT(dbcreated),
    INTEGER(dbflag),
    INTEGER(dbstate),
    INTEGER(refund_num),
    TEXT(encrypt_receiver_name),
    TEXT(encrypt_receiver_address),
    TEXT(encrypt_receiver_mobile),
    TEXT(encrypt_receiver_phone),
    TEXT(encrypt_buyer_nick),
};

// Leaves out id, which the record does not supply for a new row, and dbstate, dbmodified and
// dbcreated, which FormatTradeInsertSql adds itself. Listing one of those three here as well would
// name the column twice in the insert.
const Column kInsertColumns[] = {
    TEXT(seller_nick),
    TEXT(pic_paths),
    TEXT(payment),
    TEXT(post_fee),
    TEXT(receiver_name),
    TEXT(receiver_state),
    TEXT(receiver_address),
    TEXT(receiver_zip),
    TEXT(receiver_mobile),
    TEXT(receiver_phone),
    TEXT(receiver_country),
    TEXT(receiver_town),
    TEXT(receiver_city),
    TEXT(receiver_district),
    TEXT(consign_time),
    TEXT(received_payment),
    TEXT(tid),
    TEXT(status),
    TEXT(type),
    INTEGER(num_count),
    TEXT(nums),
    TEXT(num_iids),
    TEXT(titles),
    TEXT(prices),
    TEXT(discount_fee),
    FLAG(has_post_fee),
    TEXT(total_fee),
    TEXT(created),
    TEXT(pay_time),
    TEXT(modified),
    TEXT(end_time),
    INTEGER(has_buyer_message),
    TEXT(buyer_message),
    TEXT(seller_memo),
    INTEGER(seller_flag),
    TEXT(buyer_nick),
    TEXT(step_trade_status),
    TEXT(step_paid_fee),
    TEXT(mark_desc),
    TEXT(trade_from),
    FLAG(seller_rate),
    FLAG(buyer_rate),
    TEXT(trade_ex),
    TEXT(item_meal_names),
    TEXT(outer_iids),
    TEXT(outer_sku_ids),
    TEXT(sku_properties_names),
    INTEGER(refund_num),
    TEXT(trade_expand),
    INTEGER(trade_expandid),
    INTEGER(ordernum),
    TEXT(custom1),
    TEXT(custom2),
    TEXT(custom3),
    INTEGER(removeflag),
    INTEGER(dbflag),
    TEXT(encrypt_receiver_name),
    TEXT(encrypt_receiver_address),
    TEXT(encrypt_receiver_mobile),
    TEXT(encrypt_receiver_phone),
    TEXT(encrypt_buyer_nick),
};

// Columns missing here keep their stored value on an update, whatever the record holds. That
// preserves trade_expand, custom1 to custom3, removeflag and dbflag, and also means that a changed
// buyer_message or titles is not written.
const Column kUpdateColumns[] = {
    TEXT(payment),
    TEXT(receiver_name),
    TEXT(receiver_state),
    TEXT(receiver_address),
    TEXT(receiver_zip),
    TEXT(receiver_mobile),
    TEXT(receiver_phone),
    TEXT(receiver_country),
    TEXT(receiver_town),
    TEXT(receiver_city),
    TEXT(receiver_district),
    TEXT(consign_time),
    TEXT(received_payment),
    TEXT(status),
    TEXT(pay_time),
    TEXT(modified),
    TEXT(end_time),
    TEXT(seller_memo),
    INTEGER(seller_flag),
    TEXT(step_trade_status),
    TEXT(step_paid_fee),
    TEXT(mark_desc),
    FLAG(seller_rate),
    FLAG(buyer_rate),
    TEXT(trade_ex),
    INTEGER(refund_num),
    TEXT(encrypt_receiver_name),
    TEXT(encrypt_receiver_address),
    TEXT(encrypt_receiver_mobile),
    TEXT(encrypt_receiver_phone),
    TEXT(encrypt_buyer_nick),
};

#undef TEXT
#undef INTEGER
#undef FLAG

} // namespace

const std::wstring& GetTradeColumnList()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialisation safe when several threads call first.
    static const std::wstring list = JoinColumnNames<TradeRecord>(kReadColumns);
    return list;
}

int ReadTradeRow(const CppSQLite3Query& query, TradeRecord& record)
{
    // Uses the same table as GetTradeColumnList, which keeps the select and the reader in step
    // when a column is added or moved.
    const int read = ReadRecordRow<TradeRecord>(query, kReadColumns, record);
    // commission_fee has no column entry of its own. Code that changes the fee must put it in
    // receiver_zip too, or the next insert or update writes the old value.
    record.commission_fee = record.receiver_zip;
    return read;
}

std::wstring BuildTradeUpdateSql(std::wstring_view tid, std::wstring_view fieldList,
                                 const TradeRecord& record)
{
    // The row is chosen by the tid argument and not by record.tid, which the update ignores. A tid
    // of 123 gives " where tid='123';".
    std::wstring where = L" where tid=";
    AppendSqlQuoted(where, tid);
    where += L';';
    return BuildUpdateStatement<TradeRecord>(L"trade", kUpdateColumns, fieldList, record, where);
}

std::wstring FormatTradeInsertSql(std::wstring_view fieldList, const TradeRecord& record)
{
    // The last two arguments belong together: "3," is the value of dbstate, the first extra
    // column, and its comma leads on to the two time stamps that follow for dbmodified and
    // dbcreated.
    return BuildInsertStatement<TradeRecord>(L"trade", kInsertColumns, fieldList, record,
                                             L"dbstate,dbmodified,dbcreated", L"3,");
}

std::wstring BuildTradeInsertSql(std::wstring_view fieldList, TradeRecord& record)
{
    // The clearing comes before the text is built, so the defaults reach the row and the caller's
    // record alike. custom3 is not reset and is inserted as the record holds it.
    record.trade_expand.clear();
    record.trade_expandid = 0;
    record.custom1.clear();
    record.custom2.clear();
    record.removeflag = 0;
    record.dbflag = 0;
    return FormatTradeInsertSql(fieldList, record);
}

int InsertTrade(CSQLite3DBEx& db, std::wstring_view fieldList, TradeRecord& record)
{
    // record.id is not set from the new row, so it keeps its earlier value after a successful
    // insert.
    return db.ExecDMLWide(BuildTradeInsertSql(fieldList, record));
}

int UpdateTrade(CSQLite3DBEx& db, std::wstring_view tid, std::wstring_view fieldList,
                const TradeRecord& record)
{
    return db.ExecDMLWide(BuildTradeUpdateSql(tid, fieldList, record));
}
