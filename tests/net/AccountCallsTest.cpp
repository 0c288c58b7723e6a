/*
 * Checks the account calls against a scripted relay: turning an authorisation code into a login,
 * fetching the secret that opens protected values, and reading seller profiles and open ids. Where
 * a test needs particular answers, it queues them by method name with Script before making the
 * call through m_client and m_list. It then compares the result code, the output record, the
 * shared g_AccountErrorText and the parameters the relay recorded. Failure tests fill the record
 * or the error text beforehand, because a failed call must leave the first alone and replace the
 * second.
 */
#include "net/AccountCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/TimeTexts.h"
#include "net/ProtectedValue.h"
#include "net/ServiceRequests.h"
#include "net/TopSecurityClient.h"
#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/net/ProtectedCipherText.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::kShopNick;

namespace {

class AccountCallsTest : public daxtest::PlatformCallFixture {};

} // namespace

TEST_F(AccountCallsTest, AuthTokenBecomesALogin)
{
    // The nick arrives as percent-encoded UTF-8, so a%2Bb becomes a+b. The expiry may be a number
    // or a string: 1700000000123 milliseconds and the ten-digit "1700000000" give the same time,
    // while seven digits give an empty text. An empty taobao_user_id falls back to
    // sub_taobao_user_id.
    const struct {
        const char* note;
        std::string token;
        std::wstring nick;
        std::wstring userId;
        std::wstring expiry;
    } cases[] = {
        {"percent-encoded UTF-8 nick, millisecond expiry",
         R"({"taobao_user_nick":"%E5%B0%8F%E5%BA%97","taobao_user_id":"77","access_token":"at",)"
         R"("refresh_token":"rt","expire_time":1700000000123})",
         L"小店", L"77", FormatTime(1700000000)},
        {"sub-account id when the user id is empty",
         R"({"taobao_user_nick":"shop:sub","taobao_user_id":"","sub_taobao_user_id":"88",)"
         R"("access_token":"at","refresh_token":"rt","expire_time":"1700000000"})",
         L"shop:sub", L"88", FormatTime(1700000000)},
        {"short expiry gives no time; leading blanks before the JSON",
         "  \n{\"taobao_user_nick\":\"a%2Bb\",\"taobao_user_id\":\"9\",\"access_token\":\"at\","
         "\"refresh_token\":\"rt\",\"expire_time\":\"1234567\"}",
         L"a+b", L"9", L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The token text is wrapped in a platform answer, so the call has two layers to unpack:
        // the answer, then the token inside it. Queuing one answer per round keeps each row paired
        // with its own reply.
        m_relay.Script("taobao.top.auth.token.create", {{daxfake::TokenCreateAnswer(row.token)}});
        AppUserSession login;
        EXPECT_EQ(CreateAuthToken(2, L"code-123", login, m_client, m_list), kApiOk);
        EXPECT_EQ(login.appType, 2);
        EXPECT_EQ(login.nick, row.nick);
        EXPECT_EQ(login.userId, row.userId);
        EXPECT_EQ(login.session, L"at");
        EXPECT_EQ(login.refreshToken, L"rt");
        EXPECT_EQ(login.loginLastTime, row.expiry);
    }
    // The relay keeps the calls of all rounds, so this is the request of the last row. It is
    // signed with the main key and carries no session, since the session is what this exchange is
    // meant to obtain.
    const auto call = m_relay.Calls().back();
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.params.at("app_key"), "main-key");
    EXPECT_EQ(call.params.at("code"), "code-123");
    EXPECT_EQ(call.params.count("uuid"), 0u);
    EXPECT_EQ(call.params.count("session"), 0u);
}

TEST_F(AccountCallsTest, UnusableTokenLeavesTheLoginAlone)
{
    // Three ways to have no readable token: the member is missing, it is empty, or it is not JSON.
    // These give kApiCancelled; a token that parses but lacks required fields gives kApiBadAnswer
    // in the next test.
    const std::string answers[] = {
        R"({"top_auth_token_create_response":{"request_id":"x"}})",
        daxfake::TokenCreateAnswer(""),
        daxfake::TokenCreateAnswer("not json"),
    };
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        m_relay.Script("taobao.top.auth.token.create", {{answer}});
        AppUserSession login;
        login.nick = L"before";
        // The error text is shared between calls, so a leftover from an earlier one could pass for
        // this call's reason. Setting it first proves that the failure overwrites it.
        g_AccountErrorText.Set(L"an earlier call's text");
        EXPECT_EQ(CreateAuthToken(1, L"c", login, m_client, m_list), kApiCancelled);
        EXPECT_EQ(login.nick, L"before");
        EXPECT_EQ(login.appType, 0);
        EXPECT_EQ(g_AccountErrorText.Get(), kNoSellerInAnswerText);
    }
}

TEST_F(AccountCallsTest, ATokenWithoutSessionNickOrUserIdIsABadAnswer)
{
    // A login needs an access token, a nick and at least one of the two user ids. A missing member
    // and an empty one count the same, and an access token of blanks counts as empty. The rows
    // that also lack a refresh token fail for the other field, as the case after the loop shows.
    const struct {
        const char* note;
        std::string token;
    } cases[] = {
        {"no access token",
         R"({"taobao_user_nick":"n","taobao_user_id":"1","refresh_token":"rt"})"},
        {"empty access token",
         R"({"taobao_user_nick":"n","taobao_user_id":"1","access_token":"","refresh_token":"rt"})"},
        {"blank access token",
         R"({"taobao_user_nick":"n","taobao_user_id":"1","access_token":"  "})"},
        {"no nick", R"({"taobao_user_id":"1","access_token":"at","refresh_token":"rt"})"},
        {"empty nick", R"({"taobao_user_nick":"","taobao_user_id":"1","access_token":"at"})"},
        {"neither user id",
         R"({"taobao_user_nick":"n","taobao_user_id":"","sub_taobao_user_id":"",)"
         R"("access_token":"at"})"},
        {"no user id at all", R"({"taobao_user_nick":"n","access_token":"at"})"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script("taobao.top.auth.token.create", {{daxfake::TokenCreateAnswer(row.token)}});
        g_AccountErrorText.Set(L"an earlier call's text");
        AppUserSession login;
        // The record starts as a login that works. The fields must be checked before any of them
        // is written, or a bad answer would leave a mix of old and new values and cost the user a
        // valid session.
        login.nick = L"before";
        login.session = L"working-session";
        login.refreshToken = L"working-refresh";
        EXPECT_EQ(CreateAuthToken(1, L"c", login, m_client, m_list), kApiBadAnswer);
        EXPECT_EQ(login.nick, L"before");
        EXPECT_EQ(login.session, L"working-session");
        EXPECT_EQ(login.refreshToken, L"working-refresh");
        EXPECT_EQ(login.appType, 0);
        EXPECT_EQ(g_AccountErrorText.Get(), kNoSellerInAnswerText);
    }

    // A token without a refresh token is still a login.
    m_relay.Script(
        "taobao.top.auth.token.create",
        {{daxfake::TokenCreateAnswer(
            R"({"taobao_user_nick":"n","sub_taobao_user_id":"8","access_token":"at"})")}});
    // Here taobao_user_id is absent rather than empty, and the sub-account id is still taken. The
    // missing refresh token just stays empty.
    AppUserSession login;
    EXPECT_EQ(CreateAuthToken(1, L"c", login, m_client, m_list), kApiOk);
    EXPECT_EQ(login.session, L"at");
    EXPECT_EQ(login.userId, L"8");
    EXPECT_TRUE(login.refreshToken.empty());
}

TEST_F(AccountCallsTest, AuthTokenFailures)
{
    AppUserSession login;
    // App type 3 has no login data, unlike 1 and 2 in the tests above. The call gives up before
    // sending, which the zero call count confirms.
    EXPECT_EQ(CreateAuthToken(3, L"c", login, m_client, m_list), kApiNoLoginData);
    EXPECT_EQ(m_relay.CallCount("taobao.top.auth.token.create"), 0);

    // Code 40 carries no session or limit meaning, so it ends as the general kApiError. The
    // sub-message must reach the error text, because it holds the actual cause.
    m_relay.Script(
        "taobao.top.auth.token.create",
        {{FakePlatformRelay::ErrorAnswer(40, "Missing required arguments", "", "code is wrong")}});
    EXPECT_EQ(CreateAuthToken(1, L"c", login, m_client, m_list), kApiError);
    EXPECT_NE(g_AccountErrorText.Get().find(L"code is wrong"), std::wstring::npos);
    EXPECT_TRUE(login.session.empty());
}

TEST_F(AccountCallsTest, SecretOfAVersion)
{
    // The secret is a run of bytes, not text: sixteen printable characters and two control bytes.
    // It travels as Base64, and the record must hold the decoded bytes, control bytes included.
    const std::string secret = "0123456789abcdef\x01\x02";
    m_relay.Script("taobao.top.secret.get",
                   {{daxfake::SecretGetAnswer(daxtest::Base64Of(secret), 3)}});
    SecretRecord record;
    EXPECT_EQ(GetTopSecret(kShopNick, 3, nullptr, record, m_client, m_list), kApiOk);
    EXPECT_EQ(record.nick, kShopNick);
    EXPECT_EQ(record.secret, secret);
    EXPECT_EQ(record.secretVersion, 3);
    EXPECT_EQ(record.interval, 86400);
    EXPECT_EQ(record.maxInterval, 172800);
    EXPECT_EQ(record.appConfig, L"{}");

    // OnlyCall also relies on there being a single request. Unlike the token exchange, this one is
    // sent with the shop's own key and session.
    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("method"), "taobao.top.secret.get");
    EXPECT_EQ(call.params.at("app_key"), "shop-key");
    EXPECT_EQ(call.params.at("session"), "shop-session");
    EXPECT_EQ(call.params.at("secret_version"), "3");
    EXPECT_EQ(call.params.at("random_num"), "rand-7");
    EXPECT_EQ(call.params.at("customer_user_id"), "4242");
}

TEST_F(AccountCallsTest, SecretFailuresLeaveTheRecord)
{
    SecretRecord record;
    // Version 9 marks the record. It must still be there after both failures below, since neither
    // may write to the record.
    record.secretVersion = 9;
    // A shop without login data fails locally: nothing reaches the relay, and the error text names
    // the shop so that the user knows which account to log in again.
    EXPECT_EQ(GetTopSecret(L"unknown shop", 3, nullptr, record, m_client, m_list), kApiNoLoginData);
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_NE(g_AccountErrorText.Get().find(L"unknown shop"), std::wstring::npos);

    m_relay.Script("taobao.top.secret.get",
                   {{FakePlatformRelay::ErrorAnswer(27, "Invalid session")}});
    EXPECT_EQ(GetTopSecret(kShopNick, 3, nullptr, record, m_client, m_list), kApiSessionInvalid);
    EXPECT_EQ(record.secretVersion, 9);

    // No "secret" member: empty bytes, which decrypt nothing.
    m_relay.Script("taobao.top.secret.get",
                   {{R"({"top_secret_get_response":{"secret_version":3}})"}});
    // The call succeeds although no secret came, so kApiOk alone does not tell a caller that there
    // are bytes to decrypt with.
    EXPECT_EQ(GetTopSecret(kShopNick, 3, nullptr, record, m_client, m_list), kApiOk);
    EXPECT_TRUE(record.secret.empty());
}

TEST_F(AccountCallsTest, ProtectedValuesDecryptWithTheShopsSecret)
{
    const std::string secret = "k3y-of-16-bytes!";
    // The answers are used in order: the first serves version 4, the second refuses version 5. The
    // decrypt calls below must keep that order.
    m_relay.Script("taobao.top.secret.get",
                   {{daxfake::SecretGetAnswer(daxtest::Base64Of(secret), 4)},
                    {FakePlatformRelay::ErrorAnswer(27, "Invalid session")}});
    // The provider fetches secrets and the cache remembers them. Both live outside the lambda so
    // that all values in this test share them, which the request counts depend on.
    CTopSecurityClient provider(&m_client, m_list);
    SecretCache cache;
    const auto decrypt = [&](const std::wstring& value) {
        return DecryptProtectedValue(value, kShopNick, cache, provider, daxtest::kTestChainValue);
    };
    const std::wstring name = daxtest::CipherTextOf("\xe6\x9d\x8e\xe5\x9b\x9b", secret); // 李四
    const std::wstring phone = daxtest::CipherTextOf("13900000000", secret);
    // The number near the end is the secret's version, here 4. In the dollar form, the text
    // between the first two signs is put in front of the decrypted value: 138 and 13900000000 give
    // 13813900000000.
    EXPECT_EQ(decrypt(L"~" + name + L"~4~"), L"李四");
    EXPECT_EQ(decrypt(L"$138$" + phone + L"$4$"), L"13813900000000");
    // Two values but one request, because the second finds version 4 in the cache.
    EXPECT_EQ(m_relay.CallCount("taobao.top.secret.get"), 1);

    // A secret the platform refuses is asked once, not for every value.
    const std::wstring other = L"~" + phone + L"~5~";
    // Version 5 is not cached, so the first call asks and is refused; the second finds the refusal
    // remembered. That makes 1 + 1 = 2 requests. A value that cannot be decrypted comes back
    // unchanged, marks included.
    EXPECT_EQ(decrypt(other), other);
    EXPECT_EQ(decrypt(other), other);
    EXPECT_EQ(m_relay.CallCount("taobao.top.secret.get"), 2);
}

TEST_F(AccountCallsTest, ARefusedSecretCostsOneRetryScheduleNotOnePerValue)
{
    // The platform keeps answering "call limited": the first value waits out
    // the whole schedule, the next values of that shop do not ask again.
    m_relay.Script(
        "taobao.top.secret.get",
        std::vector<RelayAnswer>(CTaobaoClient::kSyncRetryWaits,
                                 {FakePlatformRelay::ErrorAnswer(7, "App Call Limited")}));
    CTopSecurityClient provider(&m_client, m_list);
    SecretCache cache;
    const std::wstring value =
        L"~" + daxtest::CipherTextOf("13900000000", "k3y-of-16-bytes!") + L"~6~";
    // The same value five times. If the refusal were not remembered, each round would ask again
    // and go through its own waits.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(
            DecryptProtectedValue(value, kShopNick, cache, provider, daxtest::kTestChainValue),
            value);
    // The requests and the recorded waits both equal one schedule, so rounds two to five added
    // neither. The relay was given exactly that many answers.
    EXPECT_EQ(m_relay.CallCount("taobao.top.secret.get"), CTaobaoClient::kSyncRetryWaits);
    EXPECT_EQ(m_waiter.RecordedWaits().size(), static_cast<size_t>(CTaobaoClient::kSyncRetryWaits));
}

TEST_F(AccountCallsTest, TokensAndSecretsNeverReachTheLog)
{
    // Must exist before the first call, so that both exchanges fall inside the captured log.
    const daxtest::LogCapture log;
    m_relay.Script("taobao.top.auth.token.create",
                   {{daxfake::TokenCreateAnswer(
                       R"({"taobao_user_nick":"n","taobao_user_id":"1","access_token":"AT-9f3k",)"
                       R"("refresh_token":"RT-77qq","expire_time":1700000000})")}});
    m_relay.Script("taobao.top.secret.get",
                   {{daxfake::SecretGetAnswer(daxtest::Base64Of("S3cr3tS3cr3tS3cr"), 3)}});
    AppUserSession login;
    ASSERT_EQ(CreateAuthToken(1, L"code-55aa", login, m_client, m_list), kApiOk);
    SecretRecord record;
    ASSERT_EQ(GetTopSecret(kShopNick, 3, nullptr, record, m_client, m_list), kApiOk);

    // Without this check an empty log would pass all the tests below, so logging has to be proved
    // first.
    ASSERT_TRUE(log.Contains("taobao.top.secret.get")); // the exchanges were logged
    // Covers both directions: the tokens and the Base64 secret came in answers, while the code,
    // the session and the random number went out in requests. The strings are unusual enough not
    // to turn up in a log by chance.
    for (const std::string& secret :
         {std::string("AT-9f3k"), std::string("RT-77qq"), std::string("code-55aa"),
          std::string("shop-session"), std::string("rand-7"),
          daxtest::Base64Of("S3cr3tS3cr3tS3cr")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(log.Contains(secret));
    }
}

TEST_F(AccountCallsTest, SellerProfileOfABoundSession)
{
    m_relay.Script(
        "taobao.user.seller.get",
        {{R"({"user_seller_get_response":{"user":{"user_id":"1001","nick":" 小店 ",)"
          R"("type":"C","has_more_pic":true,"item_img_num":"12","prop_img_size":300,)"
          R"("consumer_protection":"true","has_shop":"false","online_gaming":"True",)"
          R"("vip_info":"c","seller_credit":{"level":5,"score":321,"total_num":400,"good_num":399}}}})"}});
    // The request builder is given the session "bound" directly, so that one is sent, with the
    // main key, and not the shop's stored session.
    JsonItemRef answer;
    ASSERT_EQ(ExecuteTopRequest(g_AccountErrorText, L"",
                                BuildUserSellerGetRequest(L"bound", m_list), nullptr, answer,
                                m_client),
              kApiOk);
    SellerUserRecord record;
    // The parser expects the user object itself, so it is first searched for below the response
    // member.
    ParseSellerUser(JsonFindItem(answer, "user", false, kJsonUnlimitedDepth), record);
    // The answer mixes forms on purpose. The nick loses its blanks, "12" and 300 are both read as
    // numbers, and true counts as 1 whether it is a JSON value or the text "true". The level and
    // good_num come from the nested seller_credit object.
    EXPECT_EQ(record.user_id, L"1001");
    EXPECT_EQ(record.nick, L"小店");
    EXPECT_EQ(record.type, L"C");
    EXPECT_EQ(record.has_more_pic, 1);
    EXPECT_EQ(record.consumer_protection, 1);
    EXPECT_EQ(record.has_shop, 0);
    EXPECT_EQ(record.online_gaming, 0); // only "true" is true
    EXPECT_EQ(record.liangpin, 0);      // missing
    EXPECT_EQ(record.item_img_num, 12);
    EXPECT_EQ(record.prop_img_size, 300);
    EXPECT_EQ(record.prop_img_num, 0);
    EXPECT_EQ(record.vip_info, L"c");
    EXPECT_EQ(record.level, 5);
    EXPECT_EQ(record.good_num, 399);

    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("app_key"), "main-key");
    EXPECT_EQ(call.params.at("session"), "bound");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(call.params.at("fields").rfind("user_id,nick,birthday,", 0), 0u);
    EXPECT_NE(call.params.at("fields").find(",vip_info,seller_credit"), std::string::npos);

    // A user object without seller_credit is accepted, and the credit numbers stay 0.
    SellerUserRecord noCredit;
    const JsonItemRef bare(cJSON_Parse(R"({"nick":"x"})"), true);
    ParseSellerUser(bare.Get(), noCredit);
    EXPECT_EQ(noCredit.nick, L"x");
    EXPECT_EQ(noCredit.level, 0);
}

TEST_F(AccountCallsTest, OpenUidRequests)
{
    // Nothing is scripted, so the relay's default answers serve; this test is about the requests.
    // The quote inside the first nick forces the JSON writer to escape it.
    JsonItemRef answer;
    EXPECT_EQ(ExecuteTopRequest(g_AccountErrorText, L"",
                                BuildOpenUidGetByOrderRequest(L"买家\"甲", L"2024001", m_list),
                                nullptr, answer, m_client),
              kApiOk);
    EXPECT_EQ(ExecuteTopRequest(g_AccountErrorText, L"",
                                BuildOpenUidGetByNickRequest(L"a,b", m_list), nullptr, answer,
                                m_client),
              kApiOk);
    const auto calls = m_relay.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].signatureValid);
    EXPECT_EQ(calls[0].params.at("method"), "taobao.user.openuid.getbyorder");
    // Code page 936 inside the JSON writer, UTF-8 again on the wire.
    EXPECT_EQ(
        calls[0].params.at("tid_infos"),
        "[{\"buyer_nick\":\"\xe4\xb9\xb0\xe5\xae\xb6\\\"\xe7\x94\xb2\",\"tid\":\"2024001\"}]\n");
    // The nick goes out as given: its comma is neither escaped nor removed.
    EXPECT_EQ(calls[1].params.at("buyer_nicks"), "a,b");
    EXPECT_EQ(calls[1].params.at("app_key"), "main-key");
}
