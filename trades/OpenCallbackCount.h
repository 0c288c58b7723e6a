#pragma once

// The number of queued requests whose callbacks have not run yet, and the
// waits on it: the page writer keeps at most a table's worth of requests in
// flight and waits for all of them before it writes. Any thread.

#include <condition_variable>
#include <mutex>

class COpenCallbackCount {
public:
    void Add()
    {
        std::lock_guard lock(m_mutex);
        ++m_open;
    }
    /// The last thing a callback does with its request: the waiter may free
    /// everything once it sees the count drop, so nothing is touched after.
    void Done()
    {
        std::lock_guard lock(m_mutex);
        --m_open;
        m_changed.notify_all();
    }
    /// Waits, without a time-out, until fewer than `limit` are open.
    void WaitBelow(int limit)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open < limit; });
    }
    void WaitAll() { WaitBelow(1); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_open = 0;
};
