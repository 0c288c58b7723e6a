#include "db/BoundStatement.h"

#include "common/Log.h"
#include "common/TextConversion.h"

#include <mutex>
#include <sqlite3.h>

namespace {

BoundStatementResult Failure(const std::string& sql, std::string error)
{
    LogError("bound statement failed: %s (%s)", error.c_str(), sql.c_str());
    BoundStatementResult result;
    result.error = std::move(error);
    return result;
}

} // namespace

BoundStatementResult RunBoundStatement(CSQLite3DBEx& db, const std::string& sql,
                                       const std::vector<BoundValue>& values)
{
    std::lock_guard guard(db.StatementLock());
    sqlite3* handle = db.handle();
    if (!handle)
        return Failure(sql, "database not open");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK ||
        !statement) {
        std::string error = sqlite3_errmsg(handle);
        sqlite3_finalize(statement);
        return Failure(sql, std::move(error));
    }
    int index = 1;
    for (const BoundValue& value : values) {
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, index++, *number);
        } else {
            const std::string text = WideToUtf8A(std::get<std::wstring>(value));
            sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
    }
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        return Failure(sql, sqlite3_errmsg(handle));
    BoundStatementResult result;
    result.ok = true;
    result.changes = sqlite3_changes(handle);
    result.rowId = sqlite3_last_insert_rowid(handle);
    return result;
}
