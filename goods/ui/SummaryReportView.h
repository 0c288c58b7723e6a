#pragma once

// The grids of the summary windows: CSummaryReportView shows the sales
// summary's eight columns (layout 11), CSummaryExpressReportView the express
// summary's three (layout 12). Neither has a tick column. The worker builds
// each row's finished record; the UI thread appends it. UI thread but for
// ReadRow.

#include "ui/DReportDBViewBase.h"

class CSummaryReportView : public CDReportDBViewBase {
public:
    CSummaryReportView();

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;

    /// Adds the first count columns of the summary table.
    void AddSummaryColumns(int first, int count, int layoutId);
};

class CSummaryExpressReportView : public CSummaryReportView {
protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
};
