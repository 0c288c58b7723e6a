#pragma once

// CTradeReportView: the trade list's view. Its worker reads each row of the
// list's SELECT into a TradeRecord and builds its CTradeReportRecord, keyed
// by the tid; the UI thread only adds the finished records to the grid.
// Columns from kTradeListColumns, saved layout 5.

#include "ui/DReportDBViewBase.h"

class CTradeReportView : public CDReportDBViewBase {
public:
    CTradeReportView();

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
