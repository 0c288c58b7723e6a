#pragma once

// The row readers of the trade workspace's lists and of the grouped
// sub-order list: the current row of a result of the list's own SELECT
// (kTradeListSelectColumns, kOrderListSelectColumns resp.
// kGroupOrderSelectColumns, in that order) into the list's row structure.
// Integer columns are read as numbers, all others as text (NULL: empty).
// Fields the SELECT does not name are left alone. Any thread.

#include "db/CppSQLite3.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"
#include "trades/GroupOrderRow.h"

/// The text of a column of the current row; NULL gives an empty text.
std::wstring TextField(const CppSQLite3Table& table, int field);

void ReadTradeListRow(const CppSQLite3Table& table, TradeRecord& row);
void ReadOrderListRow(const CppSQLite3Table& table, CTBOrderItem& row);
/// Also computes the row's receiver identity.
void ReadGroupOrderRow(const CppSQLite3Table& table, GroupOrderRow& row);
