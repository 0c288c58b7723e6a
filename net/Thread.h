#pragma once

// xnet::Thread: a named wrapper around one system thread. A thread that was
// started and never joined is detached when the wrapper goes away.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace xnet {

class Thread {
public:
    using Task = std::function<void()>;

    /// An empty name becomes "Thread%d" with the count of threads created so far.
    Thread(Task task, std::string name = {});
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Creates the system thread; throws std::system_error when it cannot.
    void Start();
    void Join();

    const std::string& Name() const { return m_name; }
    bool Started() const { return m_started; }
    bool Joined() const { return m_joined; }

private:
    std::string m_name;
    bool m_started = false;
    bool m_joined = false;
    Task m_task;
    std::shared_ptr<std::thread> m_thread;
};

} // namespace xnet
