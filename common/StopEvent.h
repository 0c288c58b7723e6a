#pragma once

// Manual-reset events for cooperative stopping, and the one-shot completion a
// worker waits on while the UI thread runs a call for it. Both may be used
// from any thread.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CCompletion;

/// A manual-reset event: once set it stays set until Reset. Besides its own
/// waits, it wakes every CCompletion currently waiting on it, so a worker that
/// waits for the UI thread is released as soon as stopping is requested.
class CStopEvent {
public:
    CStopEvent() = default;
    CStopEvent(const CStopEvent&) = delete;
    CStopEvent& operator=(const CStopEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    /// Waits up to the time-out; true when the event is set (a zero time-out only tests it).
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    friend class CCompletion;
    void AddWatcher(CCompletion* watcher) const;
    void RemoveWatcher(CCompletion* watcher) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable std::vector<CCompletion*> m_watchers;
    bool m_set = false;
};

/// Signalled once by the thread that ran a call; waited on by the thread that
/// asked for it. Shared between the two through a shared_ptr, so either side
/// may go away first.
class CCompletion {
public:
    void Complete(long result);
    /// Ends the wait without a result (the target of the call is gone).
    void OnGone();
    /// Waits until Complete ran or, when stop is given, until stop is set.
    /// Returns true when completed; the result is then in Result().
    bool Wait(const CStopEvent* stop);
    long Result() const;
    bool Gone() const;

private:
    friend class CStopEvent;
    void OnStop();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_stopped = false;
    bool m_gone = false;
    long m_result = 0;
};
