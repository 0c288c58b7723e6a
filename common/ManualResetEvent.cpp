#include "common/ManualResetEvent.h"

#include <algorithm>

void ManualResetEvent::Set()
{
    std::lock_guard lock(m_mutex);
    m_set = true;
    for (Waiter* waiter : m_waiters) {
        std::lock_guard waiterLock(waiter->mutex);
        waiter->fired = true;
        waiter->signalled.notify_all();
    }
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool ManualResetEvent::Wait(std::chrono::milliseconds timeout)
{
    return WaitAny({this}, timeout) == 0;
}

void ManualResetEvent::AddWaiter(Waiter* waiter)
{
    std::lock_guard lock(m_mutex);
    m_waiters.push_back(waiter);
    if (m_set) {
        std::lock_guard waiterLock(waiter->mutex);
        waiter->fired = true;
    }
}

void ManualResetEvent::RemoveWaiter(Waiter* waiter)
{
    std::lock_guard lock(m_mutex);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

int ManualResetEvent::WaitAny(std::initializer_list<ManualResetEvent*> events,
                              std::chrono::milliseconds timeout)
{
    return WaitAny(std::vector<ManualResetEvent*>(events), timeout);
}

int ManualResetEvent::WaitAny(const std::vector<ManualResetEvent*>& events,
                              std::chrono::milliseconds timeout)
{
    if (timeout <= std::chrono::milliseconds::zero()) {
        // A poll: no waiter record and no condition wait that would cost
        // the kernel calls of a sleep although it has already timed out.
        for (size_t index = 0; index < events.size(); ++index)
            if (events[index] && events[index]->IsSet())
                return static_cast<int>(index);
        return -1;
    }
    // One waiter record is registered with every event, so a Set on any of
    // them wakes this thread without polling.
    Waiter waiter;
    for (ManualResetEvent* event : events)
        if (event)
            event->AddWaiter(&waiter);
    {
        std::unique_lock lock(waiter.mutex);
        waiter.signalled.wait_for(lock, timeout, [&] { return waiter.fired; });
    }
    int index = 0;
    int first = -1;
    for (ManualResetEvent* event : events) {
        if (event) {
            event->RemoveWaiter(&waiter);
            if (first < 0 && event->IsSet())
                first = index;
        }
        ++index;
    }
    return first;
}
