#pragma once

// The two halves of a test that kills paid or stored work outright
// (SIGKILL): the parent starts this test binary again for one child test,
// with the database root and the relay's address in the environment; the
// child opens the trade database there and calls the relay as the shop
// "店铺" of PlatformCallTest.

#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "tests/net/PlatformCallTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace daxtest {

/// The child's database and platform clients; Open is false when the test
/// was not started as a child (it is then skipped).
class KilledChildRun {
public:
    bool Open()
    {
        const char* root = std::getenv("DAX_KILL_ROOT");
        const char* relay = std::getenv("DAX_KILL_RELAY");
        if (root == nullptr || relay == nullptr)
            return false;
        SetDatabaseRootFolder(root);
        EXPECT_EQ(db.Open(L"tbtrade", 1), 1);
        list.AddCredentialEntry(kShop.c_str(), L"12345", L"relay-secret", L"r", L"sess-1", L"99",
                                L"rt", kCredentialTradeShop);
        client.SetUrls({std::string(relay) + "/top/rest", std::string(relay) + "/dax/rest", ""});
        context.top = &client;
        context.credentials = &list;
        context.tradeDB = [this] { return static_cast<CUserDB*>(&db); };
        return true;
    }

    CUserTradeDB db;
    CCredentialList list;
    RecordingWaiter waiter;
    RecordingScheduler scheduler;
    CTaobaoClient client{nullptr, &scheduler, &waiter};
    PlatformCallContext context;
};

/// Starts this binary for the child test `childTest` ("Suite.Name"); extra
/// holds further "NAME=value" entries. The child's pid, or 0.
inline pid_t StartKilledChild(const std::string& childTest, const std::filesystem::path& root,
                              const std::string& relayUrl,
                              const std::vector<std::string>& extra = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back("DAX_KILL_ROOT=" + root.string());
    env.push_back("DAX_KILL_RELAY=" + relayUrl);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + childTest;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    return pid;
}

} // namespace daxtest
