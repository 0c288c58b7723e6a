#pragma once

// The logged-in shop accounts. One process-wide list, g_AppUserList, in
// insertion order; the e-waybill template manager keeps a second one.
//
// The UI thread adds and removes accounts and changes their status; workers
// and HTTP pool threads read the list and count their calls in its records.
// Every list operation runs under the list's lock, and the record's numbers
// are atomics, so no reader sees a half-changed list and no count is lost.
// Records are shared: a worker or callback that holds one keeps it valid even
// after the UI thread removed the account from the list.

#include "common/TopApiUseCounters.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// Application types of an account.
inline constexpr int kAppTypeTradeShop = 1;
inline constexpr int kAppTypeGoodsAccount = 2;
/// Account status: used by searches, downloads and batch work, or paused.
inline constexpr int kAppUserActive = 1;
inline constexpr int kAppUserPaused = 0;

/// The kinds of the vendor's usage report, in order: item images, property
/// images, pictures, updates, additions, reads, other calls.
inline constexpr int kApiUseKinds = kTopApiCounterCount;

struct _tag_AppUserInfo {
    _tag_AppUserInfo(std::wstring nick, std::wstring userId, int appType, int status,
                     std::wstring storedText);

    /// Counts one call of the kind (0-based) as pending; the new pending total.
    int32_t AddPendingCall(int kind);
    /// Takes the pending counts for a report to the vendor: each returns to 0.
    std::array<int32_t, kApiUseKinds> TakePendingCounts();
    /// Stores what the vendor's server last reported.
    void SetReportedUsage(int32_t limit, const std::array<int32_t, kApiUseKinds>& counts);
    /// Reported plus pending calls of the kind (0-based).
    int32_t UsedCount(int kind) const;

    const std::wstring nick;
    const std::wstring userId;
    const int appType;
    std::atomic<int> status;
    /// The appuser row's login_lasttime text.
    const std::wstring storedText;
    /// The usage block: allowance, reported totals and pending counts. Shared
    /// with the usage reports on their way and with the platform calls' counting.
    const std::shared_ptr<TopApiUseCounters> usage;
};

using AppUserInfoPtr = std::shared_ptr<_tag_AppUserInfo>;

class CAppUserList {
public:
    CAppUserList() = default;
    CAppUserList(const CAppUserList&) = delete;
    CAppUserList& operator=(const CAppUserList&) = delete;

    /// Appends a new record (every count 0) and returns it.
    AppUserInfoPtr AddAppUser(const std::wstring& nick, const std::wstring& userId, int appType,
                              int status, const std::wstring& storedText);
    /// Removes the first record with exactly that nick (letter case counts)
    /// and type; nothing when absent. Holders of the record keep it.
    void RemoveAppUser(const std::wstring& nick, int appType);
    /// The first record with that nick and type, or null.
    AppUserInfoPtr FindAppUser(const std::wstring& nick, int appType) const;

    /// Sets the status of the first trade shop with that nick.
    void SetAppUserListStatus(const std::wstring& nick, int status);
    /// Appends every trade shop to target; returns target's size.
    int CopyTaobaoAppUsers(std::vector<AppUserInfoPtr>& target) const;
    /// Appends every active record of the type to target; returns its size.
    int GetActiveAppUsersByType(int appType, std::vector<AppUserInfoPtr>& target) const;
    /// The active nicks (any type) in list order as SQL literals for an IN
    /// list: 'shop a','a''b'; empty when none is active.
    std::wstring GetActiveAppUserNickList() const;
    /// The user id of the trade shop with that nick; empty when none.
    std::wstring GetAppUserIdByNick(const std::wstring& nick) const;

    size_t Count() const;
    void Clear();

private:
    AppUserInfoPtr FindLocked(const std::wstring& nick, int appType) const;

    mutable std::mutex m_lock;
    std::list<AppUserInfoPtr> m_users;
};

extern CAppUserList g_AppUserList;

/// The nicks of the active trade shops, in list order.
std::vector<std::wstring> ActiveTradeShopNicks(const CAppUserList& users = g_AppUserList);
