/*
 * Defines the grids of the two summary windows on top of the shared database view. CreateColumns
 * lays out the columns, ReadRow wraps each table row's record in a CDReportRecordRow, and
 * AddRecordFromRow hands that to the grid. The express view inherits the last step, so its ReadRow
 * must return the same wrapper type.
 */
#include "goods/ui/SummaryReportView.h"

#include "goods/SummaryReportRecord.h"
#include "ui/DReportRecordRow.h"

CSummaryReportView::CSummaryReportView()
{
    SetTickColumnOn(false);
}

void CSummaryReportView::AddSummaryColumns(int first, int count, int layoutId)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    // Both layouts take their columns from the start of one table, so reordering it changes both
    // grids. With first 1 and count 3, entries 0 to 2 become columns 1 to 3.
    for (int i = 0; i < count; ++i) {
        const SummaryColumn& column = kSummaryColumns[i];
        grid.AddColumn(std::make_unique<CDReportColumn>(first + i, column.caption, column.width,
                                                        false, -1, true));
    }
    grid.SetLayoutId(layoutId);
}

void CSummaryReportView::CreateColumns(int first)
{
    AddSummaryColumns(first, kSummaryColumnCount, kSummaryLayoutId);
}

std::unique_ptr<CDReportRowData> CSummaryReportView::ReadRow(CppSQLite3Table& table)
{
    return std::make_unique<CDReportRecordRow>(ReadSummaryRow(table));
}

void CSummaryReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    CDReportRecordRow::AddTo(GetReportCtrl(), std::move(row));
}

void CSummaryExpressReportView::CreateColumns(int first)
{
    AddSummaryColumns(first, kSummaryExpressColumnCount, kSummaryExpressLayoutId);
}

std::unique_ptr<CDReportRowData> CSummaryExpressReportView::ReadRow(CppSQLite3Table& table)
{
    return std::make_unique<CDReportRecordRow>(ReadSummaryExpressRow(table));
}
