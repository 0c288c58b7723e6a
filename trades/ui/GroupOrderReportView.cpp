/*
 * Carries rows into the grid in two steps: ReadRow copies a table row into a plain
 * GroupOrderRowData, and AddRecordFromRow later moves that data into a grid record.
 */
#include "trades/ui/GroupOrderReportView.h"

#include "trades/GroupOrderColumns.h"
#include "trades/GroupOrderReportRecord.h"
#include "trades/GroupOrderRowsOrder.h"
#include "trades/ListRowReaders.h"
#include "trades/ui/ReportColumns.h"

void CGroupOrderReportView::CreateColumns(int first)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    AddReportColumns(grid, kGroupOrderColumns.data(), kGroupOrderColumns.size(), first,
                     kGroupOrderLayoutId);
    PrepareGroupOrderGrid(grid.GetCore());
}

std::unique_ptr<CDReportRowData> CGroupOrderReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<GroupOrderRowData>();
    ReadGroupOrderRow(table, row->row);
    return row;
}

void CGroupOrderReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<CGroupOrderReportRecord>();
    // The cast is unchecked and relies on ReadRow making GroupOrderRowData and nothing else. The
    // data is moved out, so row must not be read afterwards.
    record->FillFromRow(std::move(static_cast<GroupOrderRowData&>(*row).row));
    GetReportCtrl().AddRecord(std::move(record));
}
