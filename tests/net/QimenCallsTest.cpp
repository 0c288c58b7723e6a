/*
 * Checks the Qimen calls that report trade events, singly or in batches, and register a shop.
 * Sends are queued and run on pool threads, so a returned kApiOk says nothing about arrival; the
 * tests wait for the relay's call count before they read the parameters. Calls of one method may
 * arrive in any order, which is why several comparisons use sets. The last test calls the
 * completion functions directly.
 */
#include "net/QimenCalls.h"

#include "common/ManualResetEvent.h"
#include "net/HttpClient.h"
#include "net/QimenRequests.h"
#include "tests/net/PlatformCallTestSupport.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>

using daxtest::kShop;

namespace {

constexpr const char* kEvent = "taobao.qimen.event.produce";
constexpr const char* kEvents = "taobao.qimen.events.produce";
constexpr const char* kUserAdd = "taobao.qimen.trade.user.add";

// Gives consecutive trade ids from 1001, so Tids(3) is 1001, 1002 and 1003.
std::vector<std::wstring> Tids(int count)
{
    std::vector<std::wstring> tids;
    for (int i = 1; i <= count; ++i)
        tids.push_back(std::to_wstring(1000 + i));
    return tids;
}

int EventsIn(const std::string& messages)
{
    const JsonItemRef array(cJSON_Parse(messages.c_str()), true);
    return cJSON_GetArraySize(array.Get());
}

class QimenCallsTest : public daxtest::PlatformCallTest {};

} // namespace

TEST_F(QimenCallsTest, OneEventCarriesTheRecordsNonEmptyTexts)
{
    // The quote and the backslash in this id must arrive unchanged; the batch call, in contrast,
    // blanks a lone backslash.
    EXPECT_EQ(ProduceQimenEvent(kShop, L"1'0\\1", L"QIMEN_CP_OUT", m_context), kApiOk);
    EXPECT_EQ(ProduceQimenEvent(kShop, L"1002", L"", m_context), kApiOk);
    ASSERT_TRUE(WaitForCalls(kEvent, 2));
    const auto sent = Sent(kEvent);
    ASSERT_EQ(sent.size(), 2u);
    // A set, because two pool workers may deliver the events in either order. It would merge equal
    // entries, so the count is asserted beforehand.
    std::set<std::map<std::string, std::string>> business = {daxtest::BusinessParams(sent[0]),
                                                             daxtest::BusinessParams(sent[1])};
    const std::set<std::map<std::string, std::string>> expected = {
        {{"tid", "1'0\\1"}, {"status", "QIMEN_CP_OUT"}, {"platform", "MAIN"}, {"nick", "店铺"}},
        {{"tid", "1002"}, {"platform", "MAIN"}, {"nick", "店铺"}},
    };
    EXPECT_EQ(business, expected) << "no ext, no create; an empty status is left out";
}

// Nobody waits for an event: a call queued after it that someone waits for
// (a download's details) is sent first. All the pool's workers are held,
// then one is let go, so the queue's order alone decides.
TEST_F(QimenCallsTest, EventsWaitBehindTheCallsSomeoneWaitsFor)
{
    using namespace std::chrono_literals;
    xnet::ThreadPool& pool = g_HttpThreadPool->Pool();
    const int workers = static_cast<int>(pool.WorkerCount());
    // Shared with the held tasks: they may still be leaving their wait when
    // the test ends.
    struct Hold {
        // Releases a single worker, which then takes the queued calls one after another; the other
        // event frees the rest.
        ManualResetEvent one;
        ManualResetEvent all;
        std::atomic<int> held{0};
    };
    auto hold = std::make_shared<Hold>();
    pool.Run([hold] {
        ++hold->held;
        hold->one.Wait(30s);
    });
    for (int i = 1; i < workers; ++i)
        pool.Run([hold] {
            ++hold->held;
            hold->all.Wait(30s);
        });
    // Both sends must find every worker busy. A free one would take the event at once, and the
    // queue's order would not be tested.
    for (auto until = std::chrono::steady_clock::now() + 30s;
         hold->held < workers && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(hold->held, workers);

    // Queued first but expected last in the comparison below.
    EXPECT_EQ(ProduceQimenEvent(kShop, L"1001", L"QIMEN_ERP_TRANSFER", m_context), kApiOk);
    EXPECT_EQ(SendTopRequestAsync(kTopKindPlatform, BuildQimenTradeUserAddRequest(kShop, m_list),
                                  nullptr, nullptr, nullptr, m_client),
              kApiOk);
    hold->one.Set();
    // Waiting for the event alone is enough: it should be sent last, so the registration has
    // arrived by then. In the wrong order, the list compared below would not match.
    const bool bothSent = WaitForCalls(kEvent, 1);
    // Comes before the assertion, so that a failure does not leave the shared pool's workers held
    // until their 30 seconds run out.
    hold->all.Set();
    ASSERT_TRUE(bothSent);
    std::vector<std::string> methods;
    for (const auto& call : m_relay.Calls())
        methods.push_back(call.params.count("method") ? call.params.at("method") : "");
    EXPECT_EQ(methods, (std::vector<std::string>{kUserAdd, kEvent}));
}

TEST_F(QimenCallsTest, BatchMessagesText)
{
    EXPECT_EQ(ProduceQimenEventBatch(kShop, {L"1001", L"1'0\\2"}, L"QIMEN_CP_NOTIFY", m_context),
              kApiOk);
    ASSERT_TRUE(WaitForCalls(kEvents, 1));
    const auto sent = Sent(kEvents);
    ASSERT_EQ(sent.size(), 1u);
    // The text is compared exactly, so the order of the keys and the final line break matter too.
    EXPECT_EQ(daxtest::BusinessParams(sent[0]),
              (std::map<std::string, std::string>{
                  {"messages",
                   "[{\"event\":{\"nick\":\"店铺\",\"platform\":\"MAIN\",\"status\":"
                   "\"QIMEN_CP_NOTIFY\",\"tid\":\"1001\"}},{\"event\":{\"nick\":\"店铺\","
                   "\"platform\":\"MAIN\",\"status\":\"QIMEN_CP_NOTIFY\",\"tid\":\"1'0 2\"}}]\n"}}))
        << "the lone backslash blanked";
}

TEST_F(QimenCallsTest, LongListsGoInBatchesOfFortyOne)
{
    // Up to 50 trades go in one batch; only longer lists are split, and then into groups of 41: 51
    // gives 41 + 10, and 120 gives 41 + 41 + 38.
    const struct {
        int trades;
        std::multiset<int> batches;
    } cases[] = {{50, {50}}, {51, {41, 10}}, {120, {41, 41, 38}}, {1, {1}}};
    // The relay keeps the calls of earlier rows, so the awaited count grows with each row: 1, 3,
    // 6, 7.
    int total = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.trades);
        EXPECT_EQ(ProduceQimenEvents(kShop, Tids(row.trades), L"QIMEN_ERP_CHECK", m_context),
                  kApiOk);
        total += static_cast<int>(row.batches.size());
        ASSERT_TRUE(WaitForCalls(kEvents, total));
        const auto sent = Sent(kEvents);
        std::multiset<int> batches;
        // Reads only this row's calls, the newest ones. In the third row six calls are stored and
        // three belong to it, so it starts at index 3.
        for (size_t i = sent.size() - row.batches.size(); i < sent.size(); ++i)
            batches.insert(EventsIn(sent[i].at("messages")));
        EXPECT_EQ(batches, row.batches);
    }
}

TEST_F(QimenCallsTest, RegistrationCarriesNoBusinessParameter)
{
    EXPECT_EQ(AddQimenTradeUser(kShop, m_context), kApiOk);
    ASSERT_TRUE(WaitForCalls(kUserAdd, 1));
    const auto sent = Sent(kUserAdd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(daxtest::BusinessParams(sent[0]).empty());
    // BusinessParams leaves out the session as a system parameter, so it is checked on the full
    // set.
    EXPECT_EQ(sent[0].at("session"), "sess-1");
}

TEST_F(QimenCallsTest, UnknownShopIsRefusedWithTheText)
{
    const struct {
        const char* note;
        std::function<ApiResult()> send;
    } cases[] = {
        {"event", [&] { return ProduceQimenEvent(L"unknown", L"1", L"S", m_context); }},
        {"batch", [&] { return ProduceQimenEventBatch(L"unknown", {L"1"}, L"S", m_context); }},
        {"short list", [&] { return ProduceQimenEvents(L"unknown", Tids(3), L"S", m_context); }},
        {"registration", [&] { return AddQimenTradeUser(L"unknown", m_context); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Cleared for each row, so that the text set by an earlier refusal cannot satisfy the
        // check.
        g_QimenErrorText.Set(L"");
        EXPECT_EQ(row.send(), kApiNoLoginData);
        EXPECT_EQ(g_QimenErrorText.Get(), kAsyncNoLoginDataText);
    }
    // Sixty trades exceed the single-batch limit of 50, so this takes the splitting path, unlike
    // the three trades above, whose refusal is returned.
    EXPECT_EQ(ProduceQimenEvents(L"unknown", Tids(60), L"S", m_context), kApiOk)
        << "the codes of a long list's batches are not collected";
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST(QimenCompletionsTest, AnswersAreNotUsed)
{
    // Lives on the stack, so the completion must not free it.
    QimenTradeUserAddData data{L"店铺"};
    EXPECT_EQ(OnQimenEventReply(kApiOk, nullptr, nullptr, nullptr), kApiCancelled);
    EXPECT_EQ(OnQimenEventsReply(kApiCancelled, nullptr, nullptr, L"x"), kApiCancelled);
    EXPECT_EQ(OnQimenTradeUserAddReply(kApiOk, nullptr, &data, nullptr), kApiCancelled);
    EXPECT_EQ(data.nick, L"店铺") << "the data belongs to the request";
}
