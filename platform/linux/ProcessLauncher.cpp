#include "platform/ProcessLauncher.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Set by the reaper when the child has ended.
struct ChildEnd {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
};

// The child's id, or -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // glibc's posix_spawnp reports a failed exec as its result.
    const int error =
        posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// Reaps the child on a thread of its own, which outlives a caller that
// stopped waiting; the shared record tells a waiting caller it has ended.
std::shared_ptr<ChildEnd> ReapWhenEnded(pid_t pid)
{
    auto end = std::make_shared<ChildEnd>();
    std::thread([pid, end] {
        waitpid(pid, nullptr, 0);
        std::lock_guard lock(end->lock);
        end->done = true;
        end->ended.notify_all();
    }).detach();
    return end;
}

} // namespace

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    const pid_t pid = Spawn(program, arguments);
    if (pid < 0)
        return false;
    ReapWhenEnded(pid);
    return true;
}

LaunchWaitResult LaunchAndWait(const std::string& program,
                               const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeout)
{
    const pid_t pid = Spawn(program, arguments);
    if (pid < 0)
        return LaunchWaitResult::NotStarted;
    const auto end = ReapWhenEnded(pid);
    std::unique_lock lock(end->lock);
    return end->ended.wait_for(lock, timeout, [&] { return end->done; })
               ? LaunchWaitResult::Ended
               : LaunchWaitResult::TimedOut;
}
