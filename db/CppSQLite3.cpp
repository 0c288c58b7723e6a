/*
 * Wraps a SQLite connection, its statements and their result rows in C++ objects that throw
 * CppSQLite3Exception on failure. A connection is opened through the cipher VFS, optionally keyed,
 * and then runs scripts, stepped queries or queries copied whole into tables. While a
 * PendingStoredValues object still has work to do, statements are compiled under an authorizer
 * that counts the reads of columns it covers. Where such a column is merely shown beside its row's
 * id, the pending object supplies the value row by row; otherwise its work is finished before the
 * statement runs. Queries own their statement and tables own their cells, and both hand that
 * ownership on when moved.
 */
#include "db/CppSQLite3.h"

#include "db/CipherVfs.h"

#include <climits>
#include <cstring>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace {

[[noreturn]] void ThrowWrapperError(const char* message)
{
    throw CppSQLite3Exception(CPPSQLITE_ERROR, message);
}

// The connection's message describes its latest failed call, so throw before making another call
// on it. Without a connection the general text for the code is used.
[[noreturn]] void ThrowSqliteError(int code, sqlite3* db)
{
    throw CppSQLite3Exception(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// Takes over a message allocated by SQLite.
[[noreturn]] void ThrowSqliteError(int code, char* message)
{
    // The text is copied before the buffer is freed. A null message falls back to the general text
    // for the code, and sqlite3_free accepts null.
    std::string text = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw CppSQLite3Exception(code, std::move(text));
}

// Counts, while a statement compiles, the columns it reads that pending work
// covers; reads inside triggers and views are not the statement's own.
struct CoveredReads {
    const PendingStoredValues* pending;
    int count = 0;
};

// SQLite calls this for each access it resolves while compiling, so a column named in the result
// and again in the condition counts twice. Returning SQLITE_OK throughout matters: any other
// answer would refuse the statement or blank the column.
int CountCoveredReads(void* context, int action, const char* table, const char* column, const char*,
                      const char* trigger)
{
    auto* reads = static_cast<CoveredReads*>(context);
    if (action == SQLITE_READ && trigger == nullptr && table && column &&
        reads->pending->Covers(table, column))
        ++reads->count;
    return SQLITE_OK;
}

// The result columns that show covered values, each with the id column of
// its table; empty when any covered column has no single id beside it.
std::vector<AnsweredColumn> AnsweredColumns(sqlite3_stmt* statement,
                                            const PendingStoredValues& pending)
{
    // The names come from SQLite's column metadata, which gives the real table and column behind
    // an alias and null for an expression. For "select id, c from t" with c covered, the result is
    // one entry with column 1, id column 0 and table t.
    std::vector<AnsweredColumn> answered;
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
        const char* table = sqlite3_column_table_name(statement, i);
        const char* column = sqlite3_column_origin_name(statement, i);
        if (!table || !column || !pending.Covers(table, column))
            continue;
        int rowId = -1;
        for (int j = 0; j < columns; ++j) {
            const char* other = sqlite3_column_table_name(statement, j);
            const char* origin = sqlite3_column_origin_name(statement, j);
            if (other && origin && std::strcmp(other, table) == 0 &&
                sqlite3_stricmp(origin, "id") == 0) {
                // A second id from the same table, as in a self-join, leaves it open which row the
                // value belongs to. Giving up with an empty list makes prepareAnswered finish the
                // pending work instead.
                if (rowId >= 0)
                    return {};
                rowId = j;
            }
        }
        if (rowId < 0)
            return {};
        answered.push_back({i, rowId, table});
    }
    return answered;
}

// Parsing stops at the first character that is not a digit, so "12abc" gives 12 and a text without
// a leading number gives 0. Only a null text gives nullValue.
int AsInt(const char* text, int nullValue)
{
    return text ? static_cast<int>(std::strtoll(text, nullptr, 10)) : nullValue;
}

} // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, std::string message)
    : m_errorCode(errorCode), m_message(std::move(message))
{
}

// --- CppSQLite3Query --------------------------------------------------------

CppSQLite3Query::CppSQLite3Query(sqlite3_stmt* statement, bool eof)
    : m_statement(statement), m_eof(eof), m_columns(sqlite3_column_count(statement))
{
}

// Hands the statement to the caller, who must finalize it. This object then holds none, so its
// destructor does nothing and its accessors throw.
sqlite3_stmt* CppSQLite3Query::release()
{
    m_eof = true;
    m_columns = 0;
    return std::exchange(m_statement, nullptr);
}

// The source is left without a statement, so only one of the two objects finalizes it.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)),
      m_eof(std::exchange(other.m_eof, true)), m_columns(std::exchange(other.m_columns, 0)),
      m_pending(std::move(other.m_pending)), m_answered(std::move(other.m_answered))
{
}

// The shared pointer keeps the values alive for this query even after the connection has replaced
// or dropped them.
void CppSQLite3Query::answerFor(std::shared_ptr<const PendingStoredValues> pending,
                                std::vector<AnsweredColumn> columns)
{
    m_pending = std::move(pending);
    m_answered = std::move(columns);
}

// The answer does not depend on how far the work got, so the rows may be
// stepped while it goes on.
bool CppSQLite3Query::answered(int field) const
{
    // The row is identified by the id column of the current row, so the statement must stand on a
    // row when this is called.
    if (!m_pending)
        return false;
    for (const AnsweredColumn& a : m_answered)
        if (a.column == field)
            return m_pending->Answers(a.table.c_str(),
                                      sqlite3_column_int64(m_statement, a.rowIdColumn));
    return false;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized first; overwriting the pointer would leak it.
        finalize();
        m_statement = std::exchange(other.m_statement, nullptr);
        m_eof = std::exchange(other.m_eof, true);
        m_columns = std::exchange(other.m_columns, 0);
        m_pending = std::move(other.m_pending);
        m_answered = std::move(other.m_answered);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query()
{
    finalize();
}

void CppSQLite3Query::checkVM() const
{
    if (!m_statement)
        ThrowWrapperError("Null Virtual Machine pointer");
}

void CppSQLite3Query::checkField(int field) const
{
    checkVM();
    if (field < 0 || field >= m_columns)
        ThrowWrapperError("Invalid field index requested");
}

int CppSQLite3Query::numFields() const
{
    checkVM();
    return m_columns;
}

// The match is case-sensitive, and the first of several equal names wins. A null name throws like
// an unknown one.
int CppSQLite3Query::fieldIndex(const char* name) const
{
    checkVM();
    for (int i = 0; name && i < m_columns; ++i) {
        if (const char* column = sqlite3_column_name(m_statement, i);
            column && !std::strcmp(column, name))
            return i;
    }
    ThrowWrapperError("Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int field) const
{
    checkField(field);
    return sqlite3_column_name(m_statement, field);
}

// Text from the statement belongs to SQLite and lasts until the next step, the finalize or a
// conversion of the same column, so copy it to keep it longer.
const char* CppSQLite3Query::fieldValue(int field) const
{
    checkField(field);
    if (answered(field))
        return m_pending->Answer();
    return reinterpret_cast<const char*>(sqlite3_column_text(m_statement, field));
}

const char* CppSQLite3Query::fieldValue(const char* name) const
{
    return fieldValue(fieldIndex(name));
}

// An answered column is never null, whatever the row stores.
bool CppSQLite3Query::fieldIsNull(int field) const
{
    checkField(field);
    return !answered(field) && sqlite3_column_type(m_statement, field) == SQLITE_NULL;
}

int CppSQLite3Query::getIntField(int field, int nullValue) const
{
    // An index out of range matches no answered column, so it reaches fieldIsNull, which checks it
    // and throws.
    if (answered(field))
        return AsInt(m_pending->Answer(), nullValue);
    return fieldIsNull(field) ? nullValue : sqlite3_column_int(m_statement, field);
}

int CppSQLite3Query::getIntField(const char* name, int nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

int64_t CppSQLite3Query::getInt64Field(int field, int64_t nullValue) const
{
    if (answered(field))
        return AsInt(m_pending->Answer(), 0);
    return fieldIsNull(field) ? nullValue : sqlite3_column_int64(m_statement, field);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) const
{
    if (answered(field))
        return AsInt(m_pending->Answer(), 0);
    return fieldIsNull(field) ? nullValue : sqlite3_column_double(m_statement, field);
}

const char* CppSQLite3Query::getStringField(int field, const char* nullValue) const
{
    const char* value = fieldValue(field);
    return value ? value : nullValue;
}

const char* CppSQLite3Query::getStringField(const char* name, const char* nullValue) const
{
    return getStringField(fieldIndex(name), nullValue);
}

bool CppSQLite3Query::eof() const
{
    checkVM();
    return m_eof;
}

// Call this only while eof() is false: SQLite starts a finished statement over when it is stepped
// again, while m_eof would stay true.
void CppSQLite3Query::nextRow()
{
    checkVM();
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return;
    m_eof = true;
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(m_statement);
        // The reset reports the error of the failed step again; rc stands in when the reset
        // returns SQLITE_OK.
        const int code = sqlite3_reset(m_statement);
        ThrowSqliteError(code != SQLITE_OK ? code : rc, db);
    }
}

// May be called repeatedly. The code sqlite3_finalize returns is dropped, because it only repeats
// an error the last step already reported.
void CppSQLite3Query::finalize()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    m_eof = true;
}

// --- CppSQLite3Table --------------------------------------------------------

CppSQLite3Table::CppSQLite3Table(char** results, int rows, int columns)
    : m_results(results), m_rows(rows), m_columns(columns)
{
}

// Takes cells as offsets into one text buffer, with a negative offset for null. The pointers are
// built only after the buffer has reached its final place, since growing it earlier would have
// moved the text under them.
CppSQLite3Table::CppSQLite3Table(std::vector<char> text, const std::vector<std::ptrdiff_t>& values,
                                 int rows, int columns)
    : m_owned(std::make_unique<OwnedCells>()), m_rows(rows), m_columns(columns)
{
    m_owned->text = std::move(text);
    m_owned->cells.reserve(values.size());
    for (std::ptrdiff_t offset : values)
        m_owned->cells.push_back(offset < 0 ? nullptr : m_owned->text.data() + offset);
    m_results = m_owned->cells.data();
}

// m_results may point into the block m_owned holds. Moving the unique_ptr leaves that block where
// it is, so the copied pointer stays valid.
CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept
    : m_results(std::exchange(other.m_results, nullptr)), m_owned(std::move(other.m_owned)),
      m_rows(std::exchange(other.m_rows, 0)), m_columns(std::exchange(other.m_columns, 0)),
      m_currentRow(std::exchange(other.m_currentRow, 0))
{
}

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_results = std::exchange(other.m_results, nullptr);
        m_owned = std::move(other.m_owned);
        m_rows = std::exchange(other.m_rows, 0);
        m_columns = std::exchange(other.m_columns, 0);
        m_currentRow = std::exchange(other.m_currentRow, 0);
    }
    return *this;
}

CppSQLite3Table::~CppSQLite3Table()
{
    finalize();
}

void CppSQLite3Table::checkResults() const
{
    if (!m_results)
        ThrowWrapperError("Null Results pointer");
}

// The first m_columns cells are the column names, so the index found here also serves as the field
// index in every row.
int CppSQLite3Table::indexOf(const char* name) const
{
    checkResults();
    for (int i = 0; name && i < m_columns; ++i) {
        if (m_results[i] && !std::strcmp(m_results[i], name))
            return i;
    }
    ThrowWrapperError("Invalid field name requested");
}

const char* CppSQLite3Table::fieldName(int field) const
{
    checkResults();
    if (field < 0 || field >= m_columns)
        ThrowWrapperError("Invalid field index requested");
    return m_results[field];
}

// Needs a table with at least one row. With 3 columns, row 1 and field 2 give cell (1 + 1) * 3 + 2
// = 8, the last of the nine cells that names and two rows take.
const char* CppSQLite3Table::fieldValue(int field) const
{
    checkResults();
    if (field < 0 || field >= m_columns)
        ThrowWrapperError("Invalid field index requested");
    // Row 0 of the get-table array holds the column names.
    return m_results[(m_currentRow + 1) * m_columns + field];
}

const char* CppSQLite3Table::fieldValue(const char* name) const
{
    return fieldValue(indexOf(name));
}

bool CppSQLite3Table::fieldIsNull(int field) const
{
    return fieldValue(field) == nullptr;
}

int CppSQLite3Table::getIntField(int field, int nullValue) const
{
    return AsInt(fieldValue(field), nullValue);
}

int CppSQLite3Table::getIntField(const char* name, int nullValue) const
{
    return getIntField(indexOf(name), nullValue);
}

const char* CppSQLite3Table::getStringField(int field, const char* nullValue) const
{
    const char* value = fieldValue(field);
    return value ? value : nullValue;
}

const char* CppSQLite3Table::getStringField(const char* name, const char* nullValue) const
{
    return getStringField(indexOf(name), nullValue);
}

void CppSQLite3Table::setRow(int row)
{
    checkResults();
    if (row < 0 || row >= m_rows)
        ThrowWrapperError("Invalid row index requested");
    m_currentRow = row;
}

// Cells built here are freed with m_owned; only an array from sqlite3_get_table may go to
// sqlite3_free_table. Clearing the members makes a second call harmless.
void CppSQLite3Table::finalize()
{
    if (m_owned)
        m_owned.reset();
    else if (m_results)
        sqlite3_free_table(m_results);
    m_results = nullptr;
    m_rows = m_columns = m_currentRow = 0;
}

// --- CppSQLite3DB -----------------------------------------------------------

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB()
{
    close();
}

void CppSQLite3DB::checkDB() const
{
    if (!m_db)
        ThrowWrapperError("Database not open");
}

// Any earlier connection is closed first, and m_db is set only on success, so a failed open leaves
// the object closed. A null name becomes "", which SQLite takes as a private temporary database.
void CppSQLite3DB::open(const char* file)
{
    close();
    // The cast selects the overload that takes a connection; a bare nullptr would fit the message
    // overload equally well.
    if (const int rc = RegisterCipherVfs(); rc != SQLITE_OK)
        ThrowSqliteError(rc, static_cast<sqlite3*>(nullptr));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        file ? file : "", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        kCipherVfsName);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It carries the message and must
        // still be closed, so the text is copied first.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw CppSQLite3Exception(rc, std::move(message));
    }
    m_db = db;
    // A new handle has no busy handler, so the timeout chosen earlier, possibly before any open,
    // is installed again.
    setBusyTimeout(m_busyWait.timeoutMs);
}

// Pending work is stopped while the handle is still open, and the cached statements go before the
// connection does. Calling this on a closed object does nothing more.
void CppSQLite3DB::close()
{
    setPendingValues(nullptr);
    if (m_db) {
        m_statements.Clear();
        // Queries a caller still holds keep the connection alive until finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Call this right after open, before anything reads the file. When the probe fails the exception
// leaves the connection open, so the caller decides whether to close it or try another key.
void CppSQLite3DB::key(const std::string& passphrase)
{
    checkDB();
    if (const int rc =
            CipherKeyDatabase(m_db, "main", passphrase.data(), static_cast<int>(passphrase.size()));
        rc != SQLITE_OK)
        ThrowSqliteError(rc, m_db);
    execDML("PRAGMA temp_store=MEMORY;");
    // SQLite reads nothing until the first statement: probe now, so a key
    // that does not fit shows here rather than in some later statement.
    char* message = nullptr;
    const int rc =
        sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &message);
    if (rc == SQLITE_NOTADB) {
        sqlite3_free(message);
        throw CppSQLite3Exception(SQLITE_NOTADB, "wrong database key");
    }
    if (rc != SQLITE_OK)
        ThrowSqliteError(rc, message);
}

// The object set before is stopped even when the same one is passed again. Null just detaches it.
void CppSQLite3DB::setPendingValues(std::shared_ptr<PendingStoredValues> pending)
{
    if (m_pending)
        m_pending->Stop();
    m_pending = std::move(pending);
}

void CppSQLite3DB::finishPendingValues()
{
    if (m_pending && m_pending->Pending())
        m_pending->Finish();
}

// Compiles the first statement of the text and reports how many covered reads it makes, which is 0
// when no work is pending. Blank text or a lone comment gives a null statement without an error.
sqlite3_stmt* CppSQLite3DB::prepareCounting(const char* sql, const char** tail, int& coveredReads)
{
    CoveredReads reads{m_pending.get()};
    const bool counting = m_pending && m_pending->Pending();
    if (counting)
        sqlite3_set_authorizer(m_db, CountCoveredReads, &reads);
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql ? sql : "", -1, &statement, tail);
    // The message is copied before any other call on the connection. The throw waits until the
    // authorizer is removed, since the authorizer points at a local variable that must not outlive
    // this call.
    std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(m_db);
    if (counting)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    coveredReads = reads.count;
    if (rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, std::move(message));
    return statement;
}

// On return, either `answered` covers all covered reads of the statement, or it is empty and the
// stored values are up to date.
sqlite3_stmt* CppSQLite3DB::prepareAnswered(const char* sql, const char** tail,
                                            std::vector<AnsweredColumn>& answered)
{
    int reads = 0;
    sqlite3_stmt* statement = prepareCounting(sql, tail, reads);
    if (reads == 0 || !statement)
        return statement;
    // A list or a record shows the covered columns: answered row by row.
    // Read in a condition, an order or an expression, they are needed up to
    // date.
    answered = AnsweredColumns(statement, *m_pending);
    // Each covered read must be matched by one shown column. "select id, c from t" has one read
    // and one answer and passes; adding "where c = 1" makes two reads against one answer, so the
    // work is finished.
    if (answered.size() == size_t(reads))
        return statement;
    answered.clear();
    sqlite3_finalize(statement);
    m_pending->Finish();
    // The new count is not looked at, because the stored values can now be read directly.
    return prepareCounting(sql, tail, reads);
}

// Returns the pending object when some statement of the text reads a covered column, so that the
// caller finishes it before running the text. With byWords, a text that Mentions rejects is not
// compiled at all.
PendingStoredValues* CppSQLite3DB::pendingReaderOf(const char* sql, bool byWords)
{
    if (!m_pending || !m_pending->Pending() || !sql || (byWords && !m_pending->Mentions(sql)))
        return nullptr;
    // Compiling runs nothing. A statement that cannot compile before the
    // ones ahead of it ran (a table they create) ends the look.
    int reads = 0;
    // The exception is swallowed because this is only a look ahead; the caller runs the text
    // afterwards and reports its errors then. Reads counted before the failure still count.
    try {
        for (const char* next = sql; next && *next && reads == 0;) {
            const char* tail = nullptr;
            int statementReads = 0;
            sqlite3_finalize(prepareCounting(next, &tail, statementReads));
            reads += statementReads;
            // Without progress in the text the loop would never end.
            if (!tail || tail == next)
                break;
            next = tail;
        }
    } catch (const CppSQLite3Exception&) {
    }
    return reads > 0 ? m_pending.get() : nullptr;
}

int CppSQLite3DB::execDML(const char* sql)
{
    checkDB();
    return execScript(SqlScript(sql ? sql : ""));
}

// Returns the rows changed by the latest insert, update or delete on the connection. A script with
// none of these therefore returns the count left by an earlier one.
int CppSQLite3DB::execScript(const SqlScript& script)
{
    checkDB();
    // Writers name the states only to set them: a text that does not name
    // them is not compiled twice.
    if (PendingStoredValues* pending = pendingReaderOf(script.Text().c_str(), true))
        pending->Finish();
    std::string message;
    if (const int rc = m_statements.Exec(m_db, script, message); rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, std::move(message));
    return sqlite3_changes(m_db);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql)
{
    checkDB();
    std::vector<AnsweredColumn> answered;
    sqlite3_stmt* statement = prepareAnswered(sql, nullptr, answered);
    if (!statement)
        ThrowWrapperError("Empty statement");
    // The first step is taken here, so the query already stands on its first row or at eof, and
    // the caller reads before calling nextRow.
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        CppSQLite3Query query(statement, rc == SQLITE_DONE);
        if (!answered.empty())
            query.answerFor(m_pending, std::move(answered));
        return query;
    }
    // Finalizing returns the code of the failed step, and the connection still holds its message.
    rc = sqlite3_finalize(statement);
    ThrowSqliteError(rc, m_db);
}

CppSQLite3Table CppSQLite3DB::getTable(const char* sql)
{
    checkDB();
    // sqlite3_get_table exposes no statement whose rows could be answered one by one, so any
    // covered read needs the work finished first.
    if (PendingStoredValues* pending = pendingReaderOf(sql, false))
        pending->Finish();
    char** results = nullptr;
    int rows = 0;
    int columns = 0;
    char* message = nullptr;
    const int rc = sqlite3_get_table(m_db, sql, &results, &rows, &columns, &message);
    if (rc != SQLITE_OK) {
        sqlite3_free_table(results);
        ThrowSqliteError(rc, message);
    }
    return CppSQLite3Table(results, rows, columns);
}

CppSQLite3Table CppSQLite3DB::getReadOnlyTable(const char* sql)
{
    CppSQLite3Table whole;
    // The row limit is out of practical reach, so the sink runs once, with the complete result.
    readOnlyTableChunks(sql, INT_MAX, [&whole](CppSQLite3Table& table) {
        whole = std::move(table);
        return true;
    });
    return whole;
}

// Copies the result into tables of at most chunkRows rows, each starting with the column names,
// and passes them to the sink. Returns false when the sink stopped it, otherwise what the sink
// said to the last table.
bool CppSQLite3DB::readOnlyTableChunks(const char* sql, int chunkRows, const TableChunkSink& sink)
{
    checkDB();
    const char* tail = nullptr;
    std::vector<AnsweredColumn> answered;
    sqlite3_stmt* statement = prepareAnswered(sql, &tail, answered);
    int rc = SQLITE_OK;
    if (!statement)
        ThrowWrapperError("Empty statement");
    CppSQLite3Query guard(statement, true); // finalizes the statement on every way out
    // Checked before the first step, so a refused statement has changed nothing.
    if (!sqlite3_stmt_readonly(statement))
        ThrowWrapperError("Statement writes to the database");
    // Compiling what follows runs nothing; only blanks, comments and
    // semicolons may be left.
    if (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        rc = sqlite3_prepare_v2(m_db, tail, -1, &next, nullptr);
        if (next) {
            sqlite3_finalize(next);
            ThrowWrapperError("More than one statement");
        }
        if (rc != SQLITE_OK)
            ThrowSqliteError(rc, m_db);
    }
    const int columns = sqlite3_column_count(statement);
    std::vector<char> text;
    std::vector<std::ptrdiff_t> values;
    // Cells are recorded as offsets because the growing buffer may move. The names "id" and "c"
    // get offsets 0 and 3 and leave 5 bytes in the buffer, terminators included; a null value adds
    // no text and is recorded as -1.
    auto append = [&](const char* value, size_t length) {
        if (!value) {
            values.push_back(-1);
            return;
        }
        values.push_back(std::ptrdiff_t(text.size()));
        text.insert(text.end(), value, value + length);
        text.push_back('\0');
    };
    auto startTable = [&] {
        text.clear();
        values.clear();
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(statement, i);
            append(name ? name : "", name ? std::strlen(name) : 0);
        }
    };
    // The text is moved into the table, which the sink may keep by moving it out in turn. The
    // buffer is then set to a known empty state for the next chunk.
    auto handOver = [&](int rows) {
        CppSQLite3Table table(std::move(text), values, rows, columns);
        text = {};
        return sink(table);
    };
    startTable();
    int rows = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const size_t rowStart = values.size();
        for (int i = 0; i < columns; ++i) {
            // The text is fetched before its length, as SQLite requires: the conversion to text
            // can change the byte count.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            append(value, value ? size_t(sqlite3_column_bytes(statement, i)) : 0);
        }
        for (const AnsweredColumn& a : answered) {
            if (m_pending->Answers(a.table.c_str(),
                                   sqlite3_column_int64(statement, a.rowIdColumn))) {
                // Redirects the cell to the answer appended behind the row; the stored text stays
                // in the buffer unused. With 3 columns the first row starts at cell 3, so column 2
                // is cell 5. The added 1 copies the terminator.
                values[rowStart + a.column] = std::ptrdiff_t(text.size());
                const char* answer = m_pending->Answer();
                text.insert(text.end(), answer, answer + std::strlen(answer) + 1);
            }
        }
        if (++rows == chunkRows) {
            if (!handOver(rows))
                return false;
            startTable();
            rows = 0;
        }
    }
    if (rc != SQLITE_DONE)
        ThrowSqliteError(rc, m_db);
    // The remainder is handed over even when it has no rows. An empty result thus still delivers
    // its column names, and 200 rows in chunks of 100 make three calls, the last with 0 rows.
    return handOver(rows);
}

// Reads the first column of the first row and ignores the rest. A query without rows throws.
int CppSQLite3DB::execScalar(const char* sql)
{
    CppSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1)
        ThrowWrapperError("Invalid scalar query");
    return query.getIntField(0);
}

bool CppSQLite3DB::tableExists(const char* table)
{
    checkDB();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "select count(*) from sqlite_master where type='table' and name=?",
                           -1, &statement, nullptr) != SQLITE_OK)
        ThrowSqliteError(sqlite3_errcode(m_db), m_db);
    // SQLITE_TRANSIENT makes SQLite copy the name, so the binding does not depend on the caller's
    // buffer. Binding it as a parameter also means quotes in it need no escaping.
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_TRANSIENT);
    // The query object takes the statement over and finalizes it on return.
    CppSQLite3Query query(statement, sqlite3_step(statement) != SQLITE_ROW);
    return !query.eof() && query.getIntField(0) > 0;
}

int64_t CppSQLite3DB::lastRowId() const
{
    checkDB();
    return sqlite3_last_insert_rowid(m_db);
}

bool CppSQLite3DB::inTransaction() const
{
    // SQLite turns autocommit off from "begin" until the commit or rollback. A closed connection
    // counts as being in no transaction.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// SQLite's own wait sleeps ever longer between tries, up to 100 ms at a
// time: a page comparison waiting out the download's commit woke up to
// 100 ms after the commit had ended. A short poll wakes within about a
// millisecond. Runs under the connection's mutex, one wait at a time.
int CppSQLite3DB::pollWhileBusy(void* state, int tries)
{
    auto& wait = *static_cast<BusyWait*>(state);
    const auto now = std::chrono::steady_clock::now();
    // SQLite passes 0 on the first try of each wait, which restarts the clock. Later tries measure
    // against that moment, so the limit covers the whole wait and not a single sleep.
    if (tries == 0)
        wait.since = now;
    // Returning 0 makes SQLite give up, normally with SQLITE_BUSY; any other value makes it try
    // the lock again.
    if (now - wait.since >= std::chrono::milliseconds(wait.timeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Zero or less removes the handler, so a locked database fails at once. SQLite keeps the address
// of m_busyWait, so a new timeout is seen by the handler and the member must stay in place while
// the connection uses it.
void CppSQLite3DB::setBusyTimeout(int milliseconds)
{
    m_busyWait.timeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_handler(m_db, milliseconds > 0 ? pollWhileBusy : nullptr, &m_busyWait);
}
