/*
 * Loads the list in two steps: ReadRow turns a result row into a finished record away from the
 * grid, and AddRecordFromRow later hands it to the grid.
 */
#include "trades/ui/TradeReportView.h"

#include "trades/ListRowReaders.h"
#include "trades/TradeListColumns.h"
#include "trades/TradeReportRecord.h"
#include "trades/ui/ReportColumns.h"
#include "ui/DReportRecordRow.h"

CTradeReportView::CTradeReportView()
{
    // Building the records is most of a load's work: several threads share it.
    SetRowThreads(kListRowThreads);
}

void CTradeReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kTradeListColumns.data(), kTradeListColumns.size(), first,
                     kTradeListLayoutId);
}

std::unique_ptr<CDReportRowData> CTradeReportView::ReadRow(CppSQLite3Table& table)
{
    // Several threads may be in here at once, so only locals are used and the grid is not touched.
    TradeRecord trade;
    ReadTradeListRow(table, trade);
    auto record = std::make_unique<CTradeReportRecord>();
    record->FillFromRow(std::move(trade));
    return std::make_unique<CDReportRecordRow>(std::move(record));
}

void CTradeReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    CDReportRecordRow::AddTo(GetReportCtrl(), std::move(row));
}
