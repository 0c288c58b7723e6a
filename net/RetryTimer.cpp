/*
 * Runs continuations after a delay on one thread of its own. Schedule files a wait under its
 * deadline and sets m_wake; Loop sleeps until the first deadline, a cancel event or m_wake, takes
 * the finished waits out under m_mutex and calls them after releasing it.
 */
#include "net/RetryTimer.h"

#include "common/Log.h"

#include <exception>
#include <vector>

using namespace std::chrono_literals;

std::chrono::milliseconds RetryDelayAt(int index)
{
    static constexpr std::chrono::milliseconds kTable[] = {3000ms, 6000ms, 12000ms, 24000ms,
                                                           48000ms};
    return index >= 0 && index < 5 ? kTable[index] : 60000ms;
}

std::chrono::milliseconds RetryDelayForRetriesLeft(int retriesLeft)
{
    // Turns the count around into a table index: 6 left gives index 0 and 3 s, 2 left gives index
    // 4 and 48 s, 1 left gives index 5, past the table, and so 60 s.
    return retriesLeft >= 1 && retriesLeft <= 6 ? RetryDelayAt(6 - retriesLeft) : 60000ms;
}

// m_thread is declared last, so the mutex, the event and the map exist before Loop starts using
// them.
CRetryTimer::CRetryTimer() : m_thread([this] { Loop(); }) {}

CRetryTimer::~CRetryTimer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.Set();
    m_thread.join();
}

void CRetryTimer::Schedule(std::chrono::milliseconds delay, ManualResetEvent* cancel,
                           Continuation continuation)
{
    {
        std::lock_guard lock(m_mutex);
        m_waits.emplace(Clock::now() + delay, Wait{cancel, std::move(continuation)});
    }
    m_wake.Set();
}

size_t CRetryTimer::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    // Waits already moved out by Loop are not counted, even while their continuations still run.
    return m_waits.size();
}

void CRetryTimer::Loop()
{
    for (;;) {
        // Reset before looking, so a wait added after the look sets it again.
        m_wake.Reset();
        std::vector<ManualResetEvent*> events{&m_wake};
        auto timeout = std::chrono::milliseconds::max();
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            for (const auto& [deadline, wait] : m_waits)
                if (wait.cancel != nullptr)
                    events.push_back(wait.cancel);
            // Rounded up, so the wait is not cut short by a fraction of a millisecond and repeated
            // with nothing due; an overdue deadline gives 0 and skips the wait.
            if (!m_waits.empty())
                timeout = std::chrono::ceil<std::chrono::milliseconds>(
                    std::max(m_waits.begin()->first - Clock::now(), Clock::duration::zero()));
        }
        if (timeout > 0ms)
            ManualResetEvent::WaitAny(events,
                                      std::min(timeout, std::chrono::milliseconds(3600000)));

        std::vector<std::pair<Continuation, bool>> due;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            const auto now = Clock::now();
            for (auto it = m_waits.begin(); it != m_waits.end();) {
                // Asks the event itself, as several may be set at once; a wait both cancelled and
                // due reports cancelled.
                const bool cancelled = it->second.cancel != nullptr && it->second.cancel->IsSet();
                if (cancelled || it->first <= now) {
                    due.emplace_back(std::move(it->second.continuation), cancelled);
                    it = m_waits.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Run without the lock, so a continuation may call Schedule for its next retry without a
        // deadlock.
        for (auto& [continuation, cancelled] : due) {
            try {
                continuation(cancelled);
            } catch (const std::exception& error) {
                LogError("retry continuation failed: %s", error.what());
            }
        }
    }
}

IRetryScheduler& DefaultRetryScheduler()
{
    // Never destroyed, like the HTTP pool whose completions schedule on it,
    // which may still run while the exit handlers do.
    static CRetryTimer* const timer = new CRetryTimer;
    return *timer;
}
