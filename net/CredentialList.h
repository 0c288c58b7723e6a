#pragma once

// CCredentialList: everything needed to sign a call. The program's own
// application entries (kind 6) come from the settings; one entry per logged-in
// account is added at login. Lives only in memory.
//
// One mutex guards the list and every entry's fields. The operations take it
// themselves; code that reads fields through a pointer from
// FindCredentialEntry holds Lock() while it copies them (CopyCredentialEntry
// does both). A removed entry is unlinked but kept until the list is
// destroyed, so an earlier pointer never dangles. No operation calls out while
// it holds the lock.

#include "net/AppCredentialSettings.h"
#include "net/CredentialEntry.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCredentialList {
public:
    static constexpr int64_t kExpirySeconds = 259200;
    /// Seconds since 1970.
    using Clock = std::function<int64_t()>;

    CCredentialList();
    explicit CCredentialList(Clock clock);
    CCredentialList(const CCredentialList&) = delete;
    CCredentialList& operator=(const CCredentialList&) = delete;

    /// Adds the complete application entries of the settings, in the order
    /// order, goods, main (kind 6, name = application key, user id "0"), and
    /// remembers the main key; an incomplete one is logged by role and left
    /// out, so calls under it report missing login data.
    void BuildAppCredentialList(const AppCredentialSettings& settings);

    /// Appends a new entry with expiry now + three days; no check for an
    /// existing (name, kind). Null texts count as empty.
    CredentialEntry* AddCredentialEntry(const wchar_t* name, const wchar_t* appKey,
                                        const wchar_t* appSecret, const wchar_t* randomNumber,
                                        const wchar_t* session, const wchar_t* userId,
                                        const wchar_t* refreshToken, int kind);
    /// Sets the session, refresh token and expiry of the first (name, kind);
    /// null when there is none.
    CredentialEntry* UpdateCredentialSession(const std::wstring& name, const wchar_t* session,
                                             const wchar_t* refreshToken, int kind);
    /// The first entry in list order with that name (exact code units) and kind.
    CredentialEntry* FindCredentialEntry(const std::wstring& name, int kind) const;
    /// Copies the first (name, kind) under the lock; false when there is none.
    bool CopyCredentialEntry(const std::wstring& name, int kind, CredentialEntry& copy) const;
    /// Unlinks the first (name, kind); nothing when there is none.
    void RemoveCredentialEntry(const std::wstring& name, int kind);

    size_t Count() const;
    /// The main application's key (calls under the program's own entry).
    std::wstring MainAppKey() const;
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(m_mutex); }

private:
    CredentialEntry* FindLocked(const std::wstring& name, int kind) const;

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::list<std::unique_ptr<CredentialEntry>> m_entries;
    std::vector<std::unique_ptr<CredentialEntry>> m_removed;
    std::wstring m_mainAppKey;
};

/// The program's one credential list; start-up fills its application entries.
extern CCredentialList g_CredentialList;
