/*
 * Checks what a list row shows once a database row has been put into its record, and the markup of
 * the goods preview. The cell tests fill a record with SetFromRow or SetRow and read it back by
 * cell index. The preview tests store sub-orders first, then build markup from their ids or from
 * the tidex of a package. Two settings of CPackageReportRecord are static and outlive a test, so
 * they are reset after use.
 */
#include "common/MarkupParser.h"
#include "db/OrderStatements.h"
#include "db/TidOidMap.h"
#include "packages/BatchPackageReportRecord.h"
#include "packages/PackageListColumns.h"
#include "packages/PackageReportRecord.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

// The two package numbers differ so that a test can tell which one cell 0 shows; the two print
// flags differ so that both 是 and 否 appear.
PackageBatchRecord SamplePackage()
{
    PackageBatchRecord row;
    row.id = 42;
    row.packagecode = L"PK42";
    row.package_ex = L"EX42";
    row.expressname = L"中通";
    row.waybill_code = L"W42";
    row.oidcount = 3;
    row.goods_num = 5;
    row.is_express_print = 1;
    row.is_invoice_print = 0;
    row.batch_name = L"批次";
    row.batch_created = L"2024-03-01 10:00:00";
    row.package_memo = L"备注";
    row.tid = L"T1";
    return row;
}

class PackageRecordTest : public testing::Test {
protected:
    // The flag is shared by all records, so leaving it on would put EX42 into cell 0 for a test
    // that expects PK42.
    void TearDown() override { CPackageReportRecord::SetShowsPackageEx(false); }
};

TEST_F(PackageRecordTest, CellsFollowTheColumnTable)
{
    CPackageReportRecord record;
    record.SetFromRow(SamplePackage());
    EXPECT_EQ(record.m_key, L"42");
    EXPECT_EQ(record.CellText(0), L"PK42");
    EXPECT_EQ(record.CellText(1), L"中通");
    EXPECT_EQ(record.CellText(2), L"W42");
    EXPECT_EQ(record.CellText(8), L"3");
    EXPECT_EQ(record.CellText(12), L"5");
    EXPECT_EQ(record.CellText(15), L"是");
    EXPECT_EQ(record.CellText(18), L"否");
    EXPECT_EQ(record.CellText(21), L"批次");
    EXPECT_EQ(record.CellText(23), L"2024-03-01 10:00:00");
    EXPECT_EQ(record.CellText(24), L"备注");
    // The record keeps the package for the list's commands.
    EXPECT_EQ(record.Package().tid, L"T1");
    EXPECT_EQ(record.Package().waybill_code, L"W42");
    EXPECT_EQ(record.GetItemCount(), 2 + kPackageListCellCount);
}

TEST_F(PackageRecordTest, PelkPlugShowsTheExternalNumberFirst)
{
    CPackageReportRecord::SetShowsPackageEx(true);
    CPackageReportRecord record;
    record.SetFromRow(SamplePackage());
    EXPECT_EQ(record.CellText(0), L"EX42");
}

TEST(BatchRecordTest, CountsAreMarkedWhenPackagesWereRemoved)
{
    struct Case {
        const char* note;
        int built;
        int live;
        bool marked;
    };
    // Marking depends on the built count differing from the live one. With 3 built and 1 live,
    // cell 1 shows 1, while goods and orders keep the stored 9 and 4 and are marked as well.
    for (const Case& c : {Case{"all packages live", 3, 3, false}, Case{"some removed", 3, 1, true},
                          Case{"all removed", 2, 0, true}}) {
        SCOPED_TRACE(c.note);
        BatchPackageRow row;
        row.id = 7;
        row.name = L"批次";
        row.packageCount = c.built;
        row.validPackageCount = c.live;
        row.goodsCount = 9;
        row.orderCount = 4;
        row.desc = L"<TextBlock/>";
        CBatchPackageReportRecord record;
        record.SetRow(row);
        EXPECT_EQ(record.m_key, L"7");
        EXPECT_EQ(record.Desc(), L"<TextBlock/>");
        EXPECT_EQ(record.CellText(0), L"批次");
        EXPECT_EQ(record.CellText(1), std::to_wstring(c.live));
        EXPECT_EQ(record.CellText(2), L"9");
        EXPECT_EQ(record.CellText(3), L"4");
        EXPECT_EQ(record.CellItem(1)->IsBold(), c.marked);
        // When marked, the live count takes another colour than the goods and order counts.
        EXPECT_EQ(record.CellItem(1)->GetTextColor(), c.marked ? 0xff0000u : kReportColorDefault);
        for (int cell : {2, 3}) {
            EXPECT_EQ(record.CellItem(cell)->IsBold(), c.marked);
            EXPECT_EQ(record.CellItem(cell)->GetTextColor(),
                      c.marked ? 0x0000ffu : kReportColorDefault);
        }
        EXPECT_FALSE(record.CellItem(0)->IsBold());
    }
}

// Previews over sub-orders of a fresh trade database.
class PackagePreviewTest : public daxtest::TradeDBTest {
protected:
    // The sub-orders share the order T1. Picture path and refund id are built from the sub-order
    // id, so O3 is expected back as RO3. A failed insert ends only this helper, as an ASSERT of
    // gtest returns from the function it stands in.
    void StoreOrder(const std::wstring& oid, const std::wstring& title, const std::wstring& sku,
                    const std::wstring& outerSku, const std::wstring& refund = L"NO_REFUND")
    {
        CTBOrderItem order;
        order.tid = L"T1";
        order.oid = oid;
        order.title = title;
        order.sku_properties_name = sku;
        order.outer_sku_id = outerSku;
        order.pic_path = L"http://img/" + oid;
        order.num = 2;
        order.price = L"5.00";
        order.payment = L"10.00";
        order.status = L"WAIT_SELLER_SEND_GOODS";
        order.refund_status = refund;
        order.refund_id = L"R" + oid;
        ASSERT_EQ(InsertOrder(m_db, L"", order), 1);
    }
    static size_t Count(const std::wstring& text, const std::wstring& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(PackagePreviewTest, HostileTextsStayTextAndTheMarkupParses)
{
    StoreOrder(L"O1", L"<Bold>大&小</Bold> 😀", L"颜色:红<", L"S&1");
    const std::wstring markup = CPackageReportRecord::BuildGoodsMarkup(m_db, {L"O1"});
    // Parsing proves the markup well formed as a whole; the searches after it prove that title,
    // SKU text and SKU code were escaped and not dropped.
    EXPECT_NE(ParseMarkup(markup), nullptr) << markup;
    EXPECT_NE(markup.find(L"&lt;Bold&gt;大&amp;小&lt;/Bold&gt; 😀"), std::wstring::npos) << markup;
    EXPECT_NE(markup.find(L"<TextBlock>颜色:红&lt;</TextBlock><TextBlock>Sku编号:S&amp;1"),
              std::wstring::npos)
        << markup;
    // One sub-order: no row definitions.
    EXPECT_EQ(markup.find(L"<Grid.RowDefinitions>"), std::wstring::npos);
    EXPECT_NE(markup.find(L"<Border Grid.Row='0' Grid.Column='0' Margin='4'><Image "
                          L"Source='file://http://img/O1_sum.jpg' Height='80' Width='80' "
                          L"Stretch='Uniform'/></Border>"),
              std::wstring::npos)
        << markup;
}

TEST_F(PackagePreviewTest, AMissingSubOrderKeepsAnEmptyRow)
{
    StoreOrder(L"O1", L"甲", L"", L"S1");
    StoreOrder(L"O3", L"丙", L"", L"", L"WAIT_SELLER_AGREE");
    const std::wstring markup =
        CPackageReportRecord::BuildGoodsMarkup(m_db, {L"O1", L"gone", L"O3"});
    EXPECT_NE(ParseMarkup(markup), nullptr) << markup;
    EXPECT_EQ(Count(markup, L"<RowDefinition/>"), 3u);
    // A row number is the place in the id list, not the place among the orders found: the missing
    // id leaves row 1 without cells and O3 stays at row 2. Each found sub-order fills four cells.
    EXPECT_EQ(Count(markup, L"Grid.Row='0'"), 4u);
    EXPECT_EQ(Count(markup, L"Grid.Row='1'"), 0u);
    EXPECT_EQ(Count(markup, L"Grid.Row='2'"), 4u);
    // Without a SKU text no SKU code line shows.
    EXPECT_EQ(markup.find(L"Sku编号:"), std::wstring::npos);
    EXPECT_NE(markup.find(L"<LineBreak/>退款id:RO3"), std::wstring::npos) << markup;
}

TEST_F(PackagePreviewTest, PreviewReadsTheTidexOnceAndCopesWithBadTidex)
{
    StoreOrder(L"O1", L"甲", L"", L"");
    // The getter is static and captures this fixture, so it is cleared at the end; otherwise a
    // later record could call into a destroyed test.
    CPackageReportRecord::SetPreviewDatabase([this] { return static_cast<CUserDB*>(&m_db); });
    const std::wstring empty =
        L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Grid><Grid."
        L"ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition "
        L"Width='Auto'/><ColumnDefinition Width='Auto'/><ColumnDefinition "
        L"Width='Auto'/></Grid.ColumnDefinitions></Grid></Border>";
    // Empty text, broken JSON, an empty list and an entry without sub-order ids all end in the
    // same frame of four columns without rows, so the preview text is filled even when there is
    // nothing to show.
    for (const wchar_t* tidex : {L"", L"not json", L"[]", L"[{\"tid\":\"T1\"}]"}) {
        SCOPED_TRACE(testing::Message() << "tidex " << std::wstring(tidex).size());
        PackageBatchRecord row = SamplePackage();
        row.tidex = tidex;
        CPackageReportRecord record;
        record.SetFromRow(row);
        record.LoadPreviewText();
        EXPECT_EQ(record.m_previewText, empty);
    }
    // ToJson writes the tidex in the form the record reads, so the test does not fix the JSON
    // layout itself.
    CTidOidMap map;
    map.AddOid(L"T1", L"O1");
    PackageBatchRecord row = SamplePackage();
    row.tidex = map.ToJson();
    CPackageReportRecord record;
    record.SetFromRow(row);
    record.LoadPreviewText();
    EXPECT_NE(record.m_previewText.find(L"甲"), std::wstring::npos);
    // Built once: a later change of the sub-order is not read again.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set title='乙';"), 1);
    // The stored title is now 乙, so finding 甲 again shows that the second call kept the text of
    // the first.
    record.LoadPreviewText();
    EXPECT_NE(record.m_previewText.find(L"甲"), std::wstring::npos);
    CPackageReportRecord::SetPreviewDatabase(nullptr);
}

} // namespace
