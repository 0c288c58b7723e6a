#pragma once

// CBuildPackageDlg ("审核打印内容", dialog 331): turns the packages prepared on
// the grouped-order list into one batch. It loads a row per package with its
// delivery check, counts down 30 seconds (any key or mouse press in the
// dialog stops the countdown), then builds: one e-waybill per package, each
// package stored whole, ending in an automatic close with OK or in the result
// report. The work is CPackageBatchBuild's, run on the dialog's worker (keys
// 258 load, 259 build); the window side is CBuildRunDlgBase's.
//
// The caller sets the template before ShowModal and reads the success count
// and the batch id afterwards. Esc never closes the dialog; the close box
// ends it with wxID_CANCEL once the package in hand is done.

#include "db/PackageInfoList.h"
#include "net/PlatformCallContext.h"
#include "packages/PackageBatchBuild.h"
#include "packages/ui/BuildRunDlgBase.h"

class CPackageReportCtrl;

class CBuildPackageDlg : public CBuildRunDlgBase, public IPackageBuildSink {
public:
    CBuildPackageDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                     const PlatformCallContext& context = DefaultPlatformCallContext());
    ~CBuildPackageDlg() override;

    void SetTemplate(int id, const std::wstring& displayName);

    int GetSuccessCount() const { return m_build.GetSuccessCount(); }
    std::wstring GetBatchIdText() const { return m_build.GetBatchIdText(); }
    const CPackageBatchBuild& Run() const { return m_build; }
    CPackageReportCtrl* GetPackageGrid() const { return m_packageGrid; }

protected:
    void OnInitDialog() override;
    void RunLoad() override;
    bool RunBuild() override;
    void OnStartBuild() override;
    std::wstring NoTemplateReport() const override { return m_build.ResultReportMarkup(); }

    // IPackageBuildSink, worker thread.
    bool AddRow(CPackageInfo& package, const PackageRowState& state) override;
    void UpdateRow(size_t row, const PackageRowState& state) override;

private:
    void CreateReportCtrl();

    CPackageBatchBuild m_build;
    std::wstring m_batchNameAtStart; ///< written before key 259 is posted
    CPackageReportCtrl* m_packageGrid = nullptr;
};
