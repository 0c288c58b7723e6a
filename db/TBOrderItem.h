#pragma once

// One sub-order (an item line of a trade): a row of the trade database's
// tradeorder table, except its package_id, which only the database holds.
// Plain data; the row's statements and reader are in db/OrderStatements.h.
// The sub-order list extends it with fields of its own, hence the virtual
// destructor.

#include <string>

class CTBOrderItem {
public:
    CTBOrderItem() = default;
    CTBOrderItem(const CTBOrderItem&) = default;
    CTBOrderItem(CTBOrderItem&&) = default;
    CTBOrderItem& operator=(const CTBOrderItem&) = default;
    CTBOrderItem& operator=(CTBOrderItem&&) = default;
    virtual ~CTBOrderItem() = default;

    int id = 0;
    std::wstring tid;
    std::wstring item_meal_name;
    std::wstring pic_path;
    std::wstring seller_nick;
    std::wstring buyer_nick;
    std::wstring refund_status;
    std::wstring outer_iid;
    std::wstring snapshot_url;
    std::wstring snapshot;
    std::wstring timeout_action_time;
    int buyer_rate = 0;  ///< flag
    int seller_rate = 0; ///< flag
    std::wstring seller_type;
    std::wstring cid;
    std::wstring estimate_con_time;
    std::wstring oid; ///< platform sub-order id, unique in the table
    std::wstring status;
    std::wstring title;
    std::wstring item_oid;
    std::wstring type;
    std::wstring price;
    std::wstring num_iid;
    std::wstring service_id;
    std::wstring item_meal_id;
    std::wstring sku_id;
    int num = 0;
    std::wstring outer_sku_id;
    std::wstring order_from;
    std::wstring total_fee;
    std::wstring service_detail_url;
    std::wstring payment;
    std::wstring discount_fee;
    std::wstring adjust_fee;
    std::wstring modified;
    std::wstring sku_properties_name;
    std::wstring refund_id;
    int is_oversold = 0;      ///< flag
    int is_service_order = 0; ///< flag
    std::wstring end_time;
    std::wstring consign_time;
    std::wstring order_attr;
    std::wstring shipping_type;
    std::wstring bind_oid;
    std::wstring bind_oids;
    std::wstring logistics_company;
    std::wstring invoice_no;
    int is_daixiao = 0; ///< flag
    std::wstring store_code;
    std::wstring zhengji_status;
    std::wstring customization;
    int is_sh_ship = 0; ///< flag
    std::wstring shipper;
    /// Receiver key: buyer nick, mobile and name joined by ",", then the
    /// address parts with their commas removed; groups a receiver's rows.
    std::wstring tradeinfo;
    int stock_num = 0;
    std::wstring stock_time;
    std::wstring waybill_code;
    std::wstring cp_code;
    std::wstring printexpress_time;
    int printexpress_flag = 0;
    std::wstring invoice_code;
    std::wstring printinvoice_time;
    int printinvoice_flag = 0;
    int order_expandid = 0;
    std::wstring order_expand;
    std::wstring custom1;
    std::wstring custom2;
    std::wstring custom3;
    int removeflag = 0;
    std::wstring dbmodified;
    std::wstring dbcreated;
    int dbflag = 0;  ///< 0 live, 1 deleted
    int dbstate = 0; ///< 1 unchanged since opening, 2 changed, 3 added

    bool operator==(const CTBOrderItem&) const = default;
};
