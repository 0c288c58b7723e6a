#include "packages/ui/PackageReportView.h"

#include "packages/PackageCommands.h"
#include "packages/PackageListColumns.h"
#include "packages/PackageListRows.h"
#include "packages/PackageReportRecord.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/ReportColumns.h"
#include "ui/DReportRows.h"

void CPackageReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kPackageListColumns.data(), kPackageListColumns.size(), first,
                     kPackageListLayoutId);
}

std::unique_ptr<CDReportRowData> CPackageReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<PackageListRowData>();
    ReadPackageListRow(table, row->package);
    return row;
}

void CPackageReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<CPackageReportRecord>();
    record->SetFromRow(std::move(static_cast<PackageListRowData&>(*row).package));
    GetReportCtrl().AddRecord(std::move(record));
}

int CPackageReportView::ReplacePackageMemo(const std::wstring& memo)
{
    return WriteTickedMemos(false, memo);
}

int CPackageReportView::AppendPackageMemo(const std::wstring& text)
{
    return WriteTickedMemos(true, text);
}

int CPackageReportView::WriteTickedMemos(bool append, const std::wstring& text)
{
    CUserDB* db = GetListWindowServices().tradeDB();
    CDReportCtrlBase& grid = GetReportCtrl();
    const std::vector<CReportRow>& rows = grid.GetCore().GetRows();
    std::vector<CXTPReportRecordItemText*> cells;
    std::vector<PackageMemoWrite> writes;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->IsGroupRow() || !row->record->m_tick.IsChecked())
            continue;
        auto& record = static_cast<CPackageReportRecord&>(*row->record);
        auto* cell = static_cast<CXTPReportRecordItemText*>(record.CellItem(kPackageMemoCell));
        cells.push_back(cell);
        writes.push_back({record.m_key, append ? cell->GetCaption() + text : text});
    }
    if (writes.empty())
        return 0;
    // One transaction: thousands of ticked packages cost one commit.
    const std::vector<bool> stored =
        db ? UpdatePackageMemos(*db, writes) : std::vector<bool>(writes.size(), false);
    int failed = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (stored[i])
            cells[i]->SetValue(writes[i].memo);
        else
            ++failed;
    }
    if (grid.GetRowsWindow())
        grid.GetRowsWindow()->Refresh();
    return failed;
}
