#pragma once

// The row readers of the package workspace's lists: the current row of a
// result of the list's own SELECT (kPackageListSelectColumns resp.
// kBatchListSelectColumns) into the list's row structure. Integer columns
// are read as numbers (NULL: 0), all others as text (NULL: empty). Any thread.

#include "db/CppSQLite3.h"
#include "db/PackageBatchRecord.h"

#include <string>

/// A batch row of the batch list.
struct BatchPackageRow {
    int id = 0;
    std::wstring name;
    int packageCount = 0; ///< the packages the batch was built with
    int goodsCount = 0;
    int orderCount = 0;
    std::wstring created;
    std::wstring expressName;
    std::wstring expressTemplateName;
    std::wstring expressPrintTime;
    std::wstring invoiceTemplateName;
    std::wstring invoicePrintTime;
    std::wstring desc;         ///< the builder's summary markup
    int validPackageCount = 0; ///< the live packages still in the batch

    bool operator==(const BatchPackageRow&) const = default;
};

/// The printer names are selected but not read: they stay empty.
void ReadPackageListRow(const CppSQLite3Table& table, PackageBatchRecord& row);
void ReadBatchListRow(const CppSQLite3Table& table, BatchPackageRow& row);
