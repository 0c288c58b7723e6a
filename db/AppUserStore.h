#pragma once

// The stored shop accounts (appuser of the system database) as the account
// list reads and changes them.

#include "common/AppUserList.h"
#include "db/AppUserSession.h"
#include "db/SystemDB.h"

#include <string>
#include <vector>

/// An appuser row: the login and its status.
struct StoredAppUser {
    AppUserSession session;
    int status = kAppUserActive;
};

/// Every row of the application type in the table's order.
std::vector<StoredAppUser> LoadStoredAppUsers(CSystemDB& db, int appType);

/// Stores the trade shop's status (1 active, 0 paused) and sets it in the
/// list; the changed-row count, -1 or -2 (the list changes in every case).
int SetAppUserStatus(CSystemDB& db, CAppUserList& users, const std::wstring& nick, int status);
