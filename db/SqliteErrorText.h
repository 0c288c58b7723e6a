#pragma once

// The names the wrapper gives SQLite's result codes, and the text of a
// wrapper exception as the query tool shows it.

#include "db/CppSQLite3.h"

#include <string>

/// "SQLITE_ERROR", "SQLITE_BUSY", ... for SQLite's primary result codes,
/// "CPPSQLITE_ERROR" for the wrapper's own 1000, "UNKNOWN_ERROR" otherwise.
const char* SqliteErrorCodeName(int code);

/// "%s[%d]: %s" of the code's name, the code and the message.
std::string FormatSqliteError(const CppSQLite3Exception& error);
