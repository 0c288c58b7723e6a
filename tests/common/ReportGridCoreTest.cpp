#include "common/ReportGridCore.h"

#include "tests/support/ReportTestRecords.h"

#include <gtest/gtest.h>

namespace {

using daxtest::AddStandardColumns;
using daxtest::AddTextRecord;
using daxtest::RowKeys;
using Keys = std::vector<std::wstring>;

// Columns: 2 name, 3 city, 4 memo (hidden).
class ReportGridCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        AddStandardColumns(grid, {L"name", L"city", L"memo"});
        grid.GetColumn(4)->SetVisible(false);
        AddTextRecord(grid, L"r1", {L"abc one", L"北京", L"secret"});
        AddTextRecord(grid, L"r2", {L"two", L"上海 xyz", L""});
        AddTextRecord(grid, L"r3", {L"abc xyz", L"北京", L""});
        AddTextRecord(grid, L"r4", {L"ABC", L"广州", L""});
    }
    Keys Filtered(const std::wstring& text, ReportFilterMode mode)
    {
        grid.SetFilterText(text);
        grid.SetFilterMode(mode);
        grid.Populate();
        return RowKeys(grid);
    }
    CReportGridCore grid;
};

TEST_F(ReportGridCoreTest, KeywordFilter)
{
    using M = ReportFilterMode;
    struct Case {
        const wchar_t* note;
        std::wstring text;
        M mode;
        Keys shown;
    } cases[] = {
        {L"all: both keywords, in different columns", L"abc\r\n\r\nxyz", M::AllKeywords, {L"r3"}},
        {L"any: either keyword", L"abc\nxyz", M::AnyKeyword, {L"r1", L"r2", L"r3"}},
        {L"case matters", L"ABC", M::AnyKeyword, {L"r4"}},
        {L"only line breaks, all: every record",
         L"\r\n\n\r",
         M::AllKeywords,
         {L"r1", L"r2", L"r3", L"r4"}},
        {L"only line breaks, any: none", L"\r\n\n", M::AnyKeyword, {}},
        {L"empty text shows all in any mode", L"", M::AnyKeyword, {L"r1", L"r2", L"r3", L"r4"}},
        {L"hidden column is not searched", L"secret", M::AnyKeyword, {}},
        {L"Chinese substring", L"北", M::AllKeywords, {L"r1", L"r3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.note)));
        EXPECT_EQ(Filtered(c.text, c.mode), c.shown);
    }
}

TEST_F(ReportGridCoreTest, FilterSkipsUnfilterableColumnsAndSearchesPreviewInPreviewMode)
{
    grid.GetColumn(3)->SetFiltrable(false);
    EXPECT_EQ(Filtered(L"北京", ReportFilterMode::AnyKeyword), Keys{});

    auto* r2 = static_cast<daxtest::TextRecord*>(grid.GetRecords()[1].get());
    r2->ShowPreview(true); // "preview of r2"
    EXPECT_EQ(Filtered(L"preview", ReportFilterMode::AnyKeyword), Keys{L"r2"});
    grid.SetPreviewMode(false);
    EXPECT_EQ(Filtered(L"preview", ReportFilterMode::AnyKeyword), Keys{});
}

TEST_F(ReportGridCoreTest, FilterHookHidesWhateverTheKeywords)
{
    grid.SetFilterHook([](CDReportRecordBase& record, const std::wstring&, bool) {
        return record.m_key == L"r1" ? 1 : 0;
    });
    EXPECT_EQ(Filtered(L"", ReportFilterMode::AnyKeyword), (Keys{L"r2", L"r3", L"r4"}));
    EXPECT_EQ(Filtered(L"abc", ReportFilterMode::AnyKeyword), (Keys{L"r3"}));
}

TEST_F(ReportGridCoreTest, SortByColumnFlipsOnSecondClick)
{
    grid.SortByColumn(grid.GetColumn(2));
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"r4", L"r1", L"r3", L"r2"})); // ordinal: "ABC" < "abc..."
    grid.SortByColumn(grid.GetColumn(2));
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"r2", L"r3", L"r1", L"r4"}));
}

TEST_F(ReportGridCoreTest, SortingByTickColumnPutsUntickedFirst)
{
    grid.GetRecords()[0]->m_tick.SetChecked(true);
    grid.GetRecords()[2]->m_tick.SetChecked(true);
    grid.SortByColumn(grid.GetTickColumn());
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"r2", L"r4", L"r1", L"r3"})); // stable within ties
}

TEST_F(ReportGridCoreTest, GroupRowsRestartRowNumbers)
{
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"#上海 xyz", L"r2", L"#北京", L"r1", L"r3", L"#广州", L"r4"}));
    std::vector<int> numbers;
    for (const CReportRow& row : grid.GetRows())
        numbers.push_back(row.number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 0, 1, 2, 0, 1}));
    const CReportRow& beijing = grid.GetRows()[2];
    EXPECT_EQ(beijing.recordCount, 2);
    EXPECT_EQ(beijing.end, 5);
}

TEST(ReportGridCoreGroups, NestedGroupsAndOwnGroupCaptionOrder)
{
    class PriceRecord : public CDReportRecordBase {
    public:
        PriceRecord(std::wstring key, double amount, int flag) : CDReportRecordBase(2, true)
        {
            m_key = std::move(key);
            m_price.SetValue(amount);
            m_flag.SetValue(flag);
            AddItem(&m_price);
            AddItem(&m_flag);
        }
        CReportRecordItemPrice m_price;
        CReportRecordItemFlag m_flag;
    };
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"price", L"flag"});
    grid.AddRecord(std::make_unique<PriceRecord>(L"a", 30, 1));
    grid.AddRecord(std::make_unique<PriceRecord>(L"b", 1, 2));
    grid.AddRecord(std::make_unique<PriceRecord>(L"c", 10, 1));
    grid.AddRecord(std::make_unique<PriceRecord>(L"d", 25, 2));
    grid.AddRecord(std::make_unique<PriceRecord>(L"e", 22, 1));
    grid.GroupOrder().push_back({grid.GetColumn(2), true});
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.Populate();
    EXPECT_EQ(RowKeys(grid),
              (Keys{L"#金额 5 - 20 之间", L"#旗帜: 红旗", L"c", L"#金额 < 5", L"#旗帜: 黄旗", L"b",
                    L"#金额 > 20", L"#旗帜: 红旗", L"a", L"e", L"#旗帜: 黄旗", L"d"}));
    std::vector<int> numbers;
    for (const CReportRow& row : grid.GetRows())
        numbers.push_back(row.number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1, 2, 0, 1}));
    EXPECT_EQ(grid.GetRows()[6].recordCount, 3);
    EXPECT_EQ(grid.GetRows()[6].end, 12);
}

TEST_F(ReportGridCoreTest, TickOperations)
{
    grid.Populate();
    auto ticked = [this] {
        Keys keys;
        int count = grid.GetCheckedRecordKeys(keys);
        EXPECT_EQ(count, int(keys.size()));
        return keys;
    };
    grid.CheckAllRows(kTickAll);
    EXPECT_EQ(ticked(), (Keys{L"r1", L"r2", L"r3", L"r4"}));
    grid.GetRecords()[1]->m_tick.SetChecked(false);
    grid.CheckAllRows(kTickInvert);
    EXPECT_EQ(ticked(), Keys{L"r2"});
    grid.CheckAllRows(7); // any other mode unticks
    EXPECT_EQ(ticked(), Keys{});

    grid.SelectRow(0, true);
    grid.SelectRow(3, true);
    grid.CheckSelectedRows(kTickAll);
    EXPECT_EQ(ticked(), (Keys{L"r1", L"r4"}));

    Keys appended{L"existing"};
    EXPECT_EQ(grid.GetCheckedRecordKeys(appended), 2);
    EXPECT_EQ(appended.size(), 3u);

    grid.SetTickColumnOn(false);
    grid.CheckAllRows(kTickNone);
    Keys none;
    EXPECT_EQ(grid.GetCheckedRecordKeys(none), 0);
    grid.SetTickColumnOn(true);
    EXPECT_EQ(ticked(), (Keys{L"r1", L"r4"}));
}

TEST_F(ReportGridCoreTest, SelectedGroupRowTicksEachRecordBeneathOnce)
{
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.Populate();         // #上海 r2 #北京 r1 r3 #广州 r4
    grid.SelectRow(2, true); // group 北京
    grid.SelectRow(3, true); // r1, also beneath that group
    grid.CheckSelectedRows(kTickInvert);
    Keys keys;
    grid.GetCheckedRecordKeys(keys);
    EXPECT_EQ(keys, (Keys{L"r1", L"r3"}));
}

TEST_F(ReportGridCoreTest, SelectionAndFocusFollowRecordsAcrossPopulate)
{
    grid.Populate();
    grid.SelectRow(1, true); // r2
    grid.SetFocusedRow(2);   // r3
    grid.SortByColumn(grid.GetColumn(2));
    grid.SortByColumn(grid.GetColumn(2)); // descending: r2 r3 r1 r4
    grid.Populate();
    EXPECT_TRUE(grid.IsRowSelected(0));
    EXPECT_FALSE(grid.IsRowSelected(1));
    EXPECT_EQ(grid.GetFocusedRow(), 1);
    grid.SetFilterText(L"abc");
    grid.Populate(); // r3 r1
    EXPECT_FALSE(grid.IsRowSelected(0));
    EXPECT_EQ(grid.GetFocusedRow(), 0);
}

TEST_F(ReportGridCoreTest, PreviewMostlyShownLooksAtTheFirstTenRows)
{
    grid.Populate();
    EXPECT_FALSE(grid.IsPreviewMostlyShown());
    grid.GetRecords()[0]->ShowPreview(true);
    grid.GetRecords()[1]->ShowPreview(true);
    EXPECT_FALSE(grid.IsPreviewMostlyShown()); // 2 on, 2 off
    grid.GetRecords()[2]->ShowPreview(true);
    EXPECT_TRUE(grid.IsPreviewMostlyShown());
    for (int i = 0; i < 12; ++i)
        AddTextRecord(grid, L"x" + std::to_wstring(i), {L"", L"", L""});
    grid.Populate(); // rows 5..10 off now outnumber the three on
    EXPECT_FALSE(grid.IsPreviewMostlyShown());
}

TEST_F(ReportGridCoreTest, ResetContentDropsRecordsAndRows)
{
    grid.Populate();
    grid.SelectRow(0, true);
    grid.ResetContent();
    EXPECT_TRUE(grid.GetRecords().empty());
    EXPECT_TRUE(grid.GetRows().empty());
    grid.CheckAllRows(kTickAll); // no rows: nothing to do
    grid.Populate();
    EXPECT_TRUE(grid.GetRows().empty());
}

TEST_F(ReportGridCoreTest, MultilineViewSetsWordBreakOnEveryColumn)
{
    grid.SetMultilineView(true);
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        EXPECT_TRUE(grid.GetColumn(i)->IsWordBreak());
    grid.SetMultilineView(false);
    EXPECT_FALSE(grid.GetColumn(3)->IsWordBreak());
}

} // namespace
