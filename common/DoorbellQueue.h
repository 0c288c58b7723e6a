#pragma once

// A queue for fast output from a worker (log lines, rows) to the UI thread.
// The producer rings the doorbell (posts one drain call) only when the
// consumer has taken everything since the last ring, so a burst of items
// costs one cross-thread call instead of one per item.

#include <iterator>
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

    /// Adds a batch of items in order and empties `items` (any thread): one
    /// lock for the batch, so a fast producer does not starve the consumer.
    bool PushAll(std::vector<T>& items)
    {
        std::lock_guard lock(m_mutex);
        m_items.insert(m_items.end(), std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
        items.clear();
        if (m_rung)
            return false;
        m_rung = true;
        return true;
    }

    /// Takes everything queued and re-arms the doorbell (consumer thread).
    std::vector<T> TakeAll()
    {
        std::vector<T> items;
        TakeAll(items);
        return items;
    }

    /// The same into `items`, whose old content is dropped and whose storage
    /// the queue goes on with: large buffers change hands instead of being
    /// freed on the other thread.
    void TakeAll(std::vector<T>& items)
    {
        items.clear();
        std::lock_guard lock(m_mutex);
        items.swap(m_items);
        m_rung = false;
    }

private:
    std::mutex m_mutex;
    std::vector<T> m_items;
    bool m_rung = false;
};
