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
#include "net/QimenCalls.h"

namespace {

constexpr const wchar_t* kShippedStatus = L"WAIT_BUYER_CONFIRM_GOODS";
constexpr const wchar_t* kNoTradesLine = L"包裹没有订单信息";
constexpr const wchar_t* kNoTidLine = L"包裹中有订单没有订单号，不执行发货";
constexpr const wchar_t* kStoppedReason = L"已停止，未发货";
// The platform client drops an answer that arrives after the stop, so the
// platform may have taken the trade: the seller has to look there.
constexpr const wchar_t* kStoppedInFlightReason = L"已停止，发货结果未知，请到平台核对";
constexpr const wchar_t* kWriteBackFailed = L"平台发货成功，本地更新失败";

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
    std::wstring sql;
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
    int result = 1;
    int rowNumber = 1;
    // Every package is reported, also after a stop: the lines say which
    // trades went out and which did not.
    for (const PackageTaskRow& row : SelectPackageTaskRows(*db, filter, RemovedPackages::Skipped)) {
        if (row.isConsign == 1)
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, row.info) + L"\t该包裹已发货，不执行重复发货");
        else if (!ConsignPackage(*db, row, rowNumber))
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
    if (total == 0) {
        m_sink.Log(LogSeverity::Error, kNoTradesLine);
        clean = false;
    }
    for (int index = 0; index < total; ++index) {
        const std::wstring& tid = tids[index];
        if (tid.empty()) {
            m_sink.Log(LogSeverity::Error, kNoTidLine);
            clean = false;
            continue;
        }
        std::vector<std::wstring> oids;
        const int carried = map.GetOids(tid, oids);
        const int valid = CountValidOrders(tid);
        if (m_stop.IsSet()) {
            m_sink.Log(LogSeverity::Error,
                       L"订单号:" + tid + L" 发货失败，错误信息:" + kStoppedReason);
            clean = false;
            continue;
        }
        ProduceQimenEvent(package.seller_nick, tid, L"QIMEN_CP_OUT", m_context);
        std::wstring subTid;
        if (valid < carried) {
            clean = false;
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" 当前发货子订单数:" +
                                               std::to_wstring(carried) + L" 有效订单数:" +
                                               std::to_wstring(valid) +
                                               L" 请核对当前交易，有退换货订单");
        } else if (valid > carried) {
            subTid = JoinWithQuotes(oids, 0);
        }
        const ApiResult code = LogisticsOfflineSend(
            package.seller_nick, tid, subTid.empty() ? nullptr : subTid.c_str(),
            package.waybill_code, package.cp_code, m_sendCancel, m_context);
        if (code != kLogisticsSent) {
            clean = false;
            const std::wstring reason = code == kApiCancelled && m_stop.IsSet()
                                            ? std::wstring(kStoppedInFlightReason)
                                            : g_LogisticsErrorText.Get();
            m_sink.Log(LogSeverity::Error, L"订单号:" + tid + L" 发货失败，错误信息:" + reason);
            continue;
        }
        const bool lastOfAll = index == total - 1 && sent == total - 1;
        if (!WriteBack(db, package, tid, oids, PlatformTimeText(), lastOfAll)) {
            clean = false;
            continue;
        }
        ++sent;
        m_sink.Log(LogSeverity::Info, L"订单号:" + tid + L" 发货");
    }
    const bool complete = total > 0 && sent == total;
    m_sink.Log(LogSeverity::Info,
               PackageHead(rowNumber, package) + (complete ? L"\t发货成功" : L"  发货失败"));
    return clean && complete;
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
