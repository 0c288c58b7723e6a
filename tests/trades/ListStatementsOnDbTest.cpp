/*
 * Runs the generated list, summary and query-plan SQL against an SQLite database that SetUp fills
 * with the fixture trades. A search parameter becomes a statement, the read-only query runs it,
 * and the row readers copy rows into records whose ids or fields are compared. Other tests pass
 * conditions that fail or carry a second statement and check the log and the row counts. The last
 * part executes no list but reads SQLite's plans, to see that indexes supply the page order.
 */
#include "tests/db/StatementResults.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/trades/ListFixtureTrades.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ListRowReaders.h"
#include "trades/OrderListColumns.h"
#include "trades/OrderSummaryStatements.h"
#include "trades/TradeListColumns.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

class ListStatementsOnDbTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the fixture trades go into m_db, which this class
        // only inherits.
        daxtest::TradeDBTest::SetUp();
        daxtest::StoreListFixtureTrades(m_db);
    }

    // Reads one tid per row in the statement's own order, so callers compare order and repeats as
    // well as membership. A refused query ends up here as an empty list.
    Texts TradeTids(const TradeSearchParam& search)
    {
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(BuildTradeListStatement(search));
        // Field counts are compared only when rows came back, since a refused query gives an empty
        // table. A column added to the select but not to kTradeListSelectColumnCount fails here.
        EXPECT_TRUE(table.numRows() == 0 || table.numFields() == kTradeListSelectColumnCount);
        Texts tids;
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            TradeRecord trade;
            ReadTradeListRow(table, trade);
            tids.push_back(trade.tid);
        }
        return tids;
    }

    Texts OrderOids(const TradeSearchParam& search)
    {
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(BuildOrderListStatement(search));
        EXPECT_TRUE(table.numRows() == 0 || table.numFields() == kOrderListSelectColumnCount);
        Texts oids;
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            CTBOrderItem order;
            ReadOrderListRow(table, order);
            oids.push_back(order.oid);
        }
        return oids;
    }

    // The page size of 100 is far above the fixture's seven trades and ten sub-orders, so paging
    // cuts no list. Sort order 1 returns the trades as T1 to T7.
    static TradeSearchParam Search(int status, int showHidden = 0)
    {
        TradeSearchParam search;
        search.status = status;
        search.showHidden = showHidden;
        search.sortOrder = 1;
        search.pageSize = 100;
        return search;
    }
};

// Whole lists are compared, so a missing, extra or repeated trade fails. Some statuses are
// combinations: 12 gives T1 and T2, while 9 alone gives only T2. T6 is the hidden trade and needs
// showHidden 1.
TEST_F(ListStatementsOnDbTest, EachStatusListsExactlyItsTrades)
{
    struct Case {
        const char* note;
        int status;
        int showHidden;
        Texts tids;
    } cases[] = {
        {"any status, hidden trades left out", 0, 0, {L"T1", L"T2", L"T3", L"T4", L"T5", L"T7"}},
        {"hidden trades included", 0, 1, {L"T1", L"T2", L"T3", L"T4", L"T5", L"T6", L"T7"}},
        {"waiting to ship: a trade of three matching sub-orders once", 2, 1, {L"T5", L"T6"}},
        {"12: waiting for payment or not created", 12, 0, {L"T1", L"T2"}},
        {"13: closed either way", 13, 0, {L"T3", L"T4"}},
        {"9: one status", 9, 0, {L"T2"}},
        {"6: finished", 6, 0, {L"T7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(TradeTids(Search(c.status, c.showHidden)), c.tids);
    }
}

TEST_F(ListStatementsOnDbTest, RowsReadIntoTheirFields)
{
    TradeSearchParam search = Search(2);
    Texts tids = TradeTids(search);
    // An assert, because setRow(0) below needs the row to exist.
    ASSERT_EQ(tids, Texts{L"T5"});
    CppSQLite3Table table = m_db.GetReadOnlyTableWide(BuildTradeListStatement(search));
    table.setRow(0);
    TradeRecord trade;
    ReadTradeListRow(table, trade);
    // Supplies the expected seller_nick from the fixture helper instead of repeating the text
    // here.
    const TradeRecord stored = daxtest::ListTradeRecord({L"T5", L"", L""});
    EXPECT_EQ(trade.buyer_nick, L"买家T5");
    EXPECT_EQ(trade.seller_nick, stored.seller_nick);
    EXPECT_EQ(trade.payment, L"10.50");
    EXPECT_EQ(trade.ordernum, 3);
    EXPECT_EQ(trade.pay_time, L"2023-11-05 10:00:00");
    EXPECT_EQ(trade.dbstate, 3);
    EXPECT_EQ(trade.dbflag, 0);
    EXPECT_GT(trade.id, 0);

    CppSQLite3Table orders = m_db.GetReadOnlyTableWide(BuildOrderListStatement(search));
    ASSERT_EQ(orders.numRows(), 3);
    // Index 2 is the last of T5's three sub-orders; the assert above makes it valid.
    orders.setRow(2);
    CTBOrderItem order;
    ReadOrderListRow(orders, order);
    EXPECT_EQ(order.oid, L"T5-3");
    EXPECT_EQ(order.tid, L"T5");
    EXPECT_EQ(order.num, 3);
    EXPECT_EQ(order.price, L"5.25");
    EXPECT_EQ(order.outer_iid, L"OI3");
    EXPECT_EQ(order.refund_status, L"NO_REFUND");
}

// Hidden T6 also has status 2 and shows in the trade list with showHidden 1, yet its sub-orders
// stay out for both values.
TEST_F(ListStatementsOnDbTest, SubOrdersOfHiddenTradesAreNeverListed)
{
    // Flags the sub-order itself. It is still listed below, so a sub-order's own dbflag does not
    // take it off the list.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set dbflag=1 where oid='T5-2';"), 1);
    for (int showHidden : {0, 1}) {
        SCOPED_TRACE(showHidden);
        EXPECT_EQ(OrderOids(Search(2, showHidden)), (Texts{L"T5-1", L"T5-2", L"T5-3"}));
    }
    EXPECT_EQ(OrderOids(Search(6)), Texts{L"T7-1"});
    // Ten sub-orders are stored, so eight means two are held back although 13 restricts nothing
    // here.
    EXPECT_EQ(OrderOids(Search(13)).size(), 8u) << "13 gives no sub-order condition";
}

// The whole bound, apostrophes included, must be compared as one string, which only T7 is late
// enough to pass. If the first apostrophe ended the literal, the "or" would let other trades in.
TEST_F(ListStatementsOnDbTest, ApostrophesInTheBoundsStayInsideTheirLiterals)
{
    TradeSearchParam search = Search(0);
    search.timeFrom = L"2023-11-06' or '1'='1";
    EXPECT_EQ(TradeTids(search), Texts{L"T7"});
    EXPECT_EQ(OrderOids(search), Texts{L"T7-1"});
}

// The custom condition goes into the SQL as given, so the unknown column makes the query fail. The
// caller sees an empty list, and only the log line tells this from a search without hits.
TEST_F(ListStatementsOnDbTest, AFailingConditionGivesAnEmptyListAndIsLogged)
{
    TradeSearchParam search = Search(0);
    search.kind = int(kSearchKindCustomQuery);
    search.condition = L"b.no_such_column=1";
    daxtest::LogCapture log;
    EXPECT_TRUE(TradeTids(search).empty());
    EXPECT_TRUE(log.Contains("query refused or failed"));
}

// Each condition closes the builder's brackets and starts another statement. The first and third
// reopen brackets so that the builder's remaining text still parses; the second comments it out.
// The text is refused whole, so its leading select gives no rows either.
TEST_F(ListStatementsOnDbTest, AConditionWithASecondStatementIsRefusedUnrun)
{
    const int trades = Scalar("select count(*) from trade;");
    for (const wchar_t* condition :
         {L"1=1)); delete from trade; select ((1", L"1=1)); delete from trade; --",
          L"1=1)); drop table tradeorder; select ((1"}) {
        SCOPED_TRACE(condition);
        TradeSearchParam search = Search(0);
        search.kind = int(kSearchKindCustomQuery);
        search.condition = condition;
        daxtest::LogCapture log;
        EXPECT_TRUE(TradeTids(search).empty());
        EXPECT_TRUE(log.Contains("More than one statement"));
        EXPECT_EQ(Scalar("select count(*) from trade;"), trades);
        // Counting here also needs the table to exist, which covers the drop case.
        EXPECT_EQ(Scalar("select count(*) from tradeorder;"), 10);
    }
    // A trailing blank, semicolon or comment is no second statement.
    EXPECT_EQ(m_db.GetReadOnlyTableWide(L"select tid from trade; ; -- end\n").numRows(), trades);
    // A lone delete passes the one-statement rule and is refused as a write. Zero rows would also
    // follow from a delete that ran, so the next count is the real proof.
    EXPECT_EQ(m_db.GetReadOnlyTableWide(L"delete from trade;").numRows(), 0);
    EXPECT_EQ(Scalar("select count(*) from trade;"), trades) << "a writing statement is refused";
}

TEST_F(ListStatementsOnDbTest, SummariesGroupTheTickedSubOrders)
{
    // Two sub-orders of item NI1 (T1-1, T2-1) and one of NI2 (T5-2).
    const std::wstring keys = BuildSummaryKeyList({L"T1-1", L"", L"T2-1", L"T5-2"});
    CppSQLite3Table grouped =
        m_db.GetReadOnlyTableWide(BuildOrderSummaryStatement(OrderSummaryCommand::ByNumIid, keys));
    // The columns are title 0, key 1, sum(num) 2, price 3, count(oid) 4 and three money sums. NI1
    // therefore shows quantity 1 + 1 = 2 in column 2 and two sub-orders in column 4.
    ASSERT_EQ(grouped.numRows(), 2);
    ASSERT_EQ(grouped.numFields(), 8);
    grouped.setRow(0);
    EXPECT_STREQ(grouped.fieldValue(1), "NI1");
    EXPECT_EQ(grouped.getIntField(2), 2);
    EXPECT_EQ(grouped.getIntField(4), 2);
    CppSQLite3Table totals = m_db.GetReadOnlyTableWide(BuildOrderSummaryTotalsStatement(keys));
    ASSERT_EQ(totals.numRows(), 1);
    totals.setRow(0);
    EXPECT_EQ(totals.getIntField(0), 4) << "quantities 1 + 1 + 2";
    EXPECT_EQ(totals.getIntField(1), 3);
    // The other groupings are only run, to show that SQLite accepts them and finds rows.
    for (int command : {OrderSummaryCommand::ByOuterIid, OrderSummaryCommand::BySkuId,
                        OrderSummaryCommand::ByOuterSkuId}) {
        SCOPED_TRACE(command);
        EXPECT_GT(m_db.GetReadOnlyTableWide(BuildOrderSummaryStatement(command, keys)).numRows(),
                  0);
    }
}

} // namespace

namespace {

// Counts the sorts in a plan. SQLite writes this phrase when no index delivers the wanted order;
// each search resumes one character past the last hit, so two sorts give 2.
int SortsIn(const std::string& plan)
{
    int sorts = 0;
    for (size_t at = plan.find("USE TEMP B-TREE FOR ORDER BY"); at != std::string::npos;
         at = plan.find("USE TEMP B-TREE FOR ORDER BY", at + 1))
        ++sorts;
    return sorts;
}

// A sub-order list's plan: the page's keys in the time column's index order
// (with a status, a second branch sorts the keys of a status with few
// sub-orders); only the page's rows are sorted after.
void ExpectSubOrderKeysByIndex(const std::string& plan, int status, bool tradeTime)
{
    // The count is exact, so an added sort and a vanished branch both fail: status 0 expects 1,
    // status 2 expects 2.
    EXPECT_EQ(SortsIn(plan), status ? 2 : 1) << plan;
    // The outer query must fetch each sub-order by rowid from the keys picked before, not scan the
    // table again.
    EXPECT_NE(plan.find("SEARCH a USING INTEGER PRIMARY KEY (rowid=?)"), std::string::npos) << plan;
    // Alias b is the trade and a the sub-order. Index names are matched by prefix because their
    // ends differ by column.
    EXPECT_NE(plan.find(tradeTime ? "SCAN b USING INDEX index_trade_"
                                  : "SCAN a USING INDEX index_tradeorder_"),
              std::string::npos)
        << plan;
    // The newline in the pattern demands that the trade lookup directly follows the status index
    // step.
    if (status)
        EXPECT_NE(plan.find("index_tradeorder_status (status=?)\nSEARCH b"), std::string::npos)
            << plan;
}

} // namespace

// A search every row meets reads its first page in the order of an index on
// the time column, whichever column orders the list; the trade list sorts
// only the page's rows, after its sub-select; so do the sub-order lists,
// whatever shop or status they ask for.
TEST_F(ListStatementsOnDbTest, EveryTimeColumnOrdersThePageByAnIndex)
{
    for (int sortOrder : {0, 1}) {
        for (int timeColumn : {0, 1, 3, 6}) {
            SCOPED_TRACE(testing::Message()
                         << "trades, time " << timeColumn << ", order " << sortOrder);
            TradeSearchParam search = Search(0, 1);
            search.sortOrder = sortOrder;
            search.timeColumn = timeColumn;
            const std::string plan = daxtest::QueryPlanOf(m_db, BuildTradeListStatement(search));
            // An upper bound, since a plan without any sort is good too; a second sort would mean
            // the keys were sorted as well.
            EXPECT_LE(SortsIn(plan), 1) << plan;
            EXPECT_NE(plan.find("SCAN b USING INDEX index_trade_"), std::string::npos) << plan;
        }
        for (int status : {0, 1, 2, 4, 6})
            for (const wchar_t* shops : {L"", L"'小店','大店'"}) {
                for (int timeColumn : {0, 1, 3, 6}) {
                    SCOPED_TRACE(testing::Message()
                                 << "sub-orders, status " << status << ", shops " << (*shops != 0)
                                 << ", time " << timeColumn << ", order " << sortOrder);
                    TradeSearchParam search = Search(status);
                    search.shops = shops;
                    search.sortOrder = sortOrder;
                    search.timeColumn = timeColumn;
                    ExpectSubOrderKeysByIndex(
                        daxtest::QueryPlanOf(m_db, BuildOrderListStatement(search)), status, true);
                }
                for (int timeColumn : {0, 1, 3, 4, 5, 6}) {
                    SCOPED_TRACE(testing::Message()
                                 << "grouped, status " << status << ", shops " << (*shops != 0)
                                 << ", time " << timeColumn << ", order " << sortOrder);
                    PrintExpressSearchParam search;
                    search.status = status;
                    search.shops = shops;
                    search.sortOrder = sortOrder;
                    search.timeColumn = timeColumn;
                    search.pageSize = 100;
                    // Time columns 0, 1 and 3 are expected on a trade index and 4, 5 and 6 on a
                    // sub-order index. Column 6 thus differs from the list above, where it is a
                    // trade time.
                    ExpectSubOrderKeysByIndex(
                        daxtest::QueryPlanOf(m_db, BuildGroupOrderListStatement(search)), status,
                        timeColumn <= 3);
                }
            }
    }
}
