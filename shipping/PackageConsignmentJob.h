#pragma once

// CPackageConsignmentJob: tells the platform, trade by trade, that the
// selected packages have left with their waybill numbers, and records each
// accepted trade locally. Runs on an output window's worker thread and
// reports through the window's sink; GUI-free.
//
// A trade is sent with the package's sub-orders listed whenever it has any
// other sub-order (a refunding one, one of another package): sent whole, the
// platform would mark those shipped too. Each send is recorded before it
// goes out (shipping/PackageSendRecords.h); every trade the platform
// accepted is written back (its sub-orders shipped and logged, the record
// removed) in one transaction right after the send, so a crash or a stop
// never leaves a trade half written, and a later run that finds a record
// asks the platform before it sends again. A re-run sends only the trades
// whose sub-orders have not left under the package's waybill yet; the
// package is marked consigned once all have. Once stop is requested no
// further trade is sent (its answer would be discarded); the job still
// reports every remaining package.

#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"
#include "shipping/PackageTaskRows.h"

#include <optional>
#include <string>
#include <vector>

class ManualResetEvent;

inline constexpr const wchar_t* kPackageConsignTitle = L"包裹订单发货";
inline constexpr const wchar_t* kPackageConsignBegin = L"开始包裹发货";
inline constexpr const wchar_t* kPackageConsignDone = L"完成包裹发货";
inline constexpr const wchar_t* kPackageConsignStopped = L"退出包裹发货";

class CPackageConsignmentJob {
public:
    /// stop: the window's stop event; sendCancel (may be null): set with it,
    /// ends the retry waits of the running send.
    CPackageConsignmentJob(IJobSink& sink, const CStopEvent& stop, ManualResetEvent* sendCancel,
                           const PlatformCallContext& context);

    /// The window's job: the first line, the consignment, the done or stopped
    /// line (also in status pane 0). The consignment's result.
    int RunJob(const std::wstring& filter);

    /// Consigns the packages the filter selects (dbflag 0): 1 when every
    /// trade of every package was sent and written without warning, and no
    /// package was consigned already; else 0 (the window stays open).
    int ConsignPackages(const std::wstring& filter);

    /// The trade's sub-orders waiting to be shipped and not refunded
    /// ("NO_REFUND" or "CLOSED"); 0 when none.
    int CountValidOrders(const std::wstring& tid);

private:
    enum class TradeOutcome { Written, NotSent, Failed };

    /// An accepted send whose write-back waits to share the next send
    /// record's commit.
    struct AcceptedSend {
        std::wstring tid;
        std::vector<std::wstring> oids;
        std::wstring consignTime;
        std::wstring loggedAt;
        bool markPackage = false;
    };
    /// One package's consignment so far.
    struct PackageRun {
        CPackageInfo package;
        int rowNumber = 0;
        int total = 0;
        int sent = 0;
        bool marked = false;
        bool clean = true;
        std::wstring lastConsignTime;
        std::optional<AcceptedSend> accepted;
    };

    /// Sends one package's trades. The package before it (`open`, when its
    /// last write-back still waits) is ended first; this one is left in
    /// `open` when its own last write-back waits. `result` becomes 0 for
    /// each package ended that warned or failed.
    void ConsignPackage(CUserDB& db, const PackageTaskRow& row, int rowNumber,
                        std::optional<PackageRun>& open, int& result);
    /// Writes the run's waiting write-back with `next` in the same commit
    /// (empty: alone); false when `next` was not written.
    bool Flush(CUserDB& db, PackageRun& run, const std::wstring& next);
    /// The package's end line once its last write-back is written; false
    /// when any of its trades warned or failed.
    bool FinishPackage(CUserDB& db, PackageRun& run);
    /// The trade's write-back, with the package's mark when `markPackage`.
    bool WriteBack(CUserDB& db, const CPackageInfo& package, const std::wstring& tid,
                   const std::vector<std::wstring>& oids, const std::wstring& consignTime,
                   bool markPackage);
    /// Asks the platform about a send whose outcome is not known: Written
    /// when it had shipped them (written back here, at `consignTime`),
    /// NotSent when they still wait, Failed (reported) when that cannot be
    /// told or written. After a refused send (`sendError`) anything but
    /// Written is Failed, reported with the refusal.
    TradeOutcome Reconcile(CUserDB& db, const CPackageInfo& package, const std::wstring& tid,
                           const std::vector<std::wstring>& oids, bool markPackage,
                           std::wstring& consignTime, const std::wstring* sendError = nullptr);
    /// The package consigned and logged, its trades all written already.
    bool MarkConsigned(CUserDB& db, const CPackageInfo& package, const std::wstring& consignTime);

    IJobSink& m_sink;
    const CStopEvent& m_stop;
    ManualResetEvent* m_sendCancel;
    const PlatformCallContext& m_context;
};

/// The sub-order shipped with the package's waybill at `consignTime`.
std::wstring BuildOrderShippedSql(const CPackageInfo& package, const std::wstring& oid,
                                  const std::wstring& consignTime);
/// The package marked consigned at `consignTime`.
std::wstring BuildPackageConsignedSql(const CPackageInfo& package, const std::wstring& consignTime);
/// The statements that record one accepted trade of the package: each of its
/// sub-orders shipped with the package's waybill and logged (operation 7,
/// local time `loggedAt`); with `markPackage`, the package consigned and
/// logged too.
std::wstring BuildTradeConsignedSql(const CPackageInfo& package, const std::wstring& tid,
                                    const std::vector<std::wstring>& oids,
                                    const std::wstring& consignTime, const std::wstring& loggedAt,
                                    bool markPackage);
