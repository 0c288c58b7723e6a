#include "common/StopEvent.h"

#include <algorithm>

void CStopEvent::Set()
{
    std::lock_guard lock(m_mutex);
    m_set = true;
    m_changed.notify_all();
    // Lock order is always event, then completion; a completion never takes
    // an event's lock while holding its own.
    for (CCompletion* watcher : m_watchers)
        watcher->OnStop();
}

void CStopEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool CStopEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool CStopEvent::Wait(std::chrono::milliseconds timeout) const
{
    // A zero wait only tests: a condition wait that has already timed out
    // still costs the kernel calls of a sleep, on every poll of a loop.
    if (timeout <= std::chrono::milliseconds::zero())
        return IsSet();
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

void CStopEvent::AddWatcher(CCompletion* watcher) const
{
    std::lock_guard lock(m_mutex);
    m_watchers.push_back(watcher);
    if (m_set)
        watcher->OnStop();
}

void CStopEvent::RemoveWatcher(CCompletion* watcher) const
{
    std::lock_guard lock(m_mutex);
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), watcher), m_watchers.end());
}

void CCompletion::Complete(long result)
{
    std::lock_guard lock(m_mutex);
    m_result = result;
    m_done = true;
    m_changed.notify_all();
}

void CCompletion::OnGone()
{
    std::lock_guard lock(m_mutex);
    m_gone = true;
    m_done = true;
    m_changed.notify_all();
}

bool CCompletion::Gone() const
{
    std::lock_guard lock(m_mutex);
    return m_gone;
}

void CCompletion::OnStop()
{
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
}

bool CCompletion::Wait(const CStopEvent* stop)
{
    if (stop)
        stop->AddWatcher(this);
    bool done;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done || m_stopped; });
        done = m_done;
    }
    if (stop)
        stop->RemoveWatcher(this);
    return done;
}

long CCompletion::Result() const
{
    std::lock_guard lock(m_mutex);
    return m_result;
}
