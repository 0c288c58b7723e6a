/*
 * Tests how platform calls are counted for a shop and reported to the vendor server.
 * CountTopApiCall adds to the pending counters, and the 200th pending call takes them out and
 * sends them as a report. The answer then sets the allowance and the reported totals, while a
 * failed report puts its counts back. FlushTopApiUse and QueryTopApiUse are the direct ways to
 * send and to fetch. Reports finish on another thread, so the tests poll with Eventually before
 * they read the outcome.
 */
#include "net/TopApiUse.h"

#include "tests/fakes/FakeVendorServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using daxfake::FakePlatformRelay;
using daxfake::FakeVendorServer;

namespace {

constexpr const char* kAdd = "dax.topapiuse.add";

// Checks about once a millisecond for five seconds. The call after the loop gives the condition a
// last chance when the time ran out during a sleep.
template <typename Condition> bool Eventually(Condition condition)
{
    for (auto until = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(1ms))
        if (condition())
            return true;
    return condition();
}

// cJSON_Parse gives null for malformed text, so callers check Get() before using the result.
JsonItemRef Parse(const char* text)
{
    return JsonItemRef(cJSON_Parse(text), true);
}

// The position follows TopApiCounter: item image, property image, picture, update, add, get,
// other.
std::vector<int32_t> Reported(const TopApiUseCounters& counters)
{
    return {counters.reported.begin(), counters.reported.end()};
}

class TopApiUseTest : public ::testing::Test {
protected:
    TopApiUseTest()
    {
        // The server knows the same key and secret as the credential list below, which is what
        // makes signatureValid come out true.
        m_server.AddApp("main-key", "main-secret");
        m_list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_list.AddCredentialEntry(L"店铺", L"shop-key", L"shop-secret", L"", L"sess", L"99", L"rt",
                                  kCredentialTradeShop);
        // The client is shared between tests, so each test points it at its own server again.
        m_client.SetServerUrls(m_server.FirstUrl(), m_server.SecondUrl());
        m_client.SetProductCode(L"FW-1");
    }
    void Count(TopApiCounter counter, int times)
    {
        for (int i = 0; i < times; ++i)
            CountTopApiCall(L"99", m_counters, counter, nullptr, m_client, m_list);
    }
    int Reports() { return m_server.First().CallCount(kAdd); }
    // Outlives every test: a report's answer may still be on its way to it
    // when a test has seen what it waits for at the server.
    static CDaxHttpClient& SharedClient()
    {
        // Created with new and never deleted, so no destructor runs at program exit while a
        // transfer might still be using the client.
        static auto* client = new CDaxHttpClient;
        return *client;
    }

    FakeVendorServer m_server;
    CCredentialList m_list;
    CDaxHttpClient& m_client = SharedClient();
    std::shared_ptr<TopApiUseCounters> m_counters = std::make_shared<TopApiUseCounters>();
};

} // namespace

TEST_F(TopApiUseTest, TheTwoHundredthCallReportsAndTheCountersRestart)
{
    // The answer reports itemimgcount 1 although the test counts no such call. Finding that 1
    // later proves that the totals come from the server and are not added up locally.
    m_server.First().Script(kAdd, {{R"({"topapiuse_add_response":{"maxapicount":"5000",
        "bonus":"100","top_api_use_info":{"itemimgcount":1,"propimgcount":150,"picturecount":50,
        "updateapicount":0,"addapicount":0,"getapicount":0,"otherapicount":0}}})"}});
    // 150 + 49 = 199, one short of a report. The short sleep afterwards gives a report sent too
    // early time to show up.
    Count(TopApiCounter::PropImg, 150);
    Count(TopApiCounter::Picture, 49);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(Reports(), 0) << "199 pending calls stay here";

    Count(TopApiCounter::Picture, 1);
    EXPECT_EQ(m_counters->pendingTotal, 0) << "taken at once";
    Count(TopApiCounter::AddApi, 2); // while the report is on its way
    // The allowance is maxapicount plus bonus, 5000 + 100, even though both arrive as text.
    ASSERT_TRUE(Eventually([&] { return m_counters->allowance == 5100; }));
    EXPECT_EQ(Reported(*m_counters), (std::vector<int32_t>{1, 150, 50, 0, 0, 0, 0}));

    const auto call = m_server.First().Calls().at(0);
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.params.at("userid"), "99");
    EXPECT_EQ(call.params.at("propimgcount"), "150");
    EXPECT_EQ(call.params.at("picturecount"), "50");
    EXPECT_EQ(call.params.at("addapicount"), "0");
    // A successful report removes only the 200 calls it carried. The two counted meanwhile stay
    // for the next one.
    EXPECT_EQ(m_counters->pendingTotal, 2);
    EXPECT_EQ(m_counters->pending[static_cast<int>(TopApiCounter::AddApi)], 2);
    EXPECT_EQ(Reports(), 1);
}

TEST_F(TopApiUseTest, AFailedReportPutsItsCountsBack)
{
    const struct {
        const char* note;
        daxfake::RelayAnswer answer;
    } cases[] = {
        {"server error", {FakePlatformRelay::ErrorAnswer(50, "busy")}},
        {"failed transfer", {"", 503}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The previous round leaves 200 calls pending, and with those counters the first new call
        // would already be over the limit.
        m_counters = std::make_shared<TopApiUseCounters>();
        m_server.First().Script(kAdd, {row.answer});
        const int before = Reports();
        Count(TopApiCounter::UpdateApi, 200);
        // Count returns with the calls already taken out, so a total of 200 here means that the
        // failed report has put them back.
        ASSERT_TRUE(Eventually([&] { return m_counters->pendingTotal == 200; }));
        EXPECT_EQ(m_counters->pending[static_cast<int>(TopApiCounter::UpdateApi)], 200);
        EXPECT_EQ(m_counters->allowance, 0);
        // Putting the counts back does not itself start another report, although the total stands
        // at 200 again.
        EXPECT_EQ(Reports(), before + 1);
    }
}

TEST_F(TopApiUseTest, ConcurrentCountsAreReportedOrPendingExactlyOnce)
{
    // Four threads count 250 calls each on one counter, so the reported sum and the pending total
    // must add up to 1000, with nothing lost or doubled.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] { Count(TopApiCounter::ItemImg, 250); });
    for (auto& thread : threads)
        thread.join();
    const auto reportedSum = [&] {
        long sum = 0;
        for (const auto& call : m_server.First().Calls())
            sum += std::stol(call.params.at("itemimgcount"));
        return sum;
    };
    // A report on its way holds its counts outside both sides of the sum.
    ASSERT_TRUE(Eventually([&] { return reportedSum() + m_counters->pendingTotal == 1000; }));
    EXPECT_EQ(m_counters->pending[0], m_counters->pendingTotal);
    // The bound leaves room for reports that carry slightly more than 200 calls: four of 203, for
    // example, would leave 188 pending.
    EXPECT_GE(Reports(), 4);
}

TEST_F(TopApiUseTest, FlushWithNothingPendingSendsNothing)
{
    EXPECT_EQ(FlushTopApiUse(L"99", m_counters, nullptr, m_client, m_list), kApiOk);
    CCredentialList noApp;
    // Three calls are too few to start a report on their own, so only the flush could send them.
    Count(TopApiCounter::ItemImg, 3);
    EXPECT_EQ(FlushTopApiUse(L"99", m_counters, nullptr, m_client, noApp), kApiNoLoginData);
    EXPECT_EQ(m_counters->pendingTotal, 3) << "kept for a later report";
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(Reports(), 0);
}

TEST(TopApiUseAnswer, WhatIsStored)
{
    // The new allowance is maxapicount plus bonus, each a number or text, with a missing or empty
    // one read as 0: 100 + 20 gives 120. If the sum is not above 0, the whole answer is ignored,
    // including its usage info, as the first case shows with itemimgcount 9.
    const struct {
        const char* note;
        const char* answer;
        int32_t allowance;
        std::vector<int32_t> totals;
    } cases[] = {
        {"allowance 0, bonus missing: untouched",
         R"({"r":{"maxapicount":"0",
            "top_api_use_info":{"itemimgcount":9}}})",
         7,
         {1, 1, 1, 1, 1, 1, 1}},
        {"negative sum: untouched",
         R"({"r":{"maxapicount":-5,"bonus":2}})",
         7,
         {1, 1, 1, 1, 1, 1, 1}},
        {"sum without usage info: allowance only",
         R"({"r":{"maxapicount":"100","bonus":""}})",
         100,
         {1, 1, 1, 1, 1, 1, 1}},
        {"sum and usage info",
         R"({"r":{"bonus":20,"maxapicount":100,"top_api_use_info":{
            "itemimgcount":1,"propimgcount":2,"picturecount":3,"updateapicount":4,
            "addapicount":5,"getapicount":6,"otherapicount":7}}})",
         120,
         {1, 2, 3, 4, 5, 6, 7}},
        {"usage info with missing members reads 0",
         R"({"r":{"maxapicount":1,"top_api_use_info":{"picturecount":"12"}}})",
         1,
         {0, 0, 12, 0, 0, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        TopApiUseCounters counters;
        // The starting values 7 and 1 tell a field that was left alone from one that was
        // overwritten with 0.
        counters.allowance = 7;
        for (auto& total : counters.reported)
            total = 1;
        const JsonItemRef json = Parse(row.answer);
        ASSERT_NE(json.Get(), nullptr);
        StoreTopApiUseAnswer(json.Get(), counters);
        EXPECT_EQ(counters.allowance, row.allowance);
        EXPECT_EQ(Reported(counters), row.totals);
    }
}

TEST_F(TopApiUseTest, QueryStoresTheServersAnswer)
{
    AppUserSession login;
    login.appType = kCredentialTradeShop;
    login.nick = L"店铺";
    login.userId = L"99";
    login.session = L"sess";
    // The two answers are used in order: the first query succeeds and the second gets the error.
    m_server.First().Script("dax.topapiuse.get",
                            {{R"({"topapiuse_get_response":{"maxapicount":300,"bonus":0,
                                 "top_api_use_info":{"getapicount":8}}})"},
                             {FakePlatformRelay::ErrorAnswer(11, "no such user")}});
    EXPECT_EQ(QueryTopApiUse(login, m_counters, m_client, m_list), 0);
    EXPECT_EQ(m_counters->allowance, 300);
    EXPECT_EQ(m_counters->reported[5], 8);
    const auto call = m_server.First().Calls().at(0);
    EXPECT_EQ(call.params.at("username"), "店铺");
    EXPECT_EQ(call.params.at("access_token"), "sess");
    EXPECT_EQ(call.params.at("appver"), "FW-1");

    EXPECT_EQ(QueryTopApiUse(login, m_counters, m_client, m_list), -1);
    // The text is built from the code in brackets, the message and a second pair of brackets,
    // empty here.
    EXPECT_EQ(g_DaxErrorText.Get(), L"(11)no such user()");
    EXPECT_EQ(m_counters->allowance, 300);

    // The list holds this nick only as a trade shop. With another type the lookup finds no entry
    // and the call ends before sending, so the server still has two calls.
    login.appType = kCredentialGoodsAccount;
    EXPECT_EQ(QueryTopApiUse(login, m_counters, m_client, m_list), static_cast<int>(kApiCancelled))
        << "no credential entry for the nick and type";
    EXPECT_EQ(m_server.First().Calls().size(), 2u);
}
