#pragma once

// The decryption kit's client security tokens, one entry per shop nick that
// obtained one in this run, in the order they were first obtained. Entries
// are replaced by a later token, never removed. The start-up restore, the
// login paths (a worker for the code import) and the detail views use it,
// so every access holds the list's lock; readers get copies.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SecTokenEntry {
    std::wstring nick; ///< the key, compared exactly
    std::wstring userId;
    std::wstring reserved; ///< emptied whenever the token is replaced
    std::wstring secToken;
};

class CSecTokenList {
public:
    /// Replaces the token of the nick's entry (keeping its user id), or
    /// appends {nick, userId, "", token}.
    void Store(const std::wstring& nick, const std::wstring& userId, const std::wstring& token);
    std::optional<SecTokenEntry> Find(const std::wstring& nick) const;
    std::vector<SecTokenEntry> Entries() const;

private:
    mutable std::mutex m_lock;
    std::vector<SecTokenEntry> m_entries;
};

extern CSecTokenList g_SecTokenList;
