/*
 * Compiles the select on the first Find and keeps the statement, so later keys cost only a reset,
 * a bind and a step. With a batch size set, Find also opens and closes the read transactions
 * around groups of keys. The database object must outlive the lookup, whose destructor still uses
 * its lock and handle.
 */
#include "db/PreparedLookup.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseKey.h"

#include <sqlite3.h>

CPreparedLookup::CPreparedLookup(CSQLite3DBEx& db, std::string sql, int batch)
    : m_db(db), m_sql(std::move(sql)), m_batch(batch)
{
}

CPreparedLookup::~CPreparedLookup()
{
    std::lock_guard guard(m_db.StatementLock());
    sqlite3_finalize(m_statement);
    EndBatch();
}

void CPreparedLookup::EndBatch()
{
    // Commit is an error outside a transaction, hence the check; the count restarts either way.
    if (m_inBatch > 0 && m_db.isOpen() && m_db.inTransaction())
        sqlite3_exec(m_db.handle(), "commit;", nullptr, nullptr, nullptr);
    m_inBatch = 0;
}

bool CPreparedLookup::Find(const std::wstring& key,
                           const std::function<void(const CppSQLite3Query&)>& read)
{
    std::lock_guard guard(m_db.StatementLock());
    if (!m_db.isOpen())
        return false;
    if (!m_statement &&
        sqlite3_prepare_v2(m_db.handle(), m_sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
        LogError("lookup cannot be compiled: %s", sqlite3_errmsg(m_db.handle()));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    if (m_batch > 0) {
        // A full batch is closed by the next key, not by its own last one: with a batch of 2, the
        // third Find commits and begins again. The final batch stays open until the destructor.
        if (m_inBatch == m_batch)
            EndBatch();
        if (m_inBatch++ == 0)
            sqlite3_exec(m_db.handle(), "begin;", nullptr, nullptr, nullptr);
    }
    sqlite3_reset(m_statement);
    const std::string text = WideToUtf8A(key);
    sqlite3_bind_text(m_statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            LogError("lookup failed: %s", sqlite3_errmsg(m_db.handle()));
        sqlite3_reset(m_statement);
        return false;
    }
    CppSQLite3Query row(m_statement, false);
    try {
        read(row);
    } catch (...) {
        // Taking the statement back on both paths keeps it for the next key.
        m_statement = row.release();
        sqlite3_reset(m_statement);
        throw;
    }
    m_statement = row.release();
    sqlite3_reset(m_statement);
    return true;
}

std::unique_ptr<CSQLite3DBEx> OpenReadConnection(const std::string& filePath)
{
    auto db = std::make_unique<CSQLite3DBEx>();
    try {
        db->open(filePath.c_str());
        db->key(DatabaseKey());
    } catch (const CppSQLite3Exception& error) {
        LogError("second connection on %s cannot be opened: %s", filePath.c_str(),
                 error.errorMessage());
        return nullptr;
    }
    return db;
}
