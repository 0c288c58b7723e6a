#pragma once

// CBatchPackageReportView: the batch list's view. Its worker reads each row
// of the list's SELECT into a BatchPackageRow; the UI thread turns each into
// a CBatchPackageReportRecord keyed by the batch id. Columns from
// kBatchListColumns, saved layout 4.

#include "packages/PackageListRows.h"
#include "ui/DReportDBViewBase.h"

struct BatchListRowData : CDReportRowData {
    BatchPackageRow batch;
};

class CBatchPackageReportView : public CDReportDBViewBase {
protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
