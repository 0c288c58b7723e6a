/*
 * Builds trade records from a short description and stores them with numbered sub-orders.
 * ListTradeRecord only fills a record, StoreListTrade writes that record and its sub-orders, and
 * StoreListFixtureTrades stores a fixed set this way.
 */
#pragma once

// Fixture trades for the list tests: trades with sub-orders stored with the
// database layer's writers, one status, time and flag each.

#include "db/OrderStatements.h"
#include "db/SqlText.h"
#include "db/TradeStatements.h"

#include <gtest/gtest.h>
#include <string>

namespace daxtest {

// Tests fill this by position, so the order of the fields matters: the trailing 2, 1 of T6 means
// two sub-orders and hidden.
struct ListFixtureTrade {
    std::wstring tid;
    std::wstring status;
    std::wstring payTime;
    int orders = 1;
    int hidden = 0;
    std::wstring shop = L"小店";
    std::wstring state = L"浙江省";
    int flag = 0;
    int buyerMessage = 0;
    std::wstring refund = L"NO_REFUND";
};

inline TradeRecord ListTradeRecord(const ListFixtureTrade& fixture)
{
    TradeRecord trade;
    trade.tid = fixture.tid;
    trade.seller_nick = fixture.shop;
    trade.buyer_nick = L"买家" + fixture.tid;
    trade.status = fixture.status;
    trade.pay_time = fixture.payTime;
    trade.created = fixture.payTime;
    trade.payment = L"10.50";
    trade.receiver_state = fixture.state;
    trade.seller_flag = fixture.flag;
    trade.has_buyer_message = fixture.buyerMessage;
    // Both counts take the number of sub-orders, not the summed quantities: for T5 they are 3,
    // while its quantities 1, 2, 3 add up to 6.
    trade.ordernum = fixture.orders;
    trade.num_count = fixture.orders;
    return trade;
}

// An assertion that fails ends this function only; a caller such as StoreListFixtureTrades goes on
// with the next trade.
inline void StoreListTrade(CSQLite3DBEx& db, const ListFixtureTrade& fixture)
{
    TradeRecord trade = ListTradeRecord(fixture);
    ASSERT_EQ(InsertTrade(db, L"", trade), 1);
    // Counting starts at 1, and i goes into the oid, title, item numbers and quantity, so T5 gets
    // T5-1 to T5-3 with quantities 1 to 3.
    for (int i = 1; i <= fixture.orders; ++i) {
        CTBOrderItem order;
        order.tid = fixture.tid;
        order.oid = fixture.tid + L"-" + std::to_wstring(i);
        order.title = L"宝贝" + std::to_wstring(i);
        order.num_iid = L"NI" + std::to_wstring(i);
        order.outer_iid = L"OI" + std::to_wstring(i);
        order.price = L"5.25";
        order.payment = L"5.25";
        order.num = i;
        order.status = fixture.status;
        order.refund_status = fixture.refund;
        order.seller_nick = fixture.shop;
        ASSERT_EQ(InsertOrder(db, L"", order), 1);
    }
    // ListTradeRecord does not set dbflag, so hiding is a separate update after the insert.
    // SqlQuote lets the tid contain an apostrophe.
    if (fixture.hidden) {
        ASSERT_EQ(db.ExecDMLWide(L"update trade set dbflag=1 where tid=" + SqlQuote(fixture.tid)),
                  1);
    }
}

/// T1..T4 wait for payment or are closed, T5 (three sub-orders) waits to
/// ship, T6 (two) waits to ship but is hidden, T7 is finished: ten sub-orders.
inline void StoreListFixtureTrades(CSQLite3DBEx& db)
{
    const ListFixtureTrade trades[] = {
        {L"T1", L"WAIT_BUYER_PAY", L"2023-11-01 10:00:00"},
        {L"T2", L"TRADE_NO_CREATE_PAY", L"2023-11-02 10:00:00"},
        {L"T3", L"TRADE_CLOSED", L"2023-11-03 10:00:00"},
        {L"T4", L"TRADE_CLOSED_BY_TAOBAO", L"2023-11-04 10:00:00"},
        {L"T5", L"WAIT_SELLER_SEND_GOODS", L"2023-11-05 10:00:00", 3},
        {L"T6", L"WAIT_SELLER_SEND_GOODS", L"2023-11-06 10:00:00", 2, 1},
        {L"T7", L"TRADE_FINISHED", L"2023-11-07 10:00:00"},
    };
    for (const auto& trade : trades)
        StoreListTrade(db, trade);
}

} // namespace daxtest
