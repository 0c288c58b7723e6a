#pragma once

// The statements of the trade table: the column list the loaders select with,
// the insert and update texts the download runs (alone or many in one
// transaction), and the reader of a selected row. Builders touch no database
// and may run on any thread; the runners go through the wrappers' lock.
//
// Field lists follow the rule of db/RecordStatements.h ("" = every column).
// Texts are stored exactly: apostrophes are doubled inside their literal.
// Time stamps are local time plus the platform clock offset.

#include "db/CppSQLite3.h"
#include "db/SQLite3DBEx.h"
#include "db/TradeRecord.h"

#include <string>
#include <string_view>

/// The 65 columns in reading order, joined by ",".
const std::wstring& GetTradeColumnList();

/// Fills the record from a row selected with GetTradeColumnList; the
/// commission fee is taken from receiver_zip. Returns 65.
int ReadTradeRow(const CppSQLite3Query& query, TradeRecord& record);

/// "update trade set ... where tid='<tid>';": the platform's changeable
/// columns, then dbstate 2 and dbmodified.
std::wstring BuildTradeUpdateSql(std::wstring_view tid, std::wstring_view fieldList,
                                 const TradeRecord& record);

/// "insert into trade(...) values (...);" of the record as it is, with
/// dbstate 3 and equal dbmodified and dbcreated.
std::wstring FormatTradeInsertSql(std::wstring_view fieldList, const TradeRecord& record);

/// FormatTradeInsertSql after clearing in the record what a new trade never
/// carries: trade_expand, trade_expandid, custom1, custom2, removeflag, dbflag.
std::wstring BuildTradeInsertSql(std::wstring_view fieldList, TradeRecord& record);

/// Runs BuildTradeInsertSql: 1 when inserted, -2 on failure (a tid already
/// stored among them).
int InsertTrade(CSQLite3DBEx& db, std::wstring_view fieldList, TradeRecord& record);

/// Runs BuildTradeUpdateSql: 1 when the trade is stored, 0 when not, -2 on failure.
int UpdateTrade(CSQLite3DBEx& db, std::wstring_view tid, std::wstring_view fieldList,
                const TradeRecord& record);
