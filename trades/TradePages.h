#pragma once

// The trade and sub-order pages of the detail views, built from a loaded
// trade with its sub-orders: the notes, the buyer block with its command
// forms ("about:tb_orv:..."), and the goods table. Pure functions of their
// arguments; any thread.
//
// Texts of the records are inserted escaped; the buyer message and the
// seller memo also have every character above U+00FF as a hexadecimal
// reference.

#include "db/TradeWithOrders.h"
#include "trades/DetailPageSettings.h"

#include <optional>
#include <string>

/// The virtual number stored for a trade's receiver.
struct StoredVirtualNumber {
    std::wstring scene;
    std::wstring secretNo;
    std::wstring expireTime;
};

/// Longest time left (seconds) at which a number may be extended.
inline constexpr long long kVirtualNumberExtendWindow = 259200;

/// True while the number's expiry lies after now (both date-time texts).
bool IsVirtualNumberValid(const StoredVirtualNumber& number, const std::wstring& now);
/// True for a valid number of a scene starting with "1" that has at most
/// kVirtualNumberExtendWindow seconds left.
bool IsVirtualNumberExtendable(const StoredVirtualNumber& number, const std::wstring& now);

/// "已互评", "卖家已评", "买家已评" or "未评".
std::wstring RatingText(int sellerRate, int buyerRate);

/// The trade view's page: notes, buyer block with the chat form, the
/// virtual-number row while `number` is valid at `now` (with the extension
/// form when extendable), the "商品信息" heading and all sub-orders with the
/// payment and rating cells spanning them.
std::wstring BuildTradeViewTradePage(const TradeWithOrders& trade,
                                     const std::optional<StoredVirtualNumber>& number,
                                     const DetailPageSettings& settings, const std::wstring& now);
/// The sub-order view's trade page: as the trade view's, without chat form,
/// virtual-number row or goods heading.
std::wstring BuildOrderViewTradePage(const TradeWithOrders& trade,
                                     const DetailPageSettings& settings);
/// The sub-order page: the sub-orders whose oid equals `oid` (exactly), in
/// six columns without payment and rating.
std::wstring BuildOrderViewOrderPage(const TradeWithOrders& trade, const std::wstring& oid,
                                     const DetailPageSettings& settings);
