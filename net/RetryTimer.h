#pragma once

// The retry schedule of queued API requests. A retry waits on a timer, not on
// a pool worker: the waiting request holds no thread, so a run of call-limit
// answers cannot stall the other transfers.

#include "common/ManualResetEvent.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

/// The wait before a repeat, by the number of retries left: 3, 6, 12, 24 and
/// 48 seconds for 6 down to 2 left, 60 seconds for 1 left or more than 6.
std::chrono::milliseconds RetryDelayForRetriesLeft(int retriesLeft);
/// The table's entry by index from 0 (3 s, 6 s, ... 48 s, then 60 s).
std::chrono::milliseconds RetryDelayAt(int index);

/// Runs a continuation after a delay, or early when a cancel event is set.
class IRetryScheduler {
public:
    /// Called once, on the scheduler's own thread, with true when the cancel
    /// event was set before the delay ran out. Must return quickly.
    using Continuation = std::function<void(bool cancelled)>;

    virtual ~IRetryScheduler() = default;
    /// cancel may be null; it must outlive the wait.
    virtual void Schedule(std::chrono::milliseconds delay, ManualResetEvent* cancel,
                          Continuation continuation) = 0;
};

/// One timer thread over every pending wait, in deadline order. Destroying it
/// drops the waits still pending without running them.
class CRetryTimer final : public IRetryScheduler {
public:
    CRetryTimer();
    ~CRetryTimer() override;
    CRetryTimer(const CRetryTimer&) = delete;
    CRetryTimer& operator=(const CRetryTimer&) = delete;

    void Schedule(std::chrono::milliseconds delay, ManualResetEvent* cancel,
                  Continuation continuation) override;
    size_t PendingCount() const;

private:
    struct Wait {
        ManualResetEvent* cancel;
        Continuation continuation;
    };
    using Clock = std::chrono::steady_clock;

    void Loop();

    mutable std::mutex m_mutex;
    ManualResetEvent m_wake; ///< set when a wait is added or the timer stops
    std::multimap<Clock::time_point, Wait> m_waits;
    bool m_stopping = false;
    std::thread m_thread;
};

/// The process's timer, started on first use.
IRetryScheduler& DefaultRetryScheduler();
