/*
 * Checks how two platform clients choose their URL and turn an answer into a result code and an
 * error text, and how a completion notifier reports when its last user lets go. The answer tables
 * go through Parser, which lets the shared ExpectAnswers helper drive either client. The notifier
 * tests count references down by hand and from several threads, watching when the callbacks run
 * and how often.
 */
#include "net/AlibabaClient.h"
#include "net/CompletionNotifier.h"
#include "net/PinduoduoClient.h"
#include "tests/net/AnswerCases.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The returned function holds a reference to the client, so the client must outlive it.
daxtest::AnswerParser Parser(CDaxHttpClientBase& client)
{
    return [&client](const std::string& reply, JsonItemRef& json, std::wstring& errorText) {
        return client.ParseResult(reply, json, errorText);
    };
}

} // namespace

TEST(AlibabaClient, OneUrlAndItsAnswers)
{
    CAlibabaClient client;
    // The URL is set whole and the kind passed to GetUrl plays no part, unlike the Pinduoduo
    // client below.
    client.SetUrl("http://127.0.0.1:30002/alibaba/router");
    EXPECT_EQ(client.GetUrl(1), "http://127.0.0.1:30002/alibaba/router");
    EXPECT_EQ(client.GetUrl(999), "http://127.0.0.1:30002/alibaba/router");

    // The error text joins code, message and exception with colons, and an absent part still keeps
    // its place: 400 and desc without an exception give "400:desc:". An error code is also found
    // below the top level.
    daxtest::ExpectAnswers(
        Parser(client),
        {
            {"success", R"({"result":{"ok":true}})", kApiOk, L""},
            {"errorCode", R"({"errorCode":"E1","errorMessage":"bad","exception":"ex"})",
             kApiCancelled, L"E1:bad:ex"},
            {"error_code deeper, description",
             R"({"r":{"error_code":"400","error_description":"desc"}})", kApiCancelled,
             L"400:desc:"},
            {"error as text", R"({"error":"invalid_grant","errorDescription":"d"})", kApiCancelled,
             L"invalid_grant:d:"},
            {"leading blanks", "\n\t {\"x\":1}", kApiOk, L""},
            {"not JSON", "nope", kApiNotJson, kNotJsonText},
        });
}

TEST(PinduoduoClient, PathByKind)
{
    CPinduoduoClient client;
    client.SetBaseUrl("http://127.0.0.1:9");
    // The last three rows are kinds without a path of their own, one of them negative; they fall
    // back to /pdd/test.
    const struct {
        int kind;
        const char* path;
    } cases[] = {
        {101, "/waybill/get"},
        {109, "/auth/token"},
        {114, "/vas/order/search"},
        {115, "/order/increment"},
        {125, "/logistics/fulfillment/send"},
        {127, "/waybill/query/by/waybillcode"},
        {128, "/auth/refresh"},
        {100, "/pdd/test"},
        {129, "/pdd/test"},
        {-1, "/pdd/test"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(client.GetUrl(row.kind), std::string("http://127.0.0.1:9") + row.path);
    }
}

TEST(PinduoduoClient, GetUrlFromManyThreads)
{
    CPinduoduoClient client;
    client.SetBaseUrl("http://h");
    std::vector<std::thread> threads;
    // Odd threads ask for kind 101 and even ones for 128 on the same client, so a path kept in
    // shared state would show up as the other thread's URL.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&client, t] {
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ(client.GetUrl(t % 2 ? 101 : 128),
                          t % 2 ? "http://h/waybill/get" : "http://h/auth/refresh");
        });
    for (auto& thread : threads)
        thread.join();
}

TEST(PinduoduoClient, Answers)
{
    CPinduoduoClient client;
    // The text has the form (code)message(sub code)sub message, with absent parts left empty, so
    // code 7 alone gives "(7)()". The code may be a number or text, and the error member's name
    // matches in any letter case. Valid JSON without a response member is a bad answer, not a
    // parse failure.
    daxtest::ExpectAnswers(
        Parser(client),
        {
            {"response", R"({"order_list_get_response":{"list":[]}})", kApiOk, L""},
            {"error, session",
             R"({"error_response":{"error_code":10019,"error_msg":"token","sub_code":"s","sub_msg":"m"}})",
             kApiSessionInvalid, L"(10019)token(s)m"},
            {"error name in upper case, call limit", R"({"ERROR_RESPONSE":{"error_code":"52102"}})",
             kApiCallLimit, L"(52102)()"},
            {"error, other", R"({"error_response":{"error_code":7}})", kApiCancelled, L"(7)()"},
            {"no response member", R"({"list":[]})", kApiBadAnswer, L""},
            {"not JSON", "", kApiNotJson, kNotJsonText},
        });
}

TEST(CompletionNotifier, LastReleaseTellsBothWindowsInOrder)
{
    std::vector<std::string> told;
    auto* notifier = new CompletionNotifier;
    notifier->first = [&](uintptr_t w, intptr_t l) {
        told.push_back("first " + std::to_string(w + l));
    };
    notifier->second = [&](uintptr_t w, intptr_t l) {
        told.push_back("second " + std::to_string(w + l));
    };
    notifier->wparam = 40;
    notifier->lparam = 2;
    // Three holders: the first two releases only count down and return what is left, and the third
    // runs the callbacks.
    notifier->refCount = 3;
    EXPECT_EQ(ReleaseCompletionNotifier(notifier), 2);
    EXPECT_EQ(ReleaseCompletionNotifier(notifier), 1);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ReleaseCompletionNotifier(notifier), 0);
    // The second callback runs before the first, and both get the same two values, 40 + 2 = 42.
    EXPECT_EQ(told, (std::vector<std::string>{"second 42", "first 42"}));
    EXPECT_EQ(ReleaseCompletionNotifier(nullptr), 0);

    // With no second callback and no count set, a single release still ends it and skips the empty
    // callback.
    auto* oneWindow = new CompletionNotifier;
    oneWindow->first = [&](uintptr_t, intptr_t) { told.push_back("only"); };
    EXPECT_EQ(ReleaseCompletionNotifier(oneWindow), 0) << "a count never raised ends at once";
    EXPECT_EQ(told.back(), "only");
}

TEST(CompletionNotifier, ConcurrentReleasesTellOnce)
{
    // Atomic because the callback runs on whichever thread releases last.
    std::atomic<int> told{0};
    for (int round = 0; round < 200; ++round) {
        auto* notifier = new CompletionNotifier;
        notifier->first = [&](uintptr_t, intptr_t) { ++told; };
        // The count is set before the threads start, one for each. Raising it per thread would let
        // an early release reach zero too soon.
        notifier->refCount = 4;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([notifier] { ReleaseCompletionNotifier(notifier); });
        for (auto& thread : threads)
            thread.join();
    }
    // One callback per round. A count that was not atomic could tell twice or not at all, which
    // would move the sum away from 200.
    EXPECT_EQ(told, 200);
}
