/*
 * Puts the throwing calls of the base connection behind one lock and turns their errors into
 * result values. Plain reads pass through Guarded and writes through RunDML, while the wide-text
 * overloads convert to UTF-8 and end in the narrow ones. Script runs and chunked reads take the
 * lock and catch for themselves, because they hand control to a callback. The lock is recursive,
 * so such a callback may call the wrappers again on the same thread.
 */
#include "db/SQLite3DBEx.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/SqlText.h"

#include <climits>

namespace {

void LogFailedStatement(const char* sql)
{
    LogDebug("%s", MaskSqlLiterals(sql ? sql : "").c_str());
}

bool IsEmptyText(const char* sql)
{
    return !sql || !*sql;
}

} // namespace

CSQLite3DBEx::CSQLite3DBEx() = default;

CSQLite3DBEx::~CSQLite3DBEx()
{
    // Closing here, under the lock, waits for a wrapper call still running on another thread. It
    // cannot be left to the base destructor, which runs after m_lock is destroyed.
    std::lock_guard guard(m_lock);
    close();
}

// Runs a reading call under the lock; a failure gives the empty result.
template <typename Result, typename Call> Result CSQLite3DBEx::Guarded(const char* sql, Call&& call)
{
    std::lock_guard guard(m_lock);
    try {
        return call();
    } catch (...) {
        LogFailedStatement(sql);
        return Result();
    }
}

CppSQLite3Table CSQLite3DBEx::GetTable(const char* sql)
{
    return Guarded<CppSQLite3Table>(sql, [&] { return getTable(sql); });
}

CppSQLite3Query CSQLite3DBEx::ExecQuery(const char* sql)
{
    return Guarded<CppSQLite3Query>(sql, [&] { return execQuery(sql); });
}

int CSQLite3DBEx::RunDML(const char* sql, bool wantRowId)
{
    if (IsEmptyText(sql))
        return -1;
    // Taken before the transaction state is read, so no wrapper on another thread can open or end
    // a transaction between this reading and the rollback decision below.
    std::lock_guard guard(m_lock);
    const bool callerTransaction = inTransaction();
    try {
        const int changes = execDML(sql);
        // Read under the same lock as the insert; otherwise another thread's insert through the
        // wrappers could replace the row id first.
        return wantRowId ? static_cast<int>(lastRowId()) : changes;
    } catch (...) {
        // A text such as "begin; ...; commit;" that fails part-way leaves its
        // transaction open; a transaction the caller opened earlier stays his.
        if (!callerTransaction && inTransaction()) {
            try {
                execDML("rollback;");
            } catch (...) {
            }
        }
        LogFailedStatement(sql);
        return -2;
    }
}

bool CSQLite3DBEx::ExecScriptsInTransaction(const std::vector<const SqlScript*>& scripts,
                                            const std::function<void()>& beforeCommit)
{
    std::lock_guard guard(m_lock);
    bool opened = false;
    // Names the text about to run, so the handler logs the right one. An exception from
    // beforeCommit is logged under the last script, or under the begin when the list is empty.
    const char* failed = "begin transaction;";
    try {
        // SQLite refuses a begin inside an open transaction. The flag then stays false and the
        // handler leaves the caller's transaction alone.
        execDML(failed);
        opened = true;
        for (const SqlScript* script : scripts) {
            failed = script->Text().c_str();
            execScript(*script);
        }
        if (beforeCommit)
            beforeCommit();
        failed = "commit;";
        execDML(failed);
        return true;
    } catch (...) {
        if (opened && inTransaction()) {
            try {
                execDML("rollback;");
            } catch (...) {
            }
        }
        LogFailedStatement(failed);
        return false;
    }
}

int CSQLite3DBEx::ExecDML(const char* sql)
{
    return RunDML(sql, false);
}

int CSQLite3DBEx::ExecInsert(const char* sql)
{
    return RunDML(sql, true);
}

CppSQLite3Table CSQLite3DBEx::GetTableWide(std::wstring_view sql)
{
    return GetTable(WideToUtf8A(sql));
}

CppSQLite3Table CSQLite3DBEx::GetReadOnlyTableWide(std::wstring_view sql)
{
    CppSQLite3Table whole;
    // The sink replaces the table on each call, so the chunk size is the largest int to get all
    // rows in one piece. When the read is refused, the sink has stored nothing and the empty table
    // is returned.
    ReadOnlyTableChunksWide(sql, INT_MAX, [&whole](CppSQLite3Table& table) {
        whole = std::move(table);
        return true;
    });
    return whole;
}

bool CSQLite3DBEx::ReadOnlyTableChunksWide(std::wstring_view sql, int chunkRows,
                                           const TableChunkSink& sink)
{
    const std::string text = WideToUtf8A(sql);
    std::lock_guard guard(m_lock);
    try {
        return readOnlyTableChunks(text.c_str(), chunkRows, sink);
    } catch (const CppSQLite3Exception& error) {
        LogError("query refused or failed: %d %s", error.errorCode(), error.errorMessage());
    } catch (...) {
        LogError("query failed");
    }
    LogFailedStatement(text.c_str());
    return false;
}

CppSQLite3Query CSQLite3DBEx::ExecQueryWide(std::wstring_view sql)
{
    return ExecQuery(WideToUtf8A(sql));
}

int CSQLite3DBEx::ExecDMLWide(std::wstring_view sql)
{
    return ExecDML(WideToUtf8A(sql));
}

int CSQLite3DBEx::ExecInsertWide(std::wstring_view sql)
{
    return ExecInsert(WideToUtf8A(sql));
}

CppSQLite3Table CSQLite3DBEx::GetTableWide(const wchar_t* sql)
{
    // A string_view must not be built from a null pointer, so null becomes the empty text here and
    // in the overloads below. For ExecDMLWide and ExecInsertWide that ends in -1.
    return GetTableWide(std::wstring_view(sql ? sql : L""));
}

CppSQLite3Query CSQLite3DBEx::ExecQueryWide(const wchar_t* sql)
{
    return ExecQueryWide(std::wstring_view(sql ? sql : L""));
}

int CSQLite3DBEx::ExecDMLWide(const wchar_t* sql)
{
    return ExecDMLWide(std::wstring_view(sql ? sql : L""));
}

int CSQLite3DBEx::ExecInsertWide(const wchar_t* sql)
{
    return ExecInsertWide(std::wstring_view(sql ? sql : L""));
}
