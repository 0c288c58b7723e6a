#include "goods/ui/SummaryReportView.h"

#include "goods/SummaryReportRecord.h"

namespace {

struct SummaryRow : CDReportRowData {
    std::unique_ptr<CDReportRecordBase> record;
};

std::unique_ptr<CDReportRowData> Hold(std::unique_ptr<CDReportRecordBase> record)
{
    auto row = std::make_unique<SummaryRow>();
    row->record = std::move(record);
    return row;
}

} // namespace

CSummaryReportView::CSummaryReportView()
{
    SetTickColumnOn(false);
}

void CSummaryReportView::AddSummaryColumns(int first, int count, int layoutId)
{
    CDReportCtrlBase& grid = GetReportCtrl();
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
    return Hold(ReadSummaryRow(table));
}

void CSummaryReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    GetReportCtrl().AddRecord(std::move(static_cast<SummaryRow&>(*row).record));
}

void CSummaryExpressReportView::CreateColumns(int first)
{
    AddSummaryColumns(first, kSummaryExpressColumnCount, kSummaryExpressLayoutId);
}

std::unique_ptr<CDReportRowData> CSummaryExpressReportView::ReadRow(CppSQLite3Table& table)
{
    return Hold(ReadSummaryExpressRow(table));
}
