/*
 * Decides for each selected package, in id order, whether it may be taken back, and then takes it
 * back. RunJob puts the task frame around RemovePackages, which tests the row's own flags first
 * and asks HasShippedUnderIt only when they let the package through, as that one costs queries.
 * After that CancelWaybill speaks to the service, and the text of BuildPackageRemovedSql runs as
 * one transaction. The overall result starts at 1, drops to 0 at the first package that is not
 * both cancelled and removed, and never rises again.
 */
#include "shipping/PackageRemoveJob.h"

#include "db/SqlText.h"
#include "db/TidOidMap.h"
#include "db/UserDB.h"
#include "net/WaybillCalls.h"
#include "shipping/PackageSendRecords.h"

namespace {

// RemovePackages recognises success by comparing CancelWaybill's answer with this text, so both
// must go on using this one constant.
constexpr const wchar_t* kCancelled = L"取消成功";

} // namespace

std::wstring BuildPackageRemovedSql(int packageId)
{
    const std::wstring id = std::to_wstring(packageId);
    // Holds no begin or commit of its own, so it has to run through RunInOneTransaction. Otherwise
    // a failure halfway could leave the row flagged while its sub-orders still point to it.
    return L"update packageinfo set dbflag=1 where id=" + id +
           L";update tradeorder set package_id=0 where package_id=" + id +
           L";delete from package_oid where package_id=" + id + L";";
}

CPackageRemoveJob::CPackageRemoveJob(IJobSink& sink, const CStopEvent& stop,
                                     ManualResetEvent* sendCancel,
                                     const PlatformCallContext& context)
    : m_sink(sink), m_stop(stop), m_sendCancel(sendCancel), m_context(context)
{
}

int CPackageRemoveJob::RunJob(const std::wstring& filter)
{
    // The true makes a stopped run return 0 even when each package handled before the stop went
    // well and RemovePackages returned 1.
    return RunPackageTask(m_sink, m_stop,
                          {kPackageRemoveBegin, kPackageRemoveDone, kPackageRemoveStopped, true},
                          [&] { return RemovePackages(filter); });
}

int CPackageRemoveJob::RemovePackages(const std::wstring& filter)
{
    CUserDB* db = OpenPackageTaskDB(m_sink, m_context);
    if (db == nullptr)
        return 0;
    // An empty selection leaves this at 1.
    int result = 1;
    int rowNumber = 1;
    // Removed packages are selected too, so that each gets a line in the log instead of being
    // passed over silently. The rows are a finished copy, so the updates below do not disturb the
    // loop.
    for (const PackageTaskRow& row :
         SelectPackageTaskRows(*db, filter, RemovedPackages::Included)) {
        if (m_stop.IsSet())
            break;
        const CPackageInfo& package = row.info;
        // Only a cancelled waybill and a removed package is a plain success;
        // anything else keeps the window open so its line can be read.
        if (row.isConsign == 1) {
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, package) + L"\t该包裹已发货，不能执行删除操作");
            result = 0;
        } else if (row.dbflag == 1) {
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, package) + L"  该包裹已被删除");
            result = 0;
        } else if (HasShippedUnderIt(*db, package)) {
            m_sink.Log(LogSeverity::Error, LongPackageHead(rowNumber, package) +
                                               L"\t该包裹已有订单发货，不能执行删除操作");
            result = 0;
        } else {
            const std::wstring cancellation = CancelWaybill(package);
            if (cancellation != kCancelled)
                result = 0;
            m_sink.Log(LogSeverity::Info, PackageHead(rowNumber, package) + L"  运单号：" +
                                              package.waybill_code + cancellation +
                                              PackageCountsText(package) + L"\t执行删除");
            // Removed even when the cancellation failed: the seller asked for
            // the sub-orders back; the waybill number stays on the row.
            if (RunInOneTransaction(*db, BuildPackageRemovedSql(package.id))) {
                m_sink.Log(LogSeverity::Info, PackageHead(rowNumber, package) + L"\t删除成功");
            } else {
                m_sink.Log(LogSeverity::Error, PackageHead(rowNumber, package) + L"\t删除失败");
                result = 0;
            }
        }
        ++rowNumber;
    }
    return result;
}

std::wstring CPackageRemoveJob::CancelWaybill(const CPackageInfo& package)
{
    if (CancelWaybillNumber(package.cainiao_username, package.cp_code, package.waybill_code,
                            m_context, m_sendCancel) != kApiOk)
        return L"取消失败" + g_WaybillErrorText.Get();
    return kCancelled;
}

// Looks at the send records first, then at the sub-orders. If the record table cannot be made, the
// sub-order check alone decides.
bool CPackageRemoveJob::HasShippedUnderIt(CUserDB& db, const CPackageInfo& package)
{
    // A trade sent under the number (or being sent: its record is kept until
    // the answer is written) would travel with a cancelled waybill.
    if (EnsurePackageSendTable(db) && HasAnyPackageSendRecord(db, package.id))
        return true;
    // With no number nothing can have left under it, and the select below would compare
    // waybill_code with an empty text.
    if (package.waybill_code.empty())
        return false;
    CTidOidMap map;
    map.FromJson(package.tidex);
    std::vector<std::wstring> tids;
    map.GetTids(tids);
    for (const std::wstring& tid : tids) {
        std::vector<std::wstring> oids;
        map.GetOids(tid, oids);
        for (const std::wstring& oid : oids) {
            // Counts a sub-order only if it has left the waiting status and carries this package's
            // number. One sent under another number does not block the removal.
            CppSQLite3Table table =
                db.GetTableWide(L"select count(*) from tradeorder where oid=" + SqlQuote(oid) +
                                L" and status<>'WAIT_SELLER_SEND_GOODS' and waybill_code=" +
                                SqlQuote(package.waybill_code) + L";");
            if (table.numRows() > 0 && table.getIntField(0, 0) > 0)
                return true;
        }
    }
    return false;
}
