/*
 * Writes trade and sub-order rows through one reusable prepared statement per table, and makes
 * sample records to feed it. A caller compiles kTradeInsert or kOrderInsert into a PreparedInsert,
 * checks Compiled(), then calls BindTrade or BindOrder once per row; these bind every column and
 * run the statement. Nothing matches values to columns by name: the statement's running index is
 * the only link, so the column list, the placeholder count and the order of the bind calls must
 * change together.
 */
#pragma once

// Trades and sub-orders written by prepared statements bound column by
// column, the fastest way raw SQLite takes the rows the program stores:
// the baseline of the download benches and the writer of the large bench
// databases.

#include "common/TextConversion.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"

#include <sqlite3.h>
#include <string>

namespace daxbench {

// Binds the record's columns in the order of its insert statement.
class PreparedInsert {
public:
    // Compiles the statement once for many rows. If the SQL does not compile, for example because
    // a table or column is missing, m_stmt stays null and Compiled() tells the caller.
    PreparedInsert(sqlite3* db, const char* sql)
    {
        sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    // Finalizing a null statement does nothing, so a failed compile needs no special case. The
    // object must be destroyed before its database is closed, because sqlite3_close refuses while
    // a statement is still open.
    ~PreparedInsert() { sqlite3_finalize(m_stmt); }
    // The object owns its statement; a copy would finalize the same one twice.
    PreparedInsert(const PreparedInsert&) = delete;
    PreparedInsert& operator=(const PreparedInsert&) = delete;
    bool Compiled() const { return m_stmt != nullptr; }
    void Text(const std::wstring& value)
    {
        const std::string utf8 = WideToUtf8A(value);
        // SQLite counts parameters from 1, so the index is raised before use. SQLITE_TRANSIENT
        // makes SQLite take its own copy, which is needed here because the converted text is gone
        // when this method returns. An empty value is stored as an empty text, not as NULL, since
        // the pointer passed is not null.
        sqlite3_bind_text(m_stmt, ++m_index, utf8.c_str(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    // For text that is already UTF-8; it takes the next column just as Text does, without the
    // conversion.
    void Utf8(const std::string& value)
    {
        sqlite3_bind_text(m_stmt, ++m_index, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    void Int(int value) { sqlite3_bind_int(m_stmt, ++m_index, value); }
    void Int64(long long value) { sqlite3_bind_int64(m_stmt, ++m_index, value); }
    // Inserts the bound row and makes the statement ready for the next one. Unless the caller has
    // opened a transaction, SQLite commits each row by itself, which dominates the time of a large
    // fill.
    bool Run()
    {
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        // Reset even after a failed step, since SQLite refuses new bindings on a statement that is
        // still in progress. Reset keeps the old bindings, so a column the next row does not bind
        // would silently repeat this row's value.
        sqlite3_reset(m_stmt);
        m_index = 0;
        return done;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    // Number of the last parameter bound for the current row; 0 means that the next bind goes to
    // the first column.
    int m_index = 0;
};

// The comma goes before every mark but the first, so 3 gives "?,?,?" with no trailing comma, and 0
// gives an empty text.
inline std::string Placeholders(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i ? ",?" : "?";
    return text;
}

// The 64 must equal the number of columns listed; with any other count SQLite rejects the
// statement at compile time. A new column also needs its bind call at the same position in
// BindTrade.
inline const std::string kTradeInsert =
    "insert into trade(seller_nick,pic_paths,payment,post_fee,receiver_name,receiver_state,"
    "receiver_address,receiver_zip,receiver_mobile,receiver_phone,receiver_country,receiver_town,"
    "receiver_city,receiver_district,consign_time,received_payment,tid,status,type,num_count,nums,"
    "num_iids,titles,prices,discount_fee,has_post_fee,total_fee,created,pay_time,modified,end_time,"
    "has_buyer_message,buyer_message,seller_memo,seller_flag,buyer_nick,step_trade_status,"
    "step_paid_fee,mark_desc,trade_from,seller_rate,buyer_rate,trade_ex,item_meal_names,outer_iids,"
    "outer_sku_ids,sku_properties_names,refund_num,trade_expand,trade_expandid,ordernum,custom1,"
    "custom2,custom3,removeflag,dbflag,encrypt_receiver_name,encrypt_receiver_address,"
    "encrypt_receiver_mobile,encrypt_receiver_phone,encrypt_buyer_nick,dbstate,dbmodified,"
    "dbcreated) values (" +
    Placeholders(64) + ");";

// Names 73 columns, and BindOrder makes 73 binds in this order. Swapping two columns here alone
// would still compile and run, but put values in the wrong fields.
inline const std::string kOrderInsert =
    "insert into tradeorder(tid,item_meal_name,pic_path,seller_nick,buyer_nick,refund_status,"
    "outer_iid,snapshot_url,snapshot,timeout_action_time,seller_rate,buyer_rate,seller_type,cid,"
    "estimate_con_time,oid,status,title,item_oid,type,price,num_iid,service_id,item_meal_id,sku_id,"
    "num,outer_sku_id,order_from,total_fee,service_detail_url,payment,discount_fee,adjust_fee,"
    "modified,sku_properties_name,refund_id,is_oversold,is_service_order,end_time,consign_time,"
    "order_attr,shipping_type,bind_oid,bind_oids,logistics_company,invoice_no,is_daixiao,"
    "store_code,zhengji_status,customization,is_sh_ship,shipper,tradeinfo,stock_num,stock_time,"
    "waybill_code,cp_code,printexpress_time,printexpress_flag,invoice_code,printinvoice_time,"
    "printinvoice_flag,order_expandid,order_expand,custom1,custom2,custom3,removeflag,dbflag,"
    "package_id,dbstate,dbmodified,dbcreated) values (" +
    Placeholders(73) + ");";

// Binds one trade in the column order of kTradeInsert and inserts it; false means that the step
// did not complete. The state and stamp come from the caller and not from the record. The loops
// walk lists of pointers, so the record's strings are not copied just to be listed.
inline bool BindTrade(PreparedInsert& insert, const TradeRecord& t, const std::wstring& stamp,
                      int state)
{
    for (const std::wstring* text :
         {&t.seller_nick, &t.pic_paths, &t.payment, &t.post_fee, &t.receiver_name,
          &t.receiver_state, &t.receiver_address, &t.receiver_zip, &t.receiver_mobile,
          &t.receiver_phone, &t.receiver_country, &t.receiver_town, &t.receiver_city,
          &t.receiver_district, &t.consign_time, &t.received_payment, &t.tid, &t.status, &t.type})
        insert.Text(*text);
    // Column 20, after the nineteen texts above; the runs of texts are broken wherever the column
    // list has an integer.
    insert.Int(t.num_count);
    for (const std::wstring* text : {&t.nums, &t.num_iids, &t.titles, &t.prices, &t.discount_fee})
        insert.Text(*text);
    // The comparison stores a plain 0 or 1 whatever non-zero value the field holds.
    insert.Int(t.has_post_fee != 0);
    for (const std::wstring* text :
         {&t.total_fee, &t.created, &t.pay_time, &t.modified, &t.end_time})
        insert.Text(*text);
    insert.Int(t.has_buyer_message);
    insert.Text(t.buyer_message);
    insert.Text(t.seller_memo);
    insert.Int(t.seller_flag);
    for (const std::wstring* text :
         {&t.buyer_nick, &t.step_trade_status, &t.step_paid_fee, &t.mark_desc, &t.trade_from})
        insert.Text(*text);
    insert.Int(t.seller_rate != 0);
    insert.Int(t.buyer_rate != 0);
    for (const std::wstring* text : {&t.trade_ex, &t.item_meal_names, &t.outer_iids,
                                     &t.outer_sku_ids, &t.sku_properties_names})
        insert.Text(*text);
    insert.Int(t.refund_num);
    insert.Text(t.trade_expand);
    insert.Int(t.trade_expandid);
    insert.Int(t.ordernum);
    for (const std::wstring* text : {&t.custom1, &t.custom2, &t.custom3})
        insert.Text(*text);
    insert.Int(t.removeflag);
    insert.Int(t.dbflag);
    for (const std::wstring* text :
         {&t.encrypt_receiver_name, &t.encrypt_receiver_address, &t.encrypt_receiver_mobile,
          &t.encrypt_receiver_phone, &t.encrypt_buyer_nick})
        insert.Text(*text);
    insert.Int(state);
    // The same stamp fills dbmodified and dbcreated, as a new row was last modified when it was
    // created.
    insert.Text(stamp);
    insert.Text(stamp);
    return insert.Run();
}

// The counterpart of BindTrade for kOrderInsert. The package id is a parameter with default 0, so
// callers without packages can leave it out.
inline bool BindOrder(PreparedInsert& insert, const CTBOrderItem& o, const std::wstring& stamp,
                      int state, int packageId = 0)
{
    for (const std::wstring* text :
         {&o.tid, &o.item_meal_name, &o.pic_path, &o.seller_nick, &o.buyer_nick, &o.refund_status,
          &o.outer_iid, &o.snapshot_url, &o.snapshot, &o.timeout_action_time})
        insert.Text(*text);
    insert.Int(o.seller_rate != 0);
    insert.Int(o.buyer_rate != 0);
    for (const std::wstring* text :
         {&o.seller_type, &o.cid, &o.estimate_con_time, &o.oid, &o.status, &o.title, &o.item_oid,
          &o.type, &o.price, &o.num_iid, &o.service_id, &o.item_meal_id, &o.sku_id})
        insert.Text(*text);
    // Column 26: ten texts, two flags and thirteen texts come before it.
    insert.Int(o.num);
    for (const std::wstring* text :
         {&o.outer_sku_id, &o.order_from, &o.total_fee, &o.service_detail_url, &o.payment,
          &o.discount_fee, &o.adjust_fee, &o.modified, &o.sku_properties_name, &o.refund_id})
        insert.Text(*text);
    insert.Int(o.is_oversold != 0);
    insert.Int(o.is_service_order != 0);
    for (const std::wstring* text :
         {&o.end_time, &o.consign_time, &o.order_attr, &o.shipping_type, &o.bind_oid, &o.bind_oids,
          &o.logistics_company, &o.invoice_no})
        insert.Text(*text);
    insert.Int(o.is_daixiao != 0);
    for (const std::wstring* text : {&o.store_code, &o.zhengji_status, &o.customization})
        insert.Text(*text);
    insert.Int(o.is_sh_ship != 0);
    insert.Text(o.shipper);
    insert.Text(o.tradeinfo);
    insert.Int(o.stock_num);
    for (const std::wstring* text :
         {&o.stock_time, &o.waybill_code, &o.cp_code, &o.printexpress_time})
        insert.Text(*text);
    insert.Int(o.printexpress_flag);
    insert.Text(o.invoice_code);
    insert.Text(o.printinvoice_time);
    insert.Int(o.printinvoice_flag);
    insert.Int(o.order_expandid);
    for (const std::wstring* text : {&o.order_expand, &o.custom1, &o.custom2, &o.custom3})
        insert.Text(*text);
    insert.Int(o.removeflag);
    insert.Int(o.dbflag);
    // Column 70, between the record's own fields and the three bookkeeping columns that end the
    // row.
    insert.Int(packageId);
    insert.Int(state);
    insert.Text(stamp);
    insert.Text(stamp);
    return insert.Run();
}

// Field lengths of a typical download; empty where the platform usually
// sends nothing.
inline TradeRecord TypicalTrade(long long tid, int orders = 3)
{
    TradeRecord trade;
    trade.tid = std::to_wstring(tid);
    trade.seller_nick = L"某某旗舰店";
    trade.pic_paths =
        L"https://img.example.com/bao/uploaded/i1/2200/O1CN01abcdefgh_!!0-item_pic.jpg";
    trade.payment = L"128.00";
    trade.post_fee = L"0.00";
    trade.receiver_name = L"张三";
    trade.receiver_state = L"浙江省";
    trade.receiver_city = L"杭州市";
    trade.receiver_district = L"西湖区";
    trade.receiver_town = L"文新街道";
    // The apostrophe needs no escaping, because the text is bound as a value and never becomes
    // part of the SQL.
    trade.receiver_address = L"文一西路 100 号 3 幢 2 单元 501 室 (buyer's note)";
    trade.receiver_zip = L"1.28";
    trade.receiver_mobile = L"138****5678";
    trade.status = L"WAIT_SELLER_SEND_GOODS";
    trade.type = L"fixed";
    trade.num_count = 3;
    trade.nums = L"1,1,1";
    trade.num_iids = L"600000000001,600000000002,600000000003";
    trade.titles = L"夏季新款纯棉短袖T恤男士宽松,休闲裤,帆布鞋";
    trade.prices = L"49.00,59.00,20.00";
    trade.total_fee = L"128.00";
    trade.created = L"2024-06-18 20:01:02";
    trade.pay_time = L"2024-06-18 20:01:30";
    trade.modified = L"2024-06-18 20:01:31";
    trade.buyer_message = L"请尽快发货,谢谢!";
    trade.buyer_nick = L"t**3";
    trade.sku_properties_names = L"颜色分类:白色;尺码:XL,颜色分类:黑色;尺码:32,尺码:42";
    trade.encrypt_receiver_address = L"1Zx9YQbGk3kL0aNqhR2yUcVwTfJmPpEoSsDdIiOoAaBbCcDd";
    trade.encrypt_buyer_nick = L"AAHzTqYcAE0mYl6Xf3QkX9Aa";
    trade.ordernum = orders;
    return trade;
}

// Makes one sub-order that belongs to the trade with the same tid; the caller varies oid to tell
// the sub-orders of one trade apart.
inline CTBOrderItem TypicalOrder(long long tid, long long oid)
{
    CTBOrderItem order;
    order.tid = std::to_wstring(tid);
    order.oid = std::to_wstring(oid);
    order.seller_nick = L"某某旗舰店";
    order.buyer_nick = L"t**3";
    order.pic_path =
        L"https://img.example.com/bao/uploaded/i1/2200/O1CN01abcdefgh_!!0-item_pic.jpg";
    order.refund_status = L"NO_REFUND";
    order.outer_iid = L"TS-2024-001";
    order.status = L"WAIT_SELLER_SEND_GOODS";
    order.title = L"夏季新款纯棉短袖T恤男士宽松";
    order.price = L"49.00";
    order.num_iid = L"600000000001";
    order.sku_id = L"5000000000001";
    order.num = 1;
    order.outer_sku_id = L"TS-2024-001-WH-XL";
    order.total_fee = L"49.00";
    // The price of 49.00 less the discount of 6.33.
    order.payment = L"42.67";
    order.discount_fee = L"6.33";
    order.modified = L"2024-06-18 20:01:31";
    order.sku_properties_name = L"颜色分类:白色;尺码:XL";
    order.shipping_type = L"express";
    order.tradeinfo = L"t**3,138****5678,张三,浙江省杭州市西湖区文新街道文一西路 100 号";
    return order;
}

} // namespace daxbench
