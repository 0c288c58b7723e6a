/*
 * Holds the accounts as shared pointers in one list behind one lock and keeps the platform call
 * counts of each. Lookups and copies hand out shared pointers, so an account removed meanwhile
 * lives on for whoever still holds it. Calls are booked as pending first and can be taken out as a
 * batch; reported figures are stored beside them, and the used count adds the two. The counters
 * are reached through the account and are not covered by the list's lock.
 */
#include "common/AppUserList.h"

#include "common/StringBuilder.h"

CAppUserList g_AppUserList;

_tag_AppUserInfo::_tag_AppUserInfo(std::wstring nick, std::wstring userId, int appType, int status,
                                   std::wstring storedText)
    : nick(std::move(nick)), userId(std::move(userId)), appType(appType), status(status),
      storedText(std::move(storedText)), usage(std::make_shared<TopApiUseCounters>())
{
}

int32_t _tag_AppUserInfo::AddPendingCall(int kind)
{
    if (kind >= 0 && kind < kApiUseKinds)
        ++usage->pending[static_cast<size_t>(kind)];
    // A kind out of range, such as -1, has no counter of its own but still raises the total.
    return ++usage->pendingTotal;
}

std::array<int32_t, kApiUseKinds> _tag_AppUserInfo::TakePendingCounts()
{
    return usage->TakePending();
}

void _tag_AppUserInfo::SetReportedUsage(int32_t limit,
                                        const std::array<int32_t, kApiUseKinds>& counts)
{
    // Replaces the reported figures and leaves the pending ones alone, so calls not yet taken
    // still count as used.
    usage->allowance = limit;
    for (size_t i = 0; i < counts.size(); ++i)
        usage->reported[i] = counts[i];
}

int32_t _tag_AppUserInfo::UsedCount(int kind) const
{
    if (kind < 0 || kind >= kApiUseKinds)
        return 0;
    // With 120 reported and 3 pending calls the result is 123.
    return usage->reported[static_cast<size_t>(kind)] + usage->pending[static_cast<size_t>(kind)];
}

AppUserInfoPtr CAppUserList::AddAppUser(const std::wstring& nick, const std::wstring& userId,
                                        int appType, int status, const std::wstring& storedText)
{
    auto user = std::make_shared<_tag_AppUserInfo>(nick, userId, appType, status, storedText);
    std::lock_guard lock(m_lock);
    // Duplicates are not checked: a second entry with the same nick and type is appended, and
    // lookups keep finding the first.
    m_users.push_back(user);
    return user;
}

void CAppUserList::RemoveAppUser(const std::wstring& nick, int appType)
{
    // Declared before the lock and therefore destroyed after it: if this is the last reference,
    // the account is freed with the lock already released.
    AppUserInfoPtr removed;
    std::lock_guard lock(m_lock);
    for (auto it = m_users.begin(); it != m_users.end(); ++it) {
        if ((*it)->nick == nick && (*it)->appType == appType) {
            removed = std::move(*it);
            // Erasing invalidates the iterator, so the loop ends here and one call removes one
            // entry.
            m_users.erase(it);
            return;
        }
    }
}

AppUserInfoPtr CAppUserList::FindAppUser(const std::wstring& nick, int appType) const
{
    std::lock_guard lock(m_lock);
    return FindLocked(nick, appType);
}

void CAppUserList::SetAppUserListStatus(const std::wstring& nick, int status)
{
    std::lock_guard lock(m_lock);
    // An unknown nick is ignored, and accounts of other types are left as they are.
    if (AppUserInfoPtr user = FindLocked(nick, kAppTypeTradeShop))
        user->status = status;
}

int CAppUserList::CopyTaobaoAppUsers(std::vector<AppUserInfoPtr>& target) const
{
    std::lock_guard lock(m_lock);
    for (const AppUserInfoPtr& user : m_users) {
        if (user->appType == kAppTypeTradeShop)
            target.push_back(user);
    }
    // Appends to the target and returns its whole size: 2 entries already there plus 3 shops give
    // 5.
    return static_cast<int>(target.size());
}

int CAppUserList::GetActiveAppUsersByType(int appType, std::vector<AppUserInfoPtr>& target) const
{
    std::lock_guard lock(m_lock);
    for (const AppUserInfoPtr& user : m_users) {
        if (user->appType == appType && user->status == kAppUserActive)
            target.push_back(user);
    }
    return static_cast<int>(target.size());
}

std::wstring CAppUserList::GetActiveAppUserNickList() const
{
    std::vector<std::wstring> nicks;
    {
        // The lock covers only the copying of the nicks; the text is built after its release.
        std::lock_guard lock(m_lock);
        for (const AppUserInfoPtr& user : m_users) {
            if (user->status == kAppUserActive)
                nicks.push_back(user->nick);
        }
    }
    return QuotedNickList(nicks);
}

std::wstring CAppUserList::GetAppUserIdByNick(const std::wstring& nick) const
{
    std::lock_guard lock(m_lock);
    AppUserInfoPtr user = FindLocked(nick, kAppTypeTradeShop);
    return user ? user->userId : std::wstring();
}

size_t CAppUserList::Count() const
{
    std::lock_guard lock(m_lock);
    return m_users.size();
}

void CAppUserList::Clear()
{
    // Takes the entries out under the lock; as it was declared first, they are released after
    // unlocking.
    std::list<AppUserInfoPtr> released;
    std::lock_guard lock(m_lock);
    released.swap(m_users);
}

// Takes no lock itself, so the caller must hold m_lock for the whole walk.
AppUserInfoPtr CAppUserList::FindLocked(const std::wstring& nick, int appType) const
{
    for (const AppUserInfoPtr& user : m_users) {
        if (user->nick == nick && user->appType == appType)
            return user;
    }
    return nullptr;
}

std::vector<std::wstring> ActiveTradeShopNicks(const CAppUserList& users)
{
    std::vector<AppUserInfoPtr> shops;
    users.GetActiveAppUsersByType(kAppTypeTradeShop, shops);
    std::vector<std::wstring> nicks;
    // Runs without the list's lock; the copied pointers keep the accounts alive.
    for (const AppUserInfoPtr& shop : shops)
        nicks.push_back(shop->nick);
    return nicks;
}
