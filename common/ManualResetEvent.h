#pragma once

// A manual-reset event: once set it stays set (every waiter passes) until it
// is reset. Stands in for the system's events wherever a thread waits for a
// stop request or for a reply, alone or together with a second event.
// All operations are safe from any thread.

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <vector>

class ManualResetEvent {
public:
    ManualResetEvent() = default;
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    /// True when the event was set within the time (or already was).
    bool Wait(std::chrono::milliseconds timeout);

    /// Waits until one of the events is set; returns the index of the first set
    /// event in the list, or -1 when the time ran out. Null entries are skipped.
    static int WaitAny(std::initializer_list<ManualResetEvent*> events,
                       std::chrono::milliseconds timeout);
    /// The same over a list built at run time.
    static int WaitAny(const std::vector<ManualResetEvent*>& events,
                       std::chrono::milliseconds timeout);

private:
    struct Waiter {
        std::mutex mutex;
        std::condition_variable signalled;
        bool fired = false;
    };

    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);

    mutable std::mutex m_mutex;
    bool m_set = false;
    std::vector<Waiter*> m_waiters;
};
