#pragma once

// Before a gift waybill is bought for an order: the gift site takes no
// waybill back, so a number the order bought earlier whose parcel could not
// be stored is kept among the uncancelled waybills with the order and the
// digest of its request. The order's next run uses that number for its
// parcel when it sends the same request, and is stopped when the request
// changed since (another receiver, express, goods or sender): no order pays
// for a second waybill. Any thread; each call is one statement.

#include "goods/GiftWaybillRequest.h"
#include "goods/WaybillReplyRecord.h"

#include <string>

class CUserDB;

/// MD5 of every field the request sends, as 32 hexadecimal digits.
std::wstring GiftRequestDigest(const GiftWaybillRequest& request);

struct GiftWaybillBeforeBuying {
    enum class Step { Buy, Reuse, Refuse };
    Step step = Step::Buy;
    WaybillReplyRecord reply; ///< Reuse: the kept company code (position 2) and number (3)
    std::wstring refusal;     ///< Refuse: the seller's text, naming the kept number
};

/// What the order does before it asks the gift site for a waybill.
GiftWaybillBeforeBuying CheckKeptGiftWaybill(CUserDB& tradeDB, const GiftWaybillRequest& request);

/// Keeps the number the request bought when its parcel could not be
/// stored; the seller's text names it.
std::wstring KeepGiftWaybillOfRequest(CUserDB& tradeDB, const GiftWaybillRequest& request,
                                      const WaybillReplyRecord& reply);

/// A stored parcel now holds the reused number: it is no longer kept.
void ForgetReusedGiftWaybill(CUserDB& tradeDB, const std::wstring& waybillCode);
