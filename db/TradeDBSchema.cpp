#include "db/TradeDBSchema.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const TableSchema kTradeDBTables[] = {
    {"trade",
     "create table trade(id integer primary key,seller_nick varchar(64),"
     "pic_paths varchar(256),payment varchar(16),post_fee varchar(16),"
     "receiver_name varchar(16),receiver_state varchar(16),receiver_address varchar(128),"
     "receiver_zip varchar(8),receiver_mobile varchar(16),receiver_phone varchar(16),"
     "receiver_country varchar(16),receiver_town varchar(32),receiver_city varchar(16),"
     "receiver_district varchar(16),consign_time varchar(16),received_payment varchar(16),"
     "tid varchar(16),status varchar(16),type varchar(16),num_count integer,nums varchar(32),"
     "num_iids varchar(64),titles varchar(256),prices varchar(64),discount_fee varchar(16),"
     "has_post_fee integer,total_fee varchar(16),created varchar(16),pay_time varchar(16),"
     "modified varchar(16),end_time varchar(16),has_buyer_message integer,"
     "buyer_message varchar(128),seller_memo varchar(256),seller_flag integer,"
     "buyer_nick varchar(64),step_trade_status varchar(32),step_paid_fee varchar(16),"
     "mark_desc varchar(32),trade_from varchar(16),seller_rate integer,buyer_rate integer,"
     "trade_ex varchar(256),item_meal_names varchar(128),outer_iids varchar(64),"
     "outer_sku_ids varchar(64),sku_properties_names varchar(128),trade_expand varchar(256),"
     "trade_expandid integer,ordernum integer,custom1 varchar(64),custom2 varchar(64),"
     "custom3 varchar(64),encrypt_receiver_name varchar(128),"
     "encrypt_receiver_mobile varchar(128),encrypt_receiver_phone varchar(128),"
     "encrypt_receiver_address varchar(512),encrypt_buyer_nick varchar(128),"
     "removeflag integer,dbmodified varchar(16),dbcreated varchar(16),dbflag integer,"
     "dbstate integer,refund_num integer,CONSTRAINT tid UNIQUE (tid));",
     {"create index index_trade on trade(tid);"}},
    {"tradeorder",
     "create table tradeorder(id integer primary key,tid varchar(16),"
     "item_meal_name varchar(64),pic_path varchar(256),seller_nick varchar(64),"
     "buyer_nick varchar(64),refund_status varchar(16),outer_iid varchar(16),"
     "snapshot_url varchar(128),snapshot varchar(64),timeout_action_time varchar(16),"
     "buyer_rate integer,seller_rate integer,seller_type varchar(8),cid varchar(16),"
     "estimate_con_time varchar(16),oid varchar(16),status varchar(16),title varchar(64),"
     "item_oid varchar(16),type varchar(16),price varchar(16),num_iid varchar(16),"
     "service_id varchar(16),item_meal_id varchar(16),sku_id varchar(16),num integer,"
     "outer_sku_id varchar(16),order_from varchar(16),total_fee varchar(16),"
     "service_detail_url varchar(128),payment varchar(16),discount_fee varchar(16),"
     "adjust_fee varchar(16),modified varchar(16),sku_properties_name varchar(64),"
     "refund_id varchar(16),is_oversold integer,is_service_order integer,end_time varchar(16),"
     "consign_time varchar(16),order_attr varchar(128),shipping_type varchar(16),"
     "bind_oid varchar(16),bind_oids varchar(32),logistics_company varchar(16),"
     "invoice_no varchar(16),is_daixiao integer,store_code varchar(16),"
     "zhengji_status varchar(8),customization varchar(128),is_sh_ship integer,"
     "shipper varchar(32),stock_num integer,stock_time varchar(16),tradeinfo varchar(256),"
     "waybill_code varchar(32),cp_code varchar(16),printexpress_time varchar(16),"
     "printexpress_flag integer,invoice_code varchar(32),printinvoice_time varchar(16),"
     "printinvoice_flag integer,package_id integer,order_expand varchar(256),"
     "order_expandid integer,custom1 varchar(64),custom2 varchar(64),custom3 varchar(64),"
     "removeflag integer,dbmodified varchar(16),dbcreated varchar(16),dbflag integer,"
     "dbstate integer,CONSTRAINT oid UNIQUE (oid));",
     {"create index index_tradeorder on tradeorder(oid);"}},
    {"virtualmobile",
     "create table virtualmobile(id integer primary key,seller_nick varchar(64),ver integer,"
     "tid varchar(16),oaid varchar(128),scene varchar(8),dbcreated varchar(16),"
     "dbmodified varchar(16),secret_no varchar(32),secret_no_days integer,"
     "expire_time varchar(16));",
     {"create index index_virtualmobile on virtualmobile(tid,oaid);"}},
    {"logistics_companies",
     "create table logistics_companies(id integer,code varchar(16),name varchar(32),"
     "reg_mail_no varchar(64));",
     {}},
    {"cainiao_waybill",
     "create table cainiao_waybill(id integer primary key,seller_nick varchar(64),"
     "cp_code varchar(16),cp_type integer,apply_subscription_info text);",
     {}},
    {"cainiao_cloudprint_customarea",
     "create table cainiao_cloudprint_customarea(id integer primary key,type integer,"
     "seller_nick varchar(32),templateid varchar(16),areaid varchar(16),areaname varchar(64),"
     "areaurl varchar(256),keys varchar(256));",
     {}},
    {"cainiao_cloudprint_templates",
     "create table cainiao_cloudprint_templates(id integer primary key,type integer,"
     "seller_nick varchar(32),cp_code varchar(16),keys varchar(256),templateid varchar(16),"
     "templatename varchar(64),templateurl varchar(256),waybill_type integer);",
     {}},
    {"custom_express_print_templates",
     "create table custom_express_print_templates(id integer primary key,state integer,"
     "name varchar(64),position integer,seller_nick varchar(32),user_id varchar(16),"
     "logistics_name varchar(32),cp_code varchar(16),template_id varchar(32),"
     "template_url varchar(128),template_name varchar(16),branch_code varchar(16),"
     "branch_name varchar(32),branch_status integer,allocated_quantity integer,"
     "cancel_quantity integer,print_quantity integer,quantity integer,"
     "segment_code varchar(32),shipp_address_detail varchar(128),"
     "shipp_address_province varchar(16),shipp_address_city varchar(16),"
     "shipp_address_district varchar(16),shipp_address_town varchar(16),"
     "sender_mobile varchar(16),sender_name varchar(16),sender_phone varchar(16),"
     "service_info varchar(256),printer_name varchar(32),print_trade_info varchar(256),"
     "print_trade_keys integer,print_splitchar varchar(8));",
     {}},
    {"custom_invoice_print_templates2",
     "create table custom_invoice_print_templates2(id integer primary key,state integer,"
     "name varchar(64),position integer,page_width integer,page_height integer,"
     "printer_name varchar(32),client_left integer,client_top integer,picfilename varchar(64),"
     "printpic integer,template_expand varchar(256));",
     {}},
    {"custom_exchange_print_templates",
     "create table custom_exchange_print_templates(id integer primary key,state integer,"
     "name varchar(64),position integer,page_width integer,page_height integer,"
     "printer_name varchar(32),client_left integer,client_top integer,picfilename varchar(64),"
     "printpic integer,sender_mobile varchar(16),sender_name varchar(16),"
     "sender_phone varchar(16),sender_address varchar(64),sender_city varchar(64),"
     "sender_district varchar(64),sender_provice varchar(64),sender_town varchar(32),"
     "service_info varchar(256),print_trade_info varchar(256),print_trade_keys integer,"
     "print_splitchar varchar(8),express_name varchar(16),cp_code varchar(8),"
     "template_expand varchar(256));",
     {}},
    {"print_custom_content_order",
     "create table print_custom_content_order(id integer,printid integer,"
     "printname varchar(64),status integer,content varchar(128));",
     {}},
    {"batchpackage",
     "create table batchpackage(id integer primary key,dbflag integer,code varchar(32),"
     "name varchar(64),created varchar(16),desc varchar(512),oidcount integer,"
     "goodsnum integer,packagecount integer,expressname varchar(32),"
     "express_facesheet_templateid integer,express_facesheet_templatename varchar(32),"
     "express_print_time varchar(16),invoice_facesheet_templateid integer,"
     "invoice_facesheet_templatename varchar(32),invoice_print_time varchar(16),"
     "consign_time varchar(16));",
     {"create index index_batchpackage on batchpackage(id);"}},
    {"packageinfo",
     "create table packageinfo(id integer primary key,dbflag integer,type integer,"
     "batch_id integer,packagecode varchar(32),cp_code varchar(16),waybill_code varchar(32),"
     "expressname varchar(32),cainiao_username varchar(32),cainiao_userid varchar(16),"
     "buyer_nick varchar(32),seller_nick varchar(32),user_id varchar(16),"
     "print_data varchar(256),customarea_print_data varchar(256),"
     "parent_waybill_code varchar(32),receiver_name varchar(16),receiver_state varchar(16),"
     "receiver_address varchar(128),receiver_mobile varchar(16),receiver_phone varchar(16),"
     "receiver_town varchar(32),receiver_city varchar(16),receiver_district varchar(16),"
     "tidcount integer,tid varchar(32),tidex varchar(256),oidcount integer,oids varchar(64),"
     "seller_flags varchar(32),buyer_messages varchar(128),seller_memos varchar(128),"
     "num_iids varchar(64),titles varchar(128),pic_paths varchar(256),nums varchar(32),"
     "goods_num integer,sku_property_names varchar(128),outer_iids varchar(64),"
     "is_consign integer,consign_time varchar(16),is_express_print integer,"
     "express_print_time varchar(16),express_facesheet_templatename varchar(32),"
     "express_facesheet_templateid integer,express_printer_name varchar(32),"
     "is_invoice_print integer,invoice_print_time varchar(16),"
     "invoice_facesheet_templatename varchar(32),invoice_facesheet_templateid integer,"
     "invoice_printer_name varchar(32),package_memo varchar(128),package_ex varchar(256));",
     {"create index index_packageinfo on packageinfo(id);"}},
    {"package_oid",
     "create table package_oid(id integer primary key,dbflag integer,package_id integer,"
     "oid varchar(32),tid varchar(32),batch_id integer);",
     {}},
    {"sub_title",
     "create table sub_title(id integer primary key,num_iid varchar(32),"
     "sub_title varchar(32));",
     {}},
    {"search_shortcut_lnk",
     "create table search_shortcut_lnk(id integer primary key,dbflag integer,cmdid integer,"
     "cmdtype integer,name varchar(64),desc varchar(64),caption varchar(64),position integer,"
     "is_show integer);",
     {}},
    {"advancesearch_shortcut_lnk",
     "create table advancesearch_shortcut_lnk(id integer primary key,dbflag integer,"
     "cmdid integer,cmdtype integer,name varchar(64),desc varchar(64),caption varchar(64),"
     "position integer,is_show integer,state integer,orderbyid integer,seqencing integer,"
     "pageno integer,pagesize integer,paramcontent text,conditionsql text);",
     {}},
    {"oper_log",
     "create table oper_log(id integer primary key,tid varchar(32),oid varchar(32),"
     "packageid varchar(32),opertype integer,desc varchar(64),created varchar(16));",
     {}},
    // Waybill numbers are paid for: an application is saved before it goes
    // out, and a number neither stored nor cancelled is kept, so none is lost.
    {"waybill_application",
     "create table waybill_application(id integer primary key,seller_nick varchar(32),"
     "cp_code varchar(16),packagecode varchar(32),apply_json text,created varchar(16));",
     {}},
    {"waybill_uncancelled",
     "create table waybill_uncancelled(id integer primary key,seller_nick varchar(32),"
     "waybill_code varchar(32),cp_code varchar(16),created varchar(16),tids varchar(32),"
     "request_digest varchar(32));",
     {}},
    {"systemconfig",
     "create table systemconfig(userkey integer,value varchar(64),ivalue integer);",
     {}},
    {"userconfig",
     "create table userconfig(userkey integer,username varchar(64),value varchar(64),"
     "ivalue integer);",
     {}},
};

// The table's text must keep ",package_ex varchar(256)" without a blank:
// that is how a current table is recognised at every opening.
constexpr const char* kPackageExDefinition = ",package_ex varchar(256)";
// A kept gift-site number names the order and the request it was bought
// for, so the order's next run uses it instead of buying another. Older
// versions name their columns, so they read and write the wider table.
constexpr const char* kKeptOrderDefinition = ",tids varchar(32),request_digest varchar(32)";

// The indexes every opening makes when missing, beyond those of the tables.
constexpr const char* kOpeningIndexes =
    // Only rows in another state than 1: the reset rewrites just these rows.
    // After each reset both are empty; they hold what downloads changed since.
    "create index if not exists index_trade_dbstate on trade(dbstate) where dbstate<>1;"
    "create index if not exists index_tradeorder_dbstate on tradeorder(dbstate) where "
    "dbstate<>1;"
    // Consignment looks sub-orders up by trade.
    "create index if not exists index_tradeorder_tid on tradeorder(tid);"
    // The batch list counts each batch's live packages.
    "create index if not exists index_packageinfo_batch on packageinfo(batch_id,dbflag);"
    // The lists' searches: sub-orders by status (waiting to ship), trades by
    // payment time (a date range) and by the receiver's phone. The status
    // index also holds the tid: a lookup of one trade's sub-orders in a
    // status would otherwise read every sub-order of that status. The shop
    // is left out on purpose: searches name every shop, and an index led by
    // it would read the whole table once per shop.
    "create index if not exists index_tradeorder_status on tradeorder(status,tid);"
    "create index if not exists index_trade_paytime on trade(pay_time);"
    // The lists ordered by another time column read their page in index
    // order too: trades by creation, change and consignment, sub-orders (the
    // grouped list) by their print and consignment times.
    "create index if not exists index_trade_created on trade(created);"
    "create index if not exists index_trade_modified on trade(modified);"
    "create index if not exists index_trade_consign_time on trade(consign_time);"
    "create index if not exists index_tradeorder_printexpress_time on "
    "tradeorder(printexpress_time);"
    "create index if not exists index_tradeorder_printinvoice_time on "
    "tradeorder(printinvoice_time);"
    "create index if not exists index_tradeorder_consign_time on tradeorder(consign_time);"
    "create index if not exists index_trade_receiver_mobile on trade(receiver_mobile);"
    // The detail pages of a trade, a sub-order or a package: their log rows
    // and linked packages.
    "create index if not exists index_oper_log_tid on oper_log(tid);"
    "create index if not exists index_oper_log_oid on oper_log(oid);"
    "create index if not exists index_oper_log_packageid on oper_log(packageid);"
    "create index if not exists index_package_oid_tid on package_oid(tid);"
    "create index if not exists index_package_oid_oid on package_oid(oid);"
    "create index if not exists index_packageinfo_tid on packageinfo(tid);"
    // The package list ordered by a print or consignment time reads its page
    // in index order instead of sorting every package first.
    "create index if not exists index_packageinfo_express_print_time on "
    "packageinfo(express_print_time);"
    "create index if not exists index_packageinfo_invoice_print_time on "
    "packageinfo(invoice_print_time);"
    "create index if not exists index_packageinfo_consign_time on packageinfo(consign_time);"
    // The package list ordered by batch creation walks the batches in time
    // order.
    "create index if not exists index_batchpackage_created on batchpackage(created);";

constexpr const char* kDefaultExchangeTemplate =
    "insert into "
    "custom_invoice_print_templates2(state,name,position,page_width,page_height,client_left,"
    "client_top) values(1,'ExchangeTemplate',1,76,136,0,0);";

const TableSchema& TableNamed(const char* name)
{
    return *std::find_if(
        std::begin(kTradeDBTables), std::end(kTradeDBTables),
        [&](const TableSchema& table) { return std::strcmp(table.name, name) == 0; });
}

} // namespace

std::span<const TableSchema> TradeDBTables()
{
    return kTradeDBTables;
}

void CreateTradeDBSchema(CSQLite3DBEx& db, bool addDefaultExchangeTemplate)
{
    CreateTradeDBTables(db, addDefaultExchangeTemplate);
    ResetRowStates(db);
}

const char* TradeDBOpeningIndexes()
{
    return kOpeningIndexes;
}

void CreateTradeDBTables(CSQLite3DBEx& db, bool addDefaultExchangeTemplate)
{
    std::vector<TableSchema> tables(std::begin(kTradeDBTables), std::end(kTradeDBTables));
    if (addDefaultExchangeTemplate) {
        // Runs only when the template table is created, so a table the user
        // has emptied never gets the row back.
        for (TableSchema& table : tables) {
            if (std::strcmp(table.name, "custom_invoice_print_templates2") == 0)
                table.indexSqls.push_back(kDefaultExchangeTemplate);
        }
    }
    CreateMissingTables(db, tables);
    MigratePackageInfoTable(db);
    MigrateTableColumn(db, {TableNamed("waybill_uncancelled"), kKeptOrderDefinition, "'',''"});
}

void ResetRowStates(CSQLite3DBEx& db)
{
    // With the default cache of 2 MB a large reset spills its pages to the
    // file again and again, each spill one more sync of the journal; a
    // larger cache for this transaction only keeps them until the commit.
    const int cacheSize = db.execScalar("PRAGMA cache_size;");
    db.execDML("PRAGMA cache_size=-262144;");
    // An older file gets the indexes in the same transaction as the reset,
    // so an opening that fails (a full disk) leaves the file as it was.
    const int result = db.ExecDML(std::string("begin transaction;") + kOpeningIndexes +
                                  "update trade set dbstate=1 where dbstate<>1;"
                                  "update tradeorder set dbstate=1 where dbstate<>1;"
                                  "commit;");
    db.execDML(("PRAGMA cache_size=" + std::to_string(cacheSize) + ";").c_str());
    if (result < 0)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "cannot index or mark trades unchanged");
}

void MigratePackageInfoTable(CSQLite3DBEx& db)
{
    MigrateTableColumn(db, {TableNamed("packageinfo"), kPackageExDefinition, "''"});
}
