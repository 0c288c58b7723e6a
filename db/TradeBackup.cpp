/*
 * Copies the trade database into a backup file through SQLite's backup interface and empties the
 * two trade tables only once that copy is complete. CopyDatabase reports success or failure, and
 * BackupAndClearTradeDB uses it to choose between deleting the trades and removing the backup
 * file.
 */
#include "db/TradeBackup.h"

#include "common/Log.h"
#include "db/DatabaseGlobals.h"

#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

constexpr int kBackupKind = 999;

// Copies every page in one step; true when the copy is complete.
bool CopyDatabase(CUserTradeDB& source, CUserTradeDB& target)
{
    // The copy holds the states the opening's reset gives, and no rewrite of
    // the target's own opening runs under it.
    source.finishPendingValues();
    target.finishPendingValues();
    std::lock_guard guard(source.StatementLock());
    std::lock_guard targetGuard(target.StatementLock());
    // The target comes first in this call, and SQLite records backup errors on the target's
    // connection, which is why the messages are read from there.
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup) {
        LogError("trade backup cannot start: %s", sqlite3_errmsg(target.handle()));
        return false;
    }
    const int stepResult = sqlite3_backup_step(backup, -1);
    // Finish is called even after a failed step, since it releases the backup object.
    const int finishResult = sqlite3_backup_finish(backup);
    if (stepResult != SQLITE_DONE || finishResult != SQLITE_OK) {
        LogError("trade backup failed (%d, %d): %s; the trades are kept", stepResult, finishResult,
                 sqlite3_errmsg(target.handle()));
        return false;
    }
    return true;
}

} // namespace

bool BackupAndClearTradeDB(CUserTradeDB& tradeDb)
{
    std::string backupPath;
    bool copied = false;
    {
        // This scope ends before the file is removed, so the backup's connection no longer holds
        // it open.
        CUserTradeDB backup;
        if (OpenUserDBLogged(backup, L"tbtrade", kBackupKind) == 0)
            return false;
        backupPath = backup.GetFilePath();
        copied = tradeDb.OpenOnce(L"tbtrade", 1) && CopyDatabase(tradeDb, backup);
    }
    if (!copied) {
        std::error_code ignored;
        std::filesystem::remove(backupPath, ignored);
        return false;
    }
    // One transaction covers both tables, so sub-orders are not left without their trades.
    // Clearing tables that were already empty also counts as success.
    return tradeDb.ExecDMLWide(L"begin transaction; delete from trade; delete from tradeorder; "
                               L"commit;") >= 0;
}

bool BackupAndClearTradeDB()
{
    return BackupAndClearTradeDB(g_TradeDB);
}
