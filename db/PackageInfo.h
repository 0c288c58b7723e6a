#pragma once

// One parcel with one waybill number that carries sub-orders of one or more
// trades: a packageinfo row in memory. Plain data, copied by value. A new
// record has every number 0 and every text empty.
//
// Fields up to invoice_facesheet_templateid hold the packageinfo columns of
// the same names (what the package row reader fills). The encrypt_* and
// custom* fields live only in memory: the package builder fills them from the
// grouped sub-orders and their trades.

#include <string>

struct CPackageInfo {
    int id = 0;
    int type = 0;
    int batch_id = 0; ///< the batchpackage row the package was built in
    std::wstring packagecode;
    std::wstring cp_code; ///< logistics company code
    std::wstring waybill_code;
    std::wstring expressname;
    std::wstring cainiao_username; ///< the shop account that applied for the waybill
    std::wstring cainiao_userid;
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_address;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring receiver_town;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring buyer_nick;
    std::wstring seller_nick; ///< the shop that sold the trades
    std::wstring user_id;
    int tidcount = 0;
    std::wstring tid;
    std::wstring tidex; ///< the trades and their sub-orders: CTidOidMap::ToJson
    int oidcount = 0;
    std::wstring oids;
    std::wstring seller_flags;
    std::wstring buyer_messages;
    std::wstring seller_memos;
    std::wstring num_iids;
    std::wstring titles;
    std::wstring pic_paths;
    std::wstring nums;
    int goods_num = 0;
    std::wstring sku_property_names;
    std::wstring outer_iids;
    int is_express_print = 0; ///< 0 or 1
    std::wstring express_print_time;
    std::wstring express_facesheet_templatename;
    int express_facesheet_templateid = 0;
    int is_invoice_print = 0; ///< 0 or 1
    std::wstring invoice_print_time;
    std::wstring invoice_facesheet_templatename;
    int invoice_facesheet_templateid = 0;
    // In memory only.
    std::wstring encrypt_receiver_name;
    std::wstring encrypt_receiver_address;
    std::wstring encrypt_receiver_mobile;
    std::wstring encrypt_receiver_phone;
    std::wstring encrypt_buyer_nick;
    std::wstring custom1; ///< the trades' custom1 texts, appended without separator
    std::wstring custom2;
    std::wstring custom3;

    bool operator==(const CPackageInfo&) const = default;
};
