#include "db/UserTradeDB.h"

#include "db/SchemaSteps.h"

namespace {

const TableSchema kTradeTables[] = {
    {"trade",
     "create table trade(id integer primary key, seller_nick varchar(64), pic_paths varchar(256), "
     "payment varchar(16), post_fee varchar(16), receiver_name varchar(16), receiver_state "
     "varchar(16), receiver_address varchar(128), receiver_zip varchar(8), receiver_mobile "
     "varchar(16), receiver_phone varchar(16), receiver_country varchar(16), receiver_town "
     "varchar(32), receiver_city varchar(16), receiver_district varchar(16), consign_time "
     "varchar(16), received_payment varchar(16), tid varchar(16), status varchar(16), type "
     "varchar(16), num_count integer, nums varchar(32), num_iids varchar(64), titles varchar(256), "
     "prices varchar(64), discount_fee varchar(16), has_post_fee integer, total_fee varchar(16), "
     "created varchar(16), pay_time varchar(16), modified varchar(16), end_time varchar(16), "
     "has_buyer_message integer, buyer_message varchar(128), seller_memo varchar(256), seller_flag "
     "integer, buyer_nick varchar(64), step_trade_status varchar(32), step_paid_fee varchar(16), "
     "mark_desc varchar(32), trade_from varchar(16), seller_rate integer, buyer_rate integer, "
     "trade_ex varchar(256), item_meal_names varchar(128), outer_iids varchar(64), outer_sku_ids "
     "varchar(64), sku_properties_names varchar(128), trade_expand varchar(256), trade_expandid "
     "integer, ordernum integer, custom1 varchar(64), custom2 varchar(64), custom3 varchar(64), "
     "encrypt_receiver_name varchar(128), encrypt_receiver_mobile varchar(128), "
     "encrypt_receiver_phone varchar(128), encrypt_receiver_address varchar(512), "
     "encrypt_buyer_nick varchar(128), removeflag integer, dbmodified varchar(16), dbcreated "
     "varchar(16), dbflag integer, dbstate integer, refund_num integer, CONSTRAINT tid UNIQUE "
     "(tid));",
     {"create index index_trade on trade(tid);"}},
    {"tradeorder",
     "create table tradeorder(id integer primary key, tid varchar(16), item_meal_name varchar(64), "
     "pic_path varchar(256), seller_nick varchar(64), buyer_nick varchar(64), refund_status "
     "varchar(16), outer_iid varchar(16), snapshot_url varchar(128), snapshot varchar(64), "
     "timeout_action_time varchar(16), buyer_rate integer, seller_rate integer, seller_type "
     "varchar(8), cid varchar(16), estimate_con_time varchar(16), oid varchar(16), status "
     "varchar(16), title varchar(64), item_oid varchar(16), type varchar(16), price varchar(16), "
     "num_iid varchar(16), service_id varchar(16), item_meal_id varchar(16), sku_id varchar(16), "
     "num integer, outer_sku_id varchar(16), order_from varchar(16), total_fee varchar(16), "
     "service_detail_url varchar(128), payment varchar(16), discount_fee varchar(16), adjust_fee "
     "varchar(16), modified varchar(16), sku_properties_name varchar(64), refund_id varchar(16), "
     "is_oversold integer, is_service_order integer, end_time varchar(16), consign_time "
     "varchar(16), order_attr varchar(128), shipping_type varchar(16), bind_oid varchar(16), "
     "bind_oids varchar(32), logistics_company varchar(16), invoice_no varchar(16), is_daixiao "
     "integer, store_code varchar(16), zhengji_status varchar(8), customization varchar(128), "
     "is_sh_ship integer, shipper varchar(32), stock_num integer, stock_time varchar(16), "
     "tradeinfo varchar(256), waybill_code varchar(32), cp_code varchar(16), printexpress_time "
     "varchar(16), printexpress_flag integer, invoice_code varchar(32), printinvoice_time "
     "varchar(16), printinvoice_flag integer, package_id integer, order_expand varchar(256), "
     "order_expandid integer, custom1 varchar(64), custom2 varchar(64), custom3 varchar(64), "
     "removeflag integer, dbmodified varchar(16), dbcreated varchar(16), dbflag integer, dbstate "
     "integer, CONSTRAINT oid UNIQUE (oid));",
     {"create index index_tradeorder on tradeorder(oid);"}},
};

} // namespace

int CUserTradeDB::CreateTables()
{
    CreateMissingTables(*this, kTradeTables);
    return 1;
}
