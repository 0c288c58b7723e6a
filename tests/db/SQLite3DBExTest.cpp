/*
 * Runs the SQLite wrapper against a keyed database file and checks its return values, logging,
 * transactions, lock waits and read helpers, together with the functions that mask and quote SQL
 * text. The fixture opens the file and creates one small table t before each database test, so row
 * counts and ids start from an empty table. Failed writes come back as negative numbers, while
 * failed reads come back as empty objects that raise when they are accessed. A LogCapture in scope
 * shows what was logged along the way.
 */
#include "db/SQLite3DBEx.h"

#include "db/SqlText.h"
#include "tests/db/DbTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

class SQLite3DBExTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        // Open, key and the first statement must come in this order, because an encrypted database
        // needs its key before anything touches its pages.
        m_db.open((m_root / "wrapper.db").string().c_str());
        m_db.key("wrapper-key");
        // Creating a table changes no row, so success reads as 0. The unique clause on name is
        // what later tests violate to make a statement fail half-way.
        ASSERT_EQ(m_db.ExecDML("create table t(id integer primary key, name text unique);"), 0);
    }
    int Count() { return m_db.execScalar("select count(*) from t;"); }

    CSQLite3DBEx m_db;
};

TEST_F(SQLite3DBExTest, ResultValuesOfTheWrappers)
{
    daxtest::LogCapture log;
    // The insert wrappers answer with the new row id, hence 1 and then 2 although each adds a
    // single row. The ExecDML variants answer with the number of changed rows: the update touches
    // both rows and gives 2, the delete matches one and gives 1.
    EXPECT_EQ(m_db.ExecInsert("insert into t(name) values('a');"), 1);
    EXPECT_EQ(m_db.ExecInsertWide(L"insert into t(name) values('\u4e00');"), 2);
    EXPECT_EQ(m_db.ExecDML("update t set name = name || 'x';"), 2);
    // The update above has already appended the x, so the name to delete ends in it. The row 'ax'
    // stays behind and is needed by the unique clause case below.
    EXPECT_EQ(m_db.ExecDMLWide(std::wstring(L"delete from t where name='\u4e00x';")), 1);
    EXPECT_EQ(log.Count(), 0u);

    struct Row {
        const char* note;
        int (*run)(CSQLite3DBEx&);
        int expected;
        size_t logLines;
    };
    // Two kinds of failure are told apart. Missing or empty text gives -1 and logs nothing, while
    // a statement that SQLite refuses gives -2 and one log line.
    const Row rows[] = {
        {"empty text", [](CSQLite3DBEx& db) { return db.ExecDML(""); }, -1, 0},
        {"absent text",
         [](CSQLite3DBEx& db) { return db.ExecDML(static_cast<const char*>(nullptr)); }, -1, 0},
        {"absent wide text",
         [](CSQLite3DBEx& db) { return db.ExecInsertWide(static_cast<const wchar_t*>(nullptr)); },
         -1, 0},
        {"syntax error", [](CSQLite3DBEx& db) { return db.ExecDML("updte t set name='b';"); }, -2,
         1},
        {"unique clause",
         [](CSQLite3DBEx& db) { return db.ExecInsert("insert into t(name) values('ax');"); }, -2,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        // One capture serves the whole test, so each case compares the growth of the log and not
        // its total.
        const size_t before = log.Count();
        EXPECT_EQ(row.run(m_db), row.expected);
        EXPECT_EQ(log.Count() - before, row.logLines);
    }
}

TEST_F(SQLite3DBExTest, FailedReadsGiveEmptyResultsThatRaiseOnAccess)
{
    daxtest::LogCapture log;
    // The failed read does not raise here. It returns a table with no rows and no columns, and the
    // exception comes only when a field is asked for.
    CppSQLite3Table table = m_db.GetTable("select * from missing;");
    EXPECT_EQ(table.numRows(), 0);
    EXPECT_EQ(table.numFields(), 0);
    try {
        table.fieldValue(0);
        // Reached only if the access did not raise; without it a silent success would pass the
        // test.
        FAIL();
    } catch (const CppSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), CPPSQLITE_ERROR);
        EXPECT_STREQ(error.errorMessage(), "Null Results pointer");
    }

    CppSQLite3Query query = m_db.ExecQueryWide(L"select * from missing;");
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type to loop over.
    for (auto ask :
         {+[](CppSQLite3Query& q) { q.eof(); }, +[](CppSQLite3Query& q) { q.fieldValue(0); }}) {
        try {
            ask(query);
            FAIL();
        } catch (const CppSQLite3Exception& error) {
            EXPECT_EQ(error.errorCode(), CPPSQLITE_ERROR);
            EXPECT_STREQ(error.errorMessage(), "Null Virtual Machine pointer");
        }
    }
    // One line for each of the two failed reads. The three accesses that raised added none.
    EXPECT_EQ(log.Count(), 2u);
}

TEST_F(SQLite3DBExTest, QueriesStepOnlyTheFirstStatement)
{
    // ExecDML runs every statement in its text, so both rows are inserted by this one call.
    m_db.ExecDML("insert into t(name) values('a'); insert into t(name) values('b');");
    // Only the select is stepped. The delete behind it is ignored without an error, which the
    // count of 2 after the loop confirms.
    CppSQLite3Query query = m_db.ExecQuery("select name from t order by id; delete from t;");
    std::string names;
    for (; !query.eof(); query.nextRow())
        names += query.getStringField(0);
    EXPECT_EQ(names, "ab");
    EXPECT_EQ(Count(), 2);

    CppSQLite3Table table = m_db.GetTableWide(L"select id, name from t order by id;");
    ASSERT_EQ(table.numRows(), 2);
    // Rows count from 0, so row 1 is the second one, with id 2 and name 'b'. Field access reads
    // whichever row was set last.
    table.setRow(1);
    EXPECT_EQ(table.getIntField("id"), 2);
    EXPECT_STREQ(table.getStringField("name"), "b");
}

TEST_F(SQLite3DBExTest, ClosedConnectionFailsAndLogsTheStatement)
{
    // This object is never opened. Its calls report failure in the same way as a refused
    // statement, -2 or an empty table, and do not raise.
    CSQLite3DBEx closed;
    daxtest::LogCapture log;
    EXPECT_EQ(closed.ExecDML("delete from t;"), -2);
    EXPECT_EQ(closed.GetTable("select 1;").numRows(), 0);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_NE(log.All().find("delete from t;"), std::string::npos);
}

TEST_F(SQLite3DBExTest, FailedStatementsAreLoggedVerbatimWithLiteralsMasked)
{
    // The table does not exist, so the statement fails and is logged. The doubled quote in the
    // first literal is an escaped quote and does not end it, so 'secret' still belongs to the
    // masked part. The percent sequences must come out unchanged, which shows that the text is not
    // treated as a format string.
    daxtest::LogCapture log;
    m_db.ExecDML(
        "insert into nowhere(a, b) values('session-6102''secret', '13800138000') -- %s %d %n");
    const std::string line = log.All();
    EXPECT_NE(line.find("insert into nowhere(a, b) values('***', '***') -- %s %d %n"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find("secret"), std::string::npos);
    EXPECT_EQ(line.find("13800138000"), std::string::npos);
}

// A text that opens its own transaction and fails part-way must not leave
// that transaction open for the next statements on the shared connection.
TEST_F(SQLite3DBExTest, FailingTransactionTextIsRolledBack)
{
    // The first insert succeeds and the second breaks the unique clause, so the commit is never
    // reached. SQLite itself would keep the transaction open after such an error; the wrapper has
    // to roll it back, which also removes the first 'a'.
    EXPECT_EQ(m_db.ExecDML("begin transaction; insert into t(name) values('a'); "
                           "insert into t(name) values('a'); commit;"),
              -2);
    EXPECT_FALSE(m_db.inTransaction());
    EXPECT_EQ(Count(), 0);

    // A transaction the caller opened earlier stays his to finish.
    m_db.ExecDML("begin transaction;");
    m_db.ExecDML("insert into t(name) values('b');");
    // Only the refused statement is undone here. The first 'b' survives in the open transaction
    // and is the one row counted after the commit.
    EXPECT_EQ(m_db.ExecDML("insert into t(name) values('b');"), -2);
    EXPECT_TRUE(m_db.inTransaction());
    EXPECT_GE(m_db.ExecDML("commit;"), 0);
    EXPECT_EQ(Count(), 1);
}

// Texts split beforehand run in one transaction of their own: all of them
// stay, or none; a transaction the caller opened is no place for them. The
// step before the commit runs inside the transaction, once all ran.
TEST_F(SQLite3DBExTest, ScriptsInOneTransactionAreKeptWholeOrNotAtAll)
{
    const SqlScript first("insert into t(name) values('a'); insert into t(name) values('b');");
    const SqlScript second("insert into t(name) values('c');");
    // The second 'd' repeats the first and breaks the unique clause, so this script fails after
    // one of its inserts has already run.
    const SqlScript refused("insert into t(name) values('d'); insert into t(name) values('d');");
    // Each case gives the scripts in running order, whether they should be kept, and the rows left
    // afterwards. With second before refused, 'c' is inserted and then rolled back, so 0 rows
    // remain. An empty list counts as success and still reaches the step before the commit.
    struct Case {
        const char* what;
        std::vector<const SqlScript*> scripts;
        bool kept;
        int rows;
    } cases[] = {
        {"all run", {&first, &second}, true, 3},
        {"the last refused", {&second, &refused}, false, 0},
        {"the first refused", {&refused, &second}, false, 0},
        {"none", {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daxtest::LogCapture log;
        ASSERT_GE(m_db.ExecDML("delete from t;"), 0);
        // Both values are set by the callback alone. If it is not called they stay 0 and false,
        // which is what a refused case expects.
        int beforeCommit = 0;
        bool inTransaction = false;
        EXPECT_EQ(m_db.ExecScriptsInTransaction(c.scripts,
                                                [&] {
                                                    ++beforeCommit;
                                                    // SQLite reports autocommit as 0 while a transaction
                                                    // is open, so this proves that the callback runs
                                                    // before the commit and not after it.
                                                    inTransaction =
                                                        sqlite3_get_autocommit(m_db.handle()) == 0;
                                                }),
                  c.kept);
        EXPECT_EQ(beforeCommit, c.kept ? 1 : 0);
        EXPECT_EQ(inTransaction, c.kept);
        EXPECT_FALSE(m_db.inTransaction());
        EXPECT_EQ(Count(), c.rows);
        // A refused text is logged with its literals masked.
        EXPECT_EQ(log.All().find("values('***'); insert into t(name) values('***')") !=
                      std::string::npos,
                  !c.kept);
    }

    m_db.ExecDML("begin transaction;");
    m_db.ExecDML("insert into t(name) values('mine');");
    // The call is refused because a transaction is already open. It neither runs 'c' nor ends that
    // transaction, so the later commit keeps just the row 'mine'. The callback is left out here,
    // as it is optional.
    EXPECT_FALSE(m_db.ExecScriptsInTransaction({&second}));
    EXPECT_TRUE(m_db.inTransaction());
    EXPECT_GE(m_db.ExecDML("commit;"), 0);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_db.execScalar("select count(*) from t where name='mine';"), 1);
}

// A statement that finds the file locked by another connection waits for
// it, up to its time-out, and runs once the lock is gone.
TEST_F(SQLite3DBExTest, AStatementWaitsOutAnotherConnectionsLockUpToItsTimeout)
{
    // The second connection needs the same file and the same key, otherwise it could not take a
    // lock that the first one meets.
    CSQLite3DBEx other;
    other.open((m_root / "wrapper.db").string().c_str());
    other.key("wrapper-key");
    // An exclusive transaction takes its lock at once, whereas a plain begin would wait until the
    // first read or write.
    ASSERT_GE(other.ExecDML("begin exclusive;"), 0);

    // The lock is not released during this part, so the insert must use up the whole 300 ms before
    // it gives -2. A steady clock measures the wait, since the system time may jump.
    m_db.setBusyTimeout(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_db.ExecDML("insert into t(name) values('refused');"), -2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // The limit is far above the 200 ms the lock is still held, so a slow machine does not turn
    // the wait into a failure.
    m_db.setBusyTimeout(60000);
    // The commit has to come from another thread, because this one is blocked inside the insert
    // until the lock is gone.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.ExecDML("commit;");
    });
    EXPECT_GE(m_db.ExecDML("insert into t(name) values('waited');"), 0);
    // The thread uses the other connection by reference, so it must end before that object goes
    // out of scope.
    release.join();
    EXPECT_EQ(Count(), 1);
}

TEST(SqlTextTest, MaskingKeepsEverythingButLiteralContents)
{
    struct Row {
        const char* sql;
        const char* masked;
    };
    // A doubled quote stays inside its literal, so 'it''s' becomes one mask. An empty literal is
    // masked too, which hides that it was empty. An unterminated literal is masked to the end of
    // the text without a closing quote being added, and names in double quotes are left readable.
    const Row rows[] = {
        {"select 1", "select 1"},
        {"a='x' and b=''", "a='***' and b='***'"},
        {"v='it''s' or w='ok'", "v='***' or w='***'"},
        {"x'0102' y", "x'***' y"},
        {"unterminated 'abc", "unterminated '***"},
        {"\"name\"='v'", "\"name\"='***'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sql);
        EXPECT_EQ(MaskSqlLiterals(row.sql), row.masked);
    }
    // Every single quote is doubled, including those that already stand in pairs: the three quotes
    // in the input become six, and two more enclose the result.
    EXPECT_EQ(SqlQuote(std::wstring_view(L"O'Neil''s")), L"'O''Neil''''s'");
}

} // namespace

namespace {

// Writers on several threads and a reader stepping a query outside the
// object's lock share one connection.
TEST_F(SQLite3DBExTest, ThreadsShareTheConnection)
{
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // The writer number is captured by value, since the loop changes it while the threads are
        // running.
        writers.emplace_back([this, w] {
            for (int i = 0; i < 100; ++i) {
                // Names run from 0-0 to 3-99 and never repeat, so the unique clause cannot be the
                // cause of a failed insert.
                const std::string name = std::to_string(w) + "-" + std::to_string(i);
                // The whole text must run as one unit. If another writer came in between begin and
                // commit, its own begin would fail inside the open transaction. The result is 1
                // because only the insert changes a row.
                EXPECT_EQ(
                    m_db.ExecDML("begin; insert into t(name) values('" + name + "'); commit;"), 1);
            }
        });
    }
    // The number of rows seen is left unchecked because it depends on timing. What matters is that
    // stepping a query does not disturb the writers.
    for (int i = 0; i < 20; ++i) {
        CppSQLite3Query query = m_db.ExecQuery("select name from t;");
        while (!query.eof())
            query.nextRow();
    }
    // Join first and count afterwards: 4 writers with 100 inserts each give 400 rows.
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(Count(), 400);
}

} // namespace

namespace {

TEST_F(SQLite3DBExTest, ReadOnlyTablesHoldTheWholeResultOfOneStatement)
{
    // The three rows cover plain text, a NULL and a text of several UTF-8 bytes, which must come
    // back byte for byte from a query given as wide text.
    ASSERT_EQ(m_db.ExecDML("insert into t(name) values('a'),(NULL),('\xe4\xb8\x80');"), 3);
    CppSQLite3Table table = m_db.GetReadOnlyTableWide(L"select id, name from t order by id;");
    ASSERT_EQ(table.numRows(), 3);
    ASSERT_EQ(table.numFields(), 2);
    EXPECT_STREQ(table.fieldName(1), "name");
    table.setRow(1);
    EXPECT_TRUE(table.fieldIsNull(1));
    EXPECT_EQ(table.getIntField(0), 2);
    table.setRow(2);
    EXPECT_STREQ(table.fieldValue(1), "\xe4\xb8\x80");
    // The selected row moves along with the table, so the last row is still current without
    // another setRow.
    CppSQLite3Table moved = std::move(table);
    EXPECT_STREQ(moved.fieldValue("name"), "\xe4\xb8\x80");

    // A query that matches nothing still has its column. This tells an empty result from a refused
    // one, which has 0 fields as well as 0 rows.
    CppSQLite3Table none = m_db.GetReadOnlyTableWide(L"select id from t where id > 9;");
    EXPECT_EQ(none.numRows(), 0);
    EXPECT_EQ(none.numFields(), 1);
}

TEST_F(SQLite3DBExTest, ReadOnlyTablesRefuseWritesAndSecondStatementsUnrun)
{
    ASSERT_EQ(m_db.ExecDML("insert into t(name) values('a');"), 1);
    // Each case pairs a text with part of the message it must log. A second statement is refused
    // even if it only reads, and text behind the first that does not compile is reported as a
    // failed query.
    struct Case {
        const wchar_t* sql;
        const char* logged;
    } cases[] = {
        {L"select name from t; delete from t;", "More than one statement"},
        {L"select name from t; select 1", "More than one statement"},
        {L"delete from t;", "Statement writes to the database"},
        {L"insert into t(name) select name || 'b' from t;", "Statement writes to the database"},
        {L"select name from t; garbage", "query refused or failed"},
        {L"", "Empty statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql);
        daxtest::LogCapture log;
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(c.sql);
        EXPECT_EQ(table.numRows(), 0);
        EXPECT_EQ(table.numFields(), 0);
        EXPECT_TRUE(log.Contains(c.logged));
        // The table must still hold its one row, which shows that neither the deletes nor the
        // insert were run before the refusal.
        EXPECT_EQ(Count(), 1);
    }
}

TEST_F(SQLite3DBExTest, ChunkedReadsHandEveryRowOverOnceInOrder)
{
    ASSERT_EQ(m_db.ExecDML("insert into t(name) values('a'),('b'),(NULL),('d'),('e');"), 5);
    // A table shorter than the chunk size ends the read. When the rows fill the last chunk
    // exactly, an empty table follows: 5 rows in chunks of 5 give 5 and 0, while chunks of 2 give
    // 2, 2 and 1.
    struct Case {
        int chunkRows;
        std::vector<int> sizes; ///< rows of each table handed over
    } cases[] = {{2, {2, 2, 1}}, {5, {5, 0}}, {9, {5}}, {1, {1, 1, 1, 1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunkRows);
        std::vector<int> sizes;
        std::vector<std::string> names;
        ASSERT_TRUE(m_db.ReadOnlyTableChunksWide(
            L"select id, name from t order by id;", c.chunkRows, [&](CppSQLite3Table& table) {
                // The closing empty table carries the column names as well, so a sink may look at
                // the columns without testing for rows.
                EXPECT_EQ(table.numFields(), 2);
                EXPECT_STREQ(table.fieldName(1), "name");
                sizes.push_back(table.numRows());
                for (int row = 0; row < table.numRows(); ++row) {
                    table.setRow(row);
                    // Test for NULL first, because a std::string must not be built from a null
                    // pointer.
                    names.push_back(table.fieldIsNull(1) ? "<null>" : table.fieldValue(1));
                }
                return true;
            }));
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "<null>", "d", "e"}));
    }

    // A sink that stops ends the read there.
    int handed = 0;
    // The result is false both when the sink stops the read and when the statement is refused. The
    // number of tables handed over tells the two apart: 1 here and none below.
    EXPECT_FALSE(m_db.ReadOnlyTableChunksWide(L"select id from t;", 2, [&](CppSQLite3Table&) {
        ++handed;
        return false;
    }));
    EXPECT_EQ(handed, 1);

    // Refused like the whole read: nothing handed over, logged.
    daxtest::LogCapture log;
    EXPECT_FALSE(
        m_db.ReadOnlyTableChunksWide(L"select id from t; delete from t;", 2, [&](CppSQLite3Table&) {
            ADD_FAILURE() << "handed over";
            return true;
        }));
    EXPECT_TRUE(log.Contains("More than one statement"));
    EXPECT_EQ(Count(), 5);
}

} // namespace
