/*
 * Runs queued tasks on a fixed number of worker threads. Run puts a task into one of two queues
 * and wakes a worker; WorkerLoop takes it out under the mutex and executes it after releasing the
 * lock. Stop clears the running flag, wakes the workers and waits for them to leave.
 */
#include "net/ThreadPool.h"

#include "common/Log.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace xnet {

ThreadPool::ThreadPool(std::string name, int maxQueueSize)
    : m_name(std::move(name)), m_maxQueueSize(maxQueueSize)
{
}

ThreadPool::~ThreadPool()
{
    if (m_running)
        Stop();
}

void ThreadPool::Start(int count)
{
    // Must be set before the first worker starts, since a worker that finds it false returns at
    // once.
    m_running = true;
    m_threads.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto thread = std::make_shared<Thread>([this] { WorkerLoop(); });
        thread->Start();
        m_threads.push_back(std::move(thread));
    }
}

void ThreadPool::Run(Task task, Priority priority)
{
    // An exception from a task run here reaches the caller, as RunGuarded is not involved.
    if (m_threads.empty()) {
        task();
        return;
    }
    std::unique_lock lock(m_mutex);
    // The limit counts both queues together: with a limit of 10, seven normal and three background
    // tasks make the next Run wait.
    m_notFull.wait(lock, [this] {
        return m_maxQueueSize == 0 ||
               m_queue.size() + m_background.size() < static_cast<size_t>(m_maxQueueSize);
    });
    (priority == Priority::Background ? m_background : m_queue).push_back(std::move(task));
    m_notEmpty.notify_one();
}

void ThreadPool::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Changed under the mutex, so a worker cannot check the old value and then miss the
        // wake-up.
        m_running = false;
        m_notEmpty.notify_all();
    }
    // Joined without the lock, because workers need the mutex to see the flag and leave.
    for (auto& thread : m_threads)
        thread->Join();
}

bool ThreadPool::IsRunning()
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void ThreadPool::WorkerLoop()
{
    for (;;) {
        // Declared inside the loop so that whatever the task captured is released before the next
        // wait.
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_notEmpty.wait(
                lock, [this] { return !m_queue.empty() || !m_background.empty() || !m_running; });
            // Tested before the queues, which is why tasks still queued at Stop are not run.
            if (!m_running)
                return;
            // With one busy worker and normal A, background B, normal C queued in that order, they
            // run as A, C, B.
            std::deque<Task>& next = m_queue.empty() ? m_background : m_queue;
            task = std::move(next.front());
            next.pop_front();
            if (m_maxQueueSize > 0)
                m_notFull.notify_one();
        }
        RunGuarded(task);
    }
}

void ThreadPool::RunGuarded(const Task& task)
{
    try {
        task();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception caught in ThreadPool %s\n", m_name.c_str());
        std::fprintf(stderr, "reason: %s\n", e.what());
        LogError("exception caught in ThreadPool %s\n", m_name.c_str());
        LogError("reason: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "Unknown exception caught in ThreadPool %s\n", m_name.c_str());
        LogError("Unknown exception caught in ThreadPool %s\n", m_name.c_str());
        // Leaves the thread's function, which ends the program through std::terminate.
        throw;
    }
}

} // namespace xnet
