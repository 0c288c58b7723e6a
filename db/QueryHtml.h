#pragma once

// The result page of the query tool: every row of a query as one HTML
// table, numbered from 0, under a line with the row count.

#include "db/CppSQLite3.h"

#include <string>

/// Renders the query from its current (first) row to its end. Column names
/// and values are escaped, so text in the database cannot add markup to the
/// page; NULL gives an empty cell. A failing step finalises the query and
/// raises its CppSQLite3Exception.
std::wstring RenderQueryHtml(CppSQLite3Query& query);
