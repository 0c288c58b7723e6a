#pragma once

// CHandOffStage: threads of their own that take over items from a producing
// thread, so the producer (a database read) goes on while the items are
// worked on (rows turned into records). Each item is made into a result by
// `make` on any of the stage's threads, several items at once; the results
// are handed to `publish` one at a time in the order the items were pushed
// (a thread that made a result ahead of its turn leaves it and goes on). At
// most `capacity` items and results wait; Push blocks while that many do,
// which keeps a fast producer's memory bounded.
//
// `make` returning no result or `publish` returning false stops the stage
// once the results pushed before it were published: the items still waiting
// are dropped, later results are not published, and every later Push returns
// false, so the producer learns it should stop. An exception from either
// stops the stage the same way and is thrown again from Finish. Push and
// Finish belong to the one producing thread; the destructor finishes the
// stage (dropping a stored exception).

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

template <class Item, class Result> class CHandOffStage {
public:
    using Make = std::function<std::optional<Result>(Item& item)>;
    using Publish = std::function<bool(Result& result)>;

    /// `threadStart`, when given, runs first on each of the stage's threads.
    CHandOffStage(int threads, size_t capacity, Make make, Publish publish,
                  std::function<void()> threadStart = {})
        : m_capacity(std::max<size_t>(capacity, 1)), m_make(std::move(make)),
          m_publish(std::move(publish)), m_threadStart(std::move(threadStart))
    {
        for (int i = 0; i < std::max(threads, 1); ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    ~CHandOffStage()
    {
        try {
            Finish();
        } catch (...) {
        }
    }
    CHandOffStage(const CHandOffStage&) = delete;
    CHandOffStage& operator=(const CHandOffStage&) = delete;

    /// Hands an item over; false (and the item dropped) once the stage stopped.
    bool Push(Item item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock,
                       [this] { return m_stopped || m_items.size() + m_done.size() < m_capacity; });
        if (m_stopped)
            return false;
        m_items.emplace_back(m_nextPushed++, std::move(item));
        m_changed.notify_all();
        return true;
    }

    /// Waits until every item handed over was made and published and ends
    /// the threads; true when the stage did not stop. Rethrows an exception
    /// of `make` or `publish`.
    bool Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            m_changed.notify_all();
        }
        for (std::thread& thread : m_threads)
            if (thread.joinable())
                thread.join();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return !m_stopped;
    }

private:
    void Run()
    {
        if (m_threadStart)
            m_threadStart();
        for (;;) {
            std::uint64_t number = 0;
            Item item;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_items.empty() || m_closed || m_stopped; });
                if (m_items.empty() || m_stopped)
                    return;
                number = m_items.front().first;
                item = std::move(m_items.front().second);
                m_items.pop_front();
                m_changed.notify_all();
            }
            std::optional<Result> result;
            try {
                result = m_make(item);
            } catch (...) {
                Stop(std::current_exception());
                return;
            }
            std::unique_lock lock(m_mutex);
            if (m_stopped)
                return;
            // A result made ahead of its turn waits here while this thread
            // takes the next item; whoever makes the result whose turn it is
            // publishes it and those waiting behind it. Publishing holds the
            // lock: results leave strictly in order. A missing result waits
            // its turn too, so the results before it are still published.
            m_done.emplace(number, std::move(result));
            for (auto next = m_done.find(m_nextPublished); next != m_done.end();
                 next = m_done.find(m_nextPublished)) {
                bool published = false;
                try {
                    published = next->second && m_publish(*next->second);
                } catch (...) {
                    if (!m_error)
                        m_error = std::current_exception();
                }
                m_done.erase(next);
                if (!published) {
                    StopLocked();
                    return;
                }
                ++m_nextPublished;
            }
            m_changed.notify_all();
        }
    }
    void Stop(std::exception_ptr error)
    {
        std::lock_guard lock(m_mutex);
        if (!m_error)
            m_error = std::move(error);
        StopLocked();
    }
    void StopLocked()
    {
        m_stopped = true;
        m_items.clear();
        m_done.clear();
        m_changed.notify_all();
    }

    const size_t m_capacity;
    Make m_make;
    Publish m_publish;
    std::function<void()> m_threadStart;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<std::uint64_t, Item>> m_items;
    std::map<std::uint64_t, std::optional<Result>> m_done; ///< made, waiting for their turn
    std::uint64_t m_nextPushed = 0;
    std::uint64_t m_nextPublished = 0;
    bool m_closed = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_threads; ///< last: they start once the members above exist
};
