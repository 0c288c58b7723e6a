/*
 * Runs the sold-trades and changed-trades list calls against a scripted relay and checks what goes
 * out and what comes back. A test scripts answers per method name, calls Count or Page, which pick
 * the library function, and then looks at the result, the output arguments, the relay's recorded
 * requests, the shared g_TradeErrorText, the usage counters and the posted batch logs. Scripted
 * answers are used up in order, so the script must be in place before the call and hold one answer
 * per expected request. The last test feeds damaged pages straight to the page reader.
 */
#include "net/TradeListCalls.h"

#include "common/TextConversion.h"
#include "net/SecurityEvents.h"
#include "tests/net/ProtectedCipherText.h"
#include "tests/net/TradeCallFixture.h"
#include "tests/support/MangledInput.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using daxfake::FakePlatformRelay;
using daxfake::SoldTrade;
using daxfake::TradeListAnswer;
using daxtest::kFixtureShop;
using daxtest::kShopNick;

namespace {

constexpr const char* kSold = "taobao.trades.sold.get";
constexpr const char* kIncrement = "taobao.trades.sold.increment.get";
constexpr const wchar_t* kTypes = L"guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type";

// Picks which of the two platform calls Count and Page make, so that one loop body can hold both
// to the same expectations.
enum class List { Sold, Increment };

// Tests name a List value and leave the choice of function to Count and Page. Both helpers pass
// the fixture's m_context, through which the requests reach the relay.
class TradeListCallsTest : public daxtest::TradeCallFixture {
protected:
    // The window is one fixed day. The same start and end go out as start_created and end_created
    // for the sold list, but as start_modified and end_modified for the increment list.
    static TradeListQuery PageQuery(const wchar_t* fields, int pageNo)
    {
        TradeListQuery query;
        query.fields = fields;
        query.start = L"2026-12-19 00:00:00";
        query.end = L"2026-12-20 00:00:00";
        query.type = kTypes;
        query.use_has_next = L"true";
        query.page_size = 80;
        query.page_no = pageNo;
        return query;
    }
    // The call writes count even when it fails: the tests start from values such as -1, 5 or 9 and
    // expect 0 after an error.
    ApiResult Count(List list, const std::wstring& nick, const TradeListQuery& query,
                    int32_t& count)
    {
        return list == List::Sold
                   ? TradesSoldGetCount(nick, query, nullptr, count, m_context)
                   : TradesSoldIncrementGetCount(nick, query, nullptr, count, m_context);
    }
    // A successful call appends to rows and sets lastPage to 0 or 1. A failed one must leave both
    // as the caller had them, so a caller can collect several pages in one list.
    ApiResult Page(List list, const std::wstring& nick, const TradeListQuery& query,
                   TradeListRows& rows, int32_t& lastPage)
    {
        return list == List::Sold
                   ? TradesSoldGetPage(nick, query, nullptr, rows, lastPage, m_context)
                   : TradesSoldIncrementGetPage(nick, query, nullptr, rows, lastPage, m_context);
    }
    // The batch logs posted so far, once a later login event has arrived and

    static std::vector<SoldTrade> Trades(std::initializer_list<const char*> tids)
    {
        std::vector<SoldTrade> trades;
        // The trades differ in their tid alone, so a test can check the other columns against
        // these fixed values whichever ids it asks for.
        for (const char* tid : tids)
            trades.push_back({tid, "WAIT_SELLER_SEND_GOODS", "2026-12-19 08:00:01",
                              "2026-12-19 09:30:00", "buyer_a", "AAuid", "99.00"});
        return trades;
    }
};

TEST_F(TradeListCallsTest, RequestsCarryTheirListsParametersOnly)
{
    TradeListQuery query = PageQuery(L"tid,modified,status,created", 3);
    // The three optional filters are filled in to show which of the two requests passes them on.
    query.status = L"WAIT_SELLER_SEND_GOODS";
    query.buyer_nick = L"买家";
    query.rate_status = L"RATE_UNBUYER";
    for (const char* method : {kSold, kIncrement})
        m_relay.Script(method, {{TradeListAnswer(method, {}, "0", "false")}});
    int32_t count = -1;
    ASSERT_EQ(Count(List::Sold, kShopNick, query, count), kApiOk);
    // Zero page numbers and an empty status must drop out of the request rather than be sent as
    // "0" or as an empty value. The buyer and rating filters stay set on purpose, because the
    // increment request has to leave them out even when they hold something.
    query.page_size = 0;
    query.page_no = 0;
    query.status.clear();
    ASSERT_EQ(Count(List::Increment, kShopNick, query, count), kApiOk);

    const auto calls = m_relay.Calls();
    // Asserted, not just expected, because the lines below index calls[0] and calls[1].
    ASSERT_EQ(calls.size(), 2u);
    const auto& sold = calls[0].params;
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_EQ(sold.at("method"), kSold);
    EXPECT_EQ(sold.at("session"), "shop-session");
    EXPECT_EQ(sold.at("fields"), "tid,modified,status,created");
    EXPECT_EQ(sold.at("status"), "WAIT_SELLER_SEND_GOODS");
    EXPECT_EQ(sold.at("start_created"), "2026-12-19 00:00:00");
    EXPECT_EQ(sold.at("end_created"), "2026-12-20 00:00:00");
    EXPECT_EQ(sold.at("buyer_nick"), "买家");
    EXPECT_EQ(sold.at("type"), WideToUtf8A(kTypes));
    EXPECT_EQ(sold.at("rate_status"), "RATE_UNBUYER");
    EXPECT_EQ(sold.at("use_has_next"), "true");
    EXPECT_EQ(sold.at("page_size"), "80");
    EXPECT_EQ(sold.at("page_no"), "3");

    const auto& increment = calls[1].params;
    EXPECT_TRUE(calls[1].signatureValid);
    EXPECT_EQ(increment.at("method"), kIncrement);
    EXPECT_EQ(increment.at("start_modified"), "2026-12-19 00:00:00");
    EXPECT_EQ(increment.at("end_modified"), "2026-12-20 00:00:00");
    // The names are absent for different reasons: buyer_nick and rate_status are set but not sent
    // with this call, the created bounds are replaced by the modified ones, and status, page_size
    // and page_no were cleared above.
    for (const char* absent : {"buyer_nick", "rate_status", "start_created", "end_created",
                               "status", "page_size", "page_no"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(increment.contains(absent));
    }
}

// Without login data there is no session to send, so the builders return an empty request and the
// call stops before the relay is reached.
TEST_F(TradeListCallsTest, ShopWithoutLoginDataSendsNothing)
{
    EXPECT_EQ(BuildTradesSoldGetRequest(L"陌生店", PageQuery(L"tid", 1), m_list), L"");
    EXPECT_EQ(BuildTradesSoldIncrementGetRequest(L"陌生店", PageQuery(L"tid", 1), m_list), L"");
    // Starts at 5 so that the 0 expected below proves that the call wrote it.
    int32_t count = 5;
    EXPECT_EQ(Count(List::Increment, L"陌生店", PageQuery(L"tid", 1), count), kApiNoLoginData);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(g_TradeErrorText.Get(), L"读取陌生店登录信息失败,请重新登录该账号");
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(TradeListCallsTest, CountReadsTotalResults)
{
    // The total is pasted into the answer as raw JSON, so "12" is a number while "\"12\"" is a
    // string. Both forms are accepted if they hold digits alone and fit an int32_t: 2147483647
    // passes, 2147483648 is one too many. Signs, fractions and leading blanks are refused instead
    // of being cut down to a usable prefix, so "12abc" does not become 12.
    const struct {
        const char* note;
        std::string total;
        ApiResult result;
        int32_t count;
    } cases[] = {
        {"a number", "12", kApiOk, 12},
        {"zero", "0", kApiOk, 0},
        {"digits as text", "\"12\"", kApiOk, 12},
        {"the largest count", "2147483647", kApiOk, 2147483647},
        {"digits then letters", "\"12abc\"", kApiBadAnswer, 0},
        {"letters only", "\"abc\"", kApiBadAnswer, 0},
        {"a sign is not a digit", "\"-4\"", kApiBadAnswer, 0},
        {"a negative number", "-1", kApiBadAnswer, 0},
        {"a fraction", "2.5", kApiBadAnswer, 0},
        {"beyond a count", "2147483648", kApiBadAnswer, 0},
        {"far beyond", "1e30", kApiBadAnswer, 0},
        {"blank before the digits", "\" 7\"", kApiBadAnswer, 0},
        {"an object", "{}", kApiBadAnswer, 0},
        {"missing", "", kApiBadAnswer, 0},
    };
    // Runs across all rows and both lists: 14 rows with two calls each leave 28 pending calls at
    // the end.
    int calls = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        for (const char* method : {kSold, kIncrement})
            m_relay.Script(method, {{TradeListAnswer(method, {}, row.total, "false")}});
        for (List list : {List::Sold, List::Increment}) {
            // The -1 shows that a refused total is reported as 0 and not left untouched.
            int32_t count = -1;
            ASSERT_EQ(Count(list, kShopNick, PageQuery(L"tid", 1), count), row.result);
            EXPECT_EQ(count, row.count);
            if (row.result != kApiOk)
                EXPECT_EQ(g_TradeErrorText.Get(), L"返回的订单总数不是数字");
            // The platform has answered, so the call counts as used even where its total is
            // refused. Failed calls, tested next, are not counted.
            EXPECT_EQ(Pending(TopApiCounter::Picture), ++calls) << "every answered call counts";
        }
    }
    EXPECT_EQ(m_counters->pendingTotal.load(), calls);
}

TEST_F(TradeListCallsTest, FailedCallsTouchNothingAndCountNothing)
{
    // Two errors per method: the first answers Count, the second answers Page.
    for (const char* method : {kSold, kIncrement})
        m_relay.Script(method, {{FakePlatformRelay::ErrorAnswer(27, "Invalid session")},
                                {FakePlatformRelay::ErrorAnswer(27, "Invalid session")}});
    for (List list : {List::Sold, List::Increment}) {
        int32_t count = 9;
        EXPECT_EQ(Count(list, kShopNick, PageQuery(L"tid", 1), count), kApiSessionInvalid);
        EXPECT_EQ(count, 0);
        TradeListRows rows;
        // A row that was there before the call stands for pages already collected, which an error
        // must not discard.
        rows.push_back(std::make_unique<TradeListRow>());
        int32_t lastPage = 7;
        EXPECT_EQ(Page(list, kShopNick, PageQuery(L"tid", 1), rows, lastPage), kApiSessionInvalid);
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(lastPage, 7);
        // The text is built from the error code in brackets, the message, and a second pair of
        // brackets that stays empty for this answer.
        EXPECT_EQ(g_TradeErrorText.Get(), L"(27)Invalid session()");
    }
    EXPECT_EQ(m_counters->pendingTotal.load(), 0);
}

// lastPage is the reverse of the platform's flag: 0 means another page follows, 1 means stop. Text
// is compared without regard to case or surrounding blanks, so " True " gives 0, while "yes" or a
// missing flag gives 1 and ends the paging.
TEST_F(TradeListCallsTest, HasNextDecidesTheLastPage)
{
    const struct {
        const char* note;
        const char* hasNext;
        int32_t lastPage;
    } cases[] = {
        {"true", "true", 0},
        {"TRUE as text", "\"TRUE\"", 0},
        {"true with blanks", "\" True \"", 0},
        {"false", "false", 1},
        {"another text", "\"yes\"", 1},
        {"missing", "", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kSold, {{TradeListAnswer(kSold, Trades({"1001"}), "1", row.hasNext)}});
        TradeListRows rows;
        int32_t lastPage = -1;
        ASSERT_EQ(Page(List::Sold, kShopNick, PageQuery(L"tid", 1), rows, lastPage), kApiOk);
        EXPECT_EQ(lastPage, row.lastPage);
        EXPECT_EQ(rows.size(), 1u);
    }
}

// Paging goes on while lastPage is 0, so accepting an empty page that announces a next one could
// keep a download asking without receiving anything. The page is refused, and rows and lastPage
// keep their earlier values.
TEST_F(TradeListCallsTest, NextPageAnnouncedWithoutTradesIsRefused)
{
    for (List list : {List::Sold, List::Increment}) {
        const char* method = list == List::Sold ? kSold : kIncrement;
        m_relay.Script(method, {{TradeListAnswer(method, {}, "5", "true")}});
        TradeListRows rows;
        rows.push_back(std::make_unique<TradeListRow>());
        int32_t lastPage = 7;
        EXPECT_EQ(Page(list, kShopNick, PageQuery(L"tid", 1), rows, lastPage), kApiBadAnswer);
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(lastPage, 7);
        EXPECT_EQ(g_TradeErrorText.Get(), L"返回的订单页没有订单却说还有下一页");
    }
}

TEST_F(TradeListCallsTest, DownloadPagesUntilTheLastAndLogsEachPage)
{
    m_relay.Script(kIncrement, {{TradeListAnswer(kIncrement, Trades({"11", "12"}), "5", "true")},
                                {TradeListAnswer(kIncrement, Trades({"13", "14"}), "5", "true")},
                                {TradeListAnswer(kIncrement, Trades({"15"}), "5", "false")}});
    std::vector<std::wstring> tids;
    int32_t lastPage = 0;
    int pages = 0;
    // Pages 1 and 2 say "true" and leave lastPage at 0; page 3 says "false", sets it to 1 and ends
    // the loop. The limit of 10 stops the test if the last page is never recognised.
    for (int pageNo = 1; lastPage == 0 && pageNo < 10; ++pageNo, ++pages) {
        // A fresh list for each page, since Page appends and the tids would otherwise be collected
        // again.
        TradeListRows rows;
        ASSERT_EQ(Page(List::Increment, kShopNick,
                       PageQuery(L"tid,modified,status,created", pageNo), rows, lastPage),
                  kApiOk);
        for (const auto& row : rows) {
            tids.push_back(row->tid);
            EXPECT_EQ(row->modified, L"2026-12-19 09:30:00");
            EXPECT_EQ(row->created, L"2026-12-19 08:00:01");
            EXPECT_EQ(row->status, L"WAIT_SELLER_SEND_GOODS");
            // The answer does contain buyer_a, AAuid and 99.00. They stay out of the row because
            // the query's fields did not name them.
            EXPECT_EQ(row->buyer_nick, L"") << "not asked for";
            EXPECT_EQ(row->buyer_open_uid, L"");
            EXPECT_EQ(row->payment, L"");
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(tids, (std::vector<std::wstring>{L"11", L"12", L"13", L"14", L"15"}));
    const auto calls = m_relay.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].params.at("page_no"), "3");
    EXPECT_EQ(Pending(TopApiCounter::Picture), 3);

    const auto logs = PostsSettled("/event/batchLog");
    ASSERT_EQ(logs.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& log : logs) {
        const std::string& data = log.params.at("data");
        // The closing quote is part of the search text, so an id matches as a whole value and not
        // as the start of a longer one. An id logged with two pages would appear twice in ids and
        // fail the comparison.
        for (const char* tid : {"11", "12", "13", "14", "15"})
            if (data.find(std::string("\"tradeIds\":\"") + tid + "\"") != std::string::npos)
                ids.push_back(tid);
    }
    // Sorting keeps the check independent of the order in which the posts arrived.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"11", "12", "13", "14", "15"}));
}

TEST_F(TradeListCallsTest, NumericTidsKeepEveryDigit)
{
    // Neighbouring 19-digit ids share one double: read through it, both trades
    // would become the same (wrong) one.
    const std::string page = daxfake::WithNumericIds(TradeListAnswer(
        kSold, Trades({"4012233445566771234", "4012233445566771235"}), "2", "false"));
    // Makes sure the id really stands in the page without quotes; with quoted ids the test would
    // pass without touching the number path.
    ASSERT_NE(page.find("\"tid\":4012233445566771235,"), std::string::npos);
    m_relay.Script(kSold, {{page}});
    TradeListRows rows;
    int32_t lastPage = 0;
    ASSERT_EQ(Page(List::Sold, kShopNick, PageQuery(L"tid,modified", 1), rows, lastPage), kApiOk);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->tid, L"4012233445566771234");
    EXPECT_EQ(rows[1]->tid, L"4012233445566771235");
    const auto logs = PostsSettled("/event/batchLog");
    ASSERT_EQ(logs.size(), 1u);
    const std::string& data = logs[0].params.at("data");
    // The log has to carry the exact digits too, not just the rows.
    EXPECT_NE(data.find("\"tradeIds\":\"4012233445566771234\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"tradeIds\":\"4012233445566771235\""), std::string::npos) << data;
}

// A field counts as requested only if its whole name stands between commas, so "tidx" does not
// switch on tid.
TEST_F(TradeListCallsTest, FieldsFramedByCommasDecideWhatRowsHold)
{
    const std::wstring cipher = daxtest::CipherTextOf("tb_王芳", daxtest::kFixtureSecret);
    // The nick has the protected form of cipher text between tildes followed by the secret
    // version, here 3, which is kFixtureSecretVersion.
    SoldTrade protectedBuyer{"2001",
                             "TRADE_FINISHED",
                             "2026-12-18 10:00:00",
                             "2026-12-19 11:00:00",
                             "~" + WideToUtf8A(cipher) + "~3~",
                             "AAopen",
                             "58.80"};
    for (const char* method : {kSold, kIncrement})
        m_relay.Script(method, {{TradeListAnswer(method, {protectedBuyer}, "1", "false")},
                                {TradeListAnswer(method, {protectedBuyer}, "1", "false")}});
    const wchar_t* consignment = L"tid,modified,status,buyer_nick,payment";
    for (List list : {List::Sold, List::Increment}) {
        SCOPED_TRACE(list == List::Sold ? "sold" : "increment");
        TradeListRows rows;
        int32_t lastPage = 0;
        // kFixtureShop is the shop whose secret PrimeFixtureSecret stores; the nick was encrypted
        // with that same secret.
        ASSERT_EQ(Page(list, kFixtureShop, PageQuery(consignment, 1), rows, lastPage), kApiOk);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->tid, L"2001");
        EXPECT_EQ(rows[0]->status, L"TRADE_FINISHED");
        EXPECT_EQ(rows[0]->created, L"") << "not asked for";
        EXPECT_EQ(rows[0]->buyer_nick, L"tb_王芳") << "decrypted with the shop's secret";
        // Filled although the query did not name it: the open uid is read along with buyer_nick.
        // The second query below shows the reverse, where naming buyer_open_uid alone gives
        // nothing.
        EXPECT_EQ(rows[0]->buyer_open_uid, L"AAopen");
        // Both queries ask for payment, but only the sold list puts it into the row.
        EXPECT_EQ(rows[0]->payment, list == List::Sold ? L"58.80" : L"");

        ASSERT_EQ(Page(list, kFixtureShop, PageQuery(L"tidx,buyer_open_uid", 1), rows, lastPage),
                  kApiOk);
        // The same rows object is passed again, so the second page's trade lands at index 1 behind
        // the first.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1]->tid, L"") << "tidx does not name tid";
        EXPECT_EQ(rows[1]->buyer_open_uid, L"") << "read only with buyer_nick";
    }
}

TEST_F(TradeListCallsTest, PagesWithoutTradesOrTidsLogNothing)
{
    // The three pages are an empty list, two trades with a next page, and an answer that has
    // neither trades nor a next-page flag.
    m_relay.Script(kSold, {{TradeListAnswer(kSold, {}, "0", "false")},
                           {TradeListAnswer(kSold, Trades({"31", "32"}), "2", "true")},
                           {"{\"trades_sold_get_response\":{\"total_results\":0}}"}});
    TradeListRows rows;
    int32_t lastPage = -1;
    ASSERT_EQ(Page(List::Sold, kShopNick, PageQuery(L"tid", 1), rows, lastPage), kApiOk);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(lastPage, 1);
    // Rows without their tid (fields without tid) give empty ids only.
    ASSERT_EQ(Page(List::Sold, kShopNick, PageQuery(L"status", 2), rows, lastPage), kApiOk);
    EXPECT_EQ(rows.size(), 2u);
    // Goes from 1 back to 0, so each successful page sets the flag anew and nothing is carried
    // over from the page before.
    EXPECT_EQ(lastPage, 0);
    ASSERT_EQ(Page(List::Sold, kShopNick, PageQuery(L"tid", 3), rows, lastPage), kApiOk);
    EXPECT_EQ(rows.size(), 2u) << "an answer without trades adds no row";
    EXPECT_EQ(lastPage, 1);
    EXPECT_EQ(Pending(TopApiCounter::Picture), 3) << "still counted";
    // The second page does hold trades, but without ids there is nothing to name in a log, so no
    // post is made for it either.
    EXPECT_TRUE(PostsSettled("/event/batchLog").empty());
}

} // namespace

namespace {

TEST(TradeListPageReaderTest, MangledPagesDoNotCrash)
{
    // Primed here because this is a plain TEST without the fixture class, and the sample contains
    // a protected nick of secret version 3.
    daxtest::PrimeFixtureSecret();
    SoldTrade bare;
    // A trade with little more than its tid, so the sample mixes a full trade with a sparse one.
    bare.tid = "2";
    const std::string sample =
        TradeListAnswer(kSold,
                        {{"1", "WAIT_SELLER_SEND_GOODS", "2026-12-19 08:00:01",
                          "2026-12-19 09:30:00", "~YWJj~3~", "AAuid", "9.90"},
                         bare},
                        "2", "true");
    int parsed = 0;
    daxtest::ForEachMangledCopy(sample, "{}[]\",:~0", 300, 20261219u, [&](const std::string& text) {
        // The true makes the reference own the parsed tree. Copies that are no longer JSON give
        // null and are skipped, as this test is about damage that still parses.
        const JsonItemRef answer(cJSON_Parse(text.c_str()), true);
        if (answer.Get() == nullptr)
            return;
        ++parsed;
        TradeListRows rows;
        int32_t lastPage = -1;
        ReadTradeListPage(kFixtureShop, answer, L"tid,modified,status,buyer_nick,payment", true,
                          rows, lastPage);
        // Whether the page is accepted or refused does not matter here, but the reader must have
        // replaced the -1 with one of its two valid values.
        EXPECT_TRUE(lastPage == 0 || lastPage == 1);
    });
    // Guards against a run in which no copy parsed and the reader was never called.
    EXPECT_GT(parsed, 0);
}

} // namespace
