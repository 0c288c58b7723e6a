/*
 * Writes everything that marks a package as printed under the database's statement lock, as one
 * transaction. MarkStatements builds the two updates and the per-sub-order log insert as one text;
 * MarkWaybillPrinted runs it, adds the package's own log row through AddOperLog, and then commits.
 */
#include "printing/MarkWaybillPrinted.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "db/UserDB.h"

#include <mutex>

namespace {

/// The package's statements; values are quoted literals, which the
/// statement cache binds as parameters, so every package reuses one
/// compiled form of each.
std::wstring MarkStatements(const std::wstring& id, const std::wstring& time)
{
    const std::wstring quotedId = SqlQuote(id);
    const std::wstring quotedTime = SqlQuote(time);
    // The sub-orders are found through package_oid both for the flags and for the log rows, and
    // one time text is used throughout, so all these rows carry the same moment.
    return L"update packageinfo set is_express_print=1,express_print_time=" + quotedTime +
           L" where id=" + quotedId +
           L";update tradeorder set printexpress_flag=1,printexpress_time=" + quotedTime +
           L" where oid in (select oid from package_oid where package_id=" + quotedId +
           L");insert into oper_log(tid,oid,packageid,opertype,desc,created) select tid,oid,'' as "
           L"packageid,'2' as opertype,'' as desc," +
           quotedTime + L" as created from package_oid where package_id=" + quotedId + L";";
}

} // namespace

bool MarkWaybillPrinted(CUserDB& db, int packageId, const std::wstring& printTime)
{
    if (!db.IsOpened() && !db.OpenOnce(L"tbtrade", 1))
        return false;
    const std::wstring id = std::to_wstring(packageId);
    bool committed = false;
    {
        // Held from begin to commit, so that no other holder of this lock can slip a statement
        // into the open transaction.
        std::lock_guard guard(db.StatementLock());
        if (db.ExecDML("begin transaction;") >= 0) {
            // The chain stops at the first negative result; a failed commit also ends in the
            // rollback below.
            committed = db.ExecDMLWide(MarkStatements(id, printTime)) >= 0 &&
                        db.AddOperLog(L"", L"", id, OperLogType::WaybillPrinted, L"") >= 0 &&
                        db.ExecDML("commit;") >= 0;
            if (!committed)
                db.ExecDML("rollback;");
        }
    }
    if (!committed)
        LogError("package %d could not be marked as printed at %ls", packageId, printTime.c_str());
    return committed;
}
