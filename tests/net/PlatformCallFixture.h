#pragma once

// A platform client pointed at the loopback relay, with the program's own
// application and one shop in a credential list of the test's own. Retry
// waits are recorded, not sat out.

#include "net/CredentialList.h"
#include "net/TaobaoClient.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace daxtest {

inline constexpr const wchar_t* kShopNick = L"小店";

class PlatformCallFixture : public ::testing::Test {
protected:
    PlatformCallFixture()
    {
        m_relay.AddApp("main-key", "main-secret");
        m_relay.AddApp("shop-key", "shop-secret");
        AppCredentialSettings settings;
        settings.main = {L"main-key", L"main-secret", L"main-random"};
        m_list.BuildAppCredentialList(settings);
        m_list.AddCredentialEntry(kShopNick, L"shop-key", L"shop-secret", L"rand-7",
                                  L"shop-session", L"4242", L"refresh", kCredentialTradeShop);
        m_client.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
    }

    /// The one call the relay saw; fails the test when there were others.
    daxfake::RelayCall OnlyCall() const
    {
        const auto calls = m_relay.Calls();
        EXPECT_EQ(calls.size(), 1u);
        if (calls.empty())
            return {};
        EXPECT_TRUE(calls.front().signatureValid);
        return calls.front();
    }
    /// The newest call the relay saw, which must carry a valid signature.
    daxfake::RelayCall LastCall() const
    {
        const auto calls = m_relay.Calls();
        if (calls.empty()) {
            ADD_FAILURE() << "no call";
            return {};
        }
        EXPECT_TRUE(calls.back().signatureValid);
        return calls.back();
    }
    /// The call's parameter `key`; nullopt when it was not sent.
    static std::optional<std::string> ParamOf(const daxfake::RelayCall& call, const char* key)
    {
        const auto found = call.params.find(key);
        return found == call.params.end() ? std::nullopt : std::optional(found->second);
    }

    daxfake::FakePlatformRelay m_relay;
    CCredentialList m_list;
    RecordingWaiter m_waiter;
    RecordingScheduler m_scheduler;
    CTaobaoClient m_client{nullptr, &m_scheduler, &m_waiter};
};

} // namespace daxtest
