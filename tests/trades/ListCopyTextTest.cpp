/*
 * Checks the two steps behind copying a list column: collecting the cells of the selected rows by
 * column tag, and joining them into one text. Both steps leave out empty values, so neither causes
 * a blank line.
 */
#include "trades/ListCopyText.h"

#include "tests/support/ReportTestRecords.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

TEST(ListCopyText, JoinsWithCrLfAndNoBreakAfterTheLast)
{
    struct Case {
        const char* note;
        Texts values;
        std::wstring text;
    } cases[] = {
        {"nothing", {}, L""},
        {"only empty values", {L"", L""}, L""},
        {"three values", {L"1", L"22", L"333"}, L"1\r\n22\r\n333"},
        {"one value of one character is still copied", {L"7"}, L"7"},
        {"empty values skipped", {L"", L"a", L"", L"b"}, L"a\r\nb"},
        {"characters outside code page 936 are kept", {L"€😀"}, L"€😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(JoinCopyValues(c.values), c.text);
    }
}

class ListCopyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two texts land in columns 2 and 3, behind two standard columns, so the tags below
        // are set on those indexes.
        daxtest::AddStandardColumns(m_grid, {L"订单号", L"货号"});
        // The tags of a list's column table.
        m_grid.GetColumn(2)->m_tag = 100;
        m_grid.GetColumn(3)->m_tag = 136;
        daxtest::AddTextRecord(m_grid, L"1", {L"T1", L"A"});
        daxtest::AddTextRecord(m_grid, L"2", {L"T2", L""});
        daxtest::AddTextRecord(m_grid, L"3", {L"T3", L"A"});
        daxtest::AddTextRecord(m_grid, L"4", {L"T4", L"B"});
        m_grid.Populate();
    }
    CReportGridCore m_grid;
};

// Rows are selected as 3, 0, 1 and must come back in grid order. Column 136 gives A, empty, B, of
// which the empty cell is dropped.
TEST_F(ListCopyGridTest, SelectedRowsGiveTheirCellInRowOrder)
{
    EXPECT_TRUE(CollectSelectedColumnValues(m_grid, 100).empty()) << "nothing selected";
    m_grid.SelectRow(3, true);
    m_grid.SelectRow(0, true);
    m_grid.SelectRow(1, true);
    EXPECT_EQ(CollectSelectedColumnValues(m_grid, 100), (Texts{L"T1", L"T2", L"T4"}));
    EXPECT_EQ(CollectSelectedColumnValues(m_grid, 136), (Texts{L"A", L"B"}));
    EXPECT_TRUE(CollectSelectedColumnValues(m_grid, 999).empty()) << "no such column";
}

TEST_F(ListCopyGridTest, AGroupRowGivesEveryRowBeneathItOnce)
{
    m_grid.GroupOrder().push_back({m_grid.GetColumn(3), true});
    m_grid.Populate();
    // Groups: "" (T2), "A" (T1, T3), "B" (T4).
    int groupA = -1;
    // Grouping puts heading rows among the records, so the index of A has to be searched for.
    for (int i = 0; i < int(m_grid.GetRows().size()); ++i) {
        if (m_grid.GetRows()[i].IsGroupRow() && m_grid.GetRows()[i].groupCaption == L"A")
            groupA = i;
    }
    ASSERT_GE(groupA, 0);
    // The heading is selected together with T1, the first row beneath it, so T1 is reached twice
    // and must still appear once.
    m_grid.SelectRow(groupA, true);
    m_grid.SelectRow(groupA + 1, true);
    EXPECT_EQ(CollectSelectedColumnValues(m_grid, 100), (Texts{L"T1", L"T3"}));
    EXPECT_EQ(JoinCopyValues(CollectSelectedColumnValues(m_grid, 100)), L"T1\r\nT3");
}

} // namespace
