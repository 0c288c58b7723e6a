/*
 * Keeps credentials in list order and finds them by a linear search for name and kind, where the
 * first match wins. Start-up adds the application entries, logins append account entries, and a
 * session update rewrites an entry in place. Entries live on the heap behind unique_ptr, so
 * pointers handed out stay valid while the list grows or an entry moves to the removed store.
 */
#include "net/CredentialList.h"

#include "common/Log.h"

#include <ctime>

CCredentialList g_CredentialList;

namespace {

std::wstring Text(const wchar_t* text)
{
    // Constructing a wstring from a null pointer is undefined, hence the test.
    return text != nullptr ? text : L"";
}

} // namespace

CCredentialList::CCredentialList() : CCredentialList([] { return int64_t{std::time(nullptr)}; }) {}

CCredentialList::CCredentialList(Clock clock) : m_clock(std::move(clock)) {}

void CCredentialList::BuildAppCredentialList(const AppCredentialSettings& settings)
{
    // The row order becomes the list order. If two roles share one key, both entries get the same
    // name and kind, and lookups find the earlier role's. A second call appends again, with the
    // older entries still found first.
    const struct {
        const char* role;
        const AppCredential& app;
    } apps[] = {{"order", settings.order}, {"goods", settings.goods}, {"main", settings.main}};
    for (const auto& [role, app] : apps) {
        if (!app.IsComplete()) {
            LogError("application credential \"%s\" is not configured", role);
            continue;
        }
        AddCredentialEntry(app.appKey.c_str(), app.appKey.c_str(), app.appSecret.c_str(),
                           app.randomNumber.c_str(), L"", L"0", L"", kCredentialApplication);
    }
    // Taken only after the loop: AddCredentialEntry locks the same non-recursive mutex, so holding
    // it across those calls would deadlock.
    std::lock_guard lock(m_mutex);
    // An incomplete main application also clears a key remembered from an earlier call.
    m_mainAppKey = settings.main.IsComplete() ? settings.main.appKey : std::wstring();
}

CredentialEntry* CCredentialList::AddCredentialEntry(const wchar_t* name, const wchar_t* appKey,
                                                     const wchar_t* appSecret,
                                                     const wchar_t* randomNumber,
                                                     const wchar_t* session, const wchar_t* userId,
                                                     const wchar_t* refreshToken, int kind)
{
    // The clock is a supplied callable, so it runs before the lock is taken. A clock value of 1000
    // gives an expiry of 1000 + 259200 = 260200.
    auto entry = std::make_unique<CredentialEntry>(
        CredentialEntry{Text(name), Text(appKey), Text(appSecret), Text(session), Text(userId),
                        Text(refreshToken), Text(randomNumber), m_clock() + kExpirySeconds, kind});
    std::lock_guard lock(m_mutex);
    return m_entries.emplace_back(std::move(entry)).get();
}

CredentialEntry* CCredentialList::UpdateCredentialSession(const std::wstring& name,
                                                          const wchar_t* session,
                                                          const wchar_t* refreshToken, int kind)
{
    const int64_t expiry = m_clock() + kExpirySeconds;
    std::lock_guard lock(m_mutex);
    CredentialEntry* entry = FindLocked(name, kind);
    if (entry != nullptr) {
        // All three fields change under one lock, so CopyCredentialEntry cannot see a new session
        // beside an old refresh token.
        entry->session = Text(session);
        entry->refreshToken = Text(refreshToken);
        entry->expiry = expiry;
    }
    return entry;
}

CredentialEntry* CCredentialList::FindCredentialEntry(const std::wstring& name, int kind) const
{
    std::lock_guard lock(m_mutex);
    return FindLocked(name, kind);
}

bool CCredentialList::CopyCredentialEntry(const std::wstring& name, int kind,
                                          CredentialEntry& copy) const
{
    std::lock_guard lock(m_mutex);
    const CredentialEntry* entry = FindLocked(name, kind);
    // On a miss the caller's copy keeps its previous contents.
    if (entry == nullptr)
        return false;
    copy = *entry;
    return true;
}

void CCredentialList::RemoveCredentialEntry(const std::wstring& name, int kind)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->name == name && (*it)->kind == kind) {
            // The entry must be moved out before the erase, which would otherwise destroy it. The
            // erase also invalidates the iterator, so the loop ends here; a duplicate further on
            // stays and becomes the one lookups find.
            m_removed.push_back(std::move(*it));
            m_entries.erase(it);
            return;
        }
    }
}

size_t CCredentialList::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::wstring CCredentialList::MainAppKey() const
{
    std::lock_guard lock(m_mutex);
    return m_mainAppKey;
}

// The caller must hold m_mutex; this neither locks nor checks.
CredentialEntry* CCredentialList::FindLocked(const std::wstring& name, int kind) const
{
    for (const auto& entry : m_entries)
        if (entry->name == name && entry->kind == kind)
            return entry.get();
    return nullptr;
}
