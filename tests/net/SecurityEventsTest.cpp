/*
 * Calls the login, order, decrypt and batch report functions and compares the forms that reach a
 * fake gateway. Posts are awaited rather than read at once, and a fixed clock makes their time
 * values predictable. The sign is checked apart from the other parameters: Unsigned drops it for
 * the comparison and ExpectSigned recomputes it. That an event was withheld is shown by sending
 * one more and finding it alone. The last test works on the parameter set directly, without a
 * gateway.
 */
#include "net/SecurityEvents.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/TradeCallFixture.h"
#include "tests/support/FixedClock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using daxfake::EventPost;
using daxfake::FakePlatformRelay;

namespace {

class SecurityEventsTest : public daxtest::TradeCallFixture {
protected:
    // Holds the clock for the whole test, so that the time values in a post can be compared with
    // m_now for equality.
    daxtest::FixedClockScope m_clock;
    const std::string m_now = WideToUtf8A(FormatTime(daxtest::kFixedNow));

    EventPost OnlyPost()
    {
        const auto posts = m_gateway.WaitForPosts(1);
        EXPECT_EQ(posts.size(), 1u);
        // The check above does not stop the test, so an empty list must not reach front(). The
        // caller then gets an empty post, and its own checks fail.
        return posts.empty() ? EventPost{} : posts.front();
    }
    // Nothing was posted: a later event arrives alone.
    void ExpectNothingPosted()
    {
        // The calling test may have cleared the session id or the address, which would hold back
        // the sentinel as well, so both are set first.
        ChangeCredential([](SecurityEventCredential& credential) {
            credential.userIp = L"1.2.3.4";
            credential.ati = L"ati-77";
        });
        ReportLoginEvent(L"sentinel");
        const auto posts = m_gateway.WaitForPosts(1);
        // The wait above can end with the first post. The pause gives an unwanted second one time
        // to arrive before the posts are counted again.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(m_gateway.Posts().size(), 1u);
        EXPECT_EQ(posts[0].params.at("userId"), "sentinel");
    }
    // The sign over every parameter but "sign", and the keys in the platform's order.
    static void ExpectSigned(const EventPost& post)
    {
        EXPECT_EQ(post.params.at("sign"),
                  FakePlatformRelay::SignatureOf(post.params, WideToUtf8A(daxtest::kEventSecret)));
        // The order is read from the raw body, because the parameter map sorts its keys by itself
        // and would hide a wrong order.
        std::vector<std::string> keys;
        // Cuts at each ampersand and keeps the text before the equals sign. For "Z=1&b=2" start
        // goes from 0 to 4 and then to 8, past the length of 7, which ends the loop.
        for (size_t start = 0; start < post.body.size();) {
            size_t end = post.body.find('&', start);
            if (end == std::string::npos)
                end = post.body.size();
            keys.push_back(post.body.substr(start, post.body.find('=', start) - start));
            start = end + 1;
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << post.body;
        // A key posted twice would be one entry in the map but two here, so equal counts rule out
        // duplicates.
        EXPECT_EQ(keys.size(), post.params.size());
    }
    // The parameters that the login, order and decrypt forms share. The batch form does not start
    // from these, since it carries the user fields inside its data records.
    std::map<std::string, std::string> Base(const std::string& userId) const
    {
        return {{"userId", userId},
                {"userIp", "1.2.3.4"},
                {"ati", "ati-77"},
                {"time", m_now},
                {"appKey", "87654321"},
                {"topAppKey", "23456789"},
                {"appName", "Orvane管理软件"}};
    }
    std::map<std::string, std::string> Unsigned(const EventPost& post) const
    {
        auto params = post.params;
        params.erase("sign");
        return params;
    }
};

TEST_F(SecurityEventsTest, LoginEventIsASignedForm)
{
    EXPECT_EQ(ReportLoginEvent(L"丹青旗舰店"), 0);
    const EventPost post = OnlyPost();
    EXPECT_EQ(post.path, "/event/login");
    EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(post.userAgent, "Mozilla/5.0");
    EXPECT_EQ(post.accept, "*/*");
    auto expected = Base("丹青旗舰店");
    // A map insert keeps an existing key, so an extra named like one from Base would be ignored
    // here without notice.
    expected.insert({{"tid", "丹青旗舰店"},
                     {"loginResult", "success"},
                     {"loginMessage", "登录成功"},
                     {"sellerNick", "丹青旗舰店"}});
    EXPECT_EQ(Unsigned(post), expected);
    ExpectSigned(post);
}

TEST_F(SecurityEventsTest, OrderAndDecryptEvents)
{
    // The ampersand in the nick would end the userId value early if it were posted unescaped.
    ReportOrderEvent(L"店&铺", L"4012233445566771234");
    const EventPost order = OnlyPost();
    EXPECT_EQ(order.path, "/event/Order");
    auto expected = Base("店&铺");
    expected.insert({{"url", m_relay.Url("/top/rest")},
                     {"tradeIds", "4012233445566771234"},
                     {"operation", "query"}});
    EXPECT_EQ(Unsigned(order), expected);
    EXPECT_NE(order.body.find("userId=%E5%BA%97%26%E9%93%BA&"), std::string::npos)
        << "encoded in the body, signed in its plain form";
    ExpectSigned(order);

    ReportDecryptEvent(L"店铺", L"4012233445566771234", L"req-9");
    // The gateway still holds the order post, so the decrypt post is the second one.
    const auto posts = m_gateway.WaitForPosts(2);
    ASSERT_EQ(posts.size(), 2u);
    const EventPost& decrypt = posts[1];
    EXPECT_EQ(decrypt.path, "/event/Decrypt");
    // Assigning a new map also drops the keys that only the order event has, such as tradeIds and
    // operation.
    expected = Base("店铺");
    expected.insert({{"action", "1005"},
                     {"orderId", "4012233445566771234"},
                     {"topRequestId", "req-9"},
                     {"decryptTime", m_now},
                     {"logTime", m_now},
                     {"url", m_relay.Url("/top/rest")}});
    EXPECT_EQ(Unsigned(decrypt), expected);
    ExpectSigned(decrypt);
}

TEST_F(SecurityEventsTest, BatchLogHoldsOneRecordPerId)
{
    ReportBatchOrderLog(L"店铺", L"1001,1002");
    const EventPost post = OnlyPost();
    EXPECT_EQ(post.path, "/event/batchLog");
    const std::string url = m_relay.Url("/top/rest");
    // The data parameter is compared as plain text, so the members must stand in exactly this
    // order, without spaces.
    const auto record = [&](const char* tid) {
        return "{\"appName\":\"Orvane管理软件\",\"ati\":\"ati-77\",\"operation\":\"query\","
               "\"time\":\"" +
               m_now + "\",\"topAppKey\":\"23456789\",\"tradeIds\":\"" + tid + "\",\"url\":\"" +
               url + "\",\"userId\":\"店铺\",\"userIp\":\"1.2.3.4\"}";
    };
    const std::map<std::string, std::string> expected = {
        {"time", m_now},           {"appKey", "87654321"},
        {"topAppKey", "23456789"}, {"format", "json"},
        {"method", "order"},       {"data", "[" + record("1001") + "," + record("1002") + "]"}};
    EXPECT_EQ(Unsigned(post), expected);
    ExpectSigned(post);
}

TEST_F(SecurityEventsTest, QuotesInEveryValueKeepTheBatchDataJson)
{
    // Quotes and backslashes have a meaning inside a JSON string. Left unescaped in a single
    // value, they would break the data of the whole batch or change what it says.
    g_SecurityEventSettings.m_appName = L"应用\"名\\";
    g_SecurityEventSettings.m_topAppKey = L"23\"45";
    ChangeCredential([](SecurityEventCredential& credential) {
        credential.ati = L"a\"t\\i";
        credential.userIp = L"1.2.3.4\"";
    });
    // The comma inside the quotes does not split, and the quotes themselves are dropped, so this
    // text gives two ids: 10,01 and xy.
    ReportBatchOrderLog(L"店\"铺\\", L"\"10,01\",x\"y\"");
    const EventPost post = OnlyPost();
    ExpectSigned(post);
    const JsonItemRef data(cJSON_Parse(post.params.at("data").c_str()), true);
    // cJSON_Parse returns null for text that is not valid JSON, so a missing escape stops the test
    // here and prints the data.
    ASSERT_NE(data.Get(), nullptr) << post.params.at("data");
    ASSERT_EQ(cJSON_GetArraySize(data.Get()), 2);
    const struct {
        const char* key;
        const char* value;
    } members[] = {{"userId", "店\"铺\\"},
                   {"appName", "应用\"名\\"},
                   {"topAppKey", "23\"45"},
                   {"ati", "a\"t\\i"},
                   {"userIp", "1.2.3.4\""}};
    for (int i = 0; i < 2; ++i) {
        const cJSON* object = cJSON_GetArrayItem(data.Get(), i);
        for (const auto& member : members) {
            SCOPED_TRACE(member.key);
            EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(object, member.key)),
                         member.value);
        }
        // The app key belongs to the outer form only and is not repeated in the records.
        EXPECT_EQ(cJSON_GetObjectItem(object, "appKey"), nullptr);
    }
    EXPECT_STREQ(
        cJSON_GetStringValue(cJSON_GetObjectItem(cJSON_GetArrayItem(data.Get(), 0), "tradeIds")),
        "10,01")
        << "double quotes group an id";
    EXPECT_STREQ(
        cJSON_GetStringValue(cJSON_GetObjectItem(cJSON_GetArrayItem(data.Get(), 1), "tradeIds")),
        "xy");
}

TEST_F(SecurityEventsTest, QuotesInEveryValueOfTheSignedEvents)
{
    g_SecurityEventSettings.m_appName = L"a\"b";
    // The nick also holds the two separators of a form. The parameters read back from the post
    // match it only if both were escaped in the body.
    ReportLoginEvent(L"n\"i&c=k");
    const EventPost post = OnlyPost();
    EXPECT_EQ(post.params.at("userId"), "n\"i&c=k");
    EXPECT_EQ(post.params.at("sellerNick"), "n\"i&c=k");
    EXPECT_EQ(post.params.at("appName"), "a\"b");
    ExpectSigned(post);
}

TEST_F(SecurityEventsTest, NothingIsSentWithoutSessionIdOrAddress)
{
    // The two conditions are tested one at a time. First the session id is missing for all four
    // events, then it is restored and the address is cleared, so that the address alone can be the
    // cause.
    ChangeCredential([](SecurityEventCredential& credential) { credential.ati.clear(); });
    ReportLoginEvent(L"店铺");
    ReportOrderEvent(L"店铺", L"1");
    ReportDecryptEvent(L"店铺", L"1", L"r");
    ReportBatchOrderLog(L"店铺", L"1");
    ChangeCredential([](SecurityEventCredential& credential) {
        credential.ati = L"ati-77";
        credential.userIp.clear();
    });
    ReportLoginEvent(L"店铺");
    ReportBatchOrderLog(L"店铺", L"1");
    ExpectNothingPosted();
}

TEST_F(SecurityEventsTest, EmptyTradeIdsSendNoEvent)
{
    ReportOrderEvent(L"店铺", L"");
    ReportBatchOrderLog(L"店铺", L"");
    // Text made of separators alone splits into no ids and counts as empty too.
    ReportBatchOrderLog(L"店铺", L",,");
    ExpectNothingPosted();
}

TEST_F(SecurityEventsTest, EmptyIdsAreLeftOutOfTheBatch)
{
    // Gaps at the start, in the middle and at the end are skipped. Finding 8 at index 1 shows that
    // no empty record lies between the two ids.
    ReportBatchOrderLog(L"店铺", L",7,,8,");
    const EventPost post = OnlyPost();
    const JsonItemRef data(cJSON_Parse(post.params.at("data").c_str()), true);
    ASSERT_EQ(cJSON_GetArraySize(data.Get()), 2);
    EXPECT_STREQ(
        cJSON_GetStringValue(cJSON_GetObjectItem(cJSON_GetArrayItem(data.Get(), 1), "tradeIds")),
        "8");
}

// The second b is dropped and the empty a is not stored, which leaves two parameters. Uppercase Z
// sorts before lowercase b, and that order holds for the joined text.
TEST(SecurityEventParamsTest, FirstValueWinsAndEmptyValuesAreLeftOut)
{
    SecurityEventParams params;
    AddEventParam(params, L"b", L"1");
    AddEventParam(params, L"b", L"2");
    AddEventParam(params, L"a", L"");
    AddEventParam(params, L"Z", L"upper first");
    EXPECT_EQ(params.params.Params().size(), 2u);
    EXPECT_EQ(params.params.Params().at(L"b"), L"1");
    const std::wstring sign = ComputeEventSign(params, L"s");
    EXPECT_EQ(sign,
              Utf8ToWide(FakePlatformRelay::SignatureOf({{"b", "1"}, {"Z", "upper first"}}, "s")));
    // The sign covers the plain value "upper first"; the space becomes %20 only in the joined
    // text. Escaping before signing would give a different sign.
    EXPECT_EQ(SignAndJoinEventParams(params, L"s"), L"Z=upper%20first&b=1&sign=" + sign);
}

} // namespace
