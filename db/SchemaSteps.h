#pragma once

// The two schema patterns every database uses while it is being opened:
// creating the tables that are missing, and rebuilding a table that lacks
// its newest column. Both use the connection directly and raise
// CppSQLite3Exception; the opening boundary catches.

#include "db/SQLite3DBEx.h"

#include <span>
#include <vector>

struct TableSchema {
    const char* name;
    const char* createSql;
    std::vector<const char*> indexSqls;
};

/// A column added in a later version: the table is rebuilt with `schema`
/// and every stored row gets `newColumnValue` (an SQL literal).
struct ColumnMigration {
    TableSchema schema;
    const char* newColumnDefinition; ///< as the stored create text holds it, e.g. ",status integer"
    const char* newColumnValue;
};

/// The number of tables called `name` ("select count(*) from sqlite_master ...").
int CountTables(CppSQLite3DB& db, const char* name);

/// In one transaction, creates each missing table of the list, in order,
/// with its indexes.
void CreateMissingTables(CppSQLite3DB& db, std::span<const TableSchema> tables);

/// Brings the table to its current form in one transaction: copies it to
/// "<name>_tmp", recreates it and copies the rows back with the new column.
/// A copy table left by an interrupted rebuild of an earlier version is
/// restored first when the table is missing or empty, and dropped otherwise.
void MigrateTableColumn(CSQLite3DBEx& db, const ColumnMigration& migration);
