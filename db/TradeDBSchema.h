#pragma once

// The trade database's twenty tables and the steps of every opening: create
// what is missing, bring an older package table and an older table of kept
// waybill numbers to their current form, make the missing indexes and mark
// every stored trade and sub-order unchanged.
// The steps raise CppSQLite3Exception; the opening boundary catches.

#include "db/SQLite3DBEx.h"
#include "db/SchemaSteps.h"

#include <span>

/// The tables in the order they are created, each with its indexes.
std::span<const TableSchema> TradeDBTables();

/// Every step of an opening, the reset of the row states included, in the
/// calling thread (CUserTradeDB leaves most of the reset to a worker).
/// `addDefaultExchangeTemplate` adds the default delivery-note template row
/// when its table is created.
void CreateTradeDBSchema(CSQLite3DBEx& db, bool addDefaultExchangeTemplate);

/// The missing tables and the migrations of the package table and the kept
/// waybill numbers: the opening's steps before its indexes and the reset.
void CreateTradeDBTables(CSQLite3DBEx& db, bool addDefaultExchangeTemplate);

/// The indexes every opening makes when missing, as one SQL text.
const char* TradeDBOpeningIndexes();

/// Sets dbstate to 1 (unchanged) on every trade and sub-order that has
/// another state, so 2 and 3 mean changed or added since this opening. The
/// rows are found through two partial indexes, so the work grows with the
/// rows changed, not with the database. The opening's indexes missing from
/// an older file are made in the same transaction.
void ResetRowStates(CSQLite3DBEx& db);

/// Rebuilds a package table that lacks package_ex, every package keeping its
/// columns and getting an empty package_ex. A current table is left alone.
void MigratePackageInfoTable(CSQLite3DBEx& db);
