// The trade-level calls and the kit client with the security events on.

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "net/KitRequests.h"
#include "net/TradeLevelCalls.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/TradeCallFixture.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

using daxtest::kShopNick;

namespace {

// Copies the bytes without converting them. The request texts are in the ANSI code page, so
// expected values with Chinese characters go through WideToAnsi first.
std::string Text(const KitText& text)
{
    return std::string(text.begin(), text.end());
}

class TradeCallEventsTest : public daxtest::TradeCallFixture {};

} // namespace

TEST_F(TradeCallEventsTest, AnOaidDecryptionReportsOneDecryptEventWithThePlatformsRequestId)
{
    m_relay.Script(
        "taobao.top.oaid.decrypt",
        {{daxfake::OaidDecryptAnswer({{"张三", "138", "", "地址", "false"}}, "req-oaid-77")}});
    std::vector<std::wstring> texts;
    ASSERT_EQ(
        OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts, m_context),
        kApiOk);
    // PostsSettled sends a login event of its own and waits for it, which gives an earlier decrypt
    // event time to arrive. It then returns only the posts to the given path.
    const auto posts = PostsSettled("/event/Decrypt");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].params.at("orderId"), "3021");
    EXPECT_EQ(posts[0].params.at("topRequestId"), "req-oaid-77");
    EXPECT_EQ(posts[0].params.at("userId"), WideToUtf8A(kShopNick));

    // The gateway keeps the post from the first call, so a count that is still 1 afterwards means
    // that the failed call added none.
    m_relay.Script("taobao.top.oaid.decrypt",
                   {{daxfake::FakePlatformRelay::ErrorAnswer(27, "Invalid session")}});
    OaidDecrypt(kShopNick, L"3022", L"OAID-2", nullptr, nullptr, nullptr, texts, m_context);
    EXPECT_EQ(PostsSettled("/event/Decrypt").size(), 1u) << "a failed call reports nothing";
}

TEST_F(TradeCallEventsTest, KitRequestsCarryTheEventValuesSignedWithTheEventSecret)
{
    // The expected values are those the fixture's constructor puts into the event settings and the
    // credential.
    const KitTokenRequest request = BuildKitTokenRequest(kShopNick, ProgramKitEventParams());
    EXPECT_EQ(Text(request.userId), WideToAnsi(kShopNick));
    EXPECT_EQ(Text(request.userIp), "1.2.3.4");
    EXPECT_EQ(Text(request.ati), "ati-77");
    EXPECT_EQ(Text(request.appKey), "87654321");
    EXPECT_EQ(Text(request.topAppKey), "23456789");
    EXPECT_EQ(Text(request.appName), WideToAnsi(L"Orvane管理软件"));
    EXPECT_FALSE(Text(request.time).empty());

    // secret + keys and values in key order + secret, as UTF-8.
    const std::pair<const char*, const KitText*> members[] = {
        {"appKey", &request.appKey},
        {"appName", &request.appName},
        {"ati", &request.ati},
        {"sessionId", &request.sessionId},
        {"taobaoUserId", &request.taobaoUserId},
        {"time", &request.time},
        {"topAppKey", &request.topAppKey},
        {"userId", &request.userId},
        {"userIp", &request.userIp},
    };
    // The secret serves twice, as the HMAC key and as both ends of the message. The members above
    // must stay in ascending key order, because another order gives another digest: "time" comes
    // before "topAppKey", and "userId" before "userIp".
    const std::string secret = WideToUtf8A(daxtest::kEventSecret);
    std::string message = secret;
    // The signature covers UTF-8 while the request holds ANSI text, so each value is converted
    // back through wide characters. Joining the raw bytes would give a different digest as soon as
    // a name contains Chinese characters. The time and session id are taken from the request
    // itself, so the test need not know them beforehand.
    for (const auto& [key, value] : members)
        message += key + WideToUtf8A(AnsiToWide(Text(*value)));
    message += secret;
    // A SHA-256 digest is 32 bytes long, and HMAC stores that size in length for the Base64 step.
    unsigned char digest[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    EXPECT_EQ(AnsiToWide(Text(request.sign)), Base64EncodeToString(digest, length));
}
