/*
 * Sends a package's trades to the platform one by one and keeps the local database in step, so
 * that a run cut short can be picked up by the next. ConsignPackages walks the selected rows and
 * carries one unfinished package from row to row. ConsignPackage plans each trade from the stored
 * sub-orders, commits a send record, sends, and parks the accepted answer in the run. Flush later
 * writes that answer, often in the commit of the following record, and FinishPackage closes the
 * package. A trade whose answer is in doubt goes through Reconcile, which settles it by the
 * platform's own state.
 */
#include "shipping/PackageConsignmentJob.h"

#include "common/Log.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/OperLogStatements.h"
#include "db/SqlText.h"
#include "db/TidOidMap.h"
#include "db/UserDB.h"
#include "net/LogisticsCalls.h"
#include "net/PlatformTime.h"
#include "net/PlatformTradeState.h"
#include "net/QimenCalls.h"
#include "shipping/PackageSendRecords.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const wchar_t* kShippedStatus = L"WAIT_BUYER_CONFIRM_GOODS";
constexpr const wchar_t* kWaitingStatus = L"WAIT_SELLER_SEND_GOODS";
constexpr const wchar_t* kNoTradesLine = L"包裹没有订单信息";
constexpr const wchar_t* kNoTidLine = L"包裹中有订单没有订单号，不执行发货";
constexpr const wchar_t* kStoppedReason = L"已停止，未发货";
// The platform client drops an answer that arrives after the stop, so the
// platform may have taken the trade: the seller has to look there.
constexpr const wchar_t* kStoppedInFlightReason = L"已停止，发货结果未知，请到平台核对";
constexpr const wchar_t* kWriteBackFailed = L"平台发货成功，本地更新失败";
// Without the record a run killed during the send could not tell later
// whether the platform took the trade.
constexpr const wchar_t* kRecordFailed = L"发货记录写入失败，不执行发货";

struct StoredOrder {
    std::wstring oid;
    std::wstring status;
    std::wstring refund;
    std::wstring waybill;
    std::wstring consignTime;
};

std::vector<StoredOrder> LoadStoredOrders(CUserDB& db, const std::wstring& tid)
{
    CppSQLite3Table table =
        db.GetTableWide(L"select oid,status,refund_status,waybill_code,consign_time from "
                        L"tradeorder where tid=" +
                        SqlQuote(tid) + L";");
    std::vector<StoredOrder> orders;
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        auto text = [&](int column) {
            const char* value = table.getStringField(column, "");
            return Utf8ToWide(value ? value : "");
        };
        orders.push_back({text(0), text(1), text(2), text(3), text(4)});
    }
    return orders;
}

/// What one trade of a package still needs sent.
struct TradeSendPlan {
    std::vector<std::wstring> oids; ///< the package's sub-orders not shipped under its waybill yet
    std::wstring subTid;            ///< empty: the whole trade
    int valid = 0;                  ///< of `oids`, those waiting and not refunded
    std::wstring shippedAt;         ///< the latest consign time of those already shipped
};

// Splits the sub-orders the package carries into those already shipped under its waybill and those
// still to send. With A, B and C stored, A and B carried, and A already shipped under this
// waybill, oids is just B, shippedAt is A's time and subTid lists B.
TradeSendPlan PlanTradeSend(const CPackageInfo& package, const std::vector<std::wstring>& carried,
                            const std::vector<StoredOrder>& stored)
{
    TradeSendPlan plan;
    for (const std::wstring& oid : carried) {
        if (oid.empty())
            continue;
        const auto row = std::find_if(stored.begin(), stored.end(),
                                      [&](const StoredOrder& order) { return order.oid == oid; });
        // All the conditions must hold: a sub-order shipped under another waybill stays in the
        // plan, and so does every one while the package has no waybill. Otherwise an empty waybill
        // would match rows whose own waybill is empty.
        if (row != stored.end() && row->status != kWaitingStatus && !package.waybill_code.empty() &&
            row->waybill == package.waybill_code) {
            plan.shippedAt = std::max(plan.shippedAt, row->consignTime);
            continue;
        }
        plan.oids.push_back(oid);
        // A sub-order with no stored row is sent too but not counted as valid, so it leads to the
        // warning in ConsignPackage.
        if (row != stored.end() && row->status == kWaitingStatus &&
            (row->refund == L"NO_REFUND" || row->refund == L"CLOSED"))
            ++plan.valid;
    }
    // The whole trade only when it has no sub-order besides those sent: the
    // platform would mark a refunding or other package's sub-order shipped too.
    const bool whole =
        !stored.empty() && std::all_of(stored.begin(), stored.end(), [&](const StoredOrder& order) {
            return std::find(plan.oids.begin(), plan.oids.end(), order.oid) != plan.oids.end();
        });
    // With no stored rows the test for the whole trade fails as well, so the sub-orders are named
    // rather than the trade sent whole.
    if (!whole)
        plan.subTid = JoinWithQuotes(plan.oids, 0);
    return plan;
}

} // namespace

// The row is matched by oid alone. Waybill and status change together, as PlanTradeSend needs both
// to see the sub-order as shipped with this package.
std::wstring BuildOrderShippedSql(const CPackageInfo& package, const std::wstring& oid,
                                  const std::wstring& consignTime)
{
    return L"update tradeorder set waybill_code=" + SqlQuote(package.waybill_code) + L",cp_code=" +
           SqlQuote(package.cp_code) + L",consign_time=" + SqlQuote(consignTime) + L",dbmodified=" +
           SqlQuote(consignTime) + L",status=" + SqlQuote(kShippedStatus) + L" where oid=" +
           SqlQuote(oid) + L";";
}

std::wstring BuildPackageConsignedSql(const CPackageInfo& package, const std::wstring& consignTime)
{
    return L"update packageinfo set is_consign=1,consign_time=" + SqlQuote(consignTime) +
           L" where id=" + std::to_wstring(package.id) + L";";
}

// Clears the send record in the same batch that marks the sub-orders shipped; run in one
// transaction, neither is stored without the other. Two sub-orders give the clear, two updates and
// two log inserts; markPackage adds one update and one log insert for the package itself.
std::wstring BuildTradeConsignedSql(const CPackageInfo& package, const std::wstring& tid,
                                    const std::vector<std::wstring>& oids,
                                    const std::wstring& consignTime, const std::wstring& loggedAt,
                                    bool markPackage)
{
    std::wstring sql = BuildPackageSendClearSql(package.id, tid);
    for (const auto& oid : oids) {
        sql += BuildOrderShippedSql(package, oid, consignTime);
        sql += BuildOperLogInsertSql(tid, oid, L"", OperLogType::Shipped, package.packagecode,
                                     loggedAt);
    }
    if (markPackage) {
        sql += BuildPackageConsignedSql(package, consignTime);
        sql += BuildOperLogInsertSql(L"", L"", std::to_wstring(package.id), OperLogType::Shipped,
                                     package.packagecode, loggedAt);
    }
    return sql;
}

CPackageConsignmentJob::CPackageConsignmentJob(IJobSink& sink, const CStopEvent& stop,
                                               ManualResetEvent* sendCancel,
                                               const PlatformCallContext& context)
    : m_sink(sink), m_stop(stop), m_sendCancel(sendCancel), m_context(context)
{
}

int CPackageConsignmentJob::RunJob(const std::wstring& filter)
{
    // A stopped run still ends with the consignment's result: a trade the
    // platform took is not undone by the stop.
    return RunPackageTask(
        m_sink, m_stop, {kPackageConsignBegin, kPackageConsignDone, kPackageConsignStopped, false},
        [&] { return ConsignPackages(filter); });
}

int CPackageConsignmentJob::ConsignPackages(const std::wstring& filter)
{
    CUserDB* db = OpenPackageTaskDB(m_sink, m_context);
    if (db == nullptr)
        return 0;
    // No table means no send record, and so no send: nothing goes to the platform unless this
    // succeeds.
    if (!EnsurePackageSendTable(*db)) {
        m_sink.Log(LogSeverity::Error, kRecordFailed);
        return 0;
    }
    int result = 1;
    int rowNumber = 1;
    std::optional<PackageRun> open;
    const auto finishOpen = [&] {
        if (open && !FinishPackage(*db, *open))
            result = 0;
        open.reset();
    };
    // Every package is reported, also after a stop: the lines say which
    // trades went out and which did not.
    for (const PackageTaskRow& row : SelectPackageTaskRows(*db, filter, RemovedPackages::Skipped)) {
        if (row.isConsign == 1) {
            finishOpen();
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, row.info) + L"\t该包裹已发货，不执行重复发货");
            // Not a plain success: the window stays open so the line is read.
            result = 0;
        } else
            ConsignPackage(*db, row, rowNumber, open, result);
        ++rowNumber;
    }
    finishOpen();
    return result;
}

// An accepted send's write-back waits for the next send's record and shares
// its commit, also across packages: one commit per trade instead of two. A
// run killed before that commit leaves the send's own record, which the next
// run settles with the platform; the package is ended (its line, its mark)
// once that write-back is written.
void CPackageConsignmentJob::ConsignPackage(CUserDB& db, const PackageTaskRow& row, int rowNumber,
                                            std::optional<PackageRun>& open, int& result)
{
    PackageRun run;
    run.package = row.info;
    run.rowNumber = rowNumber;
    const CPackageInfo& package = run.package;
    bool begun = false;
    // Ends the package before (its waiting write-back in one commit with
    // `next`, this package's first send record) and opens this one; false
    // when `next` was not written.
    const auto begin = [&](const std::wstring& next) {
        bool written = true;
        if (open) {
            written = Flush(db, *open, next);
            if (!FinishPackage(db, *open))
                result = 0;
            open.reset();
        } else if (!next.empty())
            written = RunInOneTransaction(db, next);
        m_sink.Log(LogSeverity::Info, LongPackageHead(rowNumber, package) + L"\t开始执行发货");
        begun = true;
        return written;
    };
    // Before this package says anything.
    const auto opened = [&] {
        if (!begun)
            begin(L"");
    };
    // Picks the write-back that shares this record's commit. In a package whose trades T1, T2 and
    // T3 are all accepted, T1's record goes with the waiting trade of the package before, T2's
    // with T1's write-back and T3's with T2's; T3's own write-back is left to the next package.
    const auto record = [&](const std::wstring& sql) {
        return begun ? Flush(db, run, sql) : begin(sql);
    };
    CTidOidMap map;
    map.FromJson(package.tidex);
    std::vector<std::wstring> tids;
    run.total = map.GetTids(tids);
    if (run.total == 0) {
        opened();
        m_sink.Log(LogSeverity::Error, kNoTradesLine);
        run.clean = false;
    }
    for (int index = 0; index < run.total; ++index) {
        const std::wstring& tid = tids[index];
        if (tid.empty()) {
            opened();
            m_sink.Log(LogSeverity::Error, kNoTidLine);
            run.clean = false;
            continue;
        }
        std::vector<std::wstring> carried;
        map.GetOids(tid, carried);
        const TradeSendPlan plan = PlanTradeSend(package, carried, LoadStoredOrders(db, tid));
        if (plan.oids.empty()) {
            // Shipped under this package's waybill by an earlier run.
            opened();
            ++run.sent;
            run.lastConsignTime = std::max(run.lastConsignTime, plan.shippedAt);
            m_sink.Log(LogSeverity::Info, L"订单号:" + tid + L" 已随本包裹发货");
            continue;
        }
        // Tested after the already shipped trades are counted, so a package whose trades all went
        // out earlier is still completed after a stop. The loop goes on so that each remaining
        // trade gets its line.
        if (m_stop.IsSet()) {
            opened();
            m_sink.Log(LogSeverity::Error,
                       L"订单号:" + tid + L" 发货失败，错误信息:" + kStoppedReason);
            run.clean = false;
            continue;
        }
        std::wstring reconciledAt;
        if (HasPackageSendRecord(db, package.id, tid)) {
            // An earlier run sent it and never learnt the answer.
            opened();
            // Writes this package's own waiting trade first, so run.sent is current for lastOfAll.
            Flush(db, run, L"");
            const bool lastOfAll = run.sent == run.total - 1;
            const TradeOutcome outcome =
                Reconcile(db, package, tid, plan.oids, lastOfAll, reconciledAt);
            if (outcome == TradeOutcome::Written) {
                ++run.sent;
                run.marked = run.marked || lastOfAll;
                run.lastConsignTime = std::max(run.lastConsignTime, reconciledAt);
                continue;
            }
            // NotSent falls through to a normal send under a fresh record, Reconcile having
            // cleared the old one.
            if (outcome == TradeOutcome::Failed) {
                run.clean = false;
                continue;
            }
        }
        ProduceQimenEvent(package.seller_nick, tid, L"QIMEN_CP_OUT", m_context);
        // The record must be committed before the send; the same commit also writes the trade
        // accepted before, if one waits.
        const bool recorded =
            record(BuildPackageSendRecordSql(package, tid, plan.oids, FormatNow()));
        // Only a warning: the trade is still sent. Three sub-orders with one refunding give 2
        // valid of 3, and the run loses its clean mark though the package may still end as
        // complete.
        if (plan.valid < static_cast<int>(plan.oids.size())) {
            run.clean = false;
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" 当前发货子订单数:" +
                                               std::to_wstring(plan.oids.size()) + L" 有效订单数:" +
                                               std::to_wstring(plan.valid) +
                                               L" 请核对当前交易，有退换货订单");
        }
        if (!recorded) {
            run.clean = false;
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" " + kRecordFailed);
            continue;
        }
        // Every earlier trade of the package is written by now.
        const bool lastOfAll = run.sent == run.total - 1;
        const ApiResult code = LogisticsOfflineSend(
            package.seller_nick, tid, plan.subTid.empty() ? nullptr : plan.subTid.c_str(),
            package.waybill_code, package.cp_code, m_sendCancel, m_context);
        if (code != kLogisticsSent) {
            run.clean = false;
            // The send record is left in place, so the next run asks the platform before sending
            // again.
            if (code == kApiCancelled && m_stop.IsSet()) {
                m_sink.Log(LogSeverity::Error,
                           L"订单号:" + tid + L" 发货失败，错误信息:" + kStoppedInFlightReason);
                continue;
            }
            // A refusal may mean an earlier send went through: the platform's
            // own state of the trade decides.
            const std::wstring reason = g_LogisticsErrorText.Get();
            if (Reconcile(db, package, tid, plan.oids, lastOfAll, reconciledAt, &reason) ==
                TradeOutcome::Written) {
                ++run.sent;
                run.marked = run.marked || lastOfAll;
                run.lastConsignTime = std::max(run.lastConsignTime, reconciledAt);
            }
            continue;
        }
        // Accepted but not yet written: sent and marked change only when Flush has stored it. The
        // first time is the platform's, for the shipping data; the second is for the log entries.
        run.accepted = AcceptedSend{tid, plan.oids, PlatformTimeText(), FormatNow(), lastOfAll};
    }
    opened();
    if (run.accepted) {
        open = std::move(run);
        return;
    }
    if (!FinishPackage(db, run))
        result = 0;
}

// Tries both parts in one commit, then each alone if that fails. The return value speaks of next
// only; a lost write-back shows in run.clean and in sent falling short of total.
bool CPackageConsignmentJob::Flush(CUserDB& db, PackageRun& run, const std::wstring& next)
{
    if (!run.accepted)
        return next.empty() || RunInOneTransaction(db, next);
    // Taken out before the attempt, so a later Flush does not write or count the trade twice.
    const AcceptedSend trade = std::move(*run.accepted);
    run.accepted.reset();
    const auto written = [&] {
        ++run.sent;
        run.marked = run.marked || trade.markPackage;
        run.lastConsignTime = trade.consignTime;
        m_sink.Log(LogSeverity::Info, L"订单号:" + trade.tid + L" 发货");
    };
    if (!next.empty() &&
        RunInOneTransaction(db, BuildTradeConsignedSql(run.package, trade.tid, trade.oids,
                                                       trade.consignTime, trade.loggedAt,
                                                       trade.markPackage) +
                                    next)) {
        written();
        return true;
    }
    // Apart, so a failure is told for the part that failed.
    if (WriteBack(db, run.package, trade.tid, trade.oids, trade.consignTime, trade.markPackage))
        written();
    else
        run.clean = false;
    // Runs even when the write-back failed: the earlier trade keeps its send record, so the next
    // send need not wait for it.
    return next.empty() || RunInOneTransaction(db, next);
}

bool CPackageConsignmentJob::FinishPackage(CUserDB& db, PackageRun& run)
{
    Flush(db, run, L"");
    // Total 0 is tested apart, as 0 sent of 0 would otherwise pass as complete.
    bool complete = run.total > 0 && run.sent == run.total;
    // The mark is still missing when no send knew itself to be the last. If T3 had shipped in an
    // earlier run and T1 and T2 go out now, T2 sees 1 sent of 3, lastOfAll is false, and the mark
    // is set here.
    if (complete && !run.marked && !MarkConsigned(db, run.package, run.lastConsignTime)) {
        run.clean = false;
        complete = false;
    }
    m_sink.Log(LogSeverity::Info, PackageHead(run.rowNumber, run.package) +
                                      (complete ? L"\t发货成功" : L"  发货失败"));
    return run.clean && complete;
}

// Waiting clears the send record, Unknown keeps it so that a later run asks again, and Shipped
// writes the trade back, which removes the record in that same commit. consignTime is set only for
// Shipped.
CPackageConsignmentJob::TradeOutcome
CPackageConsignmentJob::Reconcile(CUserDB& db, const CPackageInfo& package, const std::wstring& tid,
                                  const std::vector<std::wstring>& oids, bool markPackage,
                                  std::wstring& consignTime, const std::wstring* sendError)
{
    const PlatformTradeState state = AskPlatformTradeState(
        package.seller_nick, tid, oids, package.waybill_code, m_sendCancel, m_context);
    if (state.kind == PlatformTradeState::Kind::Waiting)
        // Known not to have left: nothing of this send is outstanding.
        db.ExecDMLWide(BuildPackageSendClearSql(package.id, tid));
    // Tested after the clearing above, so a refused trade that still waits leaves no record, and
    // the next run sends it without asking first.
    if (sendError != nullptr && state.kind != PlatformTradeState::Kind::Shipped) {
        m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" 发货失败，错误信息:" + *sendError);
        return TradeOutcome::Failed;
    }
    if (state.kind == PlatformTradeState::Kind::Waiting)
        return TradeOutcome::NotSent;
    if (state.kind == PlatformTradeState::Kind::Unknown) {
        m_sink.Log(LogSeverity::Error,
                   L"订单号:" + tid + L" 上次发货结果未知，不执行发货，错误信息:" + state.reason);
        return TradeOutcome::Failed;
    }
    consignTime = state.consignTime.empty() ? PlatformTimeText() : state.consignTime;
    if (!WriteBack(db, package, tid, oids, consignTime, markPackage))
        return TradeOutcome::Failed;
    m_sink.Log(LogSeverity::Info, L"订单号:" + tid + L" 平台已发货，本地已更新");
    return TradeOutcome::Written;
}

// If this fails, the trades stay written and only the package flag is missing; a later run over
// the package finds them all shipped, sends nothing and tries the mark again.
bool CPackageConsignmentJob::MarkConsigned(CUserDB& db, const CPackageInfo& package,
                                           const std::wstring& consignTime)
{
    if (RunInOneTransaction(db, BuildPackageConsignedSql(package, consignTime) +
                                    BuildOperLogInsertSql(L"", L"", std::to_wstring(package.id),
                                                          OperLogType::Shipped, package.packagecode,
                                                          FormatNow())))
        return true;
    m_sink.Log(LogSeverity::Error, L"包裹号:" + package.packagecode + L" 发货标记写入失败");
    return false;
}

// Writes one trade without sharing the commit with a send record. On failure the old send record
// stays with the rest unchanged, so the next run can settle the trade with the platform.
bool CPackageConsignmentJob::WriteBack(CUserDB& db, const CPackageInfo& package,
                                       const std::wstring& tid,
                                       const std::vector<std::wstring>& oids,
                                       const std::wstring& consignTime, bool markPackage)
{
    if (RunInOneTransaction(
            db, BuildTradeConsignedSql(package, tid, oids, consignTime, FormatNow(), markPackage)))
        return true;
    const std::wstring line =
        std::wstring(kWriteBackFailed) + L" 订单号:" + tid + L" 运单号:" + package.waybill_code;
    m_sink.Log(LogSeverity::Error, line);
    LogError("%s", WideToUtf8A(line).c_str());
    return false;
}

// Counts the trade's stored sub-orders whatever package they belong to, while plan.valid looks
// only at those the package still sends. A database that cannot be opened gives 0 as well, so 0
// does not prove that none wait.
int CPackageConsignmentJob::CountValidOrders(const std::wstring& tid)
{
    CUserDB* db = OpenTradeDB(m_context);
    if (db == nullptr)
        return 0;
    CppSQLite3Table table = db->GetTableWide(
        L"select count(*) from tradeorder where tid=" + SqlQuote(tid) +
        L" and status='WAIT_SELLER_SEND_GOODS' and refund_status in ('NO_REFUND','CLOSED');");
    return table.numRows() > 0 ? table.getIntField(0, 0) : 0;
}
