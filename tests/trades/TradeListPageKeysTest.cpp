// The trade list's statement picks the page's keys in its sub-select; the
// statement that picked every match first and ordered only the outer select
// must list the same trades in the same order, page by page. Likewise the
// two sub-order lists, which pick their page's keys first too.

#include "tests/db/StatementResults.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/trades/EveryMatchFirstStatement.h"
#include "tests/trades/EverySubOrderMatchFirstStatement.h"
#include "tests/trades/ListFixtureTrades.h"
#include "trades/ListQueryBuilders.h"

#include <algorithm>
#include <cwchar>
#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

class TradeListPageKeysTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        daxtest::TradeDBTest::SetUp();
        const wchar_t* statuses[] = {L"WAIT_SELLER_SEND_GOODS", L"WAIT_BUYER_PAY",
                                     L"TRADE_FINISHED", L"WAIT_SELLER_SEND_GOODS"};
        // Inserted out of time order, so that ids and times disagree; two
        // trades each time, so that pages end between trades of one time.
        for (int i = 0; i < 40; ++i) {
            // 17 and 40 share no factor, so every slot from 0 to 39 comes up once: trades 0, 1, 2
            // and 3 take slots 0, 17, 34 and 11.
            const int slot = (i * 17) % 40;
            wchar_t time[32];
            // Four slots make a day, alternately at 10:00 and 11:00: slots 0 and 2 both give 1
            // November 10:00, slots 1 and 3 give 11:00. That is twenty times over ten days.
            std::swprintf(time, 32, L"2023-11-%02d %02d:00:00", 1 + slot / 4, 10 + slot % 2);
            daxtest::ListFixtureTrade trade{L"T" + std::to_wstring(i), statuses[i % 4], time,
                                            1 + i % 3};
            // Trades 0, 9, 18, 27 and 36. The cycles of nine here and five for refunds run across
            // the cycle of four statuses, so the searches overlap in different ways.
            trade.hidden = i % 9 == 0;
            trade.shop = i % 2 ? L"小店" : L"大店";
            trade.refund = i % 5 == 0 ? L"WAIT_SELLER_AGREE" : L"NO_REFUND";
            daxtest::StoreListTrade(m_db, trade);
        }
    }

    // Keeps the rows as the statement gives them, so comparing two of these lists compares the
    // order as well as the ids.
    Ids IdsOf(const std::wstring& statement) { return daxtest::FirstColumnIds(m_db, statement); }
};

} // namespace

TEST_F(TradeListPageKeysTest, PagesListTheTradesOfTheFormerStatementInItsOrder)
{
    const struct {
        const char* note;
        void (*change)(TradeSearchParam&);
    } searches[] = {
        {"everything, hidden too", [](TradeSearchParam& s) { s.showHidden = 1; }},
        {"everything live", [](TradeSearchParam&) {}},
        {"waiting to ship", [](TradeSearchParam& s) { s.status = 2; }},
        {"one shop", [](TradeSearchParam& s) { s.shops = L"'小店'"; }},
        {"in refund", [](TradeSearchParam& s) { s.refund = 1; }},
        {"a fortnight",
         [](TradeSearchParam& s) {
             // The fixture's times end on 10 November, so the lower bound does the cutting: it
             // drops the first four days, sixteen trades.
             s.timeFrom = L"2023-11-05 00:00:00";
             s.timeTo = L"2023-11-19 23:59:59";
         }},
    };
    // Two empty pages are equal as well. This counts the pages with rows among the 6 x 3 x 2 x 4 =
    // 144 compared, so that the test cannot pass on empty ones.
    int compared = 0;
    for (const auto& search : searches)
        for (int sortOrder : {0, 1, 2})
            for (int timeColumn : {0, 1})
                for (int pageNo : {1, 2, 3, 6}) {
                    TradeSearchParam param;
                    param.showHidden = 0;
                    // Must follow the line above, because the first search turns showHidden on
                    // again.
                    search.change(param);
                    param.sortOrder = sortOrder;
                    param.timeColumn = timeColumn;
                    param.pageNo = pageNo;
                    // With all 40 trades shown, page 6 starts at the 36th and holds the last five;
                    // the 35 that are not hidden end with page 5 and leave page 6 empty. Both a
                    // short page and one past the end are thus compared.
                    param.pageSize = 7;
                    const std::wstring statement = BuildTradeListStatement(param);
                    SCOPED_TRACE(testing::Message()
                                 << search.note << ", order " << sortOrder << ", time "
                                 << timeColumn << ", page " << pageNo);
                    const Ids listed = IdsOf(statement);
                    // The former statement is made from the new one, so both carry the same search
                    // and page.
                    EXPECT_EQ(listed, IdsOf(daxtest::EveryMatchFirstStatement(statement)));
                    compared += !listed.empty();
                }
    EXPECT_GT(compared, 100) << "most pages have rows";
}

namespace {

// The statement with the branch of a status with many sub-orders taken
// whatever the count.
std::wstring ManyStatusOrdersBranch(std::wstring statement)
{
    // Makes one test of the count always true and its opposite never true, so a small fixture can
    // run the branch meant for 100000 sub-orders and more. A text that the statement lacks is
    // passed over.
    for (const auto& [from, to] :
         {std::pair<std::wstring, std::wstring>{L"count(*)>=100000", L"count(*)>=0"},
          {L"count(*)<100000", L"count(*)<0"}}) {
        const size_t at = statement.find(from);
        if (at != std::wstring::npos)
            statement.replace(at, from.size(), to);
    }
    return statement;
}

} // namespace

TEST_F(TradeListPageKeysTest, SubOrderPagesListTheRowsOfThePlainStatement)
{
    // Sort order 2 is left out here: it sorts by nothing, and
    // UnorderedSubOrderPagesHoldThePageSize checks its pages by size.
    int compared = 0;
    for (int status : {0, 1, 2, 6})
        for (int sortOrder : {0, 1})
            for (int timeColumn : {0, 1})
                for (int pageNo : {1, 2, 5, 9}) {
                    TradeSearchParam param;
                    param.status = status;
                    param.sortOrder = sortOrder;
                    param.timeColumn = timeColumn;
                    param.pageNo = pageNo;
                    param.pageSize = 5;
                    const std::wstring statement = BuildOrderListStatement(param);
                    SCOPED_TRACE(testing::Message()
                                 << "status " << status << ", order " << sortOrder << ", time "
                                 << timeColumn << ", page " << pageNo);
                    const Ids plain = IdsOf(daxtest::EverySubOrderMatchFirstStatement(statement));
                    EXPECT_EQ(IdsOf(statement), plain);
                    // The fixture stays far below the threshold, so without this the other branch
                    // would go untested.
                    EXPECT_EQ(IdsOf(ManyStatusOrdersBranch(statement)), plain);
                    compared += !plain.empty();
                }
    EXPECT_GT(compared, 40) << "most pages have rows";
}

// Without an order by, the database may fill a page with any of the matching rows, so two
// statements cannot be compared row by row; only the number of rows is fixed.
TEST_F(TradeListPageKeysTest, UnorderedSubOrderPagesHoldThePageSize)
{
    for (int status : {0, 2})
        for (int pageNo : {1, 2, 9}) {
            SCOPED_TRACE(testing::Message() << "status " << status << ", page " << pageNo);
            TradeSearchParam param;
            param.status = status;
            param.sortOrder = 2;
            param.pageNo = pageNo;
            param.pageSize = 5;
            const std::wstring statement = BuildOrderListStatement(param);
            EXPECT_EQ(statement.find(L" order by "), std::wstring::npos);
            const int matches = Scalar(
                "select count(*) from tradeorder a join trade b on a.tid=b.tid where b.dbflag=0" +
                std::string(status ? " and a.status='WAIT_SELLER_SEND_GOODS'" : ""));
            // With 12 matches, page 1 has 5 rows, page 3 has 12 - 10 = 2, and page 9 comes to 12 -
            // 40 = -28, which is held at 0.
            EXPECT_EQ(IdsOf(statement).size(),
                      size_t(std::clamp(matches - (pageNo - 1) * 5, 0, 5)));
        }
}

// Both ways to the page's keys (the walk in time order, the sort of a
// status's few sub-orders) list the rows of the plain statement in its
// order, page by page, for a trade's time and for a sub-order's own time
// (print times that many sub-orders share, empty ones among them).
TEST_F(TradeListPageKeysTest, GroupedPagesListTheRowsOfThePlainStatement)
{
    // An id divisible by three gets an empty time and the others one of four: id 5 gets 2023-12-02
    // 08:00:00. Many rows then tie, so the order within a tie has to agree too, and empty text
    // sorts before any date.
    ASSERT_GT(m_db.ExecDML("update tradeorder set printexpress_time=case when id%3=0 then '' "
                           "else '2023-12-0'||(id%4+1)||' 08:00:00' end;"),
              0);
    int compared = 0;
    for (int status : {0, 1, 2, 6})
        for (const wchar_t* shops : {L"", L"'小店'"})
            for (int sortOrder : {0, 1})
                for (int timeColumn : {0, 1, 4})
                    for (int pageNo : {1, 2, 5}) {
                        PrintExpressSearchParam param;
                        param.status = status;
                        param.shops = shops;
                        param.sortOrder = sortOrder;
                        param.timeColumn = timeColumn;
                        param.pageNo = pageNo;
                        param.pageSize = 4;
                        const std::wstring statement = BuildGroupOrderListStatement(param);
                        SCOPED_TRACE(testing::Message()
                                     << "status " << status << ", shops " << (*shops != 0)
                                     << ", order " << sortOrder << ", time " << timeColumn
                                     << ", page " << pageNo);
                        const Ids plain =
                            IdsOf(daxtest::EverySubOrderMatchFirstStatement(statement));
                        EXPECT_EQ(IdsOf(statement), plain);
                        EXPECT_EQ(IdsOf(ManyStatusOrdersBranch(statement)), plain);
                        compared += !plain.empty();
                    }
    // Of 4 x 2 x 2 x 3 x 3 = 144 pages compared.
    EXPECT_GT(compared, 100) << "most pages have rows";
}
