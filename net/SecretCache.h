#pragma once

// SecretCache: the secrets fetched so far, keyed by (nick, version), shared by
// every thread that parses trades. Entries are added on a miss and kept until
// Clear at exit; their intervals are not used for expiry.
//
// A failed fetch is remembered for kFailureMemory, so a shop whose secret
// cannot be had does not cost the whole retry schedule of a platform call for
// each of its values. The lock is never held during a fetch; a thread that
// asks for a secret another thread is fetching waits for that fetch instead
// of starting its own.

#include "net/SecretRecord.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CSecurityClient;

class SecretCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kFailureMemory{60};

    /// Null clock: the steady clock.
    explicit SecretCache(Clock clock = nullptr);
    SecretCache(const SecretCache&) = delete;
    SecretCache& operator=(const SecretCache&) = delete;

    /// The entry whose version and nick (exact, case-sensitive; empty only
    /// matches empty) equal the request.
    std::optional<SecretRecord> Find(const std::wstring& nick, int secretVersion) const;
    /// Adds a copy keyed by the record's nick and version.
    void Add(const SecretRecord& record);
    void Clear();

    /// Find, else one fetch through the provider (no cancel event): a
    /// success is added and returned; a failure gives none and is remembered
    /// for kFailureMemory, during which the key is not asked again.
    std::optional<SecretRecord> FindOrFetch(const std::wstring& nick, int secretVersion,
                                            CSecurityClient& provider);

private:
    using Key = std::pair<std::wstring, int>;

    const SecretRecord* FindLocked(const std::wstring& nick, int secretVersion) const;

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_fetchDone;
    std::vector<SecretRecord> m_entries;
    std::set<Key> m_fetching;
    std::vector<std::pair<Key, std::chrono::steady_clock::time_point>> m_failures;
};
