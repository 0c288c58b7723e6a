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
    int failed = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->IsGroupRow() || !row->record->m_tick.IsChecked())
            continue;
        auto& record = static_cast<CPackageReportRecord&>(*row->record);
        auto* cell = static_cast<CXTPReportRecordItemText*>(record.CellItem(kPackageMemoCell));
        const std::wstring memo = append ? cell->GetCaption() + text : text;
        if (db == nullptr || !UpdatePackageMemo(*db, record.m_key, memo)) {
            ++failed;
            continue;
        }
        cell->SetValue(memo);
    }
    if (grid.GetRowsWindow())
        grid.GetRowsWindow()->Refresh();
    return failed;
}
