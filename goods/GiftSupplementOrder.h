#pragma once

// A gift supplementary order: a gift parcel for a receiver without a
// platform order. The gift site issues (and charges) one waybill for it and
// the parcel is recorded in the gift database as never to be sent at the
// platform. A paid waybill is never dropped silently: it is kept among the
// uncancelled waybills of the trade database (the gift site cannot take it
// back) until its parcel is stored; when the parcel cannot be stored the
// result names it, and the order sent again uses it instead of buying a
// second one. Any thread; the database serialises the statements.

#include "db/GiftRecords.h"
#include "goods/GiftWaybillRequest.h"
#include "goods/WaybillReplyRecord.h"
#include "shipping/SupplementReceiver.h"

#include <functional>
#include <string>

class CUserDB;
class GiftSiteClient;
class ManualResetEvent;

/// What one order sends and stores besides the defaults of the gift panel.
struct GiftSupplementOrder {
    std::wstring orderNo; ///< the parcel's tids
    SupplementReceiver receiver;
    std::wstring requestShopId;     ///< the request's shop_id
    std::wstring requestSellerNick; ///< the request's seller_nick
    std::wstring rowSellerNick;     ///< the stored row's seller_nick
    std::wstring rowBuyerNick;
};

/// A typed order: filed under the typed shop, whose user id goes out as
/// shop_id (empty when no account has that nick).
GiftSupplementOrder
TypedGiftSupplementOrder(const std::wstring& orderNo, const SupplementReceiver& receiver,
                         const std::wstring& sellerNick, const std::wstring& buyerNick,
                         const std::function<std::wstring(const std::wstring& nick)>& userIdOfNick);
/// An imported order: shop_id "0" and seller_nick "手工补单" go out, while
/// the row has no seller or buyer.
GiftSupplementOrder ImportedGiftSupplementOrder(const std::wstring& orderNo,
                                                const SupplementReceiver& receiver);

inline constexpr const wchar_t* kImportedSupplementSellerNick = L"手工补单";
/// The local memo of every gift supplementary parcel.
inline constexpr const wchar_t* kGiftSupplementMemo = L"补单操作";

/// The waybill request ("TB", the default express and goods, the sender;
/// town, oaid and the verification fields empty).
GiftWaybillRequest BuildGiftSupplementRequest(const GiftSupplementOrder& order,
                                              const GiftExpressInfo& express,
                                              const SenderInfo& sender);
/// The parcel row for the gift site's reply (company code at position 2,
/// waybill number at 3), stamped with `now` as its consignment time.
GiftPackageRow BuildGiftSupplementRow(const GiftSupplementOrder& order,
                                      const GiftExpressInfo& express,
                                      const WaybillReplyRecord& reply, const std::wstring& now);

enum class GiftSupplementOutcome {
    Stored,
    NoWaybill, ///< the database could not be opened, or the site gave no waybill
    NotStored, ///< the waybill was issued but the parcel could not be stored
};

struct GiftSupplementResult {
    GiftSupplementOutcome outcome = GiftSupplementOutcome::NoWaybill;
    std::wstring waybillCode; ///< also set when the parcel was not stored
    int rowId = 0;
    /// NoWaybill: the gift site's (or the database's) error text;
    /// NotStored: the message naming the waybill.
    std::wstring errorText;
};

struct GiftSupplementServices {
    GiftSiteClient* site = nullptr;
    CUserDB* db = nullptr; ///< the gift database, opened when needed
    /// Passed to the gift-site call (may be null). A call stopped by it may
    /// still have been charged: the error text then names the order.
    ManualResetEvent* cancel = nullptr;
    /// The trade database, where a waybill no parcel could hold is kept
    /// among the uncancelled ones and looked for before the order buys one;
    /// none: the message only names it.
    CUserDB* tradeDB = nullptr;
};

/// Gets the waybill and stores the parcel. The database is opened before
/// the waybill is asked for, so no waybill is bought that cannot be stored.
/// A number the same order and request kept is used instead of a new one;
/// one kept for the order under another request refuses it (NoWaybill).
GiftSupplementResult ApplyGiftSupplementOrder(const GiftSupplementOrder& order,
                                              const GiftExpressInfo& express,
                                              const SenderInfo& sender,
                                              const GiftSupplementServices& services);

/// The typed order's message when the gift site gave no waybill.
std::wstring GiftWaybillFailedText(const std::wstring& errorText);
