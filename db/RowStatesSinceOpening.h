#pragma once

// The row states of the trade database (dbstate of trade and tradeorder: 1
// unchanged, 2 updated, 3 added since the opening). Every opening marks all
// stored rows unchanged; rewriting the rows a year's downloads changed takes
// seconds, so the opening notes those rows, rewrites the first of them and
// leaves the rest to a worker thread in transactions sized to hold the
// connection only briefly, freeing it between them. Until the work
// is done the connection answers for it: a list shows 1 for a noted row,
// and any other statement that reads the states has the rest rewritten on
// its own thread first. A row whose state a writer sets after the opening
// keeps what the writer stored. Nothing of this is stored in the file: a
// file left half rewritten is marked again by the next opening, and older
// versions see an ordinary file.

#include "db/SQLite3DBEx.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

struct sqlite3_context;
struct sqlite3_value;

class RowStatesSinceOpening : public PendingStoredValues {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// Rows the opening rewrites itself and the worker's first transaction.
    static constexpr size_t kBatchRows = 2000;
    /// The time each of the worker's transactions is sized to hold the
    /// connection, the sync of its commit included: well under what a
    /// seller notices, on a busy machine too.
    static constexpr std::chrono::milliseconds kTransactionTime{30};
    static constexpr size_t kMinTransactionRows = 100;
    static constexpr size_t kMaxTransactionRows = 20000;

    /// Runs `openingSql` (the opening's indexes) and rewrites the first
    /// batch in one transaction, then starts the worker. Raises
    /// CppSQLite3Exception when that transaction fails; the file is then as
    /// it was. `startWorker` false leaves the rest to Finish (tests);
    /// `clock` times the worker's transactions.
    static std::shared_ptr<RowStatesSinceOpening>
    Begin(CSQLite3DBEx& db, const std::string& openingSql, bool startWorker = true,
          Clock clock = &std::chrono::steady_clock::now);

    RowStatesSinceOpening(CSQLite3DBEx& db, Clock clock);
    ~RowStatesSinceOpening() override;
    RowStatesSinceOpening(const RowStatesSinceOpening&) = delete;
    RowStatesSinceOpening& operator=(const RowStatesSinceOpening&) = delete;

    bool Pending() const override { return !m_done; }
    bool Covers(const char* table, const char* column) const override;
    bool Mentions(const char* sql) const override;
    bool Answers(const char* table, int64_t rowId) const override;
    const char* Answer() const override { return "1"; }
    /// The rest in one transaction of the caller's thread (inside the
    /// caller's transaction when one is open).
    void Finish() override;
    void Stop() override;

private:
    enum : int { kTrade = 0, kOrder = 1, kTables = 2 };

    void Prepare();
    void NoteRows();
    /// One transaction of at most `maxRows` rows of the work, or a part of
    /// the caller's open one; under the statement lock. The rows it took, 0
    /// when nothing is left.
    size_t RunBatch(size_t maxRows);
    void Work();
    bool Written(int table, int64_t rowId) const;

    static void MarkWritten(sqlite3_context* context, int argc, sqlite3_value** argv);
    static int Committed(void* self);
    static void RolledBack(void* self);

    CSQLite3DBEx& m_db;
    Clock m_clock;
    mutable std::mutex m_stateLock;       // innermost: never held while taking the statement lock
    std::vector<int64_t> m_rows[kTables]; ///< noted at the opening, ascending
    size_t m_next[kTables] = {0, 0};
    /// Rows whose state a writer set since the opening; m_writing holds
    /// those of the transaction still open.
    std::unordered_set<int64_t> m_written[kTables];
    std::unordered_set<int64_t> m_writing[kTables];
    bool m_workInOpenTransaction = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};
