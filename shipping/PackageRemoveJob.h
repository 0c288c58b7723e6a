#pragma once

// CPackageRemoveJob: takes packages back. Each package's e-waybill number is
// cancelled at the waybill service for the account that applied for it, and
// the package is removed locally whatever the cancellation gave, in one
// transaction (its row flagged removed, its sub-orders freed, its
// package_oid rows deleted), so the sub-orders can be packed again.
// Consigned and removed packages are reported and left alone, and so is a
// package any of whose sub-orders left (or may have left) under its waybill:
// cancelling that number would strand those trades. Runs on an output
// window's worker and stops before the next package; GUI-free.

#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"
#include "shipping/PackageTaskRows.h"

#include <string>

class CUserDB;
class ManualResetEvent;

inline constexpr const wchar_t* kPackageRemoveTitle = L"删除包裹";
inline constexpr const wchar_t* kPackageRemoveBegin = L"开始删除包裹";
inline constexpr const wchar_t* kPackageRemoveDone = L"完成删除包裹";
inline constexpr const wchar_t* kPackageRemoveStopped = L"退出删除包裹";

class CPackageRemoveJob {
public:
    /// sendCancel (may be null): set with stop, ends the cancellation's retry waits.
    CPackageRemoveJob(IJobSink& sink, const CStopEvent& stop, ManualResetEvent* sendCancel,
                      const PlatformCallContext& context);

    /// The first line, the removal, the done or stopped line (also in status
    /// pane 0). 0 when stopped, else the removal's result.
    int RunJob(const std::wstring& filter);

    /// Removes the packages the filter selects, removed ones included: 1 when
    /// every package was cancelled and removed, else 0 (the window stays
    /// open; a package whose local removal failed stays as it was).
    int RemovePackages(const std::wstring& filter);

private:
    /// Cancels the package's waybill: "取消成功" or "取消失败" + the reason.
    std::wstring CancelWaybill(const CPackageInfo& package);
    /// Whether a sub-order of the package shipped under its waybill, or a
    /// send of it is recorded without its outcome.
    bool HasShippedUnderIt(CUserDB& db, const CPackageInfo& package);

    IJobSink& m_sink;
    const CStopEvent& m_stop;
    ManualResetEvent* m_sendCancel;
    const PlatformCallContext& m_context;
};

/// The statements that remove the package locally.
std::wstring BuildPackageRemovedSql(int packageId);
