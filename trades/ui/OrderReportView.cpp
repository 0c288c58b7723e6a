#include "trades/ui/OrderReportView.h"

#include "trades/ListRowReaders.h"
#include "trades/OrderListColumns.h"
#include "trades/OrderReportRecord.h"
#include "trades/ui/ReportColumns.h"

void COrderReportView::CreateColumns(int first)
{
    AddReportColumns(GetReportCtrl(), kOrderListColumns.data(), kOrderListColumns.size(), first,
                     kOrderListLayoutId);
}

std::unique_ptr<CDReportRowData> COrderReportView::ReadRow(CppSQLite3Table& table)
{
    auto row = std::make_unique<OrderListRowData>();
    ReadOrderListRow(table, row->order);
    return row;
}

void COrderReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    auto record = std::make_unique<COrderReportRecord>();
    record->FillFromRow(std::move(static_cast<OrderListRowData&>(*row).order));
    GetReportCtrl().AddRecord(std::move(record));
}
