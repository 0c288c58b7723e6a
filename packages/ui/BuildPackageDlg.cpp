/*
 * Connects a package batch build to the dialog base: the window opens the template and posts the
 * load, the worker runs the load and then the build, and row results come back to the grid through
 * AddRow and UpdateRow.
 */
#include "packages/ui/BuildPackageDlg.h"

#include "packages/ui/PackageRecord.h"
#include "packages/ui/PackageReportCtrl.h"

#include <wx/button.h>
#include <wx/textctrl.h>

CBuildPackageDlg::CBuildPackageDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                                   const PlatformCallContext& context)
    : CBuildRunDlgBase(parent), m_build(packages, db, context)
{
}

CBuildPackageDlg::~CBuildPackageDlg()
{
    // The job uses this class's members: it must end before they go.
    StopRun();
}

void CBuildPackageDlg::SetTemplate(int id, const std::wstring& displayName)
{
    m_build.SetTemplate(id, displayName);
}

void CBuildPackageDlg::OnInitDialog()
{
    CreateReportCtrl();
    CreateLayout(m_packageGrid);
    GetButton()->Hide();
    // A failed Open does not stop the load: it is still posted, while the button, hidden until the
    // load is finished, already reads as a close button.
    if (!m_build.Open()) {
        ApplyStatus(m_build.ResultReportMarkup());
        GetButton()->SetLabel(wxString::FromUTF8("关闭"));
    }
    PostLoad();
}

void CBuildPackageDlg::CreateReportCtrl()
{
    m_packageGrid = new CPackageReportCtrl;
    m_packageGrid->SetTickColumnOn(false);
    m_packageGrid->Create(wxRect(0, 0, 900, 400), this, kGridId);
    m_packageGrid->SetMultilineView(true);
    m_packageGrid->GetCore().SetPreviewMode(true);
    SetReplacementGrid(m_packageGrid);
}

void CBuildPackageDlg::OnStartBuild()
{
    // RunBuild runs on the worker and must not touch the edit box, so the name is copied here on
    // the UI thread; text typed after the start has no effect on this build.
    m_batchNameAtStart = GetBatchNameEdit()->GetValue().ToStdWstring();
}

void CBuildPackageDlg::RunLoad()
{
    m_build.LoadRows(*this, StopEvent());
}

bool CBuildPackageDlg::RunBuild()
{
    return m_build.BuildBatch(*this, StopEvent(), m_batchNameAtStart);
}

bool CBuildPackageDlg::AddRow(CPackageInfo& package, const PackageRowState& state)
{
    return SendRecord(std::make_unique<CPackageRecord>(package, state));
}

void CBuildPackageDlg::UpdateRow(size_t row, const PackageRowState& state)
{
    OnWindow([row, state](CBuildRunDlgBase& base) {
        auto& dialog = static_cast<CBuildPackageDlg&>(base);
        CPackageReportCtrl* grid = dialog.m_packageGrid;
        const auto& records = grid->GetCore().GetRecords();
        if (row >= records.size())
            return;
        auto& record = static_cast<CPackageRecord&>(*records[row]);
        // Compared before SetState overwrites the old text; only a changed preview needs the
        // costlier repopulation in RefreshRow.
        const bool previewChanged = record.m_previewText != state.preview;
        record.SetState(state);
        RefreshRow(*grid, previewChanged);
    });
}
