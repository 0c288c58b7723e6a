#pragma once

// A queue for fast output from a worker (log lines, rows) to the UI thread.
// The producer rings the doorbell (posts one drain call) only when the
// consumer has taken everything since the last ring, so a burst of items
// costs one cross-thread call instead of one per item.

#include <mutex>
#include <utility>
#include <vector>

template <class T> class CDoorbellQueue {
public:
    /// Adds an item (any thread). True when the caller must ring the doorbell.
    bool Push(T item)
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
        if (m_rung)
            return false;
        m_rung = true;
        return true;
    }

    /// Takes everything queued and re-arms the doorbell (consumer thread).
    std::vector<T> TakeAll()
    {
        std::vector<T> items;
        std::lock_guard lock(m_mutex);
        items.swap(m_items);
        m_rung = false;
        return items;
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_items;
    bool m_rung = false;
};
