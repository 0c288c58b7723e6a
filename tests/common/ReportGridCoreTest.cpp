/*
 * Checks the report grid's model without a window: records go in, and Populate filters, sorts and
 * groups them into the row list that selection, ticks and focus refer to by index. Changes to
 * filter, sorting or grouping are followed by a Populate before the rows are read. A second half
 * feeds two grids the same records and requires PopulateAppended, which is meant for loading in
 * batches, to give the rows of a full Populate. Collapsing hides rows from the displayed list but
 * leaves them in the row list.
 */
#include "common/ReportGridCore.h"

#include "tests/support/ReportTestRecords.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using daxtest::AddStandardColumns;
using daxtest::AddTextRecord;
using daxtest::RowKeys;
using Keys = std::vector<std::wstring>;

// Columns: 2 name, 3 city, 4 memo (hidden).
class ReportGridCoreTest : public testing::Test {
protected:
    // The first named column is number 2, after two standard ones. The word "secret" stands in the
    // hidden memo alone, so finding it would prove that hidden columns are searched. No Populate
    // happens here, so each test has to call it before using rows.
    void SetUp() override
    {
        AddStandardColumns(grid, {L"name", L"city", L"memo"});
        grid.GetColumn(4)->SetVisible(false);
        AddTextRecord(grid, L"r1", {L"abc one", L"北京", L"secret"});
        AddTextRecord(grid, L"r2", {L"two", L"上海 xyz", L""});
        AddTextRecord(grid, L"r3", {L"abc xyz", L"北京", L""});
        AddTextRecord(grid, L"r4", {L"ABC", L"广州", L""});
    }
    // Sets both parts of the filter before the one Populate, so no rows are built from a new text
    // with an old mode.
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
    // For "abc" and "xyz", r1 holds the first word, r2 the second and r3 both. A text of line
    // breaks alone yields no keywords: "all" is then met by every record and "any" by none. A
    // truly empty text is different and switches the filter off in either mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.note)));
        EXPECT_EQ(Filtered(c.text, c.mode), c.shown);
    }
}

TEST_F(ReportGridCoreTest, FilterSkipsUnfilterableColumnsAndSearchesPreviewInPreviewMode)
{
    // 北京 occurs in the city column alone, so taking that column out of the search leaves no match
    // although the column is still visible.
    grid.GetColumn(3)->SetFiltrable(false);
    EXPECT_EQ(Filtered(L"北京", ReportFilterMode::AnyKeyword), Keys{});

    // The cast relies on the fixture's records being TextRecord objects. The preview text counts
    // for the filter while preview mode is on, even though it belongs to no column.
    auto* r2 = static_cast<daxtest::TextRecord*>(grid.GetRecords()[1].get());
    r2->ShowPreview(true); // "preview of r2"
    EXPECT_EQ(Filtered(L"preview", ReportFilterMode::AnyKeyword), Keys{L"r2"});
    grid.SetPreviewMode(false);
    EXPECT_EQ(Filtered(L"preview", ReportFilterMode::AnyKeyword), Keys{});
}

TEST_F(ReportGridCoreTest, FilterHookHidesWhateverTheKeywords)
{
    // A result of 1 hides the record and 0 leaves the decision to the keywords. With "abc", r1
    // matches but is hidden by the hook, r3 matches and stays, and r2 fails on the keyword.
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
    // Unticked sorts before ticked in ascending order. Records 0 and 2 are r1 and r3, so they move
    // behind r2 and r4.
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
    // Group rows carry 0 and the records beneath each count from 1 again.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 0, 1, 2, 0, 1}));
    const CReportRow& beijing = grid.GetRows()[2];
    EXPECT_EQ(beijing.recordCount, 2);
    // The end is one past the group's last row: the heading at 2 plus two records gives 5.
    EXPECT_EQ(beijing.end, 5);
}

TEST(ReportGridCoreGroups, NestedGroupsAndOwnGroupCaptionOrder)
{
    class PriceRecord : public CDReportRecordBase {
    public:
        // Passing true gives the record a tick box, which puts its first own item at number 2, so
        // the order of the AddItem calls must match the columns price and flag. The items are
        // members of the record and therefore live as long as the pointers handed over.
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
    // Price groups are ordered by caption, not by amount: after the common beginning, "5" comes
    // before "<" and "<" before ">", so 5 - 20 precedes < 5. Records a and e share price group and
    // flag and keep their load order.
    EXPECT_EQ(RowKeys(grid),
              (Keys{L"#金额 5 - 20 之间", L"#旗帜: 红旗", L"c", L"#金额 < 5", L"#旗帜: 黄旗", L"b",
                    L"#金额 > 20", L"#旗帜: 红旗", L"a", L"e", L"#旗帜: 黄旗", L"d"}));
    std::vector<int> numbers;
    for (const CReportRow& row : grid.GetRows())
        numbers.push_back(row.number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 0, 1, 0, 0, 1, 0, 0, 1, 2, 0, 1}));
    // Row 6 heads the prices above 20. Its count takes in the records a, e and d but not the two
    // flag headings, while its end, 12, spans those headings too.
    EXPECT_EQ(grid.GetRows()[6].recordCount, 3);
    EXPECT_EQ(grid.GetRows()[6].end, 12);
}

TEST_F(ReportGridCoreTest, TickOperations)
{
    grid.Populate();
    auto ticked = [this] {
        Keys keys;
        // The keys start empty here, so the returned number must equal the size.
        int count = grid.GetCheckedRecordKeys(keys);
        EXPECT_EQ(count, int(keys.size()));
        return keys;
    };
    grid.CheckAllRows(kTickAll);
    EXPECT_EQ(ticked(), (Keys{L"r1", L"r2", L"r3", L"r4"}));
    grid.GetRecords()[1]->m_tick.SetChecked(false);
    grid.CheckAllRows(kTickInvert);
    EXPECT_EQ(ticked(), Keys{L"r2"});
    // Two modes are tested by value, and an unknown one falls through to unticking.
    grid.CheckAllRows(7); // any other mode unticks
    EXPECT_EQ(ticked(), Keys{});

    grid.SelectRow(0, true);
    grid.SelectRow(3, true);
    grid.CheckSelectedRows(kTickAll);
    EXPECT_EQ(ticked(), (Keys{L"r1", L"r4"}));

    Keys appended{L"existing"};
    // Keys are appended to what the vector holds, and the result counts the added ones: 2,
    // although the size is now 3.
    EXPECT_EQ(grid.GetCheckedRecordKeys(appended), 2);
    EXPECT_EQ(appended.size(), 3u);

    grid.SetTickColumnOn(false);
    // With the tick column off, ticking does nothing and no keys are reported, but the ticks are
    // kept: r1 and r4 return when it is switched on again.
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
    // Inverting shows a double visit: r1 is reached through its group and through its own row, and
    // being flipped twice would leave it unticked.
    grid.CheckSelectedRows(kTickInvert);
    Keys keys;
    grid.GetCheckedRecordKeys(keys);
    EXPECT_EQ(keys, (Keys{L"r1", L"r3"}));
}

TEST_F(ReportGridCoreTest, SelectedRecordsComeInRowOrderOnceEach)
{
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.Populate();         // #上海 r2 #北京 r1 r3 #广州 r4
    // Selected out of order on purpose: the result has to follow the rows, not the sequence of
    // selecting.
    grid.SelectRow(5, true); // r4
    grid.SelectRow(2, true); // group 北京
    grid.SelectRow(3, true); // r1, also beneath that group
    Keys keys;
    for (const CDReportRecordBase* record : grid.GetSelectedRecords())
        keys.push_back(record->m_key);
    EXPECT_EQ(keys, (Keys{L"r1", L"r3", L"r4"}));
}

TEST_F(ReportGridCoreTest, FooterRowsStayOutOfRowsSortingFilterAndTicks)
{
    auto footer = std::make_unique<daxtest::TextRecord>(
        L"total", std::vector<std::wstring>{L"zzz", L"总计", L""});
    // The footer starts out ticked, so the later checks can tell whether ticking or collecting
    // keys reaches it.
    footer->m_tick.SetChecked(true);
    grid.AddFooterRecord(std::move(footer));
    EXPECT_FALSE(grid.IsFooterRowsShown());
    grid.ShowFooterRows(true);
    grid.SortByColumn(grid.GetColumn(2));
    grid.SetFilterText(L"总计");
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), Keys{}) << "the filter does not find the footer";
    grid.SetFilterText(L"");
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"r4", L"r1", L"r3", L"r2"}));
    grid.CheckAllRows(kTickNone);
    Keys ticked;
    grid.GetCheckedRecordKeys(ticked);
    EXPECT_EQ(ticked, Keys{});
    EXPECT_TRUE(grid.GetFooterRecords()[0]->m_tick.IsChecked()) << "untouched by tick-all";
    // Emptying the rows keeps the totals.
    grid.ResetContent();
    ASSERT_EQ(grid.GetFooterRecords().size(), 1u);
    EXPECT_EQ(grid.GetFooterRecords()[0]->m_key, L"total");
}

TEST_F(ReportGridCoreTest, SelectionAndFocusFollowRecordsAcrossPopulate)
{
    grid.Populate();
    grid.SelectRow(1, true); // r2
    grid.SetFocusedRow(2);   // r3
    grid.SortByColumn(grid.GetColumn(2));
    // Both calls come before one Populate, so the second must flip the order already at its own
    // call.
    grid.SortByColumn(grid.GetColumn(2)); // descending: r2 r3 r1 r4
    grid.Populate();
    EXPECT_TRUE(grid.IsRowSelected(0));
    EXPECT_FALSE(grid.IsRowSelected(1));
    EXPECT_EQ(grid.GetFocusedRow(), 1);
    grid.SetFilterText(L"abc");
    grid.Populate(); // r3 r1
    // The selected r2 is filtered out and its selection goes with it; it does not pass to the
    // record now standing at row 0. The focused r3 is still shown, so the focus moves with it from
    // row 1 to row 0.
    EXPECT_FALSE(grid.IsRowSelected(0));
    EXPECT_EQ(grid.GetFocusedRow(), 0);
}

TEST_F(ReportGridCoreTest, PreviewMostlyShownLooksAtTheFirstTenRows)
{
    grid.Populate();
    EXPECT_FALSE(grid.IsPreviewMostlyShown());
    grid.GetRecords()[0]->ShowPreview(true);
    grid.GetRecords()[1]->ShowPreview(true);
    // A tie does not count as mostly shown. The previews are read from the records at the time of
    // the call, so no Populate is needed after switching one on.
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
    // A selected row makes the reset deal with a selection whose record is about to go.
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

// A text item that orders by length: the grid must take its comparison, not
// the order of its caption.
class LengthOrderedText : public CXTPReportRecordItemText {
public:
    using CXTPReportRecordItemText::CXTPReportRecordItemText;
    int Compare(const CXTPReportRecordItem& other) const override
    {
        const size_t a = GetCaption().size(), b = other.GetCaption().size();
        // Compares instead of subtracting: sizes are unsigned, so 1 - 3 would wrap to a huge
        // number.
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

// One item in column 2 (none for a null item).
class OneItemRecord : public CDReportRecordBase {
public:
    OneItemRecord(std::wstring key, std::unique_ptr<CXTPReportRecordItem> item)
        : CDReportRecordBase(1, false), m_item(std::move(item))
    {
        m_key = std::move(key);
        // Reads the member, because the parameter was emptied by the move. The record owns the
        // item, and a null pointer stands for a column without one.
        AddItem(m_item.get()); // item 1: the record has no tick box
    }
    std::unique_ptr<CXTPReportRecordItem> m_item;
};

TEST(ReportGridCoreSort, OrderFollowsTheItemsOwnComparisonsAndIsStable)
{
    CReportGridCore grid;
    grid.AddColumn(std::make_unique<CDReportColumn>(0, L"", 32));
    grid.AddColumn(std::make_unique<CDReportColumn>(1, L"text", 80));
    auto add = [&](const wchar_t* key, std::unique_ptr<CXTPReportRecordItem> item) {
        grid.AddRecord(std::make_unique<OneItemRecord>(key, std::move(item)));
    };
    auto text = [](const wchar_t* value) {
        return std::make_unique<CXTPReportRecordItemText>(value);
    };
    auto captioned = text(L"zzz");
    captioned->SetCaption(L"a"); // sorts by what it shows
    add(L"b1", text(L"b"));
    add(L"cap", std::move(captioned));
    add(L"b2", text(L"b"));
    add(L"none", nullptr);
    add(L"B", text(L"B"));
    grid.SortOrder().push_back({grid.GetColumn(1), true});
    grid.Populate();
    // Ordinal: "B" < "a" < "b"; equal texts keep their order; no item first.
    EXPECT_EQ(RowKeys(grid), (Keys{L"none", L"B", L"cap", L"b1", L"b2"}));
    grid.SortOrder()[0].ascending = false;
    grid.Populate();
    // Descending turns the comparison round, not the finished list: b1 stays ahead of b2, while
    // the record without an item moves to the end.
    EXPECT_EQ(RowKeys(grid), (Keys{L"b1", L"b2", L"cap", L"B", L"none"}));

    // Only length-ordered items: their comparison decides, ties stay in order.
    CReportGridCore lengths;
    lengths.AddColumn(std::make_unique<CDReportColumn>(0, L"", 32));
    lengths.AddColumn(std::make_unique<CDReportColumn>(1, L"text", 80));
    // By caption "bb" would come before "zz"; both have length 2, so they keep the order in which
    // they were added.
    for (const wchar_t* value : {L"ccc", L"a", L"zz", L"bb", L"b"})
        lengths.AddRecord(
            std::make_unique<OneItemRecord>(value, std::make_unique<LengthOrderedText>(value)));
    lengths.SortOrder().push_back({lengths.GetColumn(1), true});
    lengths.Populate();
    EXPECT_EQ(RowKeys(lengths), (Keys{L"a", L"b", L"zz", L"bb", L"ccc"}));
}

// Grouped by city: 0 #上海 1 r2 2 #北京 3 r1 4 r3 5 #广州 6 r4
class ReportGridCollapseTest : public ReportGridCoreTest {
protected:
    // The base set-up must run first, since grouping needs the columns and records it adds.
    void SetUp() override
    {
        ReportGridCoreTest::SetUp();
        grid.GroupOrder().push_back({grid.GetColumn(3), true});
        grid.Populate();
    }
    // The numbers are indexes into the full row list, so a collapsed group leaves a gap in them.
    std::vector<int> Displayed() { return grid.GetDisplayedRows(); }
    Keys Ticked()
    {
        Keys keys;
        grid.GetCheckedRecordKeys(keys);
        return keys;
    }
};

TEST_F(ReportGridCollapseTest, CollapsedGroupHidesItsRowsOnly)
{
    EXPECT_EQ(Displayed(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(grid.SetGroupExpanded(2, false));
    // The result tells whether anything changed, so repeating the call gives false.
    EXPECT_FALSE(grid.SetGroupExpanded(2, false)); // already collapsed
    EXPECT_FALSE(grid.SetGroupExpanded(3, false)); // a record row has nothing to collapse
    EXPECT_EQ(Displayed(), (std::vector<int>{0, 1, 2, 5, 6}));
    // Display positions count shown rows: in 0 1 2 5 6, row 5 stands at position 3. A hidden row
    // has position -1.
    EXPECT_EQ(grid.DisplayPosition(5), 3);
    EXPECT_EQ(grid.DisplayPosition(4), -1);
    // The row list and the numbers are those of the full grouping.
    EXPECT_EQ(grid.GetRows().size(), 7u);
    EXPECT_EQ(grid.GetRows()[6].number, 1);

    EXPECT_TRUE(grid.SetGroupExpanded(2, true));
    EXPECT_EQ(Displayed().size(), 7u);
}

TEST_F(ReportGridCollapseTest, TicksAndKeysReachRowsOfCollapsedGroups)
{
    grid.SetGroupExpanded(2, false);
    grid.CheckAllRows(kTickAll);
    // The keys come in row order, r2 first because its city sorts first, and include the two
    // hidden records.
    EXPECT_EQ(Ticked(), (Keys{L"r2", L"r1", L"r3", L"r4"}));
    grid.CheckAllRows(kTickNone);
    grid.SelectOnly(2); // the collapsed group row
    grid.CheckSelectedRows(kTickAll);
    EXPECT_EQ(Ticked(), (Keys{L"r1", L"r3"}));
}

TEST_F(ReportGridCollapseTest, CollapsingMovesSelectionAndFocusToTheGroupRow)
{
    grid.SelectOnly(4); // r3
    grid.SetFocusedRow(4);
    grid.SetGroupExpanded(2, false);
    // A selection or focus left on a hidden row could not be seen, so both pass to the heading
    // that now stands for it.
    EXPECT_FALSE(grid.IsRowSelected(4));
    EXPECT_TRUE(grid.IsRowSelected(2));
    EXPECT_EQ(grid.GetFocusedRow(), 2);

    // A range selected across the collapsed group skips the hidden rows.
    grid.ClearSelection();
    // The range is given backwards; either end may come first.
    grid.SelectRange(6, 0);
    for (int row : {0, 1, 2, 5, 6})
        EXPECT_TRUE(grid.IsRowSelected(row)) << row;
    EXPECT_FALSE(grid.IsRowSelected(3));
    EXPECT_FALSE(grid.IsRowSelected(4));
}

TEST_F(ReportGridCollapseTest, CollapsedStateSurvivesPopulateUntilTheGroupingChanges)
{
    // The state belongs to the group and not to a row index: after the next Populate the group has
    // grown from two records to three and is still collapsed.
    grid.SetGroupExpanded(2, false); // 北京
    AddTextRecord(grid, L"r5", {L"new", L"北京", L""});
    grid.Populate();
    ASSERT_EQ(RowKeys(grid)[2], L"#北京");
    EXPECT_FALSE(grid.GetRows()[2].expanded);
    EXPECT_EQ(grid.GetRows()[2].recordCount, 3);
    EXPECT_EQ(Displayed(), (std::vector<int>{0, 1, 2, 6, 7}));

    grid.GroupOrder().clear();
    // Populating once by name makes the grid forget the collapsed cities, so returning to the old
    // grouping shows every row.
    grid.GroupOrder().push_back({grid.GetColumn(2), true});
    grid.Populate();
    grid.GroupOrder().assign(1, {grid.GetColumn(3), true});
    grid.Populate();
    EXPECT_EQ(Displayed().size(), grid.GetRows().size()); // another grouping in between
}

TEST(ReportGridCoreGroups, CollapseAllLeavesTopGroupsAndExpandAllRestores)
{
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"city", L"shop"});
    AddTextRecord(grid, L"a", {L"北京", L"x"});
    AddTextRecord(grid, L"b", {L"北京", L"y"});
    AddTextRecord(grid, L"c", {L"上海", L"x"});
    grid.GroupOrder().push_back({grid.GetColumn(2), true});
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.Populate(); // 0 #上海 1 #x 2 c 3 #北京 4 #x 5 a 6 #y 7 b
    ASSERT_EQ(grid.GetRows().size(), 8u);
    grid.SelectOnly(7);
    grid.SetFocusedRow(7);
    // Collapses the inner groups as well. The focus on row 7 climbs past its own heading at 6, now
    // hidden, to the top heading at 3.
    grid.CollapseAll();
    EXPECT_EQ(grid.GetDisplayedRows(), (std::vector<int>{0, 3}));
    EXPECT_EQ(grid.GetFocusedRow(), 3);
    EXPECT_TRUE(grid.IsRowSelected(3));

    // Expanding one top group shows its sub-groups still collapsed.
    grid.SetGroupExpanded(3, true);
    EXPECT_EQ(grid.GetDisplayedRows(), (std::vector<int>{0, 3, 4, 6}));
    // Nested groups of the same caption under different parents are told apart.
    grid.SetGroupExpanded(4, true);
    grid.Populate();
    EXPECT_EQ(grid.GetDisplayedRows(), (std::vector<int>{0, 3, 4, 5, 6}));

    grid.ExpandAll();
    EXPECT_EQ(grid.GetDisplayedRows().size(), 8u);
    grid.Populate();
    EXPECT_EQ(grid.GetDisplayedRows().size(), 8u);
}

TEST_F(ReportGridCoreTest, MoveColumnInDisplayOrder)
{
    // From the order 0 1 2 3 4, moving 4 to 2 gives 0 1 4 2 3.
    grid.MoveColumn(4, 2);
    EXPECT_EQ(grid.GetDisplayOrder(), (std::vector<int>{0, 1, 4, 2, 3}));
    grid.MoveColumn(0, -1); // to the end
    EXPECT_EQ(grid.GetDisplayOrder(), (std::vector<int>{1, 4, 2, 3, 0}));
    // Column 3 already stands at position 3, and there is no column 9: neither call changes
    // anything.
    grid.MoveColumn(3, 3);
    grid.MoveColumn(9, 1);
    EXPECT_EQ(grid.GetDisplayOrder(), (std::vector<int>{1, 4, 2, 3, 0}));
}

TEST(ReportGridCoreColumns, AutomaticSizingFillsTheWidth)
{
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"a", L"b"}); // widths 32 auto, 18 fixed, 80, 80
    grid.GetColumn(3)->SetWidth(240);
    const std::vector<int> visible{0, 1, 2, 3};
    // With automatic sizing off, the client width plays no part and each column keeps its own
    // width.
    EXPECT_EQ(grid.ComputeColumnWidths(visible, 1000), (std::vector<int>{32, 18, 80, 240}));

    grid.SetAutoColumnSizing(true);
    struct Case {
        const char* note;
        int client;
        std::vector<int> widths;
    } cases[] = {
        {"wider: auto-size columns share 982 by 32:80:240", 1000, {89, 18, 223, 670}},
        {"exactly the widths", 370, {32, 18, 80, 240}},
        {"narrower than the fixed part: minimum widths", 40, {16, 18, 16, 16}},
        {"no client area yet: own widths", 0, {32, 18, 80, 240}},
    };
    // The fixed 18 comes off first, and 982 is shared over 32 + 80 + 240 = 352: about 89.3, 223.2
    // and 669.5, giving 89, 223 and 670. A client of 40 leaves 22 to share, which puts every
    // automatic column under the minimum of 16; the sum of 66 then exceeds the client.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<int> widths = grid.ComputeColumnWidths(visible, c.client);
        EXPECT_EQ(widths, c.widths);
    }
    std::vector<int> wide = grid.ComputeColumnWidths(visible, 1000);
    int sum = 0;
    for (int w : wide)
        sum += w;
    // Rounding must not leave a gap or an overhang at the right edge.
    EXPECT_EQ(sum, 1000);
}

TEST(ReportGridCoreColumns, ResizingWithAutomaticSizingTakesFromTheRight)
{
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"a", L"b", L"c"});
    const std::vector<int> visible{0, 1, 2, 3, 4};
    grid.ResizeColumn(2, 130, visible, 400); // sizing off: just the column
    EXPECT_EQ(grid.ComputeColumnWidths(visible, 400), (std::vector<int>{32, 18, 130, 80, 80}));
    // Back to 80, so that the widths again add up to 290 for the automatic part of the test.
    grid.GetColumn(2)->SetWidth(80);

    grid.SetAutoColumnSizing(true); // 32 18 80 80 80 fill 290 exactly
    // The 40 extra pixels are taken in equal parts from the two columns to the right; those to the
    // left stay as they are.
    grid.ResizeColumn(2, 120, visible, 290);
    EXPECT_EQ(grid.ComputeColumnWidths(visible, 290), (std::vector<int>{32, 18, 120, 60, 60}));
    // The limit is what remains beside the others: 290 - 32 - 18 - 16 - 16 = 208.
    grid.ResizeColumn(2, 1000, visible, 290); // the right-hand columns keep their minimum
    EXPECT_EQ(grid.ComputeColumnWidths(visible, 290), (std::vector<int>{32, 18, 208, 16, 16}));
    grid.ResizeColumn(4, 200, visible, 290); // nothing to its right: unchanged
    EXPECT_EQ(grid.ComputeColumnWidths(visible, 290), (std::vector<int>{32, 18, 208, 16, 16}));
}

} // namespace

TEST_F(ReportGridCoreTest, RecordsInsertedAndRemovedByPosition)
{
    grid.Populate();
    grid.SetFocusedRow(2);
    AddTextRecord(grid, L"tail", {});
    grid.InsertRecord(0, std::make_unique<daxtest::TextRecord>(L"r0", std::vector<std::wstring>{}));
    // A position past the end appends the record.
    grid.InsertRecord(99,
                      std::make_unique<daxtest::TextRecord>(L"end", std::vector<std::wstring>{}));
    // The rows pointed at the old records: they wait for the next Populate.
    EXPECT_TRUE(grid.GetRows().empty());
    EXPECT_EQ(grid.GetFocusedRow(), -1);
    // With r0 now in front, position 2 holds r2, which is why r2 is the one absent below.
    grid.RemoveRecordAt(2);
    grid.RemoveRecordAt(99); // past the end: nothing
    grid.Populate();
    EXPECT_EQ(RowKeys(grid), (Keys{L"r0", L"r1", L"r3", L"r4", L"tail", L"end"}));
}

namespace {

// Everything a populate decides about each row, one line per row.
Keys RowOutline(const CReportGridCore& grid)
{
    // RowKeys gives one entry per row in row order, so the same index fits both lists. Comparing
    // text lets one check cover every field, and a failure shows the differing rows.
    Keys lines = RowKeys(grid);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CReportRow& row = grid.GetRows()[i];
        std::wstring& line = lines[i];
        line += L" level " + std::to_wstring(row.level);
        // Group rows have an end, a count and a first record, while record rows have a number;
        // each kind shows what applies to it.
        if (row.IsGroupRow())
            line += L" end " + std::to_wstring(row.end) + L" count " +
                    std::to_wstring(row.recordCount) + (row.expanded ? L"" : L" collapsed") +
                    L" first " + row.firstRecord->m_key;
        else
            line += L" no " + std::to_wstring(row.number);
    }
    return lines;
}

// Two grids fed the same records in batches: one populates the appended
// records only, the other populates in full; the rows must agree each time.
class GridPair {
public:
    GridPair()
    {
        for (CReportGridCore* grid : {&appended, &full})
            AddStandardColumns(*grid, {L"name", L"city", L"shop"});
    }
    // Record i: names and cities repeat, so sorting and grouping have ties.
    void AddBatch(int count)
    {
        // The three patterns repeat every 5, 4 and 3 records, so from record 60 on whole records
        // are equal except for the key, and load order alone can separate them. The count runs on
        // over the batches, which keeps the keys unique.
        static const wchar_t* const cities[] = {L"北京", L"上海", L"广州", L"杭州"};
        for (int n = 0; n < count; ++n, ++m_added)
            for (CReportGridCore* grid : {&appended, &full})
                AddTextRecord(*grid, L"r" + std::to_wstring(m_added),
                              {L"n" + std::to_wstring(m_added * 7 % 5), cities[m_added * 3 % 4],
                               m_added % 3 ? L"a店" : L"b店"});
    }
    void Populate()
    {
        // The one difference between the two grids: everything else reaches both alike, so
        // differing rows point to the appending.
        appended.PopulateAppended();
        full.Populate();
    }
    /// Applies the same change to both grids.
    void Both(const std::function<void(CReportGridCore&)>& change)
    {
        change(appended);
        change(full);
    }
    void ExpectSameRows(const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(RowOutline(appended), RowOutline(full));
    }

    CReportGridCore appended;
    CReportGridCore full;

private:
    int m_added = 0;
};

using GridChange = std::function<void(CReportGridCore&)>;

CDReportRecordBase* FirstShownRecord(const CReportGridCore& grid)
{
    // Group rows have a null record and are passed over. Each grid holds its own record objects,
    // so a change has to look up its record in the grid it is given and cannot share a pointer.
    for (const CReportRow& row : grid.GetRows())
        if (row.record)
            return row.record;
    return nullptr;
}

} // namespace

TEST(ReportGridAppend, BatchesGiveTheRowsOfAFullPopulate)
{
    struct Case {
        const char* what;
        GridChange setUp;
    };
    const std::vector<Case> cases = {
        {"no order: load order", [](CReportGridCore&) {}},
        {"sorted by name, ties in load order",
         [](CReportGridCore& g) {
             g.SortOrder().push_back({g.GetColumn(2), true});
         }},
        {"grouped by city, sorted by name descending",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(3), true});
             g.SortOrder().push_back({g.GetColumn(2), false});
         }},
        {"grouped by shop descending, then city",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(4), false});
             g.GroupOrder().push_back({g.GetColumn(3), true});
         }},
        {"grouped by city with a keyword filter",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(3), true});
             g.SetFilterText(L"n1\na店"); // either keyword
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridPair grids;
        grids.Both(c.setUp);
        int batches = 0;
        // The first batch also covers appending to a grid with no rows yet, and the total of 63
        // passes the 60 at which records begin to repeat.
        for (int batch : {1, 3, 7, 12, 40}) {
            grids.AddBatch(batch);
            grids.Populate();
            grids.ExpectSameRows("batch " + std::to_string(++batches));
        }
        // Two empty lists would agree as well, so this makes sure that rows were compared.
        EXPECT_FALSE(grids.full.GetRows().empty());
    }
}

TEST(ReportGridAppend, ChangesBetweenBatchesStillGiveTheFullRows)
{
    struct Case {
        const char* what;
        GridChange change;
    };
    // The cases build on each other in one pair of grids, so their order matters: the flip needs
    // the sort entry added before it, and hiding the name column takes away the matches for "n2"
    // typed just before.
    const std::vector<Case> cases = {
        {"sort order set",
         [](CReportGridCore& g) {
             g.SortOrder().push_back({g.GetColumn(2), true});
         }},
        {"sort flipped", [](CReportGridCore& g) { g.SortOrder()[0].ascending = false; }},
        {"grouping added",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(4), true});
         }},
        {"filter typed", [](CReportGridCore& g) { g.SetFilterText(L"广州\nn2"); }},
        {"searched column hidden", [](CReportGridCore& g) { g.GetColumn(2)->SetVisible(false); }},
        {"filter mode",
         [](CReportGridCore& g) {
             g.SetFilterText(L"广州\n店");
             g.SetFilterMode(ReportFilterMode::AllKeywords);
         }},
        // A removed record shown must not stay, nor a record added after it be missed.
        {"record removed", [](CReportGridCore& g) { g.RemoveRecord(FirstShownRecord(g)); }},
        {"ticked records removed",
         [](CReportGridCore& g) {
             FirstShownRecord(g)->m_tick.SetChecked(true);
             g.RemoveCheckedRecords();
         }},
    };
    GridPair grids;
    grids.Both([](CReportGridCore& g) { g.GroupOrder().push_back({g.GetColumn(3), true}); });
    grids.AddBatch(10);
    grids.Populate();
    for (const Case& c : cases) {
        // The change comes without a Populate of its own, so PopulateAppended has to notice that
        // the earlier rows are out of date and cannot just add the five new records.
        grids.Both(c.change);
        grids.AddBatch(5);
        grids.Populate();
        grids.ExpectSameRows(c.what);
        EXPECT_FALSE(grids.full.GetRows().empty()) << c.what;
    }
}

TEST(ReportGridAppend, CollapsedGroupStaysCollapsedAsRecordsJoinIt)
{
    GridPair grids;
    grids.Both([](CReportGridCore& g) { g.GroupOrder().push_back({g.GetColumn(3), true}); });
    grids.AddBatch(8);
    grids.Populate();
    // Row 0 is the heading of 上海, which sorts first. The next eight records include r11 and r15 of
    // that city, so the collapsed group does grow.
    grids.Both([](CReportGridCore& g) { g.SetGroupExpanded(0, false); });
    grids.AddBatch(8);
    grids.Populate();
    grids.ExpectSameRows("after the batch");
    EXPECT_FALSE(grids.appended.GetRows()[0].expanded);
    EXPECT_EQ(grids.appended.GetDisplayedRows(), grids.full.GetDisplayedRows());
}

namespace {

// The city item of KeyedRecord: grouped by the city alone, its heading names
// the record's own person, so a heading shows whichever record sorts first.
class CityItem : public CXTPReportRecordItemText {
public:
    // Grouping goes by this text, so "北京 (an)" and "北京 (bo)" share a group although their captions
    // differ. The pointer leads into the item and is good for as long as the item lives.
    const std::wstring* GetGroupIdentity() const override { return &m_city; }
    std::wstring GetGroupCaption() const override { return m_city + L" (" + m_person + L")"; }
    std::wstring m_city;
    std::wstring m_person;
};

// Items 2 name, 3 city (CityItem), 4 shop.
class KeyedRecord : public CDReportRecordBase {
public:
    KeyedRecord(std::wstring key, std::wstring name, std::wstring city, std::wstring shop)
        : CDReportRecordBase(3, true)
    {
        // The name is stored twice, as an item of its own and as the person in the city's heading,
        // so a heading reveals which record came first. The order of the AddItem calls gives the
        // numbers 2, 3 and 4.
        m_key = std::move(key);
        m_name.SetValue(name);
        m_city.m_city = city;
        m_city.m_person = name;
        m_city.SetValue(city);
        m_shop.SetValue(std::move(shop));
        AddItem(&m_name);
        AddItem(&m_city);
        AddItem(&m_shop);
    }
    CXTPReportRecordItemText m_name;
    CityItem m_city;
    CXTPReportRecordItemText m_shop;
};

// Records by name descending; headings by their first record's shop.
int NameThenShopComparison(const CReportRow& a, const CReportRow& b)
{
    // A heading and a record are not ranked against each other.
    if (a.IsGroupRow() != b.IsGroupRow())
        return 0;
    // The minus sign makes the names descend.
    if (!a.IsGroupRow())
        return -a.record->GetItem(2)->GetCaption().compare(b.record->GetItem(2)->GetCaption());
    // The first record depends on how the records are sorted, so a new record that takes first
    // place can change a heading's rank and move its whole group.
    return a.firstRecord->GetItem(4)->GetCaption().compare(b.firstRecord->GetItem(4)->GetCaption());
}

} // namespace

TEST(ReportGridAppend, RandomBatchesGiveTheRowsSelectionAndCollapsedGroupsOfAFullPopulate)
{
    struct Case {
        const char* what;
        GridChange setUp;
    };
    const std::vector<Case> cases = {
        {"no order: rows only grow at the end", [](CReportGridCore&) {}},
        {"no order, a keyword filter", [](CReportGridCore& g) { g.SetFilterText(L"北京\na店"); }},
        {"no grouping, sorted by shop then name",
         [](CReportGridCore& g) {
             g.SortOrder().push_back({g.GetColumn(4), true});
             g.SortOrder().push_back({g.GetColumn(2), false});
         }},
        {"grouped by city (captions from the first record)",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(3), true});
         }},
        {"grouped by shop then city, sorted by name",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(4), false});
             g.GroupOrder().push_back({g.GetColumn(3), true});
             g.SortOrder().push_back({g.GetColumn(2), true});
         }},
        {"grouped by city with a rows comparison",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(3), true});
             g.SetRowsComparison(NameThenShopComparison);
         }},
        {"grouped by shop then city with a rows comparison",
         [](CReportGridCore& g) {
             g.GroupOrder().push_back({g.GetColumn(4), true});
             g.GroupOrder().push_back({g.GetColumn(3), false});
             g.SetRowsComparison(NameThenShopComparison);
         }},
        {"no grouping with a rows comparison",
         [](CReportGridCore& g) { g.SetRowsComparison(NameThenShopComparison); }},
    };
    static const wchar_t* const names[] = {L"an", L"bo", L"cy", L"di", L"ed"};
    static const wchar_t* const cities[] = {L"北京", L"上海", L"广州", L"杭州", L"苏州", L"南京"};
    static const wchar_t* const shops[] = {L"a店", L"b店", L"c店"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReportGridCore appended;
        CReportGridCore full;
        // A fixed seed with plain remainders draws the same numbers on each run, so a failure can
        // be repeated.
        std::mt19937 random(29);
        int added = 0;
        for (CReportGridCore* grid : {&appended, &full}) {
            AddStandardColumns(*grid, {L"name", L"city", L"shop"});
            // The columns must exist before the set-up, which looks them up by number.
            c.setUp(*grid);
        }
        for (int batch = 0; batch < 12; ++batch) {
            const int count = 1 + int(random() % 25);
            for (int n = 0; n < count; ++n, ++added) {
                // Drawn once outside the loop over the grids, so both receive equal records.
                const std::wstring name = names[random() % 5];
                const std::wstring city = cities[random() % 6];
                const std::wstring shop = shops[random() % 3];
                for (CReportGridCore* grid : {&appended, &full})
                    grid->AddRecord(std::make_unique<KeyedRecord>(L"r" + std::to_wstring(added),
                                                                  name, city, shop));
            }
            appended.PopulateAppended();
            full.Populate();
            SCOPED_TRACE("batch " + std::to_string(batch));
            // ASSERT, because the checks and row numbers below mean the same in both grids just as
            // long as the rows agree.
            ASSERT_EQ(RowOutline(appended), RowOutline(full));
            EXPECT_EQ(appended.GetDisplayedRows(), full.GetDisplayedRows());
            for (size_t i = 0; i < full.GetRows().size(); ++i)
                EXPECT_EQ(appended.IsRowSelected(int(i)), full.IsRowSelected(int(i))) << i;
            EXPECT_EQ(appended.GetFocusedRow(), full.GetFocusedRow());
            // The seller works in the list while it loads: selects and
            // collapses rows between batches.
            const int row = int(random() % full.GetRows().size());
            // Both indexes are drawn once and used for both grids, which hold the same rows at
            // this point.
            const int other = int(random() % full.GetRows().size());
            for (CReportGridCore* grid : {&appended, &full}) {
                // Batches 3, 7 and 11 expand the drawn row and the others collapse it; if it is a
                // record row, the call changes nothing. Selections add up over the batches, so
                // later populates have more of them to carry along.
                grid->SetGroupExpanded(row, batch % 4 == 3);
                grid->SetGroupExpanded(other, false);
                grid->SelectRow(row, true);
                grid->SetFocusedRow(other);
            }
        }
    }
}
