#pragma once

// The package builder's work without its window: loading the packages as
// rows with their delivery check, and building the batch (batch row, one
// e-waybill request per package in row order, each package stored whole),
// ending in the result report or an automatic close. The dialog
// (packages/ui/BuildPackageDlg.h) implements the sink and runs LoadRows and
// BuildBatch on its worker thread, one at a time; Open and the getters are
// for its UI thread between runs.

#include "common/StopEvent.h"
#include "db/PackageInfoList.h"
#include "net/PlatformCallContext.h"
#include "packages/BuildRunSink.h"
#include "packages/PackageCodeIssuer.h"
#include "packages/PackagePrintSettings.h"
#include "packages/PackageStore.h"
#include "printing/ExpressPrintTemplate.h"

#include <cstddef>
#include <string>
#include <vector>

class CUserDB;

/// How a row reads: item 0 ("待获取", "物流停发", "正在获取", the waybill
/// number or "失败"), the preview line and the error mark.
struct PackageRowState {
    std::wstring waybill;
    std::wstring preview;
    bool error = false;
};

/// The package builder's rows, besides what every builder shows.
class IPackageBuildSink : public virtual IBuildRunSink {
public:
    /// A new row for the package (bound to it); false when the window closes.
    virtual bool AddRow(CPackageInfo& package, const PackageRowState& state) = 0;
    virtual void UpdateRow(size_t row, const PackageRowState& state) = 0;
};

class CPackageBatchBuild {
public:
    /// The list is the caller's and outlives the run; the run writes the
    /// packages' batch fields, codes and waybill numbers.
    CPackageBatchBuild(CPackageInfoList& packages, CUserDB& db,
                       const PlatformCallContext& context = DefaultPlatformCallContext());

    void SetTemplate(int id, std::wstring displayName);
    /// Loads the template and the print-item order; false when the template
    /// cannot be read or lacks a required item (the last error then says so,
    /// naming the missing items).
    bool Open();

    /// Worker: one row per package in list order, until stop is set.
    PackageLoadOutcome LoadRows(IPackageBuildSink& sink, const CStopEvent& stop);
    /// Worker: builds the batch; true when nothing failed (the dialog then
    /// closes with OK), false after the result report.
    bool BuildBatch(IPackageBuildSink& sink, const CStopEvent& stop, const std::wstring& batchName);
    /// The report of the run so far: the batch row gets its desc and the
    /// stored packages' counts, or is deleted when none was stored; then the
    /// sink shows the report.
    void ShowResultReport(IPackageBuildSink& sink);
    std::wstring ResultReportMarkup() const;

    bool HasTemplate() const { return m_templateLoaded; }
    const _tag_ExpressPrintTemplate& Template() const { return m_template; }
    const std::vector<int>& PrintItemOrder() const { return m_settings.goods.printOrder; }
    int GetSuccessCount() const { return m_successCount; }
    int GetBatchId() const { return m_batchId; }
    /// "%d" of the batch id; stays set when the batch row was removed again.
    std::wstring GetBatchIdText() const { return std::to_wstring(m_batchId); }
    const PackageTotals& Totals() const { return m_totals; }
    const std::wstring& LastError() const { return m_lastError; }

private:
    void AddPackageRow(IPackageBuildSink& sink, CPackageInfo& package);
    bool CheckReachable(const CPackageInfo& package, std::wstring& errorText);
    void PrepareForRequest(CPackageInfo& package);
    /// Requests and stores one package; the row's state afterwards.
    PackageRowState BuildOne(CPackageInfo& package, CloudPrintApplyRequest& request,
                             int& objectCounter);
    void FlushApiUse();

    CPackageInfoList& m_packages;
    CUserDB& m_db;
    PlatformCallContext m_context;
    int m_templateId = 0;
    std::wstring m_templateDisplayName;
    _tag_ExpressPrintTemplate m_template;
    bool m_templateLoaded = false; ///< loaded and complete
    std::wstring m_templateError;  ///< why not
    PackagePrintSettings m_settings;
    std::vector<CPackageInfo*> m_rows; ///< grid order
    CPackageCodeIssuer m_codes;
    PackageTotals m_totals;
    int m_batchId = 0;
    int m_successCount = 0;
    bool m_failed = false;
    std::wstring m_lastError;
};

/// "生成批次信息失败，请联系技术人员"
inline constexpr const wchar_t* kBatchRowFailedText = L"生成批次信息失败，请联系技术人员";
