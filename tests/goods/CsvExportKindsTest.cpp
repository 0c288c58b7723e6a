/*
 * Checks the field tables of the export kinds and the row each kind writes for one record held in
 * memory, without a database or a job. Export opens a writer on a file in a temporary folder, lets
 * the test write its header and rows, closes the writer and returns the decoded text without the
 * mark. The split of sales attributes is tested on plain strings.
 */
#include "goods/CsvExportKinds.h"

#include "common/TextConversion.h"
#include "db/PackageBatchRecord.h"
#include "db/TradeRecord.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class CsvExportKindsTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("csvkinds"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    /// Writes rows with the callback and returns the file as wide text,
    /// after checking the mark.
    template <class Write> std::wstring Export(Write write)
    {
        const auto file = m_dir / "out.csv";
        CsvExportWriter writer;
        EXPECT_TRUE(writer.Open(file));
        write(writer);
        EXPECT_TRUE(writer.Close());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::u16string units;
        // The index starts at 2 to pass the mark. Each unit is the first byte plus the second
        // shifted by eight bits, so 3D D8 gives D83D.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8));
        return Utf16ToWide(units);
    }

    std::filesystem::path m_dir;
};

TEST_F(CsvExportKindsTest, FieldTablesKeepTheirSizesAndEnds)
{
    struct Case {
        CsvExportKind kind;
        size_t size;
        std::wstring_view first, last;
    };
    // A field's id is its place in the table, and saved templates refer to fields by id. A field
    // inserted or removed in the middle would shift the ids behind it; the size and the last
    // caption reveal that.
    const Case cases[] = {
        {CsvExportKind::ExchangeSlips, 16, L"订单号", L"商品"},
        {CsvExportKind::OrderLines, 28, L"子订单", L"销售属性(自动分开)"},
        {CsvExportKind::Packages, 26, L"物流编码", L"面单生成时间"},
        {CsvExportKind::Trades, 32, L"订单号", L"定金"},
    };
    for (const Case& c : cases) {
        const auto captions = CsvExportFieldCaptions(c.kind);
        ASSERT_EQ(captions.size(), c.size);
        EXPECT_EQ(captions.front(), c.first);
        EXPECT_EQ(captions.back(), c.last);
    }
}

TEST_F(CsvExportKindsTest, TradesHaveAnEmptyCommissionCell)
{
    TradeRecord trade;
    trade.tid = L"3000000000000000001";
    trade.seller_flag = 4;
    trade.receiver_mobile = L"13800000000";
    trade.status = L"WAIT_SELLER_SEND_GOODS";
    const std::wstring text = Export([&](CsvExportWriter& writer) {
        writer.WriteHeader({});
        // Cells follow the order of the ids given here, not the order of the table. The trade id
        // and the mobile number carry the inner TAB, the flag and the status do not, and field 29
        // is an empty quoted cell.
        WriteTradeRow(writer, trade, {0, 11, 7, 29, 30});
    });
    EXPECT_EQ(text, L"\n\"3000000000000000001\t\"\t\"4\"\t\"13800000000\t\"\t\"\"\t"
                    L"\"WAIT_SELLER_SEND_GOODS\"\t\r\n");
}

TEST_F(CsvExportKindsTest, PackagesCarryTheirBatch)
{
    PackageBatchRecord package;
    package.waybill_code = L"SF1234567890";
    package.goods_num = 3;
    package.batch_name = L"20240305-1";
    package.batch_created = L"2024-03-05 10:00:00";
    const std::wstring text = Export([&](CsvExportWriter& writer) {
        writer.WriteHeader({});
        // Waybill code and batch name carry the inner TAB, while the count and the batch's
        // creation time are written plain.
        WritePackageRow(writer, package, {1, 17, 23, 25});
    });
    EXPECT_EQ(text,
              L"\n\"SF1234567890\t\"\t\"3\"\t\"20240305-1\t\"\t\"2024-03-05 10:00:00\"\t\r\n");
}

TEST_F(CsvExportKindsTest, ExchangeSlips)
{
    ExchangeSlipValues slip;
    slip.orderNumbers = L"1,2";
    slip.orderCount = 2;
    slip.outerIids = L"A1";
    const std::wstring text = Export([&](CsvExportWriter& writer) {
        writer.WriteHeader({});
        WriteExchangeSlipRow(writer, slip, {0, 1, 13});
    });
    // The inner TAB depends on the field and not on the length of its value: the short A1 has one,
    // the order count 2 has none.
    EXPECT_EQ(text, L"\n\"1,2\t\"\t\"2\"\t\"A1\t\"\t\r\n");
}

TEST(SalesAttributes, SplitAtSemicolonsKeepingQuotedParts)
{
    EXPECT_EQ(SplitSalesAttributes(L"颜色分类:红色;尺码:XL"),
              (std::vector<std::wstring>{L"红色", L"XL"}));
    EXPECT_EQ(SplitSalesAttributes(L""), std::vector<std::wstring>{});
    // A part that begins with its colon and an empty part each give an empty piece. The semicolon
    // inside the quotes does not split, the quotes are dropped, and the one at the end adds no
    // piece.
    EXPECT_EQ(SplitSalesAttributes(L":x;;款式:\"a;b\";"),
              (std::vector<std::wstring>{L"", L"", L"a;b"}));
}

} // namespace
