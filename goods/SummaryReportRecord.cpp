/*
 * Carries summary figures from a query result into grid rows and from there into export text. The
 * readers convert fields by position, the constructors store them in cell members and register
 * these with the base class, and CsvCells formats the cells' values again. The detail readers use
 * the table's current row, so the caller must set it first, while the totals readers select row 0
 * themselves. Statement fields, constructor arguments and columns depend on one another by order
 * alone.
 */
#include "goods/SummaryReportRecord.h"

#include "common/TextConversion.h"
#include "db/CppSQLite3.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

const SummaryColumn kSummaryColumns[kSummaryColumnCount] = {
    {L"分类标题", L"caption", 300},
    {L"分类键值", L"id", 120},
    {L"件数", L"num", 60},
    {L"单价", L"tid", 80},
    {L"订单数量", L"oid", 60},
    {L"销售额", L"payment", 120},
    {L"优惠额", L"discount_fee", 120},
    {L"调整额", L"adjust_fee", 120},
};

namespace {

constexpr const wchar_t* kTotalsCaption = L"总计";

std::wstring TextField(const CppSQLite3Table& table, int field)
{
    return Utf8ToWide(table.getStringField(field, ""));
}

// A null field reads as "0", and strtod gives 0 for a text that does not start with a number.
double NumberField(const CppSQLite3Table& table, int field)
{
    return std::strtod(table.getStringField(field, "0"), nullptr);
}

// Integer columns: SQLite hands sums of integers as integers; a text or real
// stored there still reads as its whole part.
double IntegerField(const CppSQLite3Table& table, int field)
{
    // Truncation goes towards zero: 3.7 becomes 3 and -3.7 becomes -3.
    return std::trunc(NumberField(table, field));
}

} // namespace

CSummaryReportRecord::CSummaryReportRecord(std::wstring caption, std::wstring key, double quantity,
                                           double price, double orders, double sales,
                                           double discount, double adjustment)
    : CSummaryRecordBase(kSummaryColumnCount, false), m_caption(std::move(caption)),
      m_groupKey(std::move(key)), m_quantity(quantity), m_price(price), m_orders(orders),
      m_sales(sales), m_discount(discount), m_adjustment(adjustment)
{
    // The cells are members of the record and are registered by address in column order, so a new
    // cell belongs at its column's place in this list. The explicit element type is needed because
    // the cells are of different classes.
    for (CXTPReportRecordItem* item : std::initializer_list<CXTPReportRecordItem*>{
             &m_caption, &m_groupKey, &m_quantity, &m_price, &m_orders, &m_sales, &m_discount,
             &m_adjustment})
        AddItem(item);
    // The key is read back from the cell because the parameter has been moved from.
    m_key = m_groupKey.GetValue();
}

std::vector<std::wstring> CSummaryReportRecord::CsvCells(bool footer) const
{
    // The totals record holds an empty key and a price of 0.0; leaving the price blank keeps a
    // meaningless 0.00 out of the totals line.
    return {m_caption.GetValue(),
            footer ? std::wstring() : m_groupKey.GetValue(),
            SummaryCountText(m_quantity.GetValue()),
            footer ? std::wstring() : SummaryMoneyText(m_price.GetValue()),
            SummaryCountText(m_orders.GetValue()),
            SummaryMoneyText(m_sales.GetValue()),
            SummaryMoneyText(m_discount.GetValue()),
            SummaryMoneyText(m_adjustment.GetValue())};
}

CSummaryExpressReportRecord::CSummaryExpressReportRecord(std::wstring name, std::wstring code,
                                                         double count)
    : CSummaryRecordBase(kSummaryExpressColumnCount, false), m_name(std::move(name)),
      m_code(std::move(code)), m_count(count)
{
    AddItem(&m_name);
    AddItem(&m_code);
    AddItem(&m_count);
    // As in the sales record, the key comes from the cell, since code was moved into it.
    m_key = m_code.GetValue();
}

std::vector<std::wstring> CSummaryExpressReportRecord::CsvCells(bool footer) const
{
    return {m_name.GetValue(), footer ? std::wstring() : m_code.GetValue(),
            SummaryCountText(m_count.GetValue())};
}

std::unique_ptr<CSummaryReportRecord> ReadSummaryRow(const CppSQLite3Table& table)
{
    // Eight fields are read without a check, so the detail statement must return at least that
    // many.
    return std::make_unique<CSummaryReportRecord>(TextField(table, 0), TextField(table, 1),
                                                  IntegerField(table, 2), NumberField(table, 3),
                                                  IntegerField(table, 4), NumberField(table, 5),
                                                  NumberField(table, 6), NumberField(table, 7));
}

std::unique_ptr<CSummaryExpressReportRecord> ReadSummaryExpressRow(const CppSQLite3Table& table)
{
    return std::make_unique<CSummaryExpressReportRecord>(TextField(table, 0), TextField(table, 1),
                                                         IntegerField(table, 2));
}

std::unique_ptr<CSummaryReportRecord> ReadSummaryTotals(CppSQLite3Table& table)
{
    // Fields 0 to 4 are read below, hence the minimum of five. A totals select over no goods can
    // still return one row of nulls, which gives a record of zeros and not null.
    if (table.numRows() < 1 || table.numFields() < 5)
        return nullptr;
    table.setRow(0);
    // The totals statement has no unit price, so 0.0 fills that argument and the later fields sit
    // lower than in a detail row: orders are field 1 here, field 4 there.
    return std::make_unique<CSummaryReportRecord>(kTotalsCaption, L"", IntegerField(table, 0), 0.0,
                                                  IntegerField(table, 1), NumberField(table, 2),
                                                  NumberField(table, 3), NumberField(table, 4));
}

std::unique_ptr<CSummaryExpressReportRecord> ReadSummaryExpressTotals(CppSQLite3Table& table)
{
    // The express totals need a single field, the count.
    if (table.numRows() < 1 || table.numFields() < 1)
        return nullptr;
    table.setRow(0);
    return std::make_unique<CSummaryExpressReportRecord>(kTotalsCaption, L"",
                                                         IntegerField(table, 0));
}

std::wstring SummaryCountText(double value)
{
    // Converting NaN or infinity to an integer is undefined in C++, so both are written as 0.
    if (!std::isfinite(value))
        return L"0";
    return std::to_wstring(static_cast<long long>(std::trunc(value)));
}

std::wstring SummaryMoneyText(double value)
{
    char text[64];
    // Rounds to two decimals, so 12.5 gives "12.50" and -3 gives "-3.00"; the size argument keeps
    // the output inside the buffer.
    std::snprintf(text, sizeof text, "%.2f", value);
    return Utf8ToWide(text);
}
