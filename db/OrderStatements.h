#pragma once

// The statements of the sub-order table (tradeorder), as db/TradeStatements.h
// has them for trades: the column list in reading order, insert and update
// texts and the row reader. A sub-order's package_id lives only in the
// table: inserts write 0, updates and the reader leave it alone.

#include "db/CppSQLite3.h"
#include "db/SQLite3DBEx.h"
#include "db/TBOrderItem.h"

#include <string>
#include <string_view>

/// The 74 columns in reading order (the table's own order), joined by ",".
const std::wstring& GetOrderColumnList();

/// Fills the record from a row selected with GetOrderColumnList, skipping
/// package_id. Returns 73.
int ReadOrderRow(const CppSQLite3Query& query, CTBOrderItem& record);

/// "update tradeorder set ... where tid='<tid>' and oid='<oid>';": the
/// platform's changeable columns, then dbstate 2 and dbmodified. Item data,
/// tradeinfo and the waybill, print, package and local columns stay.
std::wstring BuildOrderUpdateSql(std::wstring_view tid, std::wstring_view oid,
                                 std::wstring_view fieldList, const CTBOrderItem& record);

/// "insert into tradeorder(...) values (...);" with package_id 0, dbstate 3
/// and equal dbmodified and dbcreated.
std::wstring BuildOrderInsertSql(std::wstring_view fieldList, const CTBOrderItem& record);

/// BuildOrderInsertSql after clearing in the record what a new sub-order
/// never carries: waybill and print fields, the local extension, the custom
/// texts, removeflag and dbflag. stock_num and stock_time are kept.
std::wstring PrepareOrderInsertSql(std::wstring_view fieldList, CTBOrderItem& record);

/// Runs PrepareOrderInsertSql: 1 when inserted, -2 on failure (an oid
/// already stored among them).
int InsertOrder(CSQLite3DBEx& db, std::wstring_view fieldList, CTBOrderItem& record);

/// Runs BuildOrderUpdateSql: 1 when the sub-order is stored under that trade,
/// 0 when not, -2 on failure.
int UpdateOrder(CSQLite3DBEx& db, std::wstring_view tid, std::wstring_view oid,
                std::wstring_view fieldList, const CTBOrderItem& record);
