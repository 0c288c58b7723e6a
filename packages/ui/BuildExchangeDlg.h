#pragma once

// CBuildExchangeDlg ("审核打印内容", dialog 331): prepares exchange sheets for
// the packages of the grouped-order list. It loads a row per package, counts
// down 30 seconds like the package builder (a press stops it; the button
// starts at once, also while rows still load), then makes one sheet per row:
// the receiver decrypted, the sender from the exchange template, the next
// number of the pile. It closes with OK when every row got its sheet, else
// shows the report and waits for the button. A row removed with
// "删除当前记录" before the build gets no sheet.
//
// The work is CExchangeSheetBuild's on the dialog's worker (keys 258, 259);
// the window side is CBuildRunDlgBase's. The dialog owns the sheets: the
// caller prints or exports GetSheets() after an OK, then destroys it.

#include "db/PackageInfoList.h"
#include "net/PlatformCallContext.h"
#include "packages/ExchangeSheetBuild.h"
#include "packages/ui/BuildRunDlgBase.h"

class CExchangeReportCtrl;

class CBuildExchangeDlg : public CBuildRunDlgBase, public IExchangeBuildSink {
public:
    CBuildExchangeDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                      const PlatformCallContext& context = DefaultPlatformCallContext());
    ~CBuildExchangeDlg() override;

    /// Set by the caller before ShowModal.
    void SetTemplate(int id, const std::wstring& displayName);
    void SetStartNumber(const std::wstring& number);

    /// The sheets made; they stay the dialog's until it is destroyed.
    CExchangeSheetList& GetSheets() { return m_build.Sheets(); }
    int GetTemplateId() const { return m_build.GetTemplateId(); }
    CExchangeReportCtrl* GetExchangeGrid() const { return m_exchangeGrid; }

protected:
    void OnInitDialog() override;
    void RunLoad() override;
    bool RunBuild() override;

    // IExchangeBuildSink, worker thread.
    bool AddRow(CPackageInfo& package, const ExchangeRowState& state) override;
    void UpdateRow(size_t row, const ExchangeRowState& state) override;

private:
    void CreateReportCtrl();

    CExchangeSheetBuild m_build;
    CExchangeReportCtrl* m_exchangeGrid = nullptr;
};
