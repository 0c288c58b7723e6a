#pragma once

// The records the gift screens exchange with the gift database.

#include <string>

/// The default express and gift goods (the express row with isdefault 1).
struct GiftExpressInfo {
    std::wstring express_code;
    std::wstring express_name;
    std::wstring goods_name;
    std::wstring goods_code;
    std::wstring express_desc;
    int express_price = 0;
    int goods_price = 0;

    bool operator==(const GiftExpressInfo&) const = default;
};

/// The default sender address (the senderinfo row with isdefault 1).
struct SenderInfo {
    std::wstring sender_provice;
    std::wstring sender_city;
    std::wstring sender_district;
    std::wstring sender_town;
    std::wstring sender_detail;
    std::wstring sender_name;
    std::wstring sender_mobile;
    std::wstring sender_phone;

    bool operator==(const SenderInfo&) const = default;
};

/// One gift parcel as the gift module fills it (a row of table package).
struct GiftPackageRow {
    int id = 0;
    std::wstring express_code;
    std::wstring goods_code;
    std::wstring express_name;
    std::wstring goods_name;
    int price = 0;
    std::wstring seller_nick;
    std::wstring buyer_nick;
    std::wstring tids; ///< the platform trades the parcel serves
    std::wstring receiver_city;
    std::wstring receiver_detail;
    std::wstring receiver_district;
    std::wstring receiver_provice;
    std::wstring receiver_town;
    std::wstring receiver_mobile;
    std::wstring receiver_name;
    std::wstring receiver_phone;
    std::wstring cp_code;
    std::wstring waybill_code;
    std::wstring print_data;
    std::wstring consign_status; ///< the shipment's state (GiftConsignStatus)
    std::wstring consign_time;
    std::wstring memo;
    std::wstring created;
    std::wstring modified;
    /// When the row was inserted; only filled when a row is read back (the
    /// insert stamps the column itself).
    std::wstring dbcreated;
};

/// The gift parcel states the gift module writes into consign_status.
namespace GiftConsignStatus {
/// A waybill was obtained for a platform order; the row is first inserted.
inline constexpr const wchar_t* kWaitSellerSendGoods = L"WAIT_SELLER_SEND_GOODS";
/// The platform accepted the sending.
inline constexpr const wchar_t* kSucceeded = L"SUCCESSED";
/// The platform refused the sending.
inline constexpr const wchar_t* kFailed = L"FAILED";
/// The sending was stopped after it went out: the platform may have taken
/// it; sending again settles it.
inline constexpr const wchar_t* kUnknown = L"UNKNOWN";
/// A supplementary order: never sent at the platform.
inline constexpr const wchar_t* kNone = L"NONE";
} // namespace GiftConsignStatus
