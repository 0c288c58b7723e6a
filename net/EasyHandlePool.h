#pragma once

// Easy handles kept between transfers. A handle keeps the connections it
// opened alive after its transfer, so the next transfer that gets it skips the
// TCP and TLS handshakes to the same peer. libcurl's connection cache cannot
// be shared safely between threads, so connections stay with their handle and
// a handle serves one transfer at a time; TLS sessions and resolved names are
// shared by all handles of the pool, under locks.
//
// libcurl only reuses a connection or a TLS session whose TLS settings (the
// CA file, the peer and host checks) equal the new transfer's, so reuse never
// skips a check.

#include <curl/curl.h>
#include <mutex>
#include <vector>

namespace xnet {

class EasyHandlePool {
public:
    /// Initialises libcurl, then the shared caches.
    EasyHandlePool();
    /// Every handle must have been given back or released.
    ~EasyHandlePool();
    EasyHandlePool(const EasyHandlePool&) = delete;
    EasyHandlePool& operator=(const EasyHandlePool&) = delete;

    /// An idle handle, the most recently given back first, or a new one; null
    /// when libcurl cannot make one.
    CURL* Take();
    /// Clears the handle's options (its connections stay open) and keeps it
    /// for the next Take.
    void GiveBack(CURL* easy);
    /// A handle on the shared caches that is never kept: for a transfer whose
    /// state must end with it (the cookie engine writes its jar at clean-up).
    CURL* TakeForOneTransfer();

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* pool);
    static void Unlock(CURL*, curl_lock_data data, void* pool);

    std::mutex m_sharedLocks[CURL_LOCK_DATA_LAST];
    CURLSH* m_share = nullptr;
    std::mutex m_idleMutex;
    std::vector<CURL*> m_idle;
};

} // namespace xnet
