#pragma once

// CPackageReportView: the package list's view. Its worker reads each row of
// the list's SELECT into a PackageBatchRecord; the UI thread turns each into
// a CPackageReportRecord keyed by the package id. Columns from
// kPackageListColumns, saved layout 3.

#include "db/PackageBatchRecord.h"
#include "ui/DReportDBViewBase.h"

/// A package row on its way from the worker to the UI thread.
struct PackageListRowData : CDReportRowData {
    PackageBatchRecord package;
};

class CPackageReportView : public CDReportDBViewBase {
protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;
};
