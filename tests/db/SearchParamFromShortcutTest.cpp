/*
 * Checks how a stored advanced search is turned into the parameters of a trade search or a print
 * search. The first tests convert a shortcut filled in by hand; the later ones start from a text
 * tag, which has to parse as an id and name a row in the database. If either step fails, the
 * parameter record must stay as it was.
 */
#include "db/SearchParamFromShortcut.h"

#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The numeric fields hold different values, so a field copied to the wrong place shows up in the
// checks.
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
    // A status of 0 marks a shop that is not active, so it must be missing from the shop list
    // below.
    users.AddAppUser(L"paused", L"2", kAppTypeTradeShop, 0, L"");
    TradeSearchParam param;
    // These two stand for leftovers of an earlier search. The conversion has to clear them, not
    // merely fill in the fields the shortcut knows.
    param.states = L"'x'";
    param.status = 9;
    MakeSearchParamFromShortcut(StoredQuery(), users, 1, param);
    // The kind is the shortcut id with the top four bits set: 0x15 becomes 0xF0000015. The cast
    // avoids comparing a negative signed value.
    EXPECT_EQ(static_cast<uint32_t>(param.kind), 0xF0000015u);
    // Shop names are ready for use in SQL: enclosed in quotes, with the inner quote doubled.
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

TEST(SearchParamFromShortcutTest, TagsThatAreNotAnIdGiveNone)
{
    // The whole tag must be a decimal number from 1 to 2147483647. One more than that is refused
    // and does not wrap round to a negative id, and a leading blank or trailing letter is refused
    // too.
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
        // PrintToString puts quotes round the tag, so empty and blank tags can be recognised in a
        // failure message.
        SCOPED_TRACE(testing::Message() << "tag " << testing::PrintToString(std::wstring(c.tag)));
        EXPECT_EQ(ShortcutIdFromTag(c.tag), c.id);
    }
}

class SearchParamFromTagTest : public daxtest::TradeDBTest {};

TEST_F(SearchParamFromTagTest, OnlyATagNamingAStoredQueryGivesARecord)
{
    ASSERT_EQ(m_db.ExecDML("insert into advancesearch_shortcut_lnk(id,name,orderbyid,seqencing,"
                           "pageno,pagesize) values (21,'q',3,1,1,100);"),
              1);
    CAppUserList users;
    users.AddAppUser(L"a", L"1", kAppTypeTradeShop, kAppUserActive, L"");
    TradeSearchParam trade;
    ASSERT_TRUE(MakeSearchParamFromTag(m_db, L"21", users, 0, trade));
    EXPECT_EQ(static_cast<uint32_t>(trade.kind), 0xF0000015u);
    EXPECT_EQ(trade.shops, L"'a'");
    EXPECT_EQ(trade.pageSize, 100);

    // With the row gone, the tag 21 is still a valid id but finds nothing. It must fail in the
    // same way as the tags that are not ids.
    m_db.ExecDML("delete from advancesearch_shortcut_lnk where id=21;");
    for (const wchar_t* tag : {L"21", L"abc", L"21;drop", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(tag)));
        TradeSearchParam untouched;
        // A preset of 7 makes any write to the record visible, even when the call returns false.
        untouched.kind = 7;
        EXPECT_FALSE(MakeSearchParamFromTag(m_db, tag, users, 0, untouched));
        EXPECT_EQ(untouched.kind, 7);
        PrintExpressSearchParam print;
        print.kind = 7;
        EXPECT_FALSE(MakeSearchParamFromTag(m_db, tag, users, print));
        EXPECT_EQ(print.kind, 7);
    }
}

} // namespace
