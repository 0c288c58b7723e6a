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

TradeSendPlan PlanTradeSend(const CPackageInfo& package, const std::vector<std::wstring>& carried,
                            const std::vector<StoredOrder>& stored)
{
    TradeSendPlan plan;
    for (const std::wstring& oid : carried) {
        if (oid.empty())
            continue;
        const auto row = std::find_if(stored.begin(), stored.end(),
                                      [&](const StoredOrder& order) { return order.oid == oid; });
        if (row != stored.end() && row->status != kWaitingStatus && !package.waybill_code.empty() &&
            row->waybill == package.waybill_code) {
            plan.shippedAt = std::max(plan.shippedAt, row->consignTime);
            continue;
        }
        plan.oids.push_back(oid);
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
    if (!whole)
        plan.subTid = JoinWithQuotes(plan.oids, 0);
    return plan;
}

} // namespace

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
    if (!EnsurePackageSendTable(*db)) {
        m_sink.Log(LogSeverity::Error, kRecordFailed);
        return 0;
    }
    int result = 1;
    int rowNumber = 1;
    // Every package is reported, also after a stop: the lines say which
    // trades went out and which did not.
    for (const PackageTaskRow& row : SelectPackageTaskRows(*db, filter, RemovedPackages::Skipped)) {
        if (row.isConsign == 1) {
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, row.info) + L"\t该包裹已发货，不执行重复发货");
            // Not a plain success: the window stays open so the line is read.
            result = 0;
        } else if (!ConsignPackage(*db, row, rowNumber))
            result = 0;
        ++rowNumber;
    }
    return result;
}

bool CPackageConsignmentJob::ConsignPackage(CUserDB& db, const PackageTaskRow& row, int rowNumber)
{
    const CPackageInfo& package = row.info;
    m_sink.Log(LogSeverity::Info, LongPackageHead(rowNumber, package) + L"\t开始执行发货");
    CTidOidMap map;
    map.FromJson(package.tidex);
    std::vector<std::wstring> tids;
    const int total = map.GetTids(tids);
    bool clean = true;
    int sent = 0;
    bool marked = false;
    std::wstring lastConsignTime;
    if (total == 0) {
        m_sink.Log(LogSeverity::Error, kNoTradesLine);
        clean = false;
    }
    // An accepted send's write-back waits for the next trade's send record
    // and shares its commit: one commit per trade instead of two. Killed
    // before that commit, the run leaves the send's own record, which the
    // next run settles with the platform.
    struct Accepted {
        std::wstring tid;
        std::vector<std::wstring> oids;
        std::wstring consignTime;
        std::wstring loggedAt;
        bool markPackage = false;
    };
    std::optional<Accepted> accepted;
    const auto written = [&](const Accepted& trade) {
        ++sent;
        marked = marked || trade.markPackage;
        lastConsignTime = trade.consignTime;
        m_sink.Log(LogSeverity::Info, L"订单号:" + trade.tid + L" 发货");
    };
    // Writes the waiting write-back with `next` (the next send's record;
    // empty: alone); false when `next` was not written.
    const auto flush = [&](const std::wstring& next) {
        if (!accepted)
            return next.empty() || RunInOneTransaction(db, next);
        const Accepted trade = std::move(*accepted);
        accepted.reset();
        if (!next.empty() &&
            RunInOneTransaction(db, BuildTradeConsignedSql(package, trade.tid, trade.oids,
                                                           trade.consignTime, trade.loggedAt,
                                                           trade.markPackage) +
                                        next)) {
            written(trade);
            return true;
        }
        // Apart, so a failure is told for the part that failed.
        if (WriteBack(db, package, trade.tid, trade.oids, trade.consignTime, trade.markPackage))
            written(trade);
        else
            clean = false;
        return next.empty() || RunInOneTransaction(db, next);
    };
    for (int index = 0; index < total; ++index) {
        const std::wstring& tid = tids[index];
        if (tid.empty()) {
            m_sink.Log(LogSeverity::Error, kNoTidLine);
            clean = false;
            continue;
        }
        std::vector<std::wstring> carried;
        map.GetOids(tid, carried);
        const TradeSendPlan plan = PlanTradeSend(package, carried, LoadStoredOrders(db, tid));
        if (plan.oids.empty()) {
            // Shipped under this package's waybill by an earlier run.
            ++sent;
            lastConsignTime = std::max(lastConsignTime, plan.shippedAt);
            m_sink.Log(LogSeverity::Info, L"订单号:" + tid + L" 已随本包裹发货");
            continue;
        }
        if (m_stop.IsSet()) {
            m_sink.Log(LogSeverity::Error,
                       L"订单号:" + tid + L" 发货失败，错误信息:" + kStoppedReason);
            clean = false;
            continue;
        }
        std::wstring reconciledAt;
        if (HasPackageSendRecord(db, package.id, tid)) {
            // An earlier run sent it and never learnt the answer.
            flush(L"");
            const bool lastOfAll = sent == total - 1;
            const TradeOutcome outcome =
                Reconcile(db, package, tid, plan.oids, lastOfAll, reconciledAt);
            if (outcome == TradeOutcome::Written) {
                ++sent;
                marked = marked || lastOfAll;
                lastConsignTime = std::max(lastConsignTime, reconciledAt);
                continue;
            }
            if (outcome == TradeOutcome::Failed) {
                clean = false;
                continue;
            }
        }
        ProduceQimenEvent(package.seller_nick, tid, L"QIMEN_CP_OUT", m_context);
        if (plan.valid < static_cast<int>(plan.oids.size())) {
            clean = false;
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" 当前发货子订单数:" +
                                               std::to_wstring(plan.oids.size()) + L" 有效订单数:" +
                                               std::to_wstring(plan.valid) +
                                               L" 请核对当前交易，有退换货订单");
        }
        if (!flush(BuildPackageSendRecordSql(package, tid, plan.oids, FormatNow()))) {
            clean = false;
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" " + kRecordFailed);
            continue;
        }
        // Every earlier trade of the package is written by now.
        const bool lastOfAll = sent == total - 1;
        const ApiResult code = LogisticsOfflineSend(
            package.seller_nick, tid, plan.subTid.empty() ? nullptr : plan.subTid.c_str(),
            package.waybill_code, package.cp_code, m_sendCancel, m_context);
        if (code != kLogisticsSent) {
            clean = false;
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
                ++sent;
                marked = marked || lastOfAll;
                lastConsignTime = std::max(lastConsignTime, reconciledAt);
            }
            continue;
        }
        accepted = Accepted{tid, plan.oids, PlatformTimeText(), FormatNow(), lastOfAll};
    }
    flush(L"");
    bool complete = total > 0 && sent == total;
    if (complete && !marked && !MarkConsigned(db, package, lastConsignTime)) {
        clean = false;
        complete = false;
    }
    m_sink.Log(LogSeverity::Info,
               PackageHead(rowNumber, package) + (complete ? L"\t发货成功" : L"  发货失败"));
    return clean && complete;
}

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
