#pragma once

// The rows of the summary windows: a sales summary row (per item, SKU or
// merchant code: quantity, unit price, order count, sales, discount,
// adjustment) and an express summary row (packages per express company),
// their column tables, how a row of the window's statements becomes a
// record, and the cells each writes to the summary's export file. Records
// have no tick box. Any thread may build records; the grid owns them on the
// UI thread.

#include "common/ReportRecordBase.h"

#include <string>
#include <vector>

class CppSQLite3Table;

struct SummaryColumn {
    const wchar_t* caption;
    const wchar_t* fieldName;
    int width;
};

/// The sales summary's eight columns; the express summary shows the first three.
inline constexpr int kSummaryColumnCount = 8;
inline constexpr int kSummaryExpressColumnCount = 3;
extern const SummaryColumn kSummaryColumns[kSummaryColumnCount];
/// Saved column layouts of the two grids.
inline constexpr int kSummaryLayoutId = 11;
inline constexpr int kSummaryExpressLayoutId = 12;

/// A summary record: its cells as the export file writes them.
class CSummaryRecordBase : public CDReportRecordBase {
public:
    using CDReportRecordBase::CDReportRecordBase;
    /// The line's cells; a footer (totals) line leaves the key and unit price empty.
    virtual std::vector<std::wstring> CsvCells(bool footer) const = 0;
};

class CSummaryReportRecord : public CSummaryRecordBase {
public:
    CSummaryReportRecord(std::wstring caption, std::wstring key, double quantity, double price,
                         double orders, double sales, double discount, double adjustment);
    std::vector<std::wstring> CsvCells(bool footer) const override;

    CXTPReportRecordItemText m_caption;
    CXTPReportRecordItemText m_groupKey;
    CXTPReportRecordItemNumber m_quantity;
    CReportRecordItemPrice m_price;
    CXTPReportRecordItemNumber m_orders;
    CReportRecordItemPrice m_sales;
    CReportRecordItemPrice m_discount;
    CReportRecordItemPrice m_adjustment;
};

class CSummaryExpressReportRecord : public CSummaryRecordBase {
public:
    CSummaryExpressReportRecord(std::wstring name, std::wstring code, double count);
    std::vector<std::wstring> CsvCells(bool footer) const override;

    CXTPReportRecordItemText m_name;
    CXTPReportRecordItemText m_code;
    CXTPReportRecordItemNumber m_count;
};

/// The current row of a detail statement: caption, key, quantity, unit
/// price, order count, sales, discount, adjustment.
std::unique_ptr<CSummaryReportRecord> ReadSummaryRow(const CppSQLite3Table& table);
/// Name, code, count.
std::unique_ptr<CSummaryExpressReportRecord> ReadSummaryExpressRow(const CppSQLite3Table& table);
/// The "总计" record of a totals result (quantity, order count, sales,
/// discount, adjustment; resp. the count); null when it has no row.
std::unique_ptr<CSummaryReportRecord> ReadSummaryTotals(CppSQLite3Table& table);
std::unique_ptr<CSummaryExpressReportRecord> ReadSummaryExpressTotals(CppSQLite3Table& table);

/// A stored count or quantity as the export writes it: truncated towards zero.
std::wstring SummaryCountText(double value);
/// A money value as the export writes it: two decimals, no currency sign.
std::wstring SummaryMoneyText(double value);
