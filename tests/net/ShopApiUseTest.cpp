/*
 * Follows the platform call counters of a shop in both directions. Counted calls are added to the
 * shop's account record, and at 200 the record's counts are reported to the vendor server. A query
 * goes the other way: it takes the tokens from the credential list and writes the server's answer
 * into the record. The context reaches the record through findShop, which the fixture connects to
 * its user list.
 */
#include "net/ShopApiUse.h"

#include "common/AccountInfoText.h"
#include "tests/fakes/FakeVendorServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace std::chrono_literals;
using daxfake::FakePlatformRelay;
using daxfake::FakeVendorServer;

namespace {

constexpr const wchar_t* kShop = L"店铺";

class ShopApiUseTest : public ::testing::Test {
protected:
    ShopApiUseTest()
    {
        // The server gets the same app key and secret as the credential list in the next line, so
        // that it knows the app that calls it.
        m_server.AddApp("main-key", "main-secret");
        m_credentials.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_credentials.AddCredentialEntry(kShop, L"shop-key", L"shop-secret", L"", L"shop-session",
                                         L"99", L"shop-refresh", kCredentialTradeShop);
        // Kept so that tests can read the counters straight from the record that the list hands
        // out.
        m_shop = m_users.AddAppUser(kShop, L"99", kAppTypeTradeShop, kAppUserActive,
                                    L"2024-05-01 08:00:00");
        m_users.AddAppUser(L"货品号", L"7", kAppTypeGoodsAccount, kAppUserActive, L"");
        // The client is shared by all tests while each test has its own server, so the addresses
        // must be set again every time.
        m_client.SetServerUrls(m_server.FirstUrl(), m_server.SecondUrl());
        m_client.SetProductCode(L"FW-1");
        m_context.dax = &m_client;
        m_context.credentials = &m_credentials;
        // Looks in m_users at the moment of the call, so accounts added later are found as well.
        m_context.findShop = [this](const std::wstring& nick) {
            return FindShopApiUse(nick, m_users);
        };
    }
    // Outlives every test: a report's answer may still be on its way to it.
    static CDaxHttpClient& SharedClient()
    {
        // Made on first use and never deleted, so no destructor runs at program exit while an
        // answer is still due.
        static auto* client = new CDaxHttpClient;
        return *client;
    }

    FakeVendorServer m_server;
    CCredentialList m_credentials;
    CAppUserList m_users;
    AppUserInfoPtr m_shop;
    CDaxHttpClient& m_client = SharedClient();
    PlatformCallContext m_context;
};

} // namespace

TEST_F(ShopApiUseTest, FinderGivesTheLoggedInTradeShopsOwnBlock)
{
    const ShopApiUse found = FindShopApiUse(kShop, m_users);
    EXPECT_EQ(found.userId, L"99");
    EXPECT_EQ(found.counters, m_shop->usage) << "the record's block, not a copy";
    EXPECT_EQ(FindShopApiUse(L"货品号", m_users).counters, nullptr)
        << "goods accounts are not shops";
    // An unknown nick gives a null counter block instead of an error.
    EXPECT_EQ(FindShopApiUse(L"别家", m_users).counters, nullptr);
}

// A counted platform call shows in the account's record, and the 200th
// reports the record's counts under its user id.
TEST_F(ShopApiUseTest, CountedCallsReachTheAccountRecordAndItsReport)
{
    // Stops one call short of the report.
    for (int i = 0; i < 199; ++i)
        CountShopApiCall(m_context, kShop, TopApiCounter::ItemImg, nullptr);
    // An unknown shop is not counted. If this call were added to the shop, it would be the 200th
    // and the report would go out too early.
    CountShopApiCall(m_context, L"别家", TopApiCounter::ItemImg, nullptr);
    EXPECT_EQ(m_shop->UsedCount(0), 199);
    EXPECT_EQ(m_server.First().CallCount("dax.topapiuse.add"), 0);

    CountShopApiCall(m_context, kShop, TopApiCounter::AddApi, nullptr);
    // The report may arrive after the counting call has returned, so the test polls for up to five
    // seconds. The steady clock keeps the limit right even if the system time changes.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (m_server.First().CallCount("dax.topapiuse.add") == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    const auto calls = m_server.First().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params.at("userid"), "99");
    // The counts are kept by kind: 199 image calls and one add call make up the 200.
    EXPECT_EQ(calls[0].params.at("itemimgcount"), "199");
    EXPECT_EQ(calls[0].params.at("addapicount"), "1");
    EXPECT_EQ(m_shop->usage->pendingTotal, 0) << "the counters restart at once";
}

TEST_F(ShopApiUseTest, QueryByNickSendsTheCredentialsTokensAndFillsTheRecord)
{
    // The two answers are used up in order, the first by the query below and the error by the
    // second query. The allowance figures come as strings and the used counts as numbers, so both
    // forms must be readable.
    m_server.First().Script("dax.topapiuse.get",
                            {{R"({"topapiuse_get_response":{"maxapicount":"5000","bonus":"500",
                                 "top_api_use_info":{"itemimgcount":11,"propimgcount":22,
                                 "picturecount":33,"updateapicount":44,"addapicount":55,
                                 "getapicount":66,"otherapicount":77}}})"},
                             {FakePlatformRelay::ErrorAnswer(11, "no such user")}});
    EXPECT_EQ(QueryTopApiUse(kShop, kAppTypeTradeShop, m_users, m_client, m_credentials), 0);
    // The allowance is the maximum plus the bonus, 5000 + 500.
    EXPECT_EQ(m_shop->usage->allowance, 5500);
    EXPECT_EQ(m_shop->UsedCount(4), 55);
    EXPECT_NE(BuildAccountInfoText({m_shop}).find(L"合计总：242"), std::wstring::npos)
        << "11+22+33+44+55+77, the reads not shown";

    const auto call = m_server.First().Calls().at(0);
    // The tokens come from the credential entry and appenddate from the date in the user record.
    // Parameters that are not listed here may be sent without failing the test.
    const std::map<std::string, std::string> expected = {{"method", "dax.topapiuse.get"},
                                                         {"username", "店铺"},
                                                         {"userid", "99"},
                                                         {"access_token", "shop-session"},
                                                         {"refresh_token", "shop-refresh"},
                                                         {"appenddate", "2024-05-01 08:00:00"},
                                                         {"appid", "2"},
                                                         {"appver", "FW-1"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(call.params.at(key), value) << key;

    // This query gets the scripted error, which comes back as -1.
    EXPECT_EQ(QueryTopApiUse(kShop, kAppTypeTradeShop, m_users, m_client, m_credentials), -1);
    EXPECT_EQ(m_shop->usage->allowance, 5500) << "a failed query keeps what was stored";
}

TEST_F(ShopApiUseTest, QueryWithoutCredentialOrRecord)
{
    // This account has a user record but no credential entry, and the credential is what a query
    // needs.
    EXPECT_EQ(QueryTopApiUse(L"货品号", kAppTypeGoodsAccount, m_users, m_client, m_credentials),
              static_cast<int>(kApiCancelled))
        << "no credential entry: nothing is sent";
    EXPECT_TRUE(m_server.First().Calls().empty());

    CAppUserList noUsers;
    m_server.First().Script("dax.topapiuse.get",
                            {{R"({"topapiuse_get_response":{"maxapicount":9}})"}});
    EXPECT_EQ(QueryTopApiUse(kShop, kAppTypeTradeShop, noUsers, m_client, m_credentials), 0)
        << "a credential without a record: asked, nothing stored";
    // The date comes from the user record, so without one the parameter is left out and not sent
    // empty.
    EXPECT_EQ(m_server.First().Calls().at(0).params.count("appenddate"), 0u);
    // The shop's record sits in m_users, which was not passed, so the answer must not reach it.
    EXPECT_EQ(m_shop->usage->allowance, 0);
}
