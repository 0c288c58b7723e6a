#pragma once

// CGoodsReportView: the goods report's grid: the six item columns with the
// short title editable in place, a thumbnail preview line under each row
// (pictures are read only for rows that are drawn), layout 14. The worker
// reads each row of the statement; the UI thread builds its record. UI
// thread but for ReadRow.

#include "ui/DReportDBViewBase.h"

class CGoodsReportView : public CDReportDBViewBase {
protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
