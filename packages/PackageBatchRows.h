#pragma once

// The batch rows (batchpackage) of the package builder and the user's
// print-item order (print_custom_content_order). Texts enter the statements
// as quoted literals. Any thread; the database serialises the statements.

#include <string>
#include <vector>

class CUserDB;

struct PackageBatchRow {
    std::wstring code;
    std::wstring name;
    std::wstring created;
    int oidcount = 0;
    int goodsnum = 0;
    int packagecount = 0;
    std::wstring expressname;
    int templateId = 0;
    std::wstring templateName;
};

/// The new row's id; not above 0 when it could not be inserted.
int InsertBatchRow(CUserDB& db, const PackageBatchRow& row);
/// Sets the row's desc (the result summary markup) and its counts to those
/// of the packages it really holds.
int UpdateBatchResult(CUserDB& db, int batchId, const std::wstring& desc, int oidcount,
                      int goodsnum, int packagecount);
/// Removes the row outright (a batch that obtained no waybill).
int DeleteBatchRow(CUserDB& db, int batchId);

/// The print ids in id order; empty when the query fails.
std::vector<int> LoadPrintItemOrder(CUserDB& db);
