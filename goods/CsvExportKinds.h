#pragma once

// The rows of the four CSV exports: order lines (sub-orders), packages,
// trades and exchange slips. Each kind has a field table whose index is the
// field id kept in field templates, so the order of a table is part of the
// format; each writes one row per record in the chosen fields' order.

#include "goods/CsvExportWriter.h"

#include <span>
#include <string_view>
#include <vector>

class CppSQLite3Query;
struct PackageBatchRecord;
struct TradeRecord;

enum class CsvExportKind { ExchangeSlips, OrderLines, Packages, Trades };

/// The field captions of a kind, in field id order.
std::span<const std::wstring_view> CsvExportFieldCaptions(CsvExportKind kind);

/// The columns of tradeorder an order line is read from, in field order
/// (field 27 reads the sales attributes of field 7 again).
const std::string& OrderLineColumnList();
/// The column's text as wide text (NULL reads as empty): a view of a buffer
/// of the calling thread, valid until its next call.
std::wstring_view ExportColumnText(const CppSQLite3Query& row, int column);

/// One row each; ids outside the table give empty cells. The order line's
/// row comes from a select of OrderLineColumnList; its field 27 writes one
/// cell per sales attribute (none when it has none).
void WriteOrderLineRow(CsvExportWriter& writer, const CppSQLite3Query& row,
                       const std::vector<int>& fields);
void WritePackageRow(CsvExportWriter& writer, const PackageBatchRecord& package,
                     const std::vector<int>& fields);
void WriteTradeRow(CsvExportWriter& writer, const TradeRecord& trade,
                   const std::vector<int>& fields);

/// The values of one exchange slip, in the exchange table's order.
struct ExchangeSlipValues {
    std::wstring orderNumbers;
    int orderCount = 0;
    std::wstring state, city, district, town, address, name, mobile, phone, virtualNumber;
    std::wstring seller;
    int goodsCount = 0;
    std::wstring outerIids, skuProperties, goods;
};
void WriteExchangeSlipRow(CsvExportWriter& writer, const ExchangeSlipValues& slip,
                          const std::vector<int>& fields);

/// The values the order line's field 27 gives: the text after each
/// attribute's first ':' (nothing when the colon comes first or is missing).
std::vector<std::wstring> SplitSalesAttributes(const std::wstring& skuProperties);
