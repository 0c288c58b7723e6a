#pragma once

// The e-waybill of one supplementary order: the reachability check and the
// waybill application at the template's shop account, then a one-package
// batch (its batchpackage row and its packageinfo row) in one transaction,
// so an issued waybill is either stored whole or reported with its number
// (and logged) so it can be cancelled; nothing is half stored. Nothing is
// sent about consignment and no sub-order is touched: the order exists only
// here. Any thread; the trade database serialises the statements.

#include "net/PlatformCallContext.h"
#include "printing/ExpressPrintTemplate.h"
#include "shipping/SupplementReceiver.h"

#include <functional>
#include <string>

class CUserDB;
class ManualResetEvent;

/// The input of one supplementary order.
struct SupplementShipment {
    std::wstring orderNo;
    SupplementReceiver receiver;
    std::wstring sellerNick; ///< the shop the package is filed under
    std::wstring sellerMemo;
    std::wstring batchStamp;   ///< the batch's code and name (FormatNowStamp)
    std::wstring batchCreated; ///< empty: the local time when the waybill arrived
};

enum class SupplementWaybillOutcome {
    Stored,
    Failed, ///< refused, unreachable, no waybill in the answer, or not stored
};

struct SupplementWaybillResult {
    SupplementWaybillOutcome outcome = SupplementWaybillOutcome::Failed;
    std::wstring waybillCode; ///< also set when the waybill was issued but not stored
    int packageId = 0;
    int batchId = 0;
    std::wstring errorText;
};

struct SupplementWaybillServices {
    CUserDB* db = nullptr; ///< the trade database, opened when needed
    const PlatformCallContext* platform = nullptr;
    /// The shop's user id (empty when no account has that nick); null:
    /// the program's account list.
    std::function<std::wstring(const std::wstring& nick)> userIdOfNick;
    /// Ends the platform calls early (may be null).
    ManualResetEvent* cancel = nullptr;
};

SupplementWaybillResult ApplySupplementWaybill(const _tag_ExpressPrintTemplate& templ,
                                               const SupplementShipment& shipment,
                                               const SupplementWaybillServices& services);

/// True when a stored package carries the order number as its trade: the
/// check new order numbers are drawn against.
bool IsStoredPackageOrderNo(CUserDB& db, const std::wstring& orderNo);

/// The package code: the order number and the Unix time's last four digits.
std::wstring SupplementPackageCode(const std::wstring& orderNo);

/// The local memo of every supplementary package.
inline constexpr const wchar_t* kSupplementPackageMemo = L"补单发货";
