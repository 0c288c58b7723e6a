#pragma once

// A thin class wrapper over SQLite in the manner of CppSQLite3: a connection,
// a stepped query, a fully read table and the exception they raise. Errors of
// this layer are exceptions; the database classes above it turn them into
// result values at their statement wrappers.
//
// Connections open in SQLite's serialized mode through the cipher VFS, so a
// query returned by one thread may be stepped while another uses the
// connection.

#include "db/StatementCache.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

/// Code of the wrapper's own errors ("Database not open", ...).
constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
public:
    CppSQLite3Exception(int errorCode, std::string message);

    int errorCode() const { return m_errorCode; }
    const char* errorMessage() const { return m_message.c_str(); }

private:
    int m_errorCode;
    std::string m_message;
};

/// Stored values of a connection that work still under way has not yet
/// brought to what their readers must get (the opening's reset of the row
/// states). The connection consults it while the work is pending: a list
/// read gets the covered columns answered row by row, any other statement
/// that reads them has the work finished first, on its own thread.
class PendingStoredValues {
public:
    virtual ~PendingStoredValues() = default;
    virtual bool Pending() const = 0;
    /// Whether the column of the table is one the work rewrites.
    virtual bool Covers(const char* table, const char* column) const = 0;
    /// Whether the text may read a covered column (a cheap check of its words).
    virtual bool Mentions(const char* sql) const = 0;
    /// Whether the covered value of row `rowId` of `table` reads as `answer`
    /// instead of the stored one.
    virtual bool Answers(const char* table, int64_t rowId) const = 0;
    virtual const char* Answer() const = 0;
    /// Does the rest of the work on the calling thread.
    virtual void Finish() = 0;
    /// Ends the work on this connection (it is about to close or to get
    /// other work); what answers were given stay valid.
    virtual void Stop() = 0;
};

/// A result column whose values pending work answers for, with the result
/// column of the row id they belong to.
struct AnsweredColumn {
    int column;
    int rowIdColumn;
    std::string table;
};

/// The rows of a compiled statement, stepped one at a time. A query without a
/// statement (what a failed compile leaves) raises on every question.
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3_stmt* statement, bool eof);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    int numFields() const;
    int fieldIndex(const char* name) const;
    const char* fieldName(int field) const;
    /// The field as text; null for SQL NULL.
    const char* fieldValue(int field) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int field) const;
    int getIntField(int field, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const;
    int64_t getInt64Field(int field, int64_t nullValue = 0) const;
    double getFloatField(int field, double nullValue = 0.0) const;
    const char* getStringField(int field, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;

    bool eof() const;
    void nextRow();
    void finalize();
    /// Gives the statement back to the caller, who keeps it prepared.
    sqlite3_stmt* release();

    /// The columns' values are answered by the pending work as rows are read.
    void answerFor(std::shared_ptr<const PendingStoredValues> pending,
                   std::vector<AnsweredColumn> columns);

private:
    void checkVM() const;
    void checkField(int field) const;
    bool answered(int field) const;

    sqlite3_stmt* m_statement = nullptr;
    bool m_eof = true;
    int m_columns = 0;
    std::shared_ptr<const PendingStoredValues> m_pending;
    std::vector<AnsweredColumn> m_answered;
};

/// A whole result held as text (SQLite's get-table form). The empty table of
/// a failed statement has 0 rows and 0 fields and raises on field access.
class CppSQLite3Table {
public:
    CppSQLite3Table() = default;
    /// Takes over a result of sqlite3_get_table.
    CppSQLite3Table(char** results, int rows, int columns);
    /// Holds the texts itself: `values` are the column names, then each
    /// row's fields, each a zero-terminated text at its offset in `text`
    /// (-1 for NULL).
    CppSQLite3Table(std::vector<char> text, const std::vector<std::ptrdiff_t>& values, int rows,
                    int columns);
    ~CppSQLite3Table();
    CppSQLite3Table(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table(const CppSQLite3Table&) = delete;
    CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;

    int numFields() const { return m_columns; }
    int numRows() const { return m_rows; }
    const char* fieldName(int field) const;
    /// The field of the current row as text; null for SQL NULL.
    const char* fieldValue(int field) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int field) const;
    int getIntField(int field, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const;
    const char* getStringField(int field, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    /// Selects the current row (0-based).
    void setRow(int row);
    void finalize();

private:
    void checkResults() const;
    int indexOf(const char* name) const;

    struct OwnedCells {
        std::vector<char> text;
        std::vector<char*> cells;
    };

    char** m_results = nullptr;
    std::unique_ptr<OwnedCells> m_owned; ///< set: m_results points into it
    int m_rows = 0;
    int m_columns = 0;
    int m_currentRow = 0;
};

/// One SQLite connection.
class CppSQLite3DB {
public:
    CppSQLite3DB();
    virtual ~CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

    /// Opens (creating when missing) the file, UTF-8 path, read-write,
    /// through the cipher VFS, and sets the busy timeout.
    void open(const char* file);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    /// Keys schema "main" before any statement, keeps temporary storage in
    /// memory, and checks the key by reading the schema: a key that does not
    /// fit the file raises SQLITE_NOTADB with "wrong database key". An empty
    /// key leaves the file plaintext.
    void key(const std::string& passphrase);

    /// Runs every statement of the text; the change count of the last one.
    int execDML(const char* sql);
    /// The same for a text split beforehand.
    int execScript(const SqlScript& script);
    /// Compiles the first statement and steps it to its first row.
    CppSQLite3Query execQuery(const char* sql);
    CppSQLite3Table getTable(const char* sql);
    /// The whole result of exactly one statement that reads only; a text
    /// holding a second statement, or a statement that writes, raises
    /// CPPSQLITE_ERROR without running anything.
    CppSQLite3Table getReadOnlyTable(const char* sql);
    /// Takes the rows of readOnlyTableChunks a table at a time; false stops the read.
    using TableChunkSink = std::function<bool(CppSQLite3Table& chunk)>;
    /// getReadOnlyTable's statement with its refusals, its rows handed to the
    /// sink as they are stepped, in tables of at most chunkRows rows (each
    /// with the column names; the last one may be empty). False when the sink
    /// stopped the read.
    bool readOnlyTableChunks(const char* sql, int chunkRows, const TableChunkSink& sink);
    /// The first field of the first row as a number.
    int execScalar(const char* sql);
    bool tableExists(const char* table);

    int64_t lastRowId() const;
    bool inTransaction() const;
    /// A statement that finds the file locked by another connection tries
    /// again every millisecond until this much time has passed.
    void setBusyTimeout(int milliseconds);
    sqlite3* handle() const { return m_db; }

    /// The connection's pending work on stored values; the one it replaces
    /// is stopped. close() stops it too.
    void setPendingValues(std::shared_ptr<PendingStoredValues> pending);
    /// Finishes the pending work now, for a caller about to read or write
    /// the covered values in any way (the SQL tool).
    void finishPendingValues();

protected:
    void checkDB() const;

    sqlite3* m_db = nullptr;
    /// How long a statement waits for another connection's lock, and since
    /// when the current wait runs.
    struct BusyWait {
        int timeoutMs = 60000;
        std::chrono::steady_clock::time_point since;
    };
    BusyWait m_busyWait;
    /// SQLite's busy handler for m_busyWait.
    static int pollWhileBusy(void* state, int tries);

private:
    /// The pending work when the statement(s) of the text read covered
    /// values; null otherwise. `byWords`: only texts that name a covered
    /// column are compiled to find out.
    PendingStoredValues* pendingReaderOf(const char* sql, bool byWords);
    sqlite3_stmt* prepareCounting(const char* sql, const char** tail, int& coveredReads);
    /// Compiles the first statement of the text. One that reads covered
    /// values only as result columns beside their row ids gets them in
    /// `answered`; one that reads them otherwise has the work finished first.
    sqlite3_stmt* prepareAnswered(const char* sql, const char** tail,
                                  std::vector<AnsweredColumn>& answered);

    StatementCache m_statements;
    std::shared_ptr<PendingStoredValues> m_pending;
};
