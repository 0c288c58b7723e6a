#pragma once

// A fixture for the platform call families: the shop "店铺" and the
// program's own application entry signed as the loopback relay expects, a
// platform client whose retry waits are recorded instead of sat out (shared
// by the tests), a
// fresh trade database, and the shop's usage block.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "net/PlatformCallContext.h"
#include "tests/db/DbTestSupport.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ApiTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace daxtest {

inline const std::wstring kShop = L"店铺";

using FormParams = std::map<std::string, std::string>;

/// The parameters of a request other than the system ones every call carries.
inline FormParams BusinessParams(const FormParams& params)
{
    static const std::set<std::string> system = {"app_key",     "format",    "method",
                                                 "partner_id",  "session",   "sign",
                                                 "sign_method", "timestamp", "v"};
    FormParams business;
    for (const auto& [key, value] : params)
        if (system.count(key) == 0)
            business[key] = value;
    return business;
}

/// The platform client of a child process that a test started against its
/// relay (at `relay`, "http://127.0.0.1:PORT"): the shop "店铺" signed as
/// the relay expects, retry waits recorded, the given trade database.
struct ChildPlatform {
    ChildPlatform(const std::string& relay, CUserDB& tradeDB)
    {
        list.AddCredentialEntry(kShop.c_str(), L"12345", L"relay-secret", L"r", L"sess-1", L"99",
                                L"rt", kCredentialTradeShop);
        client.SetUrls({relay + "/top/rest", relay + "/dax/rest", ""});
        context.top = &client;
        context.credentials = &list;
        context.tradeDB = [&tradeDB] { return &tradeDB; };
    }
    CCredentialList list;
    RecordingWaiter waiter;
    RecordingScheduler scheduler;
    CTaobaoClient client{nullptr, &scheduler, &waiter};
    PlatformCallContext context;
};

class PlatformCallTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        m_relay.AddApp("12345", "relay-secret");
        m_relay.AddApp("mainkey", "mainsecret");
        m_list.AddCredentialEntry(kShop.c_str(), L"12345", L"relay-secret", L"r", L"sess-1", L"99",
                                  L"rt", kCredentialTradeShop);
        m_list.BuildAppCredentialList({{}, {}, {L"mainkey", L"mainsecret", L"0123456789abcdef"}});
        m_client.SetUrls(
            {m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), "http://127.0.0.1:1/"});
        m_dax.SetServerUrls(m_relay.Url("/dax/rest"), m_relay.Url("/dax/rest"));
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        m_context.top = &m_client;
        m_context.dax = &m_dax;
        m_context.credentials = &m_list;
        m_context.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        m_context.findShop = [this](const std::wstring& nick) {
            return nick == kShop ? ShopApiUse{L"99", m_counters} : ShopApiUse{};
        };
        m_context.programName = L"测试客户端";
    }

    /// The decoded parameters of the calls of a method, in call order.
    std::vector<FormParams> Sent(const std::string& method) const
    {
        std::vector<FormParams> sent;
        for (const auto& call : m_relay.Calls()) {
            auto found = call.params.find("method");
            if (found != call.params.end() && found->second == method) {
                EXPECT_TRUE(call.signatureValid) << method;
                sent.push_back(call.params);
            }
        }
        return sent;
    }
    /// The rows of the select, fields joined by "|"; NULL as "<null>".
    std::vector<std::string> Rows(const std::string& sql) { return JoinedRows(m_db, sql); }
    /// Waits until the relay saw count calls of the method (queued sends).
    bool WaitForCalls(const std::string& method, int count,
                      std::chrono::seconds timeout = std::chrono::seconds(30))
    {
        using namespace std::chrono_literals;
        // Generous: a busy machine may start a child or a pool worker late.
        for (auto until = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(1ms))
            if (m_relay.CallCount(method) >= count)
                return true;
        return false;
    }

    daxfake::FakePlatformRelay m_relay;
    CCredentialList m_list;
    // The clients outlive every test: a queued request may still be finishing
    // on a pool thread when a test has seen what it waits for at the relay.
    struct Clients {
        RecordingWaiter waiter;
        RecordingScheduler scheduler;
        CTaobaoClient top{nullptr, &scheduler, &waiter};
        CDaxHttpClient dax;
    };
    static Clients& Shared()
    {
        static auto* clients = new Clients;
        return *clients;
    }
    CTaobaoClient& m_client = Shared().top;
    CDaxHttpClient& m_dax = Shared().dax;
    CUserTradeDB m_db;
    std::shared_ptr<TopApiUseCounters> m_counters = std::make_shared<TopApiUseCounters>();
    PlatformCallContext m_context;
};

} // namespace daxtest
