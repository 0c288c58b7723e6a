#pragma once

// Test doubles of the API clients' waits and callbacks: a retry scheduler
// and a synchronous waiter that record every delay asked for instead of
// sitting it out, and a probe that collects callbacks from pool workers.

#include "common/ManualResetEvent.h"
#include "net/AsyncRequestRecord.h"
#include "net/RetryTimer.h"
#include "net/SyncRetry.h"

#include <chrono>
#include <cjson/cJSON.h>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace daxtest {

using namespace std::chrono_literals;
using Waits = std::vector<std::chrono::milliseconds>;

// Records every wait the client asks for and lets the real timer run it after
// a short stand-in delay, so the schedule is checked without waiting it out.
class RecordingScheduler : public IRetryScheduler {
public:
    void Schedule(std::chrono::milliseconds delay, ManualResetEvent* cancel,
                  Continuation continuation) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_waits.push_back(delay);
        }
        m_scheduled.Set();
        m_timer.Schedule(m_standIn, cancel, std::move(continuation));
    }
    Waits RecordedWaits()
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    void SetStandIn(std::chrono::milliseconds delay) { m_standIn = delay; }
    bool WaitForSchedule() { return m_scheduled.Wait(5s); }

private:
    std::mutex m_mutex;
    Waits m_waits;
    ManualResetEvent m_scheduled;
    std::chrono::milliseconds m_standIn = 1ms;
    CRetryTimer m_timer;
};

// Records the synchronous waits; the wait numbered cancelAt (from 1) finds
// the cancel event set, as if the user pressed stop while it ran.
class RecordingWaiter : public ISyncRetryWaiter {
public:
    explicit RecordingWaiter(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    bool Wait(std::chrono::milliseconds delay, ManualResetEvent* cancel) override
    {
        m_waits.push_back(delay);
        if (cancel != nullptr && static_cast<int>(m_waits.size()) == m_cancelAt)
            cancel->Set();
        return cancel != nullptr && cancel->IsSet();
    }
    const Waits& RecordedWaits() const { return m_waits; }

private:
    int m_cancelAt;
    Waits m_waits;
};

struct Outcome {
    ApiResult code = 0;
    std::string json; ///< printed while the callback ran; empty for null
    bool hasErrorText = false;
    std::wstring errorText;
    void* userData = nullptr;
    std::thread::id thread;
};

// Collects callbacks from pool threads.
class CallbackProbe {
public:
    ApiCallback Callback()
    {
        return [this](ApiResult code, cJSON* json, void* userData, const wchar_t* errorText) {
            Outcome outcome{code,
                            {},
                            errorText != nullptr,
                            errorText ? errorText : L"",
                            userData,
                            std::this_thread::get_id()};
            if (json != nullptr) {
                char* printed = cJSON_PrintUnformatted(json);
                outcome.json = printed;
                cJSON_free(printed);
            }
            std::lock_guard lock(m_mutex);
            m_outcomes.push_back(std::move(outcome));
            m_changed.notify_all();
        };
    }
    Outcome WaitFor(size_t count = 1)
    {
        std::unique_lock lock(m_mutex);
        const bool arrived =
            m_changed.wait_for(lock, 5s, [&] { return m_outcomes.size() >= count; });
        EXPECT_TRUE(arrived) << "callback did not come";
        return arrived ? m_outcomes[count - 1] : Outcome{};
    }
    size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_outcomes.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Outcome> m_outcomes;
};

} // namespace daxtest
