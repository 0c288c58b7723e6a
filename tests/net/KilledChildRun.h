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

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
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

/// Waits until the relay saw `count` calls of `method` in all (true), or the
/// child ended by itself (false, its wait status in `status`). A child that
/// does neither within a minute is killed and fails the test.
inline bool WaitForCallsOrEnd(const daxfake::FakePlatformRelay& relay, const std::string& method,
                              int count, pid_t child, int& status)
{
    using namespace std::chrono_literals;
    // Generous: a child starts slowly on a busy machine.
    for (auto until = std::chrono::steady_clock::now() + 60s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(200us)) {
        if (relay.CallCount(method) >= count)
            return true;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;
    }
    ADD_FAILURE() << "the child neither called " << method << " nor ended";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

/// Starts children one after another and kills each at a random moment:
/// after one of its next 1..maxCalls calls of `method` reached the relay,
/// 0..maxDelay later, so the kill lands in the exchange, in what the answer
/// writes back or in the work before the next call. Stops after `kills`
/// kills, or when a child finished its work first; the count killed.
inline int KillAtRandomMoments(const std::function<pid_t()>& start,
                               const daxfake::FakePlatformRelay& relay, const std::string& method,
                               int kills, int maxCalls, std::chrono::microseconds maxDelay,
                               std::mt19937& random)
{
    int killed = 0;
    while (killed < kills) {
        const pid_t child = start();
        if (child <= 0)
            break;
        const int target =
            relay.CallCount(method) + std::uniform_int_distribution<int>(1, maxCalls)(random);
        int status = 0;
        if (!WaitForCallsOrEnd(relay, method, target, child, status))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, maxDelay.count())(random)));
        kill(child, SIGKILL);
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            break; // it had finished by itself
        ++killed;
    }
    return killed;
}

} // namespace daxtest
