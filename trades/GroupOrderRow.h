#pragma once

// GroupOrderRow: one row of the grouped sub-order list: the sub-order
// followed by the fields of its trade that the list shows or keeps, and the
// receiver identity that decides its group. Plain data; any thread.

#include "db/TBOrderItem.h"

#include <string>

struct GroupOrderRow : CTBOrderItem {
    // CTBOrderItem::modified holds the trade's modified time here.
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_address;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring receiver_town;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring trade_status; ///< the trade's status, apart from the sub-order's
    std::wstring buyer_message;
    std::wstring seller_memo;
    std::wstring pay_time;
    std::wstring created;
    std::wstring encrypt_receiver_name;
    std::wstring encrypt_receiver_address; ///< the OAID when the platform gave one
    std::wstring encrypt_receiver_mobile;
    std::wstring encrypt_receiver_phone;
    std::wstring encrypt_buyer_nick; ///< the buyer's open uid
    int seller_flag = 0;
    /// Who receives the parcel; see GroupOrderIdentity.
    std::wstring identity;
};

/// The receiver identity of a row. With an OAID (an encrypted address and no
/// encrypted name) the OAID. Otherwise the open uid alone would put one
/// buyer's parcels to two addresses under one waybill, so the sub-order's
/// receiver key (tradeinfo) joins it: open uid + "|" + key, the key alone
/// without an open uid, and the tid when both are empty (a row that says
/// nothing of its receiver stays with its own trade).
std::wstring GroupOrderIdentity(const GroupOrderRow& row);
