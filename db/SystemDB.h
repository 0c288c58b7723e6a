#pragma once

// The installation's own database ("daxsystem.db" beside the program): item
// categories and properties, system settings, the authorised shop accounts,
// areas and area shortcuts. Opened once at start-up; every operation runs
// through the statement wrappers, so any thread may call them.

#include "db/AppUserSession.h"
#include "db/SQLite3DBEx.h"

#include <string>

/// Settings keys of systemconfig.
constexpr int kSystemConfigFrameStyle = 1;
constexpr int kSystemConfigUserLoginType = 2;

class CSystemDB : public CSQLite3DBEx {
public:
    /// Rows stored under the key; the first row's value and ivalue (0 for
    /// NULL) go to the outputs, which stay untouched when there is none.
    int GetSystemConfig(int userKey, std::wstring* value, int* ivalue);
    /// Inserts the key, or updates it when the value (letter case counts) or
    /// the ivalue differs; a null value counts as empty.
    void SetSystemConfig(int userKey, const wchar_t* value, int ivalue);
    void SaveFrameStyle(int styleCommand);

    /// Stores a login: 1 when a row was inserted, 2 when one was updated, 0
    /// when the database refused the write (nothing changed then).
    int SaveAppUser(const AppUserSession& user);
    /// Renews the account's row (status 1); the changed-row count, -1 or -2.
    int UpdateAppUser(const AppUserSession& user);
    /// Deletes the account's rows; the changed-row count, -1 or -2.
    int DeleteAppUser(int appType, const std::wstring& userName);

    /// Gives an account table of an earlier version its status column.
    void MigrateAppUserTable();
};

/// Opens, keys and prepares the system database at `path`. 1 when done; 0
/// when it cannot be opened (damaged file, wrong key, unwritable folder):
/// the error is logged, the object stays closed and start-up goes on.
int OpenSystemDatabase(CSystemDB& db, const std::wstring& path);
/// The same for the process's system database.
int OpenSystemDatabase(const std::wstring& path);
