#pragma once

// Numbers the waybill service issued that no package holds: a package that
// could not be stored after its answer, an answer that carries numbers under
// other object ids, or a run that ended (killed, cut off) between an
// application and the store of its package. Each such number is cancelled at
// the service at once; one the service does not cancel is kept in the trade
// database until a later cancellation or a package uses it. Worker threads:
// every call blocks on the service.

#include "net/ApiResult.h"
#include "net/PlatformCallContext.h"

#include <string>

class CUserDB;

/// The service answered an application and said no: it issued nothing.
bool IsWaybillRefusal(ApiResult code);

/// Cancels the number unless a package holds it; kept as uncancelled when
/// the cancellation fails. The seller's text names the number and what
/// became of it.
std::wstring SettleUnstoredWaybill(CUserDB& db, const std::wstring& account,
                                   const std::wstring& cpCode, const std::wstring& waybillCode,
                                   const PlatformCallContext& context);

/// The account of a kept gift-site number. The gift site has no call that
/// takes a waybill back, so such a number is kept and listed until its
/// order, sent again, uses it (or the seller cancels it at the gift site),
/// and never goes to the waybill service's cancellation.
inline constexpr const wchar_t* kGiftSiteWaybillAccount = L"礼品站";

/// Keeps a gift-site number among the uncancelled ones, with the order and
/// the digest of the request that bought it, before its parcel is stored:
/// a run that ends before the store (killed, a full disk) leaves it to the
/// order's next run instead of losing it. False when it could not be kept.
bool KeepGiftSiteWaybill(CUserDB& tradeDB, const std::wstring& cpCode,
                         const std::wstring& waybillCode, const std::wstring& tids,
                         const std::wstring& requestDigest);

/// The seller's text for a gift-site number whose parcel could not be
/// stored, kept or not: it names the number and what to do.
std::wstring UnstoredGiftWaybillText(const std::wstring& waybillCode, const std::wstring& tids,
                                     bool kept);

/// The gift-site number an order kept, looked for before it buys one.
struct KeptGiftWaybill {
    enum class Match {
        None,         ///< nothing kept for the order
        SameRequest,  ///< bought by the same request: the parcel can hold it
        OtherRequest, ///< bought before the receiver, express or goods changed
        Unreadable,   ///< the kept numbers could not be read
    };
    Match match = Match::None;
    std::wstring cpCode{};
    std::wstring waybillCode{};
};
KeptGiftWaybill FindKeptGiftWaybill(CUserDB& tradeDB, const std::wstring& tids,
                                    const std::wstring& requestDigest);

/// Every saved application is asked again under its own package code; the
/// service answers with the number it issued then, which is settled as
/// above. An application the service refuses issued nothing and is dropped;
/// one that gets no answer stays for the next run. The count settled.
int SettleLostWaybillApplications(CUserDB& db, const PlatformCallContext& context);

/// Tries the kept numbers' cancellation again (gift-site numbers stay as
/// they are); the count cancelled.
int RetryUncancelledWaybills(CUserDB& db, const PlatformCallContext& context);
