/*
 * Lends out libcurl handles and takes them back for reuse, creating one when none is idle. Two
 * kinds of locks are kept apart: one mutex guards the idle list, and libcurl itself takes the
 * others through the callbacks when handles touch the shared caches. Creating, resetting and
 * closing handles happens outside the idle mutex.
 */
#include "net/EasyHandlePool.h"

namespace xnet {

namespace {

// Handles beyond this many idle ones are closed when given back: more than the
// pool's workers and the synchronous callers ever run at once.
constexpr size_t kMaxIdleHandles = 128;

} // namespace

EasyHandlePool::EasyHandlePool()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_share = curl_share_init();
    // Without a share object the pool still works; its handles then just keep their own caches.
    if (!m_share)
        return;
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, Lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, Unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

EasyHandlePool::~EasyHandlePool()
{
    // The handles go first, because libcurl refuses to clean up a share that a handle still uses.
    for (CURL* easy : m_idle)
        curl_easy_cleanup(easy);
    if (m_share)
        curl_share_cleanup(m_share);
}

// There is one mutex per kind of data, so name lookups do not hold up TLS sessions. The access
// mode is ignored: readers lock exclusively too.
void EasyHandlePool::Lock(CURL*, curl_lock_data data, curl_lock_access, void* pool)
{
    static_cast<EasyHandlePool*>(pool)->m_sharedLocks[data].lock();
}

void EasyHandlePool::Unlock(CURL*, curl_lock_data data, void* pool)
{
    static_cast<EasyHandlePool*>(pool)->m_sharedLocks[data].unlock();
}

CURL* EasyHandlePool::Take()
{
    {
        std::lock_guard lock(m_idleMutex);
        if (!m_idle.empty()) {
            CURL* easy = m_idle.back();
            m_idle.pop_back();
            return easy;
        }
    }
    return TakeForOneTransfer();
}

void EasyHandlePool::GiveBack(CURL* easy)
{
    // The reset leaves the share attached, so a reused handle needs no new CURLOPT_SHARE.
    curl_easy_reset(easy);
    {
        std::lock_guard lock(m_idleMutex);
        if (m_idle.size() < kMaxIdleHandles) {
            m_idle.push_back(easy);
            return;
        }
    }
    // Reached when 128 handles are already idle. Closing connections can take time, so it happens
    // after the mutex is released.
    curl_easy_cleanup(easy);
}

CURL* EasyHandlePool::TakeForOneTransfer()
{
    CURL* easy = curl_easy_init();
    if (easy && m_share && curl_easy_setopt(easy, CURLOPT_SHARE, m_share) != CURLE_OK) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

} // namespace xnet
