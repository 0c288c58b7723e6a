#include "shipping/PackageRemoveJob.h"

#include "common/JsonReadHelpers.h"
#include "db/UserDB.h"
#include "net/CallErrorText.h"
#include "net/TaobaoClient.h"
#include "net/TopApiUse.h"
#include "net/WaybillRequests.h"

namespace {

// A cancellation the service answered without confirming leaves no reason
// of its own.
constexpr const wchar_t* kCancelNotConfirmed = L"平台未确认取消运单";

} // namespace

std::wstring BuildPackageRemovedSql(int packageId)
{
    const std::wstring id = std::to_wstring(packageId);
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
    return RunPackageTask(m_sink, m_stop,
                          {kPackageRemoveBegin, kPackageRemoveDone, kPackageRemoveStopped, true},
                          [&] { return RemovePackages(filter); });
}

int CPackageRemoveJob::RemovePackages(const std::wstring& filter)
{
    CUserDB* db = OpenPackageTaskDB(m_sink, m_context);
    if (db == nullptr)
        return 0;
    int result = 1;
    int rowNumber = 1;
    for (const PackageTaskRow& row :
         SelectPackageTaskRows(*db, filter, RemovedPackages::Included)) {
        if (m_stop.IsSet())
            break;
        const CPackageInfo& package = row.info;
        if (row.isConsign == 1) {
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, package) + L"\t该包裹已发货，不能执行删除操作");
        } else if (row.dbflag == 1) {
            m_sink.Log(LogSeverity::Info,
                       LongPackageHead(rowNumber, package) + L"  该包裹已被删除");
        } else {
            m_sink.Log(LogSeverity::Info, PackageHead(rowNumber, package) + L"  运单号：" +
                                              package.waybill_code + CancelWaybill(package) +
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
    const std::wstring& account = package.cainiao_username;
    CCallErrorText reason;
    JsonItemRef json;
    const ApiResult code =
        ExecuteTopRequest(reason, account,
                          BuildWaybillIiCancelRequest(account, package.cp_code,
                                                      package.waybill_code, *m_context.credentials),
                          m_sendCancel, json, *m_context.top);
    if (code != kApiOk)
        return L"取消失败" + reason.Get();
    CountShopApiCall(m_context, account, TopApiCounter::ItemImg, m_sendCancel);
    if (JsonGetStringAEx(json, "cancel_result", kJsonUnlimitedDepth) != "true")
        return std::wstring(L"取消失败") + kCancelNotConfirmed;
    return L"取消成功";
}
