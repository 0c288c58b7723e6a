/*
 * Carries batch rows from the query table to the list: the typed data filled in ReadRow is what
 * AddRecordFromRow later turns into a record.
 */
#include "packages/ui/BatchPackageReportView.h"

#include "packages/BatchPackageReportRecord.h"
#include "packages/PackageListColumns.h"
#include "trades/ui/ReportColumns.h"

void CBatchPackageReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kBatchListColumns.data(), kBatchListColumns.size(), first,
                     kBatchListLayoutId);
}

std::unique_ptr<CDReportRowData> CBatchPackageReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<BatchListRowData>();
    ReadBatchListRow(table, row->batch);
    return row;
}

void CBatchPackageReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<CBatchPackageReportRecord>();
    // The cast relies on the row coming from ReadRow; the batch is moved out, so the row is spent
    // afterwards.
    record->SetRow(std::move(static_cast<BatchListRowData&>(*row).batch));
    GetReportCtrl().AddRecord(std::move(record));
}
