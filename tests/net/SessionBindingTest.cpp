/*
 * Binds a session text to a login by asking a fake platform for the session's seller. On success
 * the login takes over the seller's data, and on failure it keeps its old values while the shared
 * error text gives the reason. The last test shows that a cancel cuts the retries short.
 */
#include "net/SessionBinding.h"

#include "net/AccountCalls.h"
#include "tests/fakes/FakeShopAuthorization.h"
#include "tests/net/PlatformCallFixture.h"

#include <gtest/gtest.h>

using daxfake::FakePlatformRelay;

namespace {

class SessionBindingTest : public daxtest::PlatformCallFixture {};

} // namespace

TEST_F(SessionBindingTest, TheSessionsSellerBecomesTheLogin)
{
    daxfake::FakeShopAuthorization platform(m_relay);
    platform.AddSession("pasted-session", {"绑定店", "9001", "unused"});
    AppUserSession login;
    // An old date is planted so that the empty value after the bind shows it was cleared.
    login.loginLastTime = L"old";
    ASSERT_EQ(BindUserSession(L"pasted-session", login, nullptr, m_client, m_list), kApiOk);
    EXPECT_EQ(login.appType, 1);
    EXPECT_EQ(login.nick, L"绑定店");
    EXPECT_EQ(login.userId, L"9001");
    EXPECT_EQ(login.session, L"pasted-session");
    // The session text serves as refresh token too; the third value of the fake session, "unused",
    // does not reach the login.
    EXPECT_EQ(login.refreshToken, L"pasted-session");
    EXPECT_TRUE(login.loginLastTime.empty());

    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("method"), "taobao.user.seller.get");
    // The call goes out under the main app's key.
    EXPECT_EQ(call.params.at("app_key"), "main-key");
    EXPECT_EQ(call.params.at("session"), "pasted-session");
}

TEST_F(SessionBindingTest, FailuresLeaveTheLoginAndSayWhy)
{
    const struct {
        const char* note;
        std::string answer;
        ApiResult result;
        std::wstring reason;
    } cases[] = {
        {"refused session", FakePlatformRelay::ErrorAnswer(27, "Invalid session"),
         kApiSessionInvalid, L"Invalid session"},
        {"answer without a seller", R"({"user_seller_get_response":{"request_id":"x"}})",
         kApiBadAnswer, kNoSellerInAnswerText},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Set anew for each row, so that a reason left by the previous row cannot satisfy the
        // check.
        g_AccountErrorText.Set(L"earlier text");
        m_relay.Script("taobao.user.seller.get", {{row.answer}});
        AppUserSession login;
        login.nick = L"before";
        EXPECT_EQ(BindUserSession(L"s", login, nullptr, m_client, m_list), row.result);
        EXPECT_EQ(login.nick, L"before");
        EXPECT_EQ(login.appType, 0);
        EXPECT_NE(g_AccountErrorText.Get().find(row.reason), std::wstring::npos)
            << g_AccountErrorText.Get();
    }
}

TEST_F(SessionBindingTest, ACancelEndsTheRetryWaits)
{
    // Call limit on every try: without the cancel the schedule would run ten waits.
    for (int i = 0; i < 11; ++i)
        m_relay.Script("taobao.user.seller.get",
                       {{FakePlatformRelay::ErrorAnswer(
                           7, "App Call Limited", "accesscontrol.limited-by-app-access-count")}});
    // The argument picks the wait that is cancelled. The run is send, 1st wait, send, 2nd wait,
    // stop, which makes two sends and two waits.
    daxtest::RecordingWaiter cancelling(2);
    CTaobaoClient client{nullptr, &m_scheduler, &cancelling};
    client.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
    // The test never sets this event itself; the cancel comes about through the waiter during its
    // second wait.
    ManualResetEvent cancel;
    AppUserSession login;
    EXPECT_NE(BindUserSession(L"s", login, &cancel, client, m_list), kApiOk);
    EXPECT_EQ(cancelling.RecordedWaits().size(), 2u);
    EXPECT_EQ(m_relay.CallCount("taobao.user.seller.get"), 2);
}
