#pragma once

// The trade calls against the loopback relay, with the security events on:
// the gateway and the public address of the events point at a loopback
// gateway, the credential carries a session id and an address, and the
// shops' usage counters are the test's own, in a call context of its own. The process-wide event
// settings are put back afterwards.

#include "net/PlatformCallContext.h"
#include "net/SecurityEventParams.h"
#include "net/SecurityEventSettings.h"
#include "net/SecurityEvents.h"
#include "net/TaobaoClient.h"
#include "tests/fakes/FakeSecurityGateway.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/net/TradeTestSupport.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace daxtest {

inline constexpr const wchar_t* kEventSecret = L"event-secret";

class TradeCallFixture : public PlatformCallFixture {
protected:
    TradeCallFixture()
        : m_savedSettings(g_SecurityEventSettings),
          m_savedCredential(CurrentSecurityEventCredential()),
          m_savedRelay(g_TaobaoClient.GetUrl(kTopKindPlatform)),
          m_savedDaxRest(g_TaobaoClient.GetUrl(kTopKindDaxRest)),
          m_savedGateway(g_TaobaoClient.GetUrl(kTopKindTestGateway))
    {
        m_list.AddCredentialEntry(kFixtureShop, L"shop-key", L"shop-secret", L"rand-9",
                                  L"fixture-session", L"5151", L"refresh", kCredentialTradeShop);
        PrimeFixtureSecret();
        g_SecurityEventSettings.m_gateway = m_gateway.Base();
        g_SecurityEventSettings.m_topAppKey = L"23456789";
        g_SecurityEventSettings.m_appName = L"Orvane管理软件";
        SetSecurityEventCredential({L"87654321", kEventSecret, L"1.2.3.4", L"ati-77", 0});
        g_TaobaoClient.SetUrls({m_relay.Url("/top/rest"), "", ""});
        m_context.top = &m_client;
        m_context.credentials = &m_list;
        m_context.findShop = [this](const std::wstring& nick) {
            return nick == kShopNick || nick == kFixtureShop ? ShopApiUse{L"4242", m_counters}
                                                             : ShopApiUse{};
        };
    }
    ~TradeCallFixture() override
    {
        g_TaobaoClient.SetUrls({m_savedRelay, m_savedDaxRest, m_savedGateway});
        SetSecurityEventCredential(m_savedCredential);
        g_SecurityEventSettings = m_savedSettings;
    }

    int Pending(TopApiCounter counter) const
    {
        return m_counters->pending[static_cast<int>(counter)].load();
    }

    /// The posts to path so far, once a later login event has arrived and
    /// the pool has had time to deliver anything queued before it.
    std::vector<daxfake::EventPost> PostsSettled(const std::string& path)
    {
        const size_t before = m_gateway.Posts().size();
        ReportLoginEvent(L"sentinel");
        m_gateway.WaitForPosts(before + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<daxfake::EventPost> posts;
        for (const auto& post : m_gateway.Posts())
            if (post.path == path)
                posts.push_back(post);
        return posts;
    }

    /// Sets one member of the process's credential.
    template <typename Change> static void ChangeCredential(Change change)
    {
        SecurityEventCredential credential = CurrentSecurityEventCredential();
        change(credential);
        SetSecurityEventCredential(credential);
    }

    daxfake::FakeSecurityGateway m_gateway;
    PlatformCallContext m_context;
    std::shared_ptr<TopApiUseCounters> m_counters = std::make_shared<TopApiUseCounters>();

private:
    SecurityEventSettings m_savedSettings;
    SecurityEventCredential m_savedCredential;
    std::string m_savedRelay;
    std::string m_savedDaxRest;
    std::string m_savedGateway;
};

} // namespace daxtest
