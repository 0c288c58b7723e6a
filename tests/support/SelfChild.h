#pragma once

// Starting this test binary again as a child process that runs one test
// (a "...Child" test that skips unless its environment names its work), so
// a parent test can kill it outright mid-run and look at what it left.

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace daxtest {

/// The child running the test `testName` ("Suite.Name") with this process's
/// environment plus `extra` ("NAME=value" each); 0 when it could not start.
inline pid_t SpawnSelfForTest(const std::string& testName, const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? pid : 0;
}

} // namespace daxtest
