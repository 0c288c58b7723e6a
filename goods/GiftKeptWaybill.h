#pragma once

// A gift waybill is paid for the moment the gift site issues it, and the
// site takes none back. So the number is kept among the uncancelled waybills
// of the trade database, with the order and the digest of its request, from
// its answer until its parcel is stored: a run that cannot store the parcel,
// or ends before it could (killed, a full disk), leaves it to the order's
// next run. That run uses it for the parcel when it sends the same request,
// and is stopped, naming it, when the request changed since (another
// receiver, express, goods or sender): no order pays for a second waybill.
// Any thread; each call is one or two statements.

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

/// What the order does before it asks the gift site for a waybill. A kept
/// number a parcel of the gift database already holds was left by a run
/// that ended after the store: it is no longer kept, and the order is a
/// repeat.
GiftWaybillBeforeBuying CheckKeptGiftWaybill(CUserDB& tradeDB, CUserDB& giftDB,
                                             const GiftWaybillRequest& request);

/// Keeps the number the request bought or reuses, before its parcel is
/// stored; false when it could not be kept.
bool KeepGiftWaybillOfRequest(CUserDB& tradeDB, const GiftWaybillRequest& request,
                              const WaybillReplyRecord& reply);

/// A stored parcel holds the number: it is no longer kept.
void ForgetKeptGiftWaybill(CUserDB& tradeDB, const std::wstring& waybillCode);
