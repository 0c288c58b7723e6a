#pragma once

// COrderReportView: the sub-order list's view. Its worker reads each row of
// the list's SELECT into a CTBOrderItem; the UI thread turns each into a
// COrderReportRecord keyed by the oid. Columns from kOrderListColumns,
// saved layout 6.

#include "db/TBOrderItem.h"
#include "ui/DReportDBViewBase.h"

/// A sub-order row on its way from the worker to the UI thread.
struct OrderListRowData : CDReportRowData {
    CTBOrderItem order;
};

class COrderReportView : public CDReportDBViewBase {
protected:
    void CreateColumns(int first) override;
    /// Reads the row with ReadOrderListRow.
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
