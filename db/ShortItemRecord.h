#pragma once

// One shop item as the goods download delivers it: one row of a goods
// database's shortitem table (every column but errormemo and local_groupid).

#include <string>

struct ShortItemRecord {
    int id = 0;
    int banner = 0;
    std::wstring num_iid;
    std::wstring title;
    std::wstring nick;
    std::wstring type;
    std::wstring cid;
    std::wstring seller_cids;
    std::wstring props;
    std::wstring pic_url;
    int num = 0;
    int valid_thru = 0;
    std::wstring list_time;
    std::wstring delist_time;
    std::wstring price;
    bool has_discount = false;
    bool has_invoice = false;
    bool has_warranty = false;
    bool has_showcase = false;
    std::wstring modified;
    std::wstring approve_status;
    std::wstring postage_id;
    std::wstring outer_id;
    bool is_virtual = false;
    bool is_taobao = false;
    bool is_ex = false;
    int sold_quantity = 0;
    bool is_cspu = false;
    std::wstring dbcreated;
    std::wstring dbmodified;
    std::wstring itemfilename;
    int dbstate = 0;
    int expandid = 0;
    std::wstring expandiid;
};
