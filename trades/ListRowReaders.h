#pragma once

// The row readers of the trade workspace's lists: the current row of a result
// of the list's own SELECT (kTradeListSelectColumns resp.
// kOrderListSelectColumns, in that order) into the list's row structure.
// Integer columns are read as numbers, all others as text (NULL: empty).
// Fields the SELECT does not name are left alone. Any thread.

#include "db/CppSQLite3.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"

/// The text of a column of the current row; NULL gives an empty text.
std::wstring TextField(const CppSQLite3Table& table, int field);

void ReadTradeListRow(const CppSQLite3Table& table, TradeRecord& row);
void ReadOrderListRow(const CppSQLite3Table& table, CTBOrderItem& row);
