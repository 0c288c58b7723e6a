/*
 * Checks that a stored query is turned into a complete search record, and that the tables of
 * default quick searches are well formed. Some target fields are given leftovers first, so the
 * tests also see what the conversion clears.
 */
#include "common/SearchParamFromShortcut.h"

#include "common/QuickSearchDefaults.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The numbers differ from one another, so two fields swapped in the conversion can't go unnoticed.
AdvanceSearchShortcut StoredQuery()
{
    AdvanceSearchShortcut shortcut;
    shortcut.id = 0x15;
    shortcut.orderbyid = 3;
    shortcut.seqencing = 1;
    shortcut.pageno = 2;
    shortcut.pagesize = 500;
    shortcut.conditionsql = L"b.seller_flag=2";
    return shortcut;
}

TEST(SearchParamFromShortcutTest, TradeRecordCarriesTheQueryAndActiveShops)
{
    CAppUserList users;
    users.AddAppUser(L"a'b", L"1", kAppTypeTradeShop, 1, L"");
    users.AddAppUser(L"paused", L"2", kAppTypeTradeShop, 0, L"");
    TradeSearchParam param;
    param.states = L"'x'";
    param.status = 9;
    MakeSearchParamFromShortcut(StoredQuery(), users, 1, param);
    // The id 0x15 keeps its low bits and the top four bits are set; the cast lets the bits be
    // compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(param.kind), 0xF0000015u);
    // Only the shop added with 1 is listed, with the quote in its name doubled for SQL; the one
    // added with 0 is left out.
    EXPECT_EQ(param.shops, L"'a''b'");
    EXPECT_EQ(param.view, 0);
    EXPECT_EQ(param.showHidden, 1);
    EXPECT_EQ(param.status, 0);
    EXPECT_EQ(param.states, L"");
    EXPECT_EQ(param.timeColumn, 3);
    EXPECT_EQ(param.sortOrder, 1);
    EXPECT_EQ(param.pageNo, 2);
    EXPECT_EQ(param.pageSize, 500);
    EXPECT_EQ(param.condition, L"b.seller_flag=2");
}

TEST(SearchParamFromShortcutTest, PrintRecordHasNoPrintFilter)
{
    CAppUserList users;
    PrintExpressSearchParam param;
    param.printState = 7;
    MakeSearchParamFromShortcut(StoredQuery(), users, param);
    EXPECT_EQ(param.printState, 0);
    EXPECT_EQ(param.shops, L"");
    EXPECT_EQ(param.condition, L"b.seller_flag=2");
}

// The whole tag must be a positive decimal int: 2147483648 is refused rather than wrapped, and so
// are a leading blank and trailing letters.
TEST(SearchParamFromShortcutTest, TagsThatAreNotAnIdGiveNone)
{
    struct Case {
        const wchar_t* tag;
        std::optional<int> id;
    } cases[] = {
        {L"12", 12},
        {L"2147483647", 2147483647},
        {L"", std::nullopt},
        {L"0", std::nullopt},
        {L"-3", std::nullopt},
        {L"12a", std::nullopt},
        {L" 12", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << testing::PrintToString(std::wstring(c.tag)));
        EXPECT_EQ(ShortcutIdFromTag(c.tag), c.id);
    }
}

TEST(QuickSearchDefaultsTest, FourTablesWithUniqueCommandIds)
{
    struct Case {
        int cmdType;
        size_t count;
    } cases[] = {{100, 15}, {200, 10}, {300, 22}, {500, 6}, {400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        const auto table = QuickSearchDefaults(c.cmdType);
        EXPECT_EQ(table.size(), c.count);
        // A set drops duplicates, so an equal size proves the ids unique within this table; ids
        // shared between tables would not be noticed.
        std::set<int> ids;
        for (const QuickSearchDefault& row : table)
            ids.insert(row.cmdid);
        EXPECT_EQ(ids.size(), c.count);
    }
    EXPECT_EQ(QuickSearchDefaults(500).front().cmdid, 23);
    EXPECT_EQ(QuickSearchDefaults(300)[5].position, 10);
}

} // namespace
