/*
 * Exercises the bulk updates of the trade tables against a database opened in a test folder. SetUp
 * seeds trades and order rows whose ids and nicks hold quotes, underscores and percent signs. The
 * tests then run the update functions and read the tables back through Rows, one joined string per
 * row. They check which rows change, how progress is reported and what a failed statement leaves
 * behind.
 */
#include "search/TradeDBWrites.h"

#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TradeDBWritesTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // The doubled quote in '4''x' is SQL escaping, so the stored tid is 4'x. The nick b[uX1]
        // is there because u_1, read as a LIKE pattern, would match uX1 as well.
        ASSERT_GE(m_db.ExecDML("insert into trade(tid,buyer_nick,dbflag,custom1) values"
                               "('1','a[u_1]',0,''),('2','b[uX1]',0,''),('3','c[%]',0,''),"
                               "('4''x','d[u_1]',0,'');"
                               "insert into tradeorder(tid,buyer_nick) values"
                               "('1','a[u_1]'),('1','a[u_1]'),('2','b[uX1]');"),
                  0);
    }
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }

    CUserTradeDB m_db;
};

TEST_F(TradeDBWritesTest, AssignmentsReachExactlyTheListedTrades)
{
    std::vector<size_t> progress;
    EXPECT_TRUE(UpdateTradeColumn(m_db, kHideTradeAssignment, {L"1", L"4'x", L"missing"},
                                  [&](size_t done) { progress.push_back(done); }));
    // The id "missing" names no trade but still counts as a finished step, so three listed ids
    // give 1, 2, 3.
    EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(Rows("select tid,dbflag from trade order by id"),
              (std::vector<std::string>{"1|1", "2|0", "3|0", "4'x|1"}));

    EXPECT_TRUE(UpdateTradeColumn(m_db, kShowTradeAssignment, {L"4'x"}));
    EXPECT_TRUE(UpdateTradeColumn(m_db, CustomFieldAssignment(2, L"它's '; drop"), {L"2"}));
    EXPECT_EQ(CustomFieldAssignment(3, L"o'k"), L"custom3='o''k'");
    EXPECT_EQ(Rows("select tid,dbflag,custom2 from trade where dbflag=0 or custom2 is not null "
                   "order by id"),
              (std::vector<std::string>{"2|0|它's '; drop", "3|0|<null>", "4'x|0|<null>"}));
}

TEST_F(TradeDBWritesTest, AnEmptyListChangesNothingAndAFailureRollsAllBack)
{
    std::vector<size_t> progress;
    EXPECT_TRUE(UpdateTradeColumn(m_db, kHideTradeAssignment, {},
                                  [&](size_t done) { progress.push_back(done); }));
    EXPECT_TRUE(progress.empty());

    // The third trade's update fails after two went through.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on trade when new.tid='3' "
                           "begin select raise(abort,'refused'); end;"),
              0);
    EXPECT_FALSE(UpdateTradeColumn(m_db, kHideTradeAssignment, {L"1", L"2", L"3", L"4'x"}));
    EXPECT_FALSE(UpdateTradeColumn(m_db, L"nosuchcolumn=1", {L"1"}));
    // Trades 1 and 2 were already updated when the trigger refused 3. A count of 0 shows that
    // those two were undone as well.
    EXPECT_EQ(Rows("select count(*) from trade where dbflag=1"), std::vector<std::string>{"0"});
    EXPECT_FALSE(m_db.inTransaction()) << "nothing is left open for other statements";

    // This database was never opened, so the update must report failure.
    CUserTradeDB closed;
    EXPECT_FALSE(UpdateTradeColumn(closed, kHideTradeAssignment, {L"1"}));
}

TEST_F(TradeDBWritesTest, BuyerNicksByTradeAndByExactUidSuffix)
{
    // Trade 1 loses its [u_1] ending here, which leaves 4'x as the only trade the update by uid
    // below can reach.
    EXPECT_TRUE(SetBuyerNickOfTrade(m_db, L"新'甲", L"1"));
    EXPECT_EQ(Rows("select buyer_nick from tradeorder where tid='1'"),
              (std::vector<std::string>{"新'甲", "新'甲"}));

    // "_" and "%" are no wildcards: only rows ending in "[u_1]" change.
    EXPECT_TRUE(SetBuyerNickOfOpenUid(m_db, L"丁", L"u_1"));
    EXPECT_TRUE(SetBuyerNickOfOpenUid(m_db, L"丙", L"%"));
    EXPECT_EQ(Rows("select tid,buyer_nick from trade order by id"),
              (std::vector<std::string>{"1|新'甲", "2|b[uX1]", "3|丙", "4'x|丁"}));
    EXPECT_EQ(Rows("select buyer_nick from tradeorder where tid='2'"),
              std::vector<std::string>{"b[uX1]"});

    EXPECT_FALSE(SetBuyerNickOfOpenUid(m_db, L"谁", L"")) << "an empty uid matches nothing";
    EXPECT_EQ(Rows("select count(*) from trade where buyer_nick='谁'"),
              std::vector<std::string>{"0"});
}

} // namespace
