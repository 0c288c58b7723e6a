/*
 * Looks up secrets by nick and version and fetches a missing one through the provider, one thread
 * per key at a time. FindOrFetch marks the key in m_fetching, calls the provider without the lock,
 * then takes the lock again to clear the mark, wake the waiters and record the secret or the
 * failure.
 */
#include "net/SecretCache.h"

#include "net/SecurityClient.h"

#include <algorithm>

SecretCache::SecretCache(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

// The caller must hold m_mutex for as long as it uses the pointer: a push_back or Clear can make
// it invalid.
const SecretRecord* SecretCache::FindLocked(const std::wstring& nick, int secretVersion) const
{
    for (const SecretRecord& entry : m_entries)
        if (entry.secretVersion == secretVersion && entry.nick == nick)
            return &entry;
    return nullptr;
}

std::optional<SecretRecord> SecretCache::Find(const std::wstring& nick, int secretVersion) const
{
    std::lock_guard lock(m_mutex);
    if (const SecretRecord* entry = FindLocked(nick, secretVersion))
        return *entry;
    return std::nullopt;
}

void SecretCache::Add(const SecretRecord& record)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(record);
}

void SecretCache::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_failures.clear();
}

std::optional<SecretRecord> SecretCache::FindOrFetch(const std::wstring& nick, int secretVersion,
                                                     CSecurityClient& provider)
{
    const Key key{nick, secretVersion};
    {
        std::unique_lock lock(m_mutex);
        m_fetchDone.wait(lock, [&] { return m_fetching.count(key) == 0; });
        if (const SecretRecord* entry = FindLocked(nick, secretVersion))
            return *entry;
        const auto now = m_clock();
        // A failure at 0 s still blocks the key at 59 s; at 60 s it is dropped and the key may be
        // fetched again.
        std::erase_if(m_failures,
                      [&](const auto& failure) { return now - failure.second >= kFailureMemory; });
        if (std::any_of(m_failures.begin(), m_failures.end(),
                        [&](const auto& failure) { return failure.first == key; }))
            return std::nullopt;
        m_fetching.insert(key);
    }

    // Called under the lock; waiters must never wait for a fetch that ended.
    const auto endFetch = [&] {
        m_fetching.erase(key);
        m_fetchDone.notify_all();
    };
    SecretRecord record;
    ApiResult code = kApiCancelled;
    try {
        code = provider.GetSecret(nick, secretVersion, nullptr, record);
    } catch (...) {
        // An exception is not remembered as a failure, so the next caller for the key, a waiter
        // included, can fetch at once.
        std::lock_guard lock(m_mutex);
        endFetch();
        throw;
    }

    std::lock_guard lock(m_mutex);
    endFetch();
    if (code != kApiOk) {
        // The clock is read again after the fetch, so a long call does not use up part of
        // kFailureMemory.
        m_failures.emplace_back(key, m_clock());
        return std::nullopt;
    }
    // Keyed by the nick asked for and the version the answer carries.
    record.nick = nick;
    m_entries.push_back(record);
    return record;
}
