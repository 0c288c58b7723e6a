#pragma once

// COrderReportView: the sub-order list's view. Its worker reads each row of
// the list's SELECT into a CTBOrderItem and builds its COrderReportRecord,
// keyed by the oid; the UI thread only adds the finished records to the
// grid. Columns from kOrderListColumns, saved layout 6.

#include "ui/DReportDBViewBase.h"

class COrderReportView : public CDReportDBViewBase {
public:
    COrderReportView();

protected:
    void CreateColumns(int first) override;
    /// Reads the row with ReadOrderListRow and builds its record.
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
