/*
 * Checks which addresses count as unencrypted HTTP to another machine, that the warning for them
 * appears once per address, and that requests with tokens to them are refused unsent. The first
 * tests call the helper functions on literal addresses and form texts. The last two go through
 * QueryTopApiUse and a CDaxHttpClient, first against a loopback server and then against a name
 * that cannot resolve. A log capture has to exist before the calls it judges, because the
 * assertions read its lines.
 */
#include "net/PlainHttpWarning.h"

#include "net/TopApiUse.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

TEST(PlainHttpWarning, WhichAddressesCountAsPlainHttpToARemoteHost)
{
    const struct {
        const char* url;
        bool remote;
    } cases[] = {
        {"http://api.example:30002/dax/rest", true},
        {"HTTP://API.EXAMPLE/dax/rest", true},
        {"http://10.0.0.8/dax/rest", true},
        {"http://127.example.com/dax/rest", true},
        {"http://127.0.0.1.example.com/x", true},
        {"http://localhost.example.com/x", true},
        {"http://127.0.0.1@api.example/x", true},
        {"https://api.example:30004/top/rest", false},
        {"http://127.0.0.1:30002/dax/rest", false},
        {"http://127.1.2.3/x", false},
        {"http://LOCALHOST:8/x", false},
        {"http://localhost?a=1", false},
        {"http://[::1]:8/x", false},
        {"http://user:pw@127.0.0.1:8/x", false},
        {"", false},
        {"ftp://api.example/x", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsPlainHttpToRemote(row.url), row.remote) << row.url;
}

TEST(PlainHttpWarning, LoggedOncePerRemoteAddressAndNeverForLoopback)
{
    const daxtest::LogCapture log;
    // The function takes no state object, so what it has already warned about outlives the call.
    // These host names must therefore not be warned about elsewhere in the same process, or the
    // expected lines would be missing.
    WarnPlainHttpOnce("http://warn-once.example:30002/dax/rest", "a shop's token");
    // Only the address decides what is a repeat: the different description adds no second line, so
    // the five calls leave two.
    WarnPlainHttpOnce("http://warn-once.example:30002/dax/rest", "decrypted buyer data");
    WarnPlainHttpOnce("http://warn-other.example:30003/dax/rest", "a shop's token");
    WarnPlainHttpOnce("http://127.0.0.1:30002/dax/rest", "a shop's token");
    WarnPlainHttpOnce("https://warn-tls.example/dax/rest", "a shop's token");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("a shop's token goes unencrypted over plain HTTP to "
                            "http://warn-once.example:30002/dax/rest"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("http://warn-other.example:30003/dax/rest"), std::string::npos);
}

TEST(PlainHttpWarning, CredentialParametersAreRecognisedInFormTexts)
{
    EXPECT_TRUE(CarriesCredential("a=1&session=s&b=2"));
    EXPECT_TRUE(CarriesCredential("access_token=t"));
    EXPECT_TRUE(CarriesCredential("x=1&refresh_token=r"));
    EXPECT_FALSE(CarriesCredential("method=dax.address.parse&context=abc"));
    EXPECT_FALSE(CarriesCredential(""));
}

// The usage query carries the shop's tokens; on a loopback server nothing is logged.
TEST(PlainHttpWarning, TokensToALoopbackServerGoWithoutWarning)
{
    daxfake::FakeVendorServer server;
    server.AddApp("main-key", "main-secret");
    CCredentialList list;
    list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
    list.AddCredentialEntry(L"shop", L"k", L"s", L"", L"session", L"1", L"refresh",
                            kCredentialTradeShop);
    CDaxHttpClient client;
    client.SetServerUrls(server.FirstUrl(), server.SecondUrl());
    AppUserSession login{kCredentialTradeShop, L"session", L"shop", L"1", L"refresh", L""};

    const daxtest::LogCapture log(400);
    QueryTopApiUse(login, nullptr, client, list);
    ASSERT_EQ(server.First().Calls().size(), 1u);
    // Shows that the token really was sent; without this, the silent log below could simply mean
    // that no request was made.
    EXPECT_EQ(server.First().Calls()[0].params.at("access_token"), "session");
    EXPECT_FALSE(log.Contains("plain HTTP"));
}

// A shop's tokens never go in the clear to another machine: the usage query
// after a login fails before anything is sent, with the reason, and the log
// says so once per address. A query without tokens still goes.
TEST(PlainHttpWarning, TokensToAPlainRemoteServerAreNotSent)
{
    CCredentialList list;
    list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
    list.AddCredentialEntry(L"shop", L"k", L"s", L"", L"session", L"1", L"refresh",
                            kCredentialTradeShop);
    CDaxHttpClient client;
    // A name that resolves nowhere: were anything sent, the transfer's own
    // error would come back instead of the refusal.
    const std::string remote = "http://vendor-plain.invalid:30002/dax/rest";
    client.SetServerUrls(remote, remote);
    AppUserSession login{kCredentialTradeShop, L"session", L"shop", L"1", L"refresh", L""};

    const daxtest::LogCapture log(400);
    // The refusal has to come back in both rounds, while the log line is written in the first one
    // only.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(QueryTopApiUse(login, nullptr, client, list), -1);
        EXPECT_EQ(client.LastErrorText(), TokenInClearText(remote));
    }
    ASSERT_EQ(log.Lines().size(), 1u) << log.All();
    EXPECT_NE(log.Last().find("a shop's token is not sent over plain HTTP to " + remote),
              std::string::npos)
        << log.Last();

    // Queued sends are answered at once, on the caller's thread.
    ApiResult answered = kApiOk;
    std::wstring error;
    // The callback writes through these pointers to locals, and the results are read right after
    // SendAsync without any wait. That works only because the answer comes before SendAsync
    // returns. The code starts as kApiOk, so kApiCancelled must come from the callback.
    std::pair<ApiResult*, std::wstring*> out(&answered, &error);
    client.SendAsync(
        kDaxKindMain, L"method=dax.topapiuse.get&access_token=t",
        [](ApiResult code, cJSON*, void* userData, const wchar_t* text) {
            auto* out = static_cast<std::pair<ApiResult*, std::wstring*>*>(userData);
            *out->first = code;
            *out->second = text != nullptr ? text : L"";
        },
        &out, nullptr);
    EXPECT_EQ(answered, kApiCancelled);
    EXPECT_EQ(error, TokenInClearText(remote));
}
