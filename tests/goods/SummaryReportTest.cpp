/*
 * Checks the summary report from the SQL to the exported file. Some tests build records by hand,
 * write them with WriteSummaryCsv and compare the decoded file with the expected text. Others run
 * the order and express summary statements on a trade database, turn the rows into records with
 * the ReadSummary functions and compare their CsvCells. The cells are the common ground:
 * tab-separated, with counts cut to whole numbers, money with two decimals, and empty key and
 * price in a totals line.
 */
#include "common/ReportGridCore.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "goods/SummaryCsvExport.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/goods/GoodsOrderFixture.h"
#include "trades/OrderSummaryStatements.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace {

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are; text mode on Windows would turn CR LF into LF and
    // upset the UTF-16 pairs.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file as wide text after checking its mark; the bytes must be UTF-16LE.
std::wstring ReadUtf16File(const std::filesystem::path& file)
{
    const std::string bytes = ReadAll(file);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::u16string units;
    // Starts behind the two-byte mark and puts the low byte first: 3D D8 becomes 0xD83D. The casts
    // to unsigned char keep bytes from 0x80 up from being sign-extended into the other half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    return Utf16ToWide(units);
}

using Records = std::vector<std::unique_ptr<CDReportRecordBase>>;

class SummaryReportTest : public daxtest::TradeDBFolderTest {
protected:
    std::filesystem::path File() const { return m_root / "summary.csv"; }
};

TEST_F(SummaryReportTest, SalesFileHasHeaderRowsThenTotalsWithEmptyKeyAndPrice)
{
    Records records;
    // The arguments follow the columns of the file: title, key, pieces, price, orders, sales,
    // discount and manual adjustment.
    records.push_back(std::make_unique<CSummaryReportRecord>(L"红色杯子", L"1001", 3.0, 12.5, 2.0,
                                                             37.5, 2.0, 1.0));
    records.push_back(
        std::make_unique<CSummaryReportRecord>(L"木勺", L"1002", 4.9, 3.0, 1.0, 12.0, 1.0, -0.5));
    Records footers;
    // The price of 0.0 is written as an empty cell, because a footer has no single price; an
    // ordinary record would show 0.00.
    footers.push_back(
        std::make_unique<CSummaryReportRecord>(L"总计", L"", 7.0, 0.0, 3.0, 49.5, 3.0, 0.5));
    ASSERT_TRUE(WriteSummaryCsv(File(), SummaryKind::Sales, records, footers));
    // A tab follows the last cell too, so a line ends in tab, CR, LF.
    EXPECT_EQ(ReadUtf16File(File()),
              L"分类标题\t分类关键词\t商品件数\t单价\t订单数量\t销售额\t优惠额\t手工调整金额\t\r\n"
              L"红色杯子\t1001\t3\t12.50\t2\t37.50\t2.00\t1.00\t\r\n"
              L"木勺\t1002\t4\t3.00\t1\t12.00\t1.00\t-0.50\t\r\n"
              L"总计\t\t7\t\t3\t49.50\t3.00\t0.50\t\r\n");
}

TEST_F(SummaryReportTest, ExpressFileHasThreeCellsALine)
{
    Records records;
    records.push_back(std::make_unique<CSummaryExpressReportRecord>(L"圆通速递", L"YTO", 12.0));
    Records footers;
    footers.push_back(std::make_unique<CSummaryExpressReportRecord>(L"总计", L"", 12.0));
    ASSERT_TRUE(WriteSummaryCsv(File(), SummaryKind::Express, records, footers));
    EXPECT_EQ(ReadUtf16File(File()),
              L"名称\t编码\t件数\t\r\n圆通速递\tYTO\t12\t\r\n总计\t\t12\t\r\n");
}

TEST_F(SummaryReportTest, TextsCannotBreakColumnsOrLines)
{
    struct Case {
        std::wstring caption;
        std::wstring cell;
    };
    // CR and LF are replaced one by one, which is why the second cell has two spaces.
    const Case cases[] = {
        {L"杯\t子", L"杯 子"},              // a TAB would open a column
        {L"杯\r\n子", L"杯  子"},           // CR LF would end the line
        {L"15\"屏", L"\"15\"\"屏\""},       // a quote is quoted, doubled
        {L"笑\U0001F600", L"笑\U0001F600"}, // beyond U+FFFF, as a surrogate pair
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.caption));
        Records records;
        records.push_back(
            std::make_unique<CSummaryReportRecord>(c.caption, L"k", 1, 1, 1, 1, 1, 1));
        ASSERT_TRUE(WriteSummaryCsv(File(), SummaryKind::Sales, records, {}));
        const std::wstring text = ReadUtf16File(File());
        // Skips the header line: the text behind the first CR LF is the one record's line, as no
        // footers were passed.
        const std::wstring line = text.substr(text.find(L"\r\n") + 2);
        EXPECT_EQ(line, c.cell + L"\tk\t1\t1.00\t1\t1.00\t1.00\t1.00\t\r\n");
    }
    // The pair is written as two UTF-16 units.
    Records smiley;
    smiley.push_back(std::make_unique<CSummaryExpressReportRecord>(L"\U0001F600", L"", 0));
    ASSERT_TRUE(WriteSummaryCsv(File(), SummaryKind::Express, smiley, {}));
    // The length 4 is needed because the third byte is zero and would otherwise end the string.
    // The bytes are the units D83D and DE00, low byte first.
    EXPECT_NE(ReadAll(File()).find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);
}

TEST_F(SummaryReportTest, RecordOrderNotSortOrderAndUnwritablePathFails)
{
    CReportGridCore grid;
    grid.SetTickColumnOn(false);
    grid.AddColumn(std::make_unique<CDReportColumn>(1, L"分类标题", 300));
    grid.AddRecord(std::make_unique<CSummaryReportRecord>(L"b", L"2", 1, 0, 1, 0, 0, 0));
    grid.AddRecord(std::make_unique<CSummaryReportRecord>(L"a", L"1", 1, 0, 1, 0, 0, 0));
    // Sorting changes the grid's rows but not its records: a leads the rows, while b, added first,
    // still leads GetRecords.
    grid.SortByColumn(grid.GetColumn(0));
    grid.Populate();
    // Makes sure the sort took effect; without it the check of the file's order would prove
    // nothing.
    ASSERT_EQ(grid.GetRows()[0].record->m_key, L"1");
    ASSERT_TRUE(WriteSummaryCsv(File(), SummaryKind::Sales, grid.GetRecords(), {}));
    const std::wstring text = ReadUtf16File(File());
    // Including the line break before and the tab after the letter ties the search to a title at
    // the start of a line.
    EXPECT_LT(text.find(L"\r\nb\t"), text.find(L"\r\na\t"));

    // The folder "missing" does not exist, and the writer reports failure instead of creating it.
    EXPECT_FALSE(
        WriteSummaryCsv(m_root / "missing" / "x.csv", SummaryKind::Sales, grid.GetRecords(), {}));
}

TEST_F(SummaryReportTest, OrderSummaryStatementsGiveTheRowsAndTotals)
{
    ASSERT_TRUE(daxtest::StoreGoodsOrderLines(m_db));
    const std::wstring keys = BuildSummaryKeyList({L"O1", L"O2", L"O3"});

    CppSQLite3Table byItem =
        m_db.GetReadOnlyTableWide(BuildOrderSummaryStatement(OrderSummaryCommand::ByNumIid, keys));
    ASSERT_EQ(byItem.numRows(), 2);
    // Keyed by num_iid, so the test does not depend on the order in which the rows arrive.
    std::map<std::wstring, std::vector<std::wstring>> rows;
    for (int row = 0; row < byItem.numRows(); ++row) {
        byItem.setRow(row);
        auto record = ReadSummaryRow(byItem);
        // False asks for the cells of an ordinary row, with the price; true, used for totals
        // below, leaves the price empty.
        rows[record->m_key] = record->CsvCells(false);
    }
    EXPECT_EQ(rows[L"1001"], (std::vector<std::wstring>{L"红色杯子", L"1001", L"3", L"12.50", L"2",
                                                        L"37.50", L"2.00", L"1.00"}));
    EXPECT_EQ(rows[L"1002"][2], L"4");

    CppSQLite3Table bySku =
        m_db.GetReadOnlyTableWide(BuildOrderSummaryStatement(OrderSummaryCommand::BySkuId, keys));
    // The same lines give two rows by item but three by SKU, so one item is split between two
    // SKUs.
    ASSERT_EQ(bySku.numRows(), 3);
    bySku.setRow(0);
    // A SKU row's title puts the SKU's properties before the item's title, joined by "-".
    EXPECT_EQ(ReadSummaryRow(bySku)->m_caption.GetValue(), L"颜色:红-红色杯子");

    CppSQLite3Table totals = m_db.GetReadOnlyTableWide(BuildOrderSummaryTotalsStatement(keys));
    auto total = ReadSummaryTotals(totals);
    ASSERT_NE(total, nullptr);
    // The pieces add up from the two items: 3 + 4 = 7.
    EXPECT_EQ(total->CsvCells(true), (std::vector<std::wstring>{L"总计", L"", L"7", L"", L"3",
                                                                L"49.50", L"3.00", L"1.50"}));
}

TEST_F(SummaryReportTest, TotalsWithoutRowsReadAsZeroOrNone)
{
    ASSERT_TRUE(daxtest::StoreGoodsOrderLines(m_db));
    // Sums over no sub-order: one row of NULLs.
    CppSQLite3Table none =
        m_db.GetReadOnlyTableWide(BuildOrderSummaryTotalsStatement(SqlQuote(L"nope")));
    auto total = ReadSummaryTotals(none);
    ASSERT_NE(total, nullptr);
    // The NULL sums read as zero, so a totals record exists with "0" pieces and "0.00" sales.
    EXPECT_EQ(total->CsvCells(true)[2], L"0");
    EXPECT_EQ(total->CsvCells(true)[5], L"0.00");
    // No row at all (or a failed statement): no totals record.
    CppSQLite3Table rowless = m_db.GetReadOnlyTableWide(L"select 1,2,3,4,5 where 0;");
    // A missing row gives nullptr and not a record of zeros, so callers have to check before using
    // the totals.
    EXPECT_EQ(ReadSummaryTotals(rowless), nullptr);
    CppSQLite3Table failed = m_db.GetReadOnlyTableWide(L"select nothing from nowhere;");
    EXPECT_EQ(ReadSummaryExpressTotals(failed), nullptr);
}

TEST(SummaryNumberTexts, CountsTruncateAndMoneyHasTwoDecimals)
{
    EXPECT_EQ(SummaryCountText(2.0), L"2");
    EXPECT_EQ(SummaryCountText(2.99), L"2");
    // Truncation goes towards zero, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(SummaryCountText(-2.5), L"-2");
    // No thousands separator is written, and the two decimals are kept even for 0.
    EXPECT_EQ(SummaryMoneyText(123456.78), L"123456.78");
    EXPECT_EQ(SummaryMoneyText(1234.5), L"1234.50");
    EXPECT_EQ(SummaryMoneyText(0), L"0.00");
}

} // namespace

#include "goods/ExpressSummaryStatements.h"

namespace {

// Checks the statements that count waybills by company, first as text and then on four stored
// packages. The ids go into the SQL without quotes, so entries that are not plain numbers are
// dropped before the list is built. The detail rows and the totals come from the same id list and
// therefore have to agree.
TEST_F(SummaryReportTest, ExpressStatementsCountWaybillsPerCompanyOfNumericIds)
{
    // The third and fourth entries are dropped, being not numeric and empty; the 3 in the result
    // comes from the last one.
    const ExpressSummaryStatements statements =
        BuildExpressSummaryStatements({L"1", L"2", L"3) or (1=1", L"", L"3"});
    EXPECT_EQ(statements.detail, L"select expressname,cp_code,count(waybill_code) from packageinfo "
                                 L"where id in (1,2,3) group by cp_code;");
    EXPECT_EQ(statements.totals,
              L"select count(waybill_code) from packageinfo where id in (1,2,3);");
    // With no numeric id left the statement is empty, so a caller has to check for that before
    // running it.
    EXPECT_TRUE(BuildExpressSummaryStatements({L"x"}).detail.empty());

    // Package 4 is not in the id list, so W4 must not be counted: ZTO gets one waybill and YTO
    // two.
    m_db.ExecDML(
        "insert into packageinfo(id,cp_code,waybill_code,expressname) values"
        "(1,'YTO','W1','圆通'),(2,'YTO','W2','圆通'),(3,'ZTO','W3','中通'),(4,'ZTO','W4','中通');");
    CppSQLite3Table detail = m_db.GetReadOnlyTableWide(statements.detail);
    ASSERT_EQ(detail.numRows(), 2);
    detail.setRow(0);
    EXPECT_EQ(ReadSummaryExpressRow(detail)->CsvCells(false),
              (std::vector<std::wstring>{L"圆通", L"YTO", L"2"}));
    CppSQLite3Table totals = m_db.GetReadOnlyTableWide(statements.totals);
    // 2 for YTO and 1 for ZTO make 3. As a footer, the record has an empty code cell.
    EXPECT_EQ(ReadSummaryExpressTotals(totals)->CsvCells(true),
              (std::vector<std::wstring>{L"总计", L"", L"3"}));
}

} // namespace
