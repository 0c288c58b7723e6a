/*
 * Builds condition rows and nested brackets the way an editor would, then checks order, joiners,
 * numbering and deletion. Rows are made by NewRow, handed to the tree by AddRow and go into the
 * innermost open bracket; field 1 opens a bracket and field 2 closes it. Collect turns the tree
 * into stored items and Load builds it again from them. The tests keep plain pointers to rows the
 * tree owns, so a pointer is dead once its row is deleted.
 */
#include "search/ConditionRowTree.h"

#include "search/ConditionItemsXml.h"

#include <gtest/gtest.h>

namespace {

class ConditionRowTreeTest : public ::testing::Test {
protected:
    ConditionRow* Add(int fieldid)
    {
        auto row = m_tree.NewRow(fieldid);
        // The pointer has to be taken before the move, which leaves row empty. It stays usable
        // because the tree takes over the same object.
        ConditionRow* raw = row.get();
        EXPECT_EQ(m_tree.AddRow(std::move(row)), AddRowResult::Added);
        return raw;
    }

    // Lists the rows of all levels in one sequence, with bracket starts as 1 and bracket ends as
    // 2, so the nesting can be read from the numbers.
    std::vector<int> Fields() const
    {
        std::vector<int> fields;
        for (const ConditionRow* row : m_tree.RowsInOrder())
            fields.push_back(row->fieldid);
        return fields;
    }

    ConditionRowTree m_tree{{L"shopA", L"shopB"}};
};

// Field 3 takes its choices from the shop names given to the tree, all of them checked. NewRow
// returns null for field 16, so a caller has to test the result before it uses the row.
TEST_F(ConditionRowTreeTest, NewRowsCarryTheCatalogueDefaults)
{
    auto nick = m_tree.NewRow(3);
    EXPECT_EQ(nick->kind, kConditionCheckList);
    EXPECT_EQ(nick->choices, (std::vector<std::wstring>{L"shopA", L"shopB"}));
    EXPECT_EQ(nick->checked, (std::vector<bool>{true, true}));
    EXPECT_EQ(nick->relationWord, L"包含");
    EXPECT_EQ(m_tree.NewRow(4)->choices.size(), 9u);
    EXPECT_EQ(m_tree.NewRow(10)->values, std::vector<std::wstring>{L"1"});
    EXPECT_EQ(m_tree.NewRow(10)->relationWord, L">=");
    EXPECT_EQ(m_tree.NewRow(13)->values, std::vector<std::wstring>{L"8.88"});
    EXPECT_EQ(m_tree.NewRow(31)->values, std::vector<std::wstring>{L"有"});
    EXPECT_EQ(m_tree.NewRow(31)->relationWord, L"等于");
    EXPECT_TRUE(m_tree.NewRow(6)->values.empty());
    EXPECT_EQ(m_tree.NewRow(2)->joiner, kJoinerNone);
    EXPECT_EQ(m_tree.NewRow(16), nullptr);
}

// A bracket end is refused both without an open bracket and right after its start. Refused rows
// leave nothing in the tree, as the final order 1, 10, 2 shows.
TEST_F(ConditionRowTreeTest, BracketEndRefusals)
{
    EXPECT_EQ(m_tree.AddRow(m_tree.NewRow(2)), AddRowResult::NoOpenBracket);
    Add(1);
    EXPECT_EQ(m_tree.AddRow(m_tree.NewRow(2)), AddRowResult::EmptyBracket);
    Add(10);
    EXPECT_EQ(m_tree.AddRow(m_tree.NewRow(2)), AddRowResult::Added);
    EXPECT_EQ(m_tree.OpenBracket(), nullptr);
    EXPECT_EQ(Fields(), (std::vector<int>{1, 10, 2}));
}

// The bracket itself is the second row of the top level and gets a joiner, while the first row
// inside it starts a new level and gets none.
TEST_F(ConditionRowTreeTest, FirstRowOfEachLevelShowsNoJoiner)
{
    ConditionRow* a = Add(10);
    ConditionRow* open = Add(1);
    ConditionRow* inner = Add(4);
    ConditionRow* second = Add(12);
    EXPECT_EQ(a->joiner, kJoinerNone);
    EXPECT_EQ(open->joiner, kJoinerAnd);
    EXPECT_EQ(inner->joiner, kJoinerNone);
    EXPECT_EQ(second->joiner, kJoinerAnd);
}

// The ids rise but are not consecutive, so they can't serve as list positions. The bracket end
// counts at the depth of the rows inside, 1, and only the row after it is back at 0.
TEST_F(ConditionRowTreeTest, NumberingOfRowsAndBrackets)
{
    Add(10);
    Add(1);
    Add(4);
    Add(12);
    Add(2);
    Add(13);
    const CustomConditionItems items = m_tree.Collect();
    std::vector<int> ids, depths;
    for (const auto& item : items) {
        ids.push_back(item.id);
        depths.push_back(item.depth);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 5, 7, 10}));
    EXPECT_EQ(depths, (std::vector<int>{0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(items[1].type, kConditionBracketStart);
    EXPECT_EQ(items[4].type, kConditionBracketEnd);
    // Field 4 starts with its nine choices checked, and each checked choice is saved as a value.
    EXPECT_EQ(items[2].params.size(), 9u);
}

// Deleting a bracket end opens the bracket again. With a row behind it that would change which
// level the row belongs to, so the end can go only while it is last.
TEST_F(ConditionRowTreeTest, BracketEndButtonOnlyWhileNothingFollows)
{
    Add(1);
    Add(10);
    ConditionRow* end = Add(2);
    EXPECT_TRUE(m_tree.HasDeleteButton(*end));
    ConditionRow* after = Add(12);
    EXPECT_FALSE(m_tree.HasDeleteButton(*end));
    EXPECT_EQ(m_tree.DeleteRow(end), DeleteRowResult::RowsFollowBracketEnd);
    EXPECT_EQ(m_tree.DeleteRow(after), DeleteRowResult::Removed);
    EXPECT_TRUE(m_tree.HasDeleteButton(*end));
    EXPECT_EQ(m_tree.DeleteRow(end), DeleteRowResult::Removed);
    EXPECT_NE(m_tree.OpenBracket(), nullptr);
    EXPECT_EQ(Fields(), (std::vector<int>{1, 10}));
}

TEST_F(ConditionRowTreeTest, DeletingTheOnlyRowOfABracketRemovesTheBracket)
{
    Add(10);
    Add(1);
    ConditionRow* inner = Add(4);
    Add(2);
    EXPECT_EQ(m_tree.DeleteRow(inner), DeleteRowResult::Removed);
    EXPECT_EQ(Fields(), std::vector<int>{10});
}

// Removing field 4 empties the inner bracket, whose removal empties the outer one, so both go with
// their ends. Row 10 is then the first of the top level; its own object survives, which keeps the
// pointer valid.
TEST_F(ConditionRowTreeTest, EmptiedBracketsCollapseUpwardAndTheNewFirstLosesItsJoiner)
{
    Add(1);
    Add(1);
    ConditionRow* inner = Add(4);
    Add(2);
    Add(2);
    ConditionRow* last = Add(10);
    EXPECT_EQ(last->joiner, kJoinerAnd);
    EXPECT_EQ(m_tree.DeleteRow(inner), DeleteRowResult::Removed);
    EXPECT_EQ(Fields(), std::vector<int>{10});
    EXPECT_EQ(last->joiner, kJoinerNone);
}

TEST_F(ConditionRowTreeTest, DeletingTheFirstRowHidesTheJoinerOfTheNext)
{
    ConditionRow* first = Add(10);
    ConditionRow* second = Add(12);
    second->joiner = kJoinerOr;
    EXPECT_EQ(m_tree.DeleteRow(first), DeleteRowResult::Removed);
    EXPECT_EQ(second->joiner, kJoinerNone);
}

// A bracket can be deleted with rows in it and while still open. The open position must then move
// to the enclosing bracket, or it would point at a deleted row.
TEST_F(ConditionRowTreeTest, DeletingAnOpenBracketMovesTheOpenBracketOut)
{
    ConditionRow* outer = Add(1);
    Add(10);
    ConditionRow* inner = Add(1);
    Add(12);
    EXPECT_EQ(m_tree.OpenBracket(), inner);
    EXPECT_EQ(m_tree.DeleteRow(inner), DeleteRowResult::Removed);
    EXPECT_EQ(m_tree.OpenBracket(), outer);
}

// In stored items, relation -1 means no joiner, 0 means or, and 1 means and. The items pass
// through the XML first, so the tree loads what a saved condition really yields.
TEST_F(ConditionRowTreeTest, ReopenedConditionShowsStoredJoinersAndChoiceWord)
{
    ConditionRowTree tree({L"shopA"});
    CustomConditionItems stored = ReadConditionItems(WriteConditionItems({
        {0, 0, 1, 10, -1, L"<", {L"3"}},
        {2, 0, 3, 31, 0, L"包含", {L"无"}},
        {4, 0, 4, 3, 1, L"不包含", {L"shopA", L"gone"}},
    }));
    tree.Load(stored);
    const auto rows = tree.RowsInOrder();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->relationWord, L"<");
    EXPECT_EQ(rows[0]->values, std::vector<std::wstring>{L"3"});
    EXPECT_EQ(rows[1]->joiner, kJoinerOr);
    // The stored word "包含" is replaced, since a choice row shows "等于".
    EXPECT_EQ(rows[1]->relationWord, L"等于");
    EXPECT_EQ(rows[1]->values, std::vector<std::wstring>{L"无"});
    // "gone" is not among the shops of this tree, so it gets no entry and is lost at the next
    // save, while "shopA" stays checked.
    EXPECT_EQ(rows[2]->checked, std::vector<bool>{true});
    const CustomConditionItems saved = tree.Collect();
    EXPECT_EQ(saved[2].params, std::vector<std::wstring>{L"shopA"});
    EXPECT_EQ(saved[2].condition, L"不包含");
}

// Load makes a row even for field 16, which NewRow refuses, and gives it "1" because no value is
// stored. The unknown field 77 becomes an edit list and keeps its value.
TEST_F(ConditionRowTreeTest, StoredItemsOfOddFieldsLoadByTheirId)
{
    ConditionRowTree tree;
    tree.Load({{0, 0, 5, 16, -1, L">", {}}, {1, 0, 1, 77, 1, L"包含", {L"x"}}});
    const auto rows = tree.RowsInOrder();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->kind, kConditionDigits);
    EXPECT_EQ(rows[0]->values, std::vector<std::wstring>{L"1"});
    EXPECT_EQ(rows[1]->kind, kConditionEditList);
    EXPECT_EQ(rows[1]->values, std::vector<std::wstring>{L"x"});
}

TEST_F(ConditionRowTreeTest, EmptyTreeSavesTheBareItemsElement)
{
    EXPECT_EQ(WriteConditionItems(m_tree.Collect()), L"<items></items>");
}

} // namespace
