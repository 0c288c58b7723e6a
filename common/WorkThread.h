#pragma once

// CWorkThread: the worker thread a window owns. The owner posts job packets
// (key, byte count, pointer) from its thread; the worker hands them, in the
// order posted, to the owner's DoWork. Key 0 ends the thread.
//
// Threads: PostJob, Stop and the queries may be called from any thread; DoWork
// runs on the worker only. The owner must call Stop in its own destructor (or
// earlier): DoWork is the owner's, so the worker may not outlive the owner's
// members. The destructor here stops too, as a last resort.

#include "common/StopEvent.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// Job keys shared by every owner of a worker thread.
namespace WorkKey {
constexpr std::uintptr_t End = 0;      ///< ends the thread; posted by Stop only
constexpr std::uintptr_t Start = 257;  ///< starts (or restarts) the owner's job
constexpr std::uintptr_t Job258 = 258; ///< further jobs of the report dialogs
constexpr std::uintptr_t Job259 = 259;
constexpr std::uintptr_t Export = 1; ///< the CSV export's and the WebSocket session's job
} // namespace WorkKey

/// How a thread that stops a worker keeps its own events flowing while it
/// waits. The window layer installs one for the UI thread, so a worker blocked
/// in a call to a window can finish while the UI thread stops it.
class IStopPump {
public:
    virtual ~IStopPump() = default;
    /// True on the thread whose events must keep flowing (the UI thread).
    virtual bool IsPumpThread() const = 0;
    /// Dispatches events until done() is true; Wake breaks a wait for events.
    virtual void PumpUntil(const std::function<bool()>& done) = 0;
    /// Called on the worker when it ends; any thread.
    virtual void Wake() = 0;
};

class CWorkThread {
public:
    CWorkThread() = default;
    virtual ~CWorkThread();
    CWorkThread(const CWorkThread&) = delete;
    CWorkThread& operator=(const CWorkThread&) = delete;

    /// Starts the worker once; false when it was already started or cannot start.
    bool StartThread();
    /// Queues a packet for DoWork (key 0 ends the thread).
    void PostJob(std::uintptr_t key, std::uint32_t bytes = 0, void* overlapped = nullptr);
    /// Ends the worker and joins it, pumping the UI thread's events meanwhile.
    /// Safe to call twice and before StartThread (then it only posts key 0).
    /// Called on the worker itself it only posts key 0.
    void Stop();

    /// 1 while the worker's loop runs.
    bool IsRunning() const { return m_running.load(); }
    bool HasThread() const;
    /// Set by Stop; waits of the worker for its window end on it.
    const CStopEvent& QuitEvent() const { return m_quit; }

    /// The pump used when Stop runs on the pump's thread; not owned. Set once
    /// at start-up by the window layer; null means a plain join.
    static void SetStopPump(IStopPump* pump);
    static IStopPump* GetStopPump();

protected:
    virtual void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) = 0;

private:
    struct Packet {
        std::uintptr_t key;
        std::uint32_t bytes;
        void* overlapped;
    };
    void ThreadProc();
    Packet NextPacket();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Packet> m_packets;
    std::thread m_thread;
    std::atomic<int> m_running{0};
    std::atomic<bool> m_ended{false};
    CStopEvent m_quit;
};
