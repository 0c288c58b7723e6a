/*
 * Pins the SQL text built from a search record for the trade list and the sub-order list.
 * TailCases pairs a changed search with the expected ending of both statements, and one test
 * compares them; the others cover the fixed start of the statements and a very large offset. In
 * the SQL, b is the trade table, a the sub-order table, and c the trade table again in the outer
 * query. Comparison of the endings is exact, so spaces and the order of conditions count.
 */
#include "trades/ListQueryBuilders.h"

#include <gtest/gtest.h>

namespace {

// A neutral starting point: sort order 2 adds no time ordering and showHidden 1 adds no
// hidden-trade condition, so what a case expects beyond the plain page limit comes from its own
// change.
TradeSearchParam Search(int pageSize = 500)
{
    TradeSearchParam search;
    search.pageSize = pageSize;
    search.sortOrder = 2;
    search.showHidden = 1;
    return search;
}

// tradeTail closes the parenthesis that the whole trade statement opens with "in(select", which is
// why it has an unmatched one and two limits. orderTail has no such wrapper.
struct TailCase {
    const char* note;
    TradeSearchParam search;
    std::wstring tradeTail;
    std::wstring orderTail;
};

std::vector<TailCase> TailCases()
{
    std::vector<TailCase> cases;
    auto add = [&](const char* note, auto change, std::wstring trade, std::wstring order) {
        TradeSearchParam search = Search();
        change(search);
        cases.push_back({note, search, std::move(trade), std::move(order)});
    };
    add(
        "nothing set: no condition, no ordering, the page size", [](TradeSearchParam&) {},
        L" order by b.id asc limit 500) limit 500;", L" limit 500;");
    // The trade list repeats its ordering outside, since an id test with "in" does not keep the
    // order of the inner select. The sub-order list joins two selects with union all that differ
    // in which table leads; in SQLite, cross join fixes that order. Their limits exclude each
    // other: with 100000 or more sub-orders of the status the first gets 500 and the second 0,
    // with fewer it is the other way round. The count itself stops at 100000 rows.
    add(
        "the example: shops, waiting to ship, no hidden, paid since, newest first",
        [](TradeSearchParam& s) {
            s.shops = L"'a','b'";
            s.status = 2;
            s.showHidden = 0;
            s.timeFrom = L"2023-11-01 00:00:00";
            s.sortOrder = 0;
        },
        L" and b.seller_nick in ('a','b') and a.status='WAIT_SELLER_SEND_GOODS' and b.dbflag=0 and "
        L"b.pay_time>='2023-11-01 00:00:00' order by b.pay_time desc,b.id asc limit 500) order by "
        L"c.pay_time desc,c.id asc limit 500;",
        L" and a.id in (select id from (select a.id from trade b cross join tradeorder a on "
        L"a.tid=b.tid where b.dbflag=0 and b.seller_nick in ('a','b') and "
        L"a.status='WAIT_SELLER_SEND_GOODS' and b.pay_time>='2023-11-01 00:00:00' order by "
        L"b.pay_time desc,a.id asc limit (select case when count(*)>=100000 then 500 else 0 end "
        L"from (select 1 from tradeorder where status='WAIT_SELLER_SEND_GOODS' limit 100000))) "
        L"union all select id from (select a.id from tradeorder a cross join trade b on "
        L"a.tid=b.tid where b.dbflag=0 and b.seller_nick in ('a','b') and "
        L"a.status='WAIT_SELLER_SEND_GOODS' and b.pay_time>='2023-11-01 00:00:00' order by "
        L"b.pay_time desc,a.id asc limit (select case when count(*)<100000 then 500 else 0 end "
        L"from (select 1 from tradeorder where status='WAIT_SELLER_SEND_GOODS' limit 100000)))) "
        L"order by b.pay_time desc,a.id asc limit 500;");
    add(
        "kind 2 with status 2: both conditions",
        [](TradeSearchParam& s) {
            s.kind = 2;
            s.status = 2;
        },
        L" and b.ordernum=1 and a.status='WAIT_SELLER_SEND_GOODS' order by b.id asc limit 500) "
        L"limit 500;",
        L" and b.ordernum=1 and a.status='WAIT_SELLER_SEND_GOODS' limit 500;");
    add(
        "kinds 3..5", [](TradeSearchParam& s) { s.kind = 3; },
        L" and b.ordernum>1 order by b.id asc limit 500) limit 500;",
        L" and b.ordernum>1 limit 500;");
    // Kinds 4 and 5 test num_count, where kinds 2 and 3 test ordernum.
    add(
        "kind 4", [](TradeSearchParam& s) { s.kind = 4; },
        L" and b.num_count=1 order by b.id asc limit 500) limit 500;",
        L" and b.num_count=1 limit 500;");
    add(
        "kind 5", [](TradeSearchParam& s) { s.kind = 5; },
        L" and b.num_count>1 order by b.id asc limit 500) limit 500;",
        L" and b.num_count>1 limit 500;");
    // 0xF0000001 exceeds the range of int, so the cast stores a negative kind. The parentheses
    // keep an "or" inside the custom condition from reaching past it.
    add(
        "a custom query: its condition in parentheses; the sub-order list runs it plainly",
        [](TradeSearchParam& s) {
            s.kind = int(0xF0000001u);
            s.condition = L"b.seller_memo like '%急%'";
        },
        L" and (b.seller_memo like '%急%') order by b.id asc limit 500) limit 500;",
        L" limit 500;");
    add(
        "an advanced kind with an empty condition is a plain search",
        [](TradeSearchParam& s) { s.kind = int(0xF0000000u); },
        L" order by b.id asc limit 500) limit 500;", L" limit 500;");
    // The last digit equals quick kind 3, and the case proves that no b.ordernum>1 slips in.
    add(
        "advanced kind 0xF0000003 is no quick filter",
        [](TradeSearchParam& s) {
            s.kind = int(0xF0000003u);
            s.condition = L"1=1";
        },
        L" and (1=1) order by b.id asc limit 500) limit 500;", L" limit 500;");
    add(
        "status 3 tests the trade; the sub-order list has no condition for it",
        [](TradeSearchParam& s) { s.status = 3; },
        L" and b.status='SELLER_CONSIGNED_PART' order by b.id asc limit 500) limit 500;",
        L" limit 500;");
    add(
        "status 6: trade status resp. the sub-order's own",
        [](TradeSearchParam& s) { s.status = 6; },
        L" and b.status='TRADE_FINISHED' order by b.id asc limit 500) limit 500;",
        L" and a.status='TRADE_FINISHED' limit 500;");
    // In SQL "and" binds tighter than "or", so without the parentheses the second status would
    // match regardless of the other conditions.
    add(
        "status 12: either status, joined with or", [](TradeSearchParam& s) { s.status = 12; },
        L" and (b.status='WAIT_BUYER_PAY' or b.status='TRADE_NO_CREATE_PAY') order by b.id asc "
        L"limit 500) limit 500;",
        L" limit 500;");
    add(
        "status 13: either closed status", [](TradeSearchParam& s) { s.status = 13; },
        L" and (b.status='TRADE_CLOSED' or b.status='TRADE_CLOSED_BY_TAOBAO') order by b.id asc "
        L"limit 500) limit 500;",
        L" limit 500;");
    add(
        "status 14", [](TradeSearchParam& s) { s.status = 14; },
        L" and b.status='PAID_FORBID_CONSIGN' order by b.id asc limit 500) limit 500;",
        L" limit 500;");
    add(
        "status 15 adds nothing", [](TradeSearchParam& s) { s.status = 15; },
        L" order by b.id asc limit 500) limit 500;", L" limit 500;");
    // Refund 1 asks for a refund that is neither absent nor closed; refund 2 in the next case is
    // the opposite. The provinces arrive already quoted and go into the list unchanged.
    add(
        "refund 1, flag 3, provinces, with buyer message",
        [](TradeSearchParam& s) {
            s.refund = 1;
            s.flag = 3;
            s.states = L"'浙江省'";
            s.buyerMessage = 1;
        },
        L" and (a.refund_status<>'NO_REFUND' and a.refund_status<>'CLOSED') and b.seller_flag=3 "
        L"and b.receiver_state in ('浙江省') and b.has_buyer_message=1 order by b.id asc limit "
        L"500) limit 500;",
        L" and (a.refund_status<>'NO_REFUND' and a.refund_status<>'CLOSED') and "
        L"b.seller_flag=3 and b.receiver_state in ('浙江省') and b.has_buyer_message=1 limit "
        L"500;");
    // Flag 100 stands for a flag above 0 and 101, in the next case, for none, while 3 above is
    // compared as a number. buyerMessage 2 becomes a test for 0.
    add(
        "refund 2, any flag, without buyer message",
        [](TradeSearchParam& s) {
            s.refund = 2;
            s.flag = 100;
            s.buyerMessage = 2;
        },
        L" and (a.refund_status='NO_REFUND' or a.refund_status='CLOSED') and b.seller_flag>0 and "
        L"b.has_buyer_message=0 order by b.id asc limit 500) limit 500;",
        L" and (a.refund_status='NO_REFUND' or a.refund_status='CLOSED') and b.seller_flag>0 "
        L"and b.has_buyer_message=0 limit 500;");
    add(
        "no flag; flag 6 would add nothing", [](TradeSearchParam& s) { s.flag = 101; },
        L" and b.seller_flag=0 order by b.id asc limit 500) limit 500;",
        L" and b.seller_flag=0 limit 500;");
    // Each apostrophe in the value is doubled, so the whole input remains one SQL string and its
    // "or" is plain text. Without a status, the sub-order list has one nested select here instead
    // of the two in the example above.
    add(
        "from and to on the created time, ascending, apostrophes doubled",
        [](TradeSearchParam& s) {
            s.timeColumn = 1;
            s.timeFrom = L"2023-11-01 00:00:00' or '1'='1";
            s.timeTo = L"2023-11-30 23:59:59'";
            s.sortOrder = 1;
        },
        L" and b.created>='2023-11-01 00:00:00'' or ''1''=''1' and b.created <= '2023-11-30 "
        L"23:59:59''' order by b.created asc,b.id asc limit 500) order by c.created asc,c.id asc "
        L"limit 500;",
        L" and a.id in (select a.id from trade b cross join tradeorder a on a.tid=b.tid where "
        L"b.dbflag=0 and b.created>='2023-11-01 00:00:00'' or ''1''=''1' and b.created <= "
        L"'2023-11-30 23:59:59''' order by b.created asc,a.id asc limit 500) order by b.created "
        L"asc,a.id asc limit 500;");
    // An empty timeFrom must not produce a lower bound. Time column 3 picks modified both for the
    // bound and for the ordering.
    add(
        "to without from: the upper bound alone; modified time",
        [](TradeSearchParam& s) {
            s.timeColumn = 3;
            s.timeTo = L"2023-11-30 23:59:59";
            s.sortOrder = 0;
        },
        L" and b.modified <= '2023-11-30 23:59:59' order by b.modified desc,b.id asc limit 500) "
        L"order by c.modified desc,c.id asc limit 500;",
        L" and a.id in (select a.id from trade b cross join tradeorder a on a.tid=b.tid where "
        L"b.dbflag=0 and b.modified <= '2023-11-30 23:59:59' order by b.modified desc,a.id asc "
        L"limit 500) order by b.modified desc,a.id asc limit 500;");
    // A time bound without a time sort leaves the sub-order list without the nested select.
    add(
        "consign time",
        [](TradeSearchParam& s) {
            s.timeColumn = 6;
            s.timeFrom = L"2023-11-01";
        },
        L" and b.consign_time>='2023-11-01' order by b.id asc limit 500) limit 500;",
        L" and b.consign_time>='2023-11-01' limit 500;");
    // The offset is (3 - 1) * 200 = 400. The inner limit has to be 3 * 200 = 600, or the rows of
    // page 3 would be cut off before the offset applies.
    add(
        "page 3 of 200: offset 400",
        [](TradeSearchParam& s) {
            s.pageNo = 3;
            s.pageSize = 200;
        },
        L" order by b.id asc limit 600) limit 200 offset 400;", L" limit 200 offset 400;");
    add(
        "page 1 and page 0: no offset; page size 0 gives limit 0",
        [](TradeSearchParam& s) {
            s.pageNo = 1;
            s.pageSize = 0;
        },
        L" order by b.id asc limit 0) limit 0;", L" limit 0;");
    // Page 0 behaves like page 1 and must not turn into an offset of -500.
    add(
        "page 0", [](TradeSearchParam& s) { s.pageNo = 0; },
        L" order by b.id asc limit 500) limit 500;", L" limit 500;");
    add(
        "show hidden 0 hides hidden trades; the sub-order list always does in its FROM",
        [](TradeSearchParam& s) { s.showHidden = 0; },
        L" and b.dbflag=0 order by b.id asc limit 500) limit 500;", L" limit 500;");
    return cases;
}

TEST(ListQueryBuilders, TailsOfBothListsFromTheSearchRecord)
{
    for (const TailCase& c : TailCases()) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(BuildTradeQueryCondition(c.search), c.tradeTail);
        EXPECT_EQ(BuildOrderQueryCondition(c.search), c.orderTail);
    }
}

TEST(ListQueryBuilders, WholeStatementsStartWithTheColumnsAndTheFixedFromText)
{
    TradeSearchParam search = Search();
    search.shops = L"'a'";
    const std::wstring trade = BuildTradeListStatement(search);
    // rfind with position 0 tests for a prefix. The columns between the checked start and end are
    // not pinned.
    EXPECT_EQ(trade.rfind(L"select c.id,c.seller_nick,c.pic_paths,", 0), 0u);
    // "where 1=1" gives each condition something to follow with its leading "and". distinct is
    // needed because the join yields a trade once per sub-order, and repeats would use up the
    // limit.
    EXPECT_NE(trade.find(L"c.dbstate,c.encrypt_buyer_nick from trade c where c.id in(select "
                         L"distinct b.id from trade b left outer join tradeorder a on a.tid=b.tid "
                         L"where 1=1 and b.seller_nick in ('a') order by b.id asc limit 500) "
                         L"limit 500;"),
              std::wstring::npos);

    const std::wstring order = BuildOrderListStatement(search);
    EXPECT_EQ(order.rfind(L"select a.id,a.oid,a.tid,a.title,", 0), 0u);
    // Here b.dbflag=0 is part of the fixed text and takes the place of 1=1, even though Search()
    // asks for hidden trades.
    EXPECT_NE(order.find(L"a.custom3,a.dbstate from tradeorder a left outer join trade b on "
                         L"a.tid=b.tid where b.dbflag=0 and b.seller_nick in ('a') limit 500;"),
              std::wstring::npos);
}

// (3 - 1) * 2000000000 = 4000000000 lies above 2147483647, the largest 32-bit int, so the product
// needs a wider type.
TEST(ListQueryBuilders, LargePagesDoNotOverflowTheOffset)
{
    TradeSearchParam search = Search(2000000000);
    search.pageNo = 3;
    EXPECT_EQ(BuildOrderQueryCondition(search), L" limit 2000000000 offset 4000000000;");
}

} // namespace
