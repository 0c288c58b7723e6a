/*
 * Checks how stored trades, sub-orders and download times are read back, and how a listed trade is
 * compared with its stored copy. Each test fills a fresh database through StoreTrade and
 * StoreOrder or plain SQL, then calls the lookups on m_db. The fixture's own LoadTrade and
 * LoadOrder read the same rows by a separate query and serve as the reference. The last test runs
 * the lookups on a database that was never opened.
 */
#include "db/TradeWithOrders.h"
#include "db/UserDB.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/db/TradeSamples.h"

#include <gtest/gtest.h>

namespace {

using daxtest::SampleOrder;
using daxtest::SampleTrade;

class TradeLookupsTest : public daxtest::TradeDBTest {
protected:
    // Starts from the same sample each time and replaces only the three fields that lookups and
    // comparisons depend on. The record is returned so that a test can compare other fields with
    // what was stored.
    TradeRecord StoreTrade(const std::wstring& tid, const std::wstring& modified,
                           const std::wstring& status)
    {
        TradeRecord trade = SampleTrade(1);
        trade.tid = tid;
        trade.modified = modified;
        trade.status = status;
        EXPECT_EQ(InsertTrade(m_db, L"", trade), 1);
        return trade;
    }
    // Needs no stored trade with this tid; SubOrderLookups stores a sub-order on its own.
    void StoreOrder(const std::wstring& tid, const std::wstring& oid)
    {
        CTBOrderItem order = SampleOrder(2);
        order.tid = tid;
        order.oid = oid;
        EXPECT_EQ(InsertOrder(m_db, L"", order), 1);
    }
};

TEST_F(TradeLookupsTest, LoadTradeReadsTheStoredRow)
{
    // The quote in the tid checks that the lookup escapes it. The second trade makes sure the row
    // is chosen by tid and is not just the first one in the table.
    const TradeRecord stored =
        StoreTrade(L"T'1", L"2023-11-01 10:00:00", L"WAIT_SELLER_SEND_GOODS");
    StoreTrade(L"T2", L"2023-11-01 10:00:00", L"TRADE_FINISHED");

    const std::unique_ptr<TradeRecord> trade = m_db.LoadTrade(L"T'1");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->tid, L"T'1");
    EXPECT_EQ(trade->seller_nick, stored.seller_nick);
    EXPECT_EQ(trade->status, L"WAIT_SELLER_SEND_GOODS");
    // The left side comes from the database class, the right side from the fixture's query over
    // the full column list, so every field the record compares must agree.
    EXPECT_EQ(*trade, *LoadTrade(L"T'1"));
    EXPECT_EQ(m_db.LoadTrade(L"T3"), nullptr);
}

TEST_F(TradeLookupsTest, TradeWithOrdersHoldsItsSubOrdersOnly)
{
    StoreTrade(L"T1", L"2023-11-01 10:00:00", L"TRADE_FINISHED");
    StoreTrade(L"T2", L"2023-11-01 10:00:00", L"TRADE_FINISHED");
    // The sub-order of T2 is stored between those of T1, so the result has to be filtered by tid
    // and still come out as O1, O3.
    StoreOrder(L"T1", L"O1");
    StoreOrder(L"T2", L"O2");
    StoreOrder(L"T1", L"O3");

    auto loaded = m_db.LoadTradeWithOrders(L"T1");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->trade.tid, L"T1");
    ASSERT_EQ(loaded->orders.size(), 2u);
    EXPECT_EQ(loaded->orders[0]->oid, L"O1");
    EXPECT_EQ(loaded->orders[1]->oid, L"O3");
    EXPECT_EQ(*loaded->orders[1], *LoadOrder(L"O3"));
    // release() takes the object out of the smart pointer, so that pointer no longer destroys what
    // is handed to DeleteTradeWithOrders.
    DeleteTradeWithOrders(loaded.release());

    // The two outcomes differ: an unknown trade gives null, while a stored trade without
    // sub-orders gives an object with an empty list.
    auto withoutOrders = m_db.LoadTradeWithOrders(L"T3");
    EXPECT_EQ(withoutOrders, nullptr);
    StoreTrade(L"T3", L"2023-11-01 10:00:00", L"TRADE_FINISHED");
    withoutOrders = m_db.LoadTradeWithOrders(L"T3");
    ASSERT_NE(withoutOrders, nullptr);
    EXPECT_TRUE(withoutOrders->orders.empty());
}

TEST_F(TradeLookupsTest, SubOrderLookups)
{
    StoreOrder(L"T'1", L"O'1");
    const auto order = m_db.LoadOrder(L"O'1");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->tid, L"T'1");
    EXPECT_EQ(m_db.LoadOrder(L"O2"), nullptr);
    EXPECT_EQ(m_db.GetTidOfOid(L"O'1"), L"T'1");
    EXPECT_EQ(m_db.GetTidOfOid(L"O2"), L"");
}

TEST_F(TradeLookupsTest, DeletedRowsLoadToo)
{
    StoreTrade(L"T1", L"2023-11-01 10:00:00", L"TRADE_FINISHED");
    StoreOrder(L"T1", L"O1");
    // The lookups do not filter on dbflag, so a caller that wants only rows not marked this way
    // has to check the flag itself.
    ASSERT_EQ(m_db.ExecDML("update trade set dbflag=1; update tradeorder set dbflag=1;"), 1);
    EXPECT_NE(m_db.LoadTrade(L"T1"), nullptr);
    EXPECT_NE(m_db.LoadOrder(L"O1"), nullptr);
}

TEST_F(TradeLookupsTest, CheckTradeChangedComparesModifiedThenStatus)
{
    StoreTrade(L"T1", L"2023-11-01 10:00:00", L"WAIT_SELLER_SEND_GOODS");
    struct Case {
        const wchar_t* tid;
        const wchar_t* modified;
        const wchar_t* status;
        TradeChange expected;
    };
    // The stored copy is from 10:00:00. A listed time of 10:00:01 means changed even with the same
    // status, while an older time such as 2023-10-01 is ignored and leaves the decision to the
    // status. Status is compared with case. In the last row the quotes belong to the tid, so it
    // must match nothing.
    const Case cases[] = {
        {L"T1", L"2023-11-01 10:00:00", L"WAIT_SELLER_SEND_GOODS", TradeChange::Unchanged},
        {L"T1", L"2023-11-01 10:00:00", L"TRADE_FINISHED", TradeChange::Changed},
        {L"T1", L"2023-11-01 10:00:00", L"wait_seller_send_goods", TradeChange::Changed},
        {L"T1", L"2023-11-01 10:00:01", L"WAIT_SELLER_SEND_GOODS", TradeChange::Changed},
        {L"T1", L"2023-11-02 00:00:00", L"TRADE_FINISHED", TradeChange::Changed},
        // A stored copy newer than the platform's: only the status decides.
        {L"T1", L"2023-10-01 00:00:00", L"WAIT_SELLER_SEND_GOODS", TradeChange::Unchanged},
        {L"T1", L"2023-10-01 00:00:00", L"TRADE_FINISHED", TradeChange::Changed},
        {L"T2", L"2023-11-01 10:00:00", L"WAIT_SELLER_SEND_GOODS", TradeChange::NotStored},
        {L"T1' or '1'='1", L"2023-11-01 10:00:00", L"WAIT_SELLER_SEND_GOODS",
         TradeChange::NotStored},
    };
    std::vector<CUserDB::ListedTrade> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.modified) + L" " + c.status));
        EXPECT_EQ(m_db.CheckTradeChanged(c.tid, c.modified, c.status), c.expected);
        // Collected in table order, so that result i of the batch call can be checked against case
        // i.
        listed.push_back({c.tid, c.modified, c.status});
    }
    // A listed page at once, the stored trade listed several times among others.
    const std::vector<TradeChange> changes = m_db.CheckTradesChanged(listed);
    // Stops here if the sizes differ, since the loop below indexes cases by the size of the
    // result.
    ASSERT_EQ(changes.size(), std::size(cases));
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i], cases[i].expected);
    }
}

TEST_F(TradeLookupsTest, DownloadTimesAreKeptPerShopAndKind)
{
    // The times written with 1 are read back by GetLastTopDownloadTime and those written with 2 by
    // GetLastRdsDownloadTime. shopB has only the first, so its other time must be empty and not
    // borrowed from the first or from shop'A.
    m_db.SetUserConfig(L"shop'A", 1, L"2023-11-14 10:00:00", 1);
    m_db.SetUserConfig(L"shop'A", 2, L"2023-11-13 09:00:00", 2);
    m_db.SetUserConfig(L"shopB", 1, L"2023-11-12 08:00:00", 1);
    EXPECT_EQ(m_db.GetLastTopDownloadTime(L"shop'A"), L"2023-11-14 10:00:00");
    EXPECT_EQ(m_db.GetLastRdsDownloadTime(L"shop'A"), L"2023-11-13 09:00:00");
    EXPECT_EQ(m_db.GetLastTopDownloadTime(L"shopB"), L"2023-11-12 08:00:00");
    EXPECT_EQ(m_db.GetLastRdsDownloadTime(L"shopB"), L"");
    EXPECT_EQ(m_db.GetLastTopDownloadTime(L"shopC"), L"");
}

TEST_F(TradeLookupsTest, SubTitleOfItem)
{
    ASSERT_EQ(m_db.ExecDML("insert into sub_title(num_iid,sub_title) values ('61''1','短标题');"),
              1);
    EXPECT_EQ(m_db.GetSubTitle(L"61'1"), L"短标题");
    EXPECT_EQ(m_db.GetSubTitle(L"62"), L"");
}

// For the loading calls a failed select looks the same as a missing row: null or empty text. Only
// the change checks tell them apart, with Failed instead of NotStored, so code that decides
// whether to insert a trade has to use those.
TEST(TradeLookupsClosedTest, FailedSelectsNeitherRaiseNorReadAsAbsentTrade)
{
    CUserTradeDB closed;
    EXPECT_EQ(closed.LoadTrade(L"T1"), nullptr);
    EXPECT_EQ(closed.LoadTradeWithOrders(L"T1"), nullptr);
    EXPECT_EQ(closed.LoadOrder(L"O1"), nullptr);
    EXPECT_EQ(closed.GetTidOfOid(L"O1"), L"");
    EXPECT_EQ(closed.GetSubTitle(L"1"), L"");
    EXPECT_EQ(closed.GetLastTopDownloadTime(L"shop"), L"");
    // A download must not take the trade for new and insert it again.
    EXPECT_EQ(closed.CheckTradeChanged(L"T1", L"2023-11-01 10:00:00", L"TRADE_FINISHED"),
              TradeChange::Failed);
    // The batch call still returns one result per listed trade when its select fails, so callers
    // can go on matching results by position.
    EXPECT_EQ(closed.CheckTradesChanged({{L"T1", L"2023-11-01 10:00:00", L"TRADE_FINISHED"},
                                         {L"T2", L"2023-11-01 10:00:00", L"TRADE_FINISHED"}}),
              (std::vector<TradeChange>{TradeChange::Failed, TradeChange::Failed}));
}

} // namespace
