/*
 * Keeps one token entry per nick in a vector searched from the front. Store looks the nick up and
 * appends or updates under a single hold of m_lock, so two threads storing the same new nick
 * cannot both append it.
 */
#include "net/SecTokenList.h"

#include <algorithm>

CSecTokenList g_SecTokenList;

void CSecTokenList::Store(const std::wstring& nick, const std::wstring& userId,
                          const std::wstring& token)
{
    std::lock_guard lock(m_lock);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const SecTokenEntry& e) { return e.nick == nick; });
    if (entry == m_entries.end()) {
        m_entries.push_back({nick, userId, L"", token});
        return;
    }
    // The user id stays as it was: storing (a, 1, x) and then (a, 2, y) leaves user id 1 with
    // token y.
    entry->reserved.clear();
    entry->secToken = token;
}

std::optional<SecTokenEntry> CSecTokenList::Find(const std::wstring& nick) const
{
    std::lock_guard lock(m_lock);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const SecTokenEntry& e) { return e.nick == nick; });
    if (entry == m_entries.end())
        return std::nullopt;
    return *entry;
}

std::vector<SecTokenEntry> CSecTokenList::Entries() const
{
    std::lock_guard lock(m_lock);
    return m_entries;
}
