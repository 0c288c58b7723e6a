/*
 * Creates absent tables and rebuilds a table that lacks its newest column. MigrateTableColumn
 * first settles a leftover copy table, then looks at the stored create text, and rebuilds only if
 * the column is not in it. Changes of several statements run through InTransaction, which works
 * because SQLite rolls back table creation and dropping like any other write. None of this may be
 * called with a transaction already open, since the begin would raise.
 */
#include "db/SchemaSteps.h"

#include "common/Log.h"
#include "db/SqlText.h"

#include <string>

namespace {

// Runs the statements as one transaction; on failure rolls back and raises.
template <typename Body> void InTransaction(CppSQLite3DB& db, Body&& body)
{
    // Stands outside the try: if the begin fails because a transaction is already open, the
    // exception leaves without rolling that one back.
    db.execDML("begin transaction;");
    try {
        body();
        db.execDML("commit;");
    } catch (...) {
        // SQLite ends the transaction itself after some errors, such as a full disk, and a
        // rollback would then fail. An error of the rollback is dropped so that the caller gets
        // the first one.
        if (db.inTransaction()) {
            try {
                db.execDML("rollback;");
            } catch (...) {
            }
        }
        throw;
    }
}

void CreateTable(CppSQLite3DB& db, const TableSchema& table)
{
    db.execDML(table.createSql);
    for (const char* index : table.indexSqls)
        db.execDML(index);
}

int ColumnCount(CppSQLite3DB& db, const std::string& table)
{
    return db.getTable(("pragma table_info(" + table + ");").c_str()).numRows();
}

// Refills the table from the copy an interrupted rebuild left behind.
void RestoreFromCopy(CppSQLite3DB& db, const ColumnMigration& migration, const std::string& copy)
{
    const std::string table = migration.schema.name;
    // Existence is tested first because counting the rows of a missing table would raise.
    if (db.tableExists(table.c_str()) &&
        db.execScalar(("select count(*) from " + table + ";").c_str()) > 0) {
        // The table holds the rows; the copy is stale.
        db.execDML(("DROP TABLE " + copy + ";").c_str());
        return;
    }
    const int copyColumns = ColumnCount(db, copy);
    InTransaction(db, [&] {
        db.execDML(("DROP TABLE IF EXISTS " + table + ";").c_str());
        CreateTable(db, migration.schema);
        const int columns = ColumnCount(db, table);
        std::string rows = copy + ".*";
        // With 6 columns in the new table, a copy of 5 is in the old form and gets the new value
        // appended, and a copy of 6 goes in as it is. Any other count raises, and the rollback
        // keeps both table and copy. Values are matched by position, so the new column must be the
        // last one in the schema.
        if (copyColumns + 1 == columns)
            rows += std::string(",") + migration.newColumnValue;
        else if (copyColumns != columns)
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "copy table " + copy + " does not fit");
        db.execDML(("insert into " + table + " select " + rows + " from " + copy + ";").c_str());
        db.execDML(("DROP TABLE " + copy + ";").c_str());
    });
    LogError("restored table %s from %s", table.c_str(), copy.c_str());
}

} // namespace

int CountTables(CppSQLite3DB& db, const char* name)
{
    const std::string sql = "select count(*) from sqlite_master where type='table' and name=" +
                            SqlQuote(std::string_view(name));
    return db.execScalar(sql.c_str());
}

void CreateMissingTables(CppSQLite3DB& db, std::span<const TableSchema> tables)
{
    InTransaction(db, [&] {
        for (const TableSchema& table : tables) {
            if (CountTables(db, table.name) < 1)
                CreateTable(db, table);
        }
    });
}

void MigrateTableColumn(CSQLite3DBEx& db, const ColumnMigration& migration)
{
    const std::string table = migration.schema.name;
    const std::string copy = table + "_tmp";
    // Has to come before the rebuild, whose create statement would fail on an existing copy table.
    if (CountTables(db, copy.c_str()) > 0)
        RestoreFromCopy(db, migration, copy);

    CppSQLite3Table stored =
        db.GetTable("SELECT sql FROM sqlite_master WHERE type = 'table' AND name=" +
                    SqlQuote(std::string_view(table)));
    // GetTable gives no rows on a failed read as well as for a missing table; either way nothing
    // is changed.
    if (stored.numRows() != 1)
        return;
    stored.setRow(0);
    // A plain text search, so case and spacing must match the create text exactly. The schema's
    // own createSql has to contain this definition too, or the table would be rebuilt at every
    // opening.
    if (std::string(stored.getStringField(0)).find(migration.newColumnDefinition) !=
        std::string::npos)
        return;

    // One transaction: an interruption leaves the table as it was.
    InTransaction(db, [&] {
        db.execDML(("create table " + copy + " as select * from " + table + ";").c_str());
        // Dropping the table also drops its indexes, which frees their names for CreateTable.
        db.execDML(("DROP TABLE " + table + ";").c_str());
        CreateTable(db, migration.schema);
        db.execDML(("insert into " + table + " select " + copy + ".*," + migration.newColumnValue +
                    " from " + copy + ";")
                       .c_str());
        db.execDML(("DROP TABLE " + copy + ";").c_str());
    });
}
