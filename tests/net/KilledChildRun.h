#pragma once

// The two halves of a test that kills paid or stored work outright
// (SIGKILL): the parent starts this test binary again for one child test,
// with the database root and the relay's address in the environment; the
// child opens the trade database there and calls the relay as the shop
// "店铺" of PlatformCallTest.

#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/support/SelfChild.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
        platform = std::make_unique<ChildPlatform>(relay, db);
        context = platform->context;
        return true;
    }

    CUserTradeDB db;
    std::unique_ptr<ChildPlatform> platform;
    PlatformCallContext context;
};

/// Starts this binary for the child test `childTest` ("Suite.Name"); extra
/// holds further "NAME=value" entries. The child's pid, or 0.
inline pid_t StartKilledChild(const std::string& childTest, const std::filesystem::path& root,
                              const std::string& relayUrl,
                              const std::vector<std::string>& extra = {})
{
    std::vector<std::string> env{"DAX_KILL_ROOT=" + root.string(), "DAX_KILL_RELAY=" + relayUrl};
    env.insert(env.end(), extra.begin(), extra.end());
    const pid_t pid = SpawnSelfForTest(childTest, env);
    EXPECT_NE(pid, 0);
    return pid;
}

} // namespace daxtest
