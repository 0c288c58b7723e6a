#pragma once

// One trade of any shop: a row of the trade database's trade table, as the
// download fills it and the loaders read it back. Plain data; the row's
// statements and reader are in db/TradeStatements.h.
//
// Texts are empty and numbers 0 in a new record. Flags hold 0 or 1. Platform
// times and amounts are kept exactly as the platform sends them.

#include <string>

struct TradeRecord {
    int id = 0; ///< row id; 0 for a trade not read from the database
    std::wstring seller_nick;
    std::wstring pic_paths; ///< the sub-orders' pic_path, joined by ","
    std::wstring payment;
    std::wstring post_fee;
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_address;
    std::wstring receiver_zip; ///< the commission fee: the column keeps no postcode
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring receiver_country;
    std::wstring receiver_town;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring consign_time;
    std::wstring received_payment;
    std::wstring tid; ///< platform trade id, unique in the table
    std::wstring status;
    std::wstring type;
    int num_count = 0; ///< sum of the sub-orders' num
    std::wstring nums; ///< the sub-orders' num, joined by ","
    std::wstring num_iids;
    std::wstring titles;
    std::wstring prices;
    std::wstring discount_fee;
    int has_post_fee = 0; ///< flag
    std::wstring total_fee;
    std::wstring created;
    std::wstring pay_time;
    std::wstring modified;
    std::wstring end_time;
    int has_buyer_message = 0;
    std::wstring buyer_message;
    std::wstring seller_memo;
    int seller_flag = 0;
    std::wstring buyer_nick;
    std::wstring step_trade_status;
    std::wstring step_paid_fee;
    std::wstring mark_desc;
    std::wstring trade_from;
    int seller_rate = 0; ///< flag
    int buyer_rate = 0;  ///< flag
    std::wstring trade_ex;
    std::wstring alipay_no; ///< in memory only: no column holds it
    std::wstring item_meal_names;
    std::wstring outer_iids;
    std::wstring outer_sku_ids;
    std::wstring sku_properties_names;
    std::wstring commission_fee; ///< stored in receiver_zip, set from it when read
    int refund_num = 0;          ///< sub-orders whose refund is active
    std::wstring trade_expand;
    int trade_expandid = 0;
    std::wstring encrypt_receiver_name;
    std::wstring encrypt_receiver_mobile;
    std::wstring encrypt_receiver_address; ///< the trade's oaid when it has one
    std::wstring encrypt_receiver_phone;
    std::wstring encrypt_buyer_nick; ///< the buyer's open uid
    int ordernum = 0;                ///< number of sub-orders
    std::wstring custom1;
    std::wstring custom2;
    std::wstring custom3;
    int removeflag = 0;
    std::wstring dbmodified;
    std::wstring dbcreated;
    int dbflag = 0;  ///< 0 live, 1 deleted
    int dbstate = 0; ///< 1 unchanged since opening, 2 changed, 3 added

    bool operator==(const TradeRecord&) const = default;
};
