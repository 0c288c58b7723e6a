/*
 * Wraps one std::thread with a name and flags for started and joined. Start hands the system
 * thread its own copy of the task, so a thread detached by the destructor does not depend on the
 * wrapper's copy.
 */
#include "net/Thread.h"

#include <atomic>
#include <cstdio>

namespace xnet {

namespace {
std::atomic<int> s_threadsCreated{0};
constexpr size_t kMaxNameLength = 31;
} // namespace

Thread::Thread(Task task, std::string name) : m_name(std::move(name)), m_task(std::move(task))
{
    // Named threads count too: if the first two have names, an unnamed third becomes "Thread3".
    const int number = ++s_threadsCreated;
    if (m_name.empty()) {
        char text[kMaxNameLength + 1];
        std::snprintf(text, sizeof text, "Thread%d", number);
        m_name = text;
    }
}

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    if (m_started && !m_joined && m_thread && m_thread->joinable())
        m_thread->detach();
}

void Thread::Start()
{
    m_thread = std::make_shared<std::thread>(m_task);
    m_started = true;
}

void Thread::Join()
{
    // Makes Join harmless before Start and on a second call, where std::thread::join would throw.
    if (m_thread && m_thread->joinable())
        m_thread->join();
    m_joined = true;
}

} // namespace xnet
