#include "db/RowStatesSinceOpening.h"

#include "common/Log.h"
#include "db/TimedBatchRows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <strings.h>

namespace {

constexpr const char* kTableNames[] = {"trade", "tradeorder"};

// A writer that sets a state other than 1 (an update of dbstate, or an
// insert that carries one) takes its row out of the work. The worker's own
// rewrites store 1 and are not seen here. Temporary: nothing reaches the file.
constexpr const char* kWriteTriggers =
    "create temp trigger if not exists dax_trade_state_set after update of dbstate on "
    "main.trade when new.dbstate is not 1 begin select dax_row_state_written(0,new.id); end;"
    "create temp trigger if not exists dax_trade_state_added after insert on main.trade "
    "when new.dbstate is not 1 begin select dax_row_state_written(0,new.id); end;"
    "create temp trigger if not exists dax_tradeorder_state_set after update of dbstate on "
    "main.tradeorder when new.dbstate is not 1 begin select dax_row_state_written(1,new.id); "
    "end;"
    "create temp trigger if not exists dax_tradeorder_state_added after insert on "
    "main.tradeorder when new.dbstate is not 1 begin select dax_row_state_written(1,new.id); "
    "end;";

int TableIndex(const char* table)
{
    for (int i = 0; i < 2; ++i)
        if (strcasecmp(table, kTableNames[i]) == 0)
            return i;
    return -1;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw CppSQLite3Exception(rc, std::move(text));
    }
}

void RollBackOpenTransaction(sqlite3* db)
{
    if (sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
}

// What the triggers call once this work is gone: the connection may outlive it.
void IgnoreWritten(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_null(context);
}

} // namespace

RowStatesSinceOpening::RowStatesSinceOpening(CSQLite3DBEx& db, Clock clock)
    : m_db(db), m_clock(std::move(clock))
{
}

// A query may hold the work past its connection: only the thread is ended here.
RowStatesSinceOpening::~RowStatesSinceOpening()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

std::shared_ptr<RowStatesSinceOpening> RowStatesSinceOpening::Begin(CSQLite3DBEx& db,
                                                                    const std::string& openingSql,
                                                                    bool startWorker, Clock clock)
{
    auto states = std::make_shared<RowStatesSinceOpening>(db, std::move(clock));
    sqlite3* handle = db.handle();
    try {
        states->Prepare();
        // An older file gets the indexes in the same transaction as the
        // first rewrite, so an opening that cannot write (a full disk)
        // fails and leaves the file as it was.
        Exec(handle, "begin transaction;" + openingSql);
        states->NoteRows();
        states->RunBatch(kBatchRows);
        Exec(handle, "commit;");
    } catch (...) {
        RollBackOpenTransaction(handle);
        states->Stop();
        throw;
    }
    if (startWorker && states->Pending())
        states->m_worker = std::thread([raw = states.get()] { raw->Work(); });
    return states;
}

void RowStatesSinceOpening::Prepare()
{
    sqlite3* db = m_db.handle();
    if (const int rc = sqlite3_create_function_v2(db, "dax_row_state_written", 2, SQLITE_UTF8, this,
                                                  MarkWritten, nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, sqlite3_errmsg(db));
    Exec(db, kWriteTriggers);
    sqlite3_commit_hook(db, Committed, this);
    sqlite3_rollback_hook(db, RolledBack, this);
}

void RowStatesSinceOpening::NoteRows()
{
    for (int t = 0; t < kTables; ++t) {
        // Read through the partial state index: the work grows with the
        // rows changed, not with the database.
        CppSQLite3Query rows = m_db.execQuery(
            (std::string("select id from main.") + kTableNames[t] + " where dbstate<>1;").c_str());
        std::vector<int64_t>& ids = m_rows[t];
        for (; !rows.eof(); rows.nextRow())
            ids.push_back(rows.getInt64Field(0));
        std::sort(ids.begin(), ids.end());
    }
}

bool RowStatesSinceOpening::Covers(const char* table, const char* column) const
{
    return strcasecmp(column, "dbstate") == 0 && TableIndex(table) >= 0;
}

bool RowStatesSinceOpening::Mentions(const char* sql) const
{
    return strcasestr(sql, "dbstate") != nullptr;
}

bool RowStatesSinceOpening::Written(int table, int64_t rowId) const
{
    return m_written[table].count(rowId) > 0 || m_writing[table].count(rowId) > 0;
}

bool RowStatesSinceOpening::Answers(const char* table, int64_t rowId) const
{
    const int t = TableIndex(table);
    if (t < 0 || m_done)
        return false;
    std::lock_guard guard(m_stateLock);
    return std::binary_search(m_rows[t].begin(), m_rows[t].end(), rowId) && !Written(t, rowId);
}

size_t RowStatesSinceOpening::RunBatch(size_t maxRows)
{
    std::string ids;
    int table = 0;
    size_t from = 0;
    size_t taken = 0;
    const bool ownTransaction = !m_db.inTransaction();
    {
        std::lock_guard guard(m_stateLock);
        if (m_done)
            return 0;
        for (; table < kTables && ids.empty(); ++table) {
            from = m_next[table];
            const std::vector<int64_t>& rows = m_rows[table];
            while (m_next[table] < rows.size() && taken < maxRows) {
                const int64_t id = rows[m_next[table]++];
                if (Written(table, id))
                    continue;
                if (!ids.empty())
                    ids += ',';
                ids += std::to_string(id);
                ++taken;
            }
        }
        if (ids.empty()) {
            m_done = true;
            m_workInOpenTransaction = m_workInOpenTransaction || !ownTransaction;
            return 0;
        }
        --table;
    }
    std::string sql = ownTransaction ? "begin transaction;" : "";
    sql += std::string("update main.") + kTableNames[table] +
           " set dbstate=1 where dbstate<>1 and id in(" + ids + ");";
    if (ownTransaction)
        sql += "commit;";
    try {
        Exec(m_db.handle(), sql);
    } catch (...) {
        if (ownTransaction)
            RollBackOpenTransaction(m_db.handle());
        std::lock_guard guard(m_stateLock);
        m_next[table] = from;
        throw;
    }
    if (!ownTransaction) {
        std::lock_guard guard(m_stateLock);
        m_workInOpenTransaction = true;
    }
    return taken;
}

void RowStatesSinceOpening::Finish()
{
    std::lock_guard lock(m_db.StatementLock());
    sqlite3* db = m_db.handle();
    // The caller waits for all that is left: in one transaction it costs
    // one sync of the disk instead of one a batch, and a cache that holds
    // its pages until the commit spares the syncs of spilling them.
    const bool ownTransaction = !m_db.inTransaction();
    std::string cacheSize;
    try {
        cacheSize = std::to_string(m_db.execScalar("PRAGMA cache_size;"));
        Exec(db, "PRAGMA cache_size=-262144;");
        if (ownTransaction)
            Exec(db, "begin transaction;");
        while (RunBatch(std::numeric_limits<size_t>::max()) > 0) {
        }
        if (ownTransaction)
            Exec(db, "commit;");
    } catch (const CppSQLite3Exception& error) {
        if (ownTransaction)
            RollBackOpenTransaction(db);
        LogError("cannot mark the trades unchanged: %s (%d)", error.errorMessage(),
                 error.errorCode());
    }
    if (!cacheSize.empty())
        sqlite3_exec(db, ("PRAGMA cache_size=" + cacheSize + ";").c_str(), nullptr, nullptr,
                     nullptr);
}

void RowStatesSinceOpening::Work()
{
    using namespace std::chrono_literals;
    // The connection is left free between transactions for half the time
    // the last one held it: a thread that waited through it was woken when
    // it ended but may not run at once on a busy machine, and must take the
    // connection before the next one starts.
    constexpr std::chrono::steady_clock::duration kMinPause = 2ms;
    constexpr std::chrono::steady_clock::duration kMaxPause = 50ms;
    TimedBatchRows rows(kBatchRows, kTransactionTime, kMinTransactionRows, kMaxTransactionRows);
    while (!m_stop && !m_done && !m_failed) {
        auto pause = kMinPause;
        {
            // Polled, so a closing connection that holds the lock can stop
            // the worker; a transaction another caller keeps open is waited
            // out.
            std::unique_lock lock(m_db.StatementLock(), std::try_to_lock);
            if (lock.owns_lock() && !m_db.inTransaction()) {
                try {
                    const auto start = m_clock();
                    const size_t taken = RunBatch(rows.Rows());
                    const auto took = m_clock() - start;
                    rows.Took(taken, took);
                    pause = std::clamp<std::chrono::steady_clock::duration>(took / 2, kMinPause,
                                                                            kMaxPause);
                } catch (const CppSQLite3Exception& error) {
                    LogError("cannot mark the trades unchanged: %s (%d)", error.errorMessage(),
                             error.errorCode());
                    m_failed = true;
                }
            }
        }
        std::this_thread::sleep_for(pause);
    }
}

void RowStatesSinceOpening::Stop()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
    if (sqlite3* db = m_db.handle()) {
        sqlite3_create_function_v2(db, "dax_row_state_written", 2, SQLITE_UTF8, nullptr,
                                   IgnoreWritten, nullptr, nullptr, nullptr);
        sqlite3_commit_hook(db, nullptr, nullptr);
        sqlite3_rollback_hook(db, nullptr, nullptr);
    }
}

void RowStatesSinceOpening::MarkWritten(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* self = static_cast<RowStatesSinceOpening*>(sqlite3_user_data(context));
    const int table = sqlite3_value_int(argv[0]);
    if (self && !self->m_done && table >= 0 && table < kTables) {
        std::lock_guard guard(self->m_stateLock);
        self->m_writing[table].insert(sqlite3_value_int64(argv[1]));
    }
    sqlite3_result_null(context);
}

int RowStatesSinceOpening::Committed(void* self)
{
    auto* states = static_cast<RowStatesSinceOpening*>(self);
    std::lock_guard guard(states->m_stateLock);
    for (int t = 0; t < kTables; ++t) {
        states->m_written[t].merge(states->m_writing[t]);
        states->m_writing[t].clear();
    }
    states->m_workInOpenTransaction = false;
    return 0;
}

void RowStatesSinceOpening::RolledBack(void* self)
{
    auto* states = static_cast<RowStatesSinceOpening*>(self);
    std::lock_guard guard(states->m_stateLock);
    for (auto& writing : states->m_writing)
        writing.clear();
    // Rows rewritten inside the caller's transaction are stale again.
    if (states->m_workInOpenTransaction) {
        states->m_next[kTrade] = states->m_next[kOrder] = 0;
        states->m_done = false;
        states->m_workInOpenTransaction = false;
    }
}
