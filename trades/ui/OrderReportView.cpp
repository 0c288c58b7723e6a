/*
 * Carries a row from the SELECT to the grid in two steps. ReadRow builds a complete record off the
 * UI thread, and AddRecordFromRow later hands it to the grid.
 */
#include "trades/ui/OrderReportView.h"

#include "trades/ListRowReaders.h"
#include "trades/OrderListColumns.h"
#include "trades/OrderReportRecord.h"
#include "trades/ui/ReportColumns.h"
#include "ui/DReportRecordRow.h"

COrderReportView::COrderReportView()
{
    // Building the records is most of a load's work: several threads share it.
    SetRowThreads(kListRowThreads);
}

void COrderReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kOrderListColumns.data(), kOrderListColumns.size(), first,
                     kOrderListLayoutId);
}

std::unique_ptr<CDReportRowData> COrderReportView::ReadRow(CppSQLite3Table& table)
{
    // Order and record are local to the call, so threads share neither. Grid access belongs in
    // AddRecordFromRow.
    CTBOrderItem order;
    ReadOrderListRow(table, order);
    auto record = std::make_unique<COrderReportRecord>();
    record->FillFromRow(std::move(order));
    return std::make_unique<CDReportRecordRow>(std::move(record));
}

void COrderReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    CDReportRecordRow::AddTo(GetReportCtrl(), std::move(row));
}
