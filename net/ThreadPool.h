#pragma once

// xnet::ThreadPool: a fixed set of workers taking tasks in arrival order,
// a background task only when no other waits. Run may be called from any
// thread; tasks run outside the lock, so as many run at once as there are
// workers. An exception escaping a
// task is fatal (callers catch their own: see HttpClient).

#include "net/Thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xnet {

class ThreadPool {
public:
    using Task = std::function<void()>;
    /// Background: work nobody waits for (fire-and-forget sends), which must
    /// not hold up the tasks queued after it.
    enum class Priority { Normal, Background };

    /// maxQueueSize 0 means unbounded (Run never blocks).
    explicit ThreadPool(std::string name, int maxQueueSize = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Starts count workers; throws std::system_error when a thread cannot be created.
    void Start(int count);
    /// Queues a task; with no workers at all it runs at once on the calling thread.
    void Run(Task task, Priority priority = Priority::Normal);
    /// Lets running tasks finish, drops queued ones and joins every worker.
    void Stop();

    const std::string& Name() const { return m_name; }
    bool IsRunning();
    size_t WorkerCount() const { return m_threads.size(); }

private:
    void WorkerLoop();
    void RunGuarded(const Task& task);

    std::string m_name;
    bool m_running = false;
    std::vector<std::shared_ptr<Thread>> m_threads;
    std::deque<Task> m_queue;
    std::deque<Task> m_background;
    std::mutex m_mutex;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    int m_maxQueueSize;
};

} // namespace xnet
