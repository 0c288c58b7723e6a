/*
 * Runs posted packets one after another on a single thread. PostJob fills a queue under m_mutex,
 * ThreadProc takes packets from it and passes them to DoWork, and Stop queues an End packet and
 * waits for the thread. One process-wide pump lets Stop keep a pump thread working during that
 * wait.
 */
#include "common/WorkThread.h"

#include "common/Log.h"

#include <exception>

namespace {
std::atomic<IStopPump*> s_stopPump{nullptr};
} // namespace

CWorkThread::~CWorkThread()
{
    Stop();
}

void CWorkThread::SetStopPump(IStopPump* pump)
{
    s_stopPump.store(pump);
}

IStopPump* CWorkThread::GetStopPump()
{
    return s_stopPump.load();
}

bool CWorkThread::StartThread()
{
    std::lock_guard lock(m_mutex);
    // A thread that has ended but was not joined still counts, so a restart needs Stop first.
    if (m_thread.joinable())
        return false;
    m_ended = false;
    try {
        m_thread = std::thread([this] { ThreadProc(); });
    } catch (const std::system_error& e) {
        LogError("cannot start a worker thread: %s", e.what());
        return false;
    }
    return true;
}

bool CWorkThread::HasThread() const
{
    return m_thread.joinable();
}

void CWorkThread::PostJob(std::uintptr_t key, std::uint32_t bytes, void* overlapped)
{
    std::lock_guard lock(m_mutex);
    m_packets.push_back({key, bytes, overlapped});
    m_queued.notify_one();
}

CWorkThread::Packet CWorkThread::NextPacket()
{
    std::unique_lock lock(m_mutex);
    m_queued.wait(lock, [this] { return !m_packets.empty(); });
    Packet packet = m_packets.front();
    m_packets.pop_front();
    return packet;
}

void CWorkThread::ThreadProc()
{
    m_running.exchange(1);
    for (;;) {
        Packet packet = NextPacket();
        if (packet.key == WorkKey::End)
            break;
        // A job's exception must not end the thread: the owner may post more.
        try {
            DoWork(packet.key, packet.bytes, packet.overlapped);
        } catch (const std::exception& e) {
            LogError("worker job %lu failed: %s", static_cast<unsigned long>(packet.key), e.what());
        } catch (...) {
            LogError("worker job %lu failed", static_cast<unsigned long>(packet.key));
        }
    }
    m_running.exchange(0);
    // Set before Wake, so the pump finds its condition true when it looks again.
    m_ended = true;
    if (IStopPump* pump = GetStopPump())
        pump->Wake();
}

void CWorkThread::Stop()
{
    m_running.exchange(0);
    m_quit.Set();
    // End goes behind jobs already queued, so these still reach DoWork first.
    PostJob(WorkKey::End);
    // A thread cannot join itself, so a job that calls Stop returns here and the loop ends at the
    // End packet.
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return;
    IStopPump* pump = GetStopPump();
    // Joining at once would block the pump thread, and a job waiting for that thread could not
    // finish.
    if (pump && pump->IsPumpThread())
        pump->PumpUntil([this] { return m_ended.load(); });
    m_thread.join();
}
