#include "packages/ui/PackageReportView.h"

#include "packages/PackageListColumns.h"
#include "packages/PackageListRows.h"
#include "packages/PackageReportRecord.h"
#include "trades/ui/ReportColumns.h"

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
