#include "trades/ui/TradeReportView.h"

#include "trades/ListRowReaders.h"
#include "trades/TradeListColumns.h"
#include "trades/TradeReportRecord.h"
#include "trades/ui/ReportColumns.h"

void CTradeReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kTradeListColumns.data(), kTradeListColumns.size(), first,
                     kTradeListLayoutId);
}

std::unique_ptr<CDReportRowData> CTradeReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<TradeListRowData>();
    ReadTradeListRow(table, row->trade);
    return row;
}

void CTradeReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<CTradeReportRecord>();
    record->FillFromRow(std::move(static_cast<TradeListRowData&>(*row).trade));
    GetReportCtrl().AddRecord(std::move(record));
}
