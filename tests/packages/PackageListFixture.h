#pragma once

// Package and batch rows for the package list tests, written with plain
// inserts: every column named in the call, every value a text literal
// (SQLite stores numbers of integer columns as integers). A package starts
// live, unshipped and unprinted; a batch starts live with no step done.

#include "common/SqlLiteral.h"
#include "db/SQLite3DBEx.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace daxtest {

using ColumnValues = std::vector<std::pair<std::wstring, std::wstring>>;

inline int InsertListRow(CSQLite3DBEx& db, const wchar_t* table, ColumnValues defaults,
                         const ColumnValues& values)
{
    for (const auto& [column, value] : values) {
        bool replaced = false;
        for (auto& entry : defaults)
            if (entry.first == column) {
                entry.second = value;
                replaced = true;
            }
        if (!replaced)
            defaults.emplace_back(column, value);
    }
    std::wstring columns, literals;
    for (const auto& [column, value] : defaults) {
        columns += (columns.empty() ? L"" : L",") + column;
        literals += (literals.empty() ? L"" : L",") + SqlQuote(value);
    }
    const int id = db.ExecInsertWide(L"insert into " + std::wstring(table) + L"(" + columns +
                                     L") values(" + literals + L");");
    EXPECT_GT(id, 0) << "insert into " << table;
    return id;
}

inline int StoreListBatch(CSQLite3DBEx& db, const ColumnValues& values)
{
    return InsertListRow(db, L"batchpackage",
                         {{L"dbflag", L"0"},
                          {L"consign_time", L""},
                          {L"express_print_time", L""},
                          {L"invoice_print_time", L""}},
                         values);
}

inline int StoreListPackage(CSQLite3DBEx& db, const ColumnValues& values)
{
    return InsertListRow(db, L"packageinfo",
                         {{L"dbflag", L"0"},
                          {L"is_consign", L"0"},
                          {L"is_express_print", L"0"},
                          {L"is_invoice_print", L"0"},
                          {L"consign_time", L""},
                          {L"express_print_time", L""},
                          {L"invoice_print_time", L""}},
                         values);
}

} // namespace daxtest
