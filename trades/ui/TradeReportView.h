#pragma once

// CTradeReportView: the trade list's view. Its worker reads each row of the
// list's SELECT into a TradeRecord; the UI thread turns each into a
// CTradeReportRecord keyed by the tid. Columns from kTradeListColumns,
// saved layout 5.

#include "db/TradeRecord.h"
#include "ui/DReportDBViewBase.h"

/// A trade row on its way from the worker to the UI thread.
struct TradeListRowData : CDReportRowData {
    TradeRecord trade;
};

class CTradeReportView : public CDReportDBViewBase {
protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
