#pragma once

// CStockReportView: the stock list's grid over the goods rows of one
// account: the 18 columns of CStockReportRecord, saved under layout 1. Rows
// are read on the loader thread in the order of kStockListColumns.

#include "ui/DReportDBViewBase.h"

class CStockReportView : public CDReportDBViewBase {
public:
    ~CStockReportView() override;

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
