/*
 * Batch trade operations run through the loop here: it opens the trade database, looks up each
 * tid's stored row and hands it to a callback, which can store a platform change with the two
 * setters. Lookup and setters each take the statement lock, prepare, bind, step and finalize
 * before returning, so no statement or lock is held while the callback runs. Failures of single
 * trades are logged and remembered in the result, but do not end the loop.
 */
#include "trades/LocalTradeRow.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"

#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace {

// Lets unique_ptr release a statement on every return path, early error returns included.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Callers hold the statement lock, so the error text read here belongs to this prepare. On failure
// SQLite leaves the handle null and there is nothing to finalize.
Statement Prepare(CUserDB& db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &raw, nullptr) != SQLITE_OK) {
        LogError("trade row statement failed: %s (%s)", sqlite3_errmsg(db.handle()), sql);
        return nullptr;
    }
    return Statement(raw);
}

std::wstring ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return Utf8ToWide(text != nullptr ? text : "");
}

// The statement must take its value as ?1 and the row id as ?2: bind fills the first, this
// function the second. The statement is declared after the lock and so is finalized before the
// lock is released.
template <typename Bind> bool RunUpdate(CUserDB& db, const char* sql, int64_t id, Bind&& bind)
{
    std::lock_guard lock(db.StatementLock());
    Statement statement = Prepare(db, sql);
    if (!statement)
        return false;
    bind(statement.get());
    sqlite3_bind_int64(statement.get(), 2, id);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        LogError("trade row write failed: %s (%s)", sqlite3_errmsg(db.handle()), sql);
        return false;
    }
    // The count is read while the lock is still held, before another write can replace it. SQLite
    // counts matched rows, so writing the same value again still gives true, while an unknown id
    // gives false.
    return sqlite3_changes(db.handle()) > 0;
}

} // namespace

LocalTradeLookup FindLocalTradeRow(CUserDB& db, const std::wstring& tid, LocalTradeRow& row)
{
    std::lock_guard lock(db.StatementLock());
    Statement statement =
        Prepare(db, "select id,seller_nick,seller_memo from trade where tid=?1 limit 1;");
    if (!statement)
        return LocalTradeLookup::Failed;
    const std::string key = WideToUtf8A(tid);
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_DONE)
        return LocalTradeLookup::NotStored;
    if (step != SQLITE_ROW) {
        LogError("trade row lookup failed: %s", sqlite3_errmsg(db.handle()));
        return LocalTradeLookup::Failed;
    }
    row.id = sqlite3_column_int64(statement.get(), 0);
    row.sellerNick = ColumnText(statement.get(), 1);
    // Column texts belong to the statement and end with it, so they are converted into the row's
    // own strings here.
    row.sellerMemo = ColumnText(statement.get(), 2);
    return LocalTradeLookup::Found;
}

bool SetLocalSellerMemo(CUserDB& db, int64_t id, const std::wstring& memo)
{
    const std::string text = WideToUtf8A(memo);
    return RunUpdate(db, "update trade set seller_memo=?1 where id=?2;", id,
                     [&](sqlite3_stmt* statement) {
                         sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT);
                     });
}

bool SetLocalSellerFlag(CUserDB& db, int64_t id, int flag)
{
    return RunUpdate(db, "update trade set seller_flag=?1 where id=?2;", id,
                     [&](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 1, flag); });
}

int ForEachLocalTrade(const std::vector<std::wstring>& tids, const TradeOperationRun& run,
                      const wchar_t* cancelLine,
                      const std::function<int(const std::wstring& tid, const LocalTradeRow& row,
                                              CUserDB& db)>& oneTrade)
{
    CUserDB* db = OpenTradeDB(run.context);
    if (db == nullptr) {
        run.sink.Log(LogSeverity::Error, L"无法打开订单数据库");
        return 0;
    }
    int result = 1;
    run.progress.SetProgressRange(static_cast<int>(tids.size()));
    for (const std::wstring& tid : tids) {
        // Trades handled before the stop keep their changes. With five tids and a stop seen before
        // the third, two were processed and the result is 0.
        if (run.stop.IsSet()) {
            run.sink.Log(LogSeverity::Error, cancelLine);
            return 0;
        }
        if (!tid.empty()) {
            LocalTradeRow row;
            const LocalTradeLookup found = FindLocalTradeRow(*db, tid, row);
            if (found == LocalTradeLookup::NotStored) {
                run.sink.Log(LogSeverity::Error, L"订单号：" + tid + L"  本地数据不存在");
                result = 0;
            } else if (found == LocalTradeLookup::Failed) {
                run.sink.Log(LogSeverity::Error, L"订单号：" + tid + L"  读取本地订单失败");
                result = 0;
            } else if (oneTrade(tid, row, *db) == 0) {
                result = 0;
            }
        }
        // Empty and failed tids step too, otherwise the bar would not reach its range.
        run.progress.StepProgress();
    }
    return result;
}
