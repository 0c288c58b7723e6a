// The opening leaves most of the row-state reset to a worker; every reader
// of the states meanwhile gets what a reset done at once gives. Each case
// compares one copy of a changed file opened by the reset at once with a
// copy opened with the work still pending (no worker, so nothing moves
// while the readers run).

#include "db/RowStatesSinceOpening.h"

#include "db/DBQuery.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"
#include "db/TimedBatchRows.h"
#include "db/TradeDBSchema.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/StoredChangedRows.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SelfChild.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Half the trades and two thirds of the sub-orders changed: more than the
// opening's first batch, so work is left in both tables.
constexpr int kTrades = 6000;
static_assert(kTrades / 2 > RowStatesSinceOpening::kBatchRows);

void AppendRows(CppSQLite3Table& table, std::string& text)
{
    for (int r = 0; r < table.numRows(); ++r) {
        table.setRow(r);
        for (int f = 0; f < table.numFields(); ++f)
            text += std::string(f ? "|" : "") + table.getStringField(f, "-");
        text += '\n';
    }
}

std::string Rows(CppSQLite3DB& db, const std::string& sql)
{
    CppSQLite3Table table = db.getTable(sql.c_str());
    std::string text;
    AppendRows(table, text);
    return text;
}

int StoredChangedRows(CSQLite3DBEx& db)
{
    std::lock_guard guard(db.StatementLock());
    return daxtest::StoredChangedRows(db.handle());
}

/// Read as a record is read: a stepped query, the fields as numbers.
std::string RecordRows(CSQLite3DBEx& db, const std::string& sql)
{
    std::string text;
    for (CppSQLite3Query rows = db.ExecQuery(sql); !rows.eof(); rows.nextRow()) {
        for (int f = 0; f < rows.numFields(); ++f)
            text += (f ? "|" : "") + (rows.fieldIsNull(f) ? std::string("-")
                                                          : std::to_string(rows.getInt64Field(f)));
        text += '\n';
    }
    return text;
}

/// Read as a list reads its rows, in chunks.
std::string ListRows(CSQLite3DBEx& db, const std::wstring& sql)
{
    std::string text;
    EXPECT_TRUE(db.ReadOnlyTableChunksWide(sql, 500, [&](CppSQLite3Table& table) {
        AppendRows(table, text);
        return true;
    }));
    return text;
}

class RowStatesSinceOpeningTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        m_file = m_root / "变更 的'库.db";
        CSQLite3DBEx db;
        db.open(m_file.c_str());
        db.key(DatabaseKey());
        CreateTradeDBSchema(db, false);
        // States 1, 2, 3 and none in turn; three sub-orders a trade.
        ASSERT_GE(db.ExecDML("with recursive n(i) as (select 1 union all select i+1 from n where "
                             "i<" +
                             std::to_string(kTrades) +
                             ") insert into trade(tid,status,dbflag,dbstate) select 'T'||i,"
                             "'WAIT_SELLER_SEND_GOODS',0,case i%4 when 3 then null else i%4+1 "
                             "end from n;"
                             "insert into tradeorder(oid,tid,status,dbflag,dbstate) select "
                             "t.tid||'-'||k.k,t.tid,t.status,0,(t.id+k.k)%3+1 from trade t,"
                             "(select 1 k union all select 2 union all select 3) k;"),
                  0);
    }

    /// A keyed connection to a copy of the file.
    std::unique_ptr<CSQLite3DBEx> OpenCopy(const char* name)
    {
        const fs::path copy = m_root / name;
        fs::copy_file(m_file, copy, fs::copy_options::overwrite_existing);
        auto db = std::make_unique<CSQLite3DBEx>();
        db->open(copy.c_str());
        db->key(DatabaseKey());
        return db;
    }

    /// The reset done at once, as every opening did it.
    std::unique_ptr<CSQLite3DBEx> OpenResetAtOnce()
    {
        auto db = OpenCopy("at-once.db");
        CreateTradeDBSchema(*db, false);
        return db;
    }

    /// The opening with the rest of the work pending.
    std::unique_ptr<CSQLite3DBEx> OpenPending()
    {
        auto db = OpenCopy("pending.db");
        CreateTradeDBTables(*db, false);
        auto states = RowStatesSinceOpening::Begin(*db, TradeDBOpeningIndexes(), false);
        EXPECT_TRUE(states->Pending());
        db->setPendingValues(states);
        return db;
    }

    /// What writers do after the opening: a download updates a changed and
    /// an unchanged trade and adds one; a memo edit leaves the state alone.
    static void Write(CSQLite3DBEx& db)
    {
        ASSERT_EQ(db.ExecDML("update trade set status='TRADE_FINISHED',dbstate=2 where tid in "
                             "('T2','T4','T5998');"),
                  3);
        ASSERT_EQ(db.ExecDML("insert into trade(tid,status,dbflag,dbstate) values('N1','x',0,3);"),
                  1);
        ASSERT_EQ(db.ExecDML("update trade set seller_memo='备注''s' where tid in ('T3','T5997');"),
                  2);
        ASSERT_EQ(db.ExecDML("update tradeorder set dbstate=2 where oid='T5-1';"), 1);
        // A transaction that fails takes its state back.
        ASSERT_GE(db.ExecDML("begin;update trade set dbstate=2 where tid='T6';rollback;"), 0);
    }

    fs::path m_file;
};

TEST_F(RowStatesSinceOpeningTest, EveryReaderGetsWhatTheResetAtOnceGives)
{
    auto atOnce = OpenResetAtOnce();
    Write(*atOnce);

    enum class Read { List, Record, Table };
    struct Reader {
        const char* name;
        Read read;
        std::string sql;
    };
    const Reader readers[] = {
        {"trade list colours", Read::List,
         "select c.id,c.tid,c.dbstate from trade c where c.dbflag=0 order by c.id desc limit "
         "3000;"},
        {"sub-order list colours", Read::List,
         "select a.id,a.oid,a.dbstate from tradeorder a where a.dbflag=0 order by a.id;"},
        {"grouped list colours", Read::List,
         "select a.id,a.oid,a.dbstate,b.status from tradeorder a cross join trade b on "
         "a.tid=b.tid order by a.id limit 500;"},
        {"every column", Read::List, "select * from trade where id<20;"},
        {"stored condition on the state", Read::List,
         "select c.id,c.tid,c.dbstate from trade c where c.dbflag=0 and (c.dbstate=2 or "
         "c.dbstate=3) order by c.id;"},
        {"list sorted by the state", Read::List,
         "select c.id,c.tid,c.dbstate from trade c order by c.dbstate desc,c.id limit 20;"},
        {"state without the row id", Read::List,
         "select tid,dbstate from trade order by tid limit 50;"},
        {"state in an expression", Read::List,
         "select id,dbstate+10 from tradeorder order by id limit 50;"},
        {"trade records", Read::Record,
         "select id,dbstate from trade where tid in ('T2','T3','T5990','T5997','T5998') order by "
         "id;"},
        {"sub-order records", Read::Record,
         "select dbstate,id from tradeorder where tid in ('T5','T7') order by id;"},
        {"record found by its state", Read::Record,
         "select id,dbstate from tradeorder where dbstate=3 order by id limit 5;"},
        {"count by state", Read::Table, "select dbstate,count(*) from trade group by dbstate;"},
        {"changed sub-orders", Read::Table,
         "select oid from tradeorder where dbstate<>1 order by oid;"},
        {"one trade", Read::Table, "select tid,dbstate from trade where tid='T3';"},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        // Each reader on its own opening: one that finishes the work must
        // not do it for the next.
        auto pending = OpenPending();
        Write(*pending);
        switch (r.read) {
        case Read::List: {
            const std::wstring sql(r.sql.begin(), r.sql.end());
            EXPECT_EQ(ListRows(*pending, sql), ListRows(*atOnce, sql));
            break;
        }
        case Read::Record:
            EXPECT_EQ(RecordRows(*pending, r.sql), RecordRows(*atOnce, r.sql));
            break;
        case Read::Table:
            EXPECT_EQ(Rows(*pending, r.sql), Rows(*atOnce, r.sql));
            break;
        }
        // The work done, the file holds the states the reset at once stored.
        pending->finishPendingValues();
        const std::string states = "select id,ifnull(dbstate,'-') from trade union all select "
                                   "-id,ifnull(dbstate,'-') from tradeorder order by 1;";
        EXPECT_EQ(Rows(*pending, states), Rows(*atOnce, states));
    }
}

TEST_F(RowStatesSinceOpeningTest, ListAndRecordReadsDoNotWaitForTheWork)
{
    auto pending = OpenPending();
    ListRows(*pending, L"select c.id,c.dbstate from trade c order by c.id;");
    ListRows(*pending, L"select a.id,a.oid,a.dbstate from tradeorder a;");
    RecordRows(*pending, "select dbstate,id from tradeorder;");
    // Still pending: the stored states were not rewritten for the lists.
    for (const char* table : {"trade", "tradeorder"}) {
        SCOPED_TRACE(table);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      pending->handle(),
                      (std::string("select count(*) from ") + table + " where dbstate<>1").c_str(),
                      -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_GT(sqlite3_column_int(statement, 0), 0);
        sqlite3_finalize(statement);
    }
}

TEST_F(RowStatesSinceOpeningTest, SqlToolAnswersWithTheOpeningsStates)
{
    auto atOnce = OpenResetAtOnce();
    auto pending = OpenPending();
    struct Case {
        const char* name;
        std::wstring sql;
    };
    const Case cases[] = {
        {"query", L"select tid,dbstate from trade where dbstate is not null order by dbstate "
                  L"desc,tid limit 5"},
        {"update by state", L"update trade set custom1='x' where dbstate=3"},
        {"every sub-order", L"select count(*) from tradeorder where dbstate=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&](CSQLite3DBEx& db) {
            const DBQueryOutcome outcome = RunDBQuery(
                kQueryTradeDB, c.sql, [&](int) { return &db; }, L"DaxClient");
            return outcome.message + L"\n" + outcome.html;
        };
        EXPECT_EQ(run(*pending), run(*atOnce));
    }
}

TEST_F(RowStatesSinceOpeningTest, WorkerFinishesAndTheFileHoldsTheResetStates)
{
    auto atOnce = OpenResetAtOnce();
    fs::create_directories(m_root / "tbtrade");
    fs::copy_file(m_file, m_root / "tbtrade" / "tborder2.db");
    CUserTradeDB db;
    ASSERT_EQ(db.Open(L"tbtrade", 1), 1);
    Write(db);
    Write(*atOnce);
    // Waits for the worker through a reader that does not finish the work:
    // only T2, T4, T5998, N1 and T5-1, written after the opening, stay changed.
    int changed = 0;
    for (int i = 0; i < 6000 && (changed = StoredChangedRows(db)) > 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(changed, 5);
    const std::string states = "select id,ifnull(dbstate,'-') from trade union all select "
                               "-id,ifnull(dbstate,'-') from tradeorder order by 1;";
    EXPECT_EQ(Rows(db, states), Rows(*atOnce, states));
}

// A reader has the rest of the work done in one transaction: when the disk
// refuses it, nothing of it is kept and the readers still get the
// opening's states; a later reader has it done.
TEST_F(RowStatesSinceOpeningTest, RestTheDiskRefusesStaysPending)
{
    auto atOnce = OpenResetAtOnce();
    const std::wstring list = L"select c.id,c.tid,c.dbstate from trade c order by c.id;";
    const std::string states = "select id,ifnull(dbstate,'-') from trade union all select "
                               "-id,ifnull(dbstate,'-') from tradeorder order by 1;";
    struct Case {
        const char* name;
        rlim_t fileSize; ///< the most a write may reach: the journal outgrows it
    };
    const Case cases[] = {
        {"refused in the trades", 16384},
        {"refused in the sub-orders, the trades rewritten", 524288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pending = OpenPending();
        const int changedBefore = StoredChangedRows(*pending);
        {
            daxtest::LogCapture log;
            {
                daxtest::FileSizeLimit full(c.fileSize);
                pending->finishPendingValues();
            }
            EXPECT_NE(log.All().find("cannot mark the trades unchanged"), std::string::npos);
        }
        EXPECT_EQ(StoredChangedRows(*pending), changedBefore);
        EXPECT_EQ(ListRows(*pending, list), ListRows(*atOnce, list));
        EXPECT_EQ(Rows(*pending, states), Rows(*atOnce, states));
        EXPECT_EQ(Rows(*pending, "PRAGMA integrity_check;"), "ok\n");
    }
}

TEST(TimedBatchRowsTest, NextTransactionFitsTheTime)
{
    using namespace std::chrono_literals;
    // As many rows as the sizer asked for.
    constexpr size_t kAsked = std::numeric_limits<size_t>::max();
    struct Step {
        size_t rows;
        TimedBatchRows::Duration took;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t next;
    };
    const Case cases[] = {
        {"over the time: as many as fit", {{kAsked, 60ms}}, 1000},
        {"a stalled sync: the least", {{kAsked, 1s}}, 100},
        {"under the time: as many as fit", {{kAsked, 24ms}}, 2500},
        {"well under: at most twice as many", {{kAsked, 5ms}}, 4000},
        {"no time measured: twice as many", {{kAsked, 0ms}}, 4000},
        {"a short last one under the time says nothing", {{50, 1ms}}, 2000},
        {"a short last one over the time", {{500, 100ms}}, 150},
        {"after a stall it grows back",
         {{kAsked, 2s}, {kAsked, 10ms}, {kAsked, 10ms}, {kAsked, 10ms}},
         800},
        {"never past the most",
         {{kAsked, 1ms}, {kAsked, 1ms}, {kAsked, 1ms}, {kAsked, 1ms}, {kAsked, 1ms}},
         20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedBatchRows rows(2000, 30ms, 100, 20000);
        for (const Step& step : c.steps)
            rows.Took(step.rows == kAsked ? rows.Rows() : step.rows, step.took);
        EXPECT_EQ(rows.Rows(), c.next);
    }
}

// The worker's transactions against a clock on which each rewritten row
// takes a fixed time: on a slow machine they shrink to what the time
// allows, on a quick one they grow.
TEST_F(RowStatesSinceOpeningTest, WorkerSizesItsTransactionsByTheirTime)
{
    using namespace std::chrono_literals;
    // The opening rewrites 2000 of the 3000 changed trades; the worker's
    // first transaction the other 1000, then the 12000 changed sub-orders.
    struct Case {
        const char* name;
        std::chrono::microseconds perRow;
        std::vector<size_t> transactions;
    };
    std::vector<size_t> slow{2000, 1000};
    slow.insert(slow.end(), 12000 / 300, 300);
    const Case cases[] = {
        {"slow: 0.1 ms a row, 300 rows in 30 ms", 100us, slow},
        {"quick: 1 us a row, twice as many each time", 1us, {2000, 1000, 2000, 4000, 6000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Counts {
            std::atomic<long> changes{0};
            long atLastCommit = 0;
            std::vector<size_t> transactions;
        } counts;
        const auto start = std::chrono::steady_clock::now();
        auto clock = [&counts, &c, start] { return start + counts.changes.load() * c.perRow; };
        auto db = OpenCopy("timed.db");
        CreateTradeDBTables(*db, false);
        sqlite3_update_hook(
            db->handle(),
            [](void* counts, int, const char*, const char*, sqlite3_int64) {
                ++static_cast<Counts*>(counts)->changes;
            },
            &counts);
        sqlite3_trace_v2(
            db->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void* sql) {
                auto* counts = static_cast<Counts*>(context);
                if (strncasecmp(static_cast<const char*>(sql), "commit", 6) == 0) {
                    const long changes = counts->changes.load();
                    counts->transactions.push_back(size_t(changes - counts->atLastCommit));
                    counts->atLastCommit = changes;
                }
                return 0;
            },
            &counts);
        db->setPendingValues(
            RowStatesSinceOpening::Begin(*db, TradeDBOpeningIndexes(), true, clock));
        int changed = 0;
        for (int i = 0; i < 6000 && (changed = StoredChangedRows(*db)) > 0; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(changed, 0);
        db.reset(); // the worker ended: its counts are complete
        EXPECT_EQ(counts.transactions, c.transactions);
    }
}

// Nothing of the work reaches the file: an older version, which knows only
// its tables and resets the states itself, opens it as any other.
TEST_F(RowStatesSinceOpeningTest, FileStaysOneAnOlderVersionOpens)
{
    const std::string schema = "select type,name,ifnull(sql,'') from sqlite_master order by name;";
    std::string before;
    {
        auto db = OpenResetAtOnce();
        before = Rows(*db, schema) + Rows(*db, "PRAGMA user_version;");
    }
    {
        auto db = OpenPending();
        Write(*db);
        EXPECT_EQ(Rows(*db, "select count(*) from sqlite_temp_master;"), "4\n");
    } // closed with the work pending
    CppSQLite3DB older;
    older.open((m_root / "pending.db").c_str());
    older.key(DatabaseKey());
    EXPECT_EQ(Rows(older, schema) + Rows(older, "PRAGMA user_version;"), before);
    // The older opening's own reset and a download's writes run without
    // anything of this version's.
    EXPECT_GE(older.execDML("begin transaction;update trade set dbstate=1 where dbstate<>1;"
                            "update tradeorder set dbstate=1 where dbstate<>1;commit;"),
              0);
    EXPECT_EQ(older.execDML("update trade set dbstate=2 where tid='T1';"), 1);
    EXPECT_EQ(older.execDML("insert into tradeorder(oid,dbstate) values('new',3);"), 1);
    EXPECT_EQ(older.execScalar("select count(*) from trade where dbstate<>1;"), 1);
    EXPECT_EQ(Rows(older, "PRAGMA integrity_check;"), "ok\n");
}

long g_killAtChange = 0;

void KillAtChange(sqlite3* db)
{
    sqlite3_update_hook(
        db,
        [](void*, int, const char*, const char*, sqlite3_int64) {
            if (--g_killAtChange == 0)
                raise(SIGKILL);
        },
        nullptr);
}

// Counts the row changes from the opening's own first batch on.
class KilledInTheOpening : public CUserTradeDB {
public:
    int CreateTables() override
    {
        KillAtChange(handle());
        return CUserTradeDB::CreateTables();
    }
};

// The child: opens the trade database under the given root and is killed
// outright at the given row change of the opening's or the worker's
// rewrites.
TEST(RowStatesKillChild, Run)
{
    const char* root = std::getenv("DAX_KILL_ROOT");
    const char* at = std::getenv("DAX_KILL_AT_CHANGE");
    if (root == nullptr || at == nullptr)
        GTEST_SKIP() << "started by RowStatesSinceOpeningTest only";
    g_killAtChange = std::atol(at);
    SetDatabaseRootFolder(root);
    const bool inOpening = std::getenv("DAX_KILL_IN_OPENING") != nullptr;
    auto db = inOpening ? std::make_unique<KilledInTheOpening>() : std::make_unique<CUserTradeDB>();
    {
        // Set before the worker's first batch can start.
        std::lock_guard guard(db->StatementLock());
        ASSERT_EQ(db->Open(L"tbtrade", 1), 1);
        if (!inOpening)
            KillAtChange(db->handle());
    }
    std::this_thread::sleep_for(std::chrono::seconds(60));
    std::_Exit(0); // not killed: the parent sees it by the status
}

TEST_F(RowStatesSinceOpeningTest, KilledDuringTheWorkNextOpeningIsRight)
{
    auto atOnce = OpenResetAtOnce();
    const std::string states = "select id,ifnull(dbstate,'-') from trade union all select "
                               "-id,ifnull(dbstate,'-') from tradeorder order by 1;";
    const std::string expected = Rows(*atOnce, states);
    const fs::path root = m_root / "kill";
    const fs::path file = root / "tbtrade" / "tborder2.db";
    struct Case {
        const char* name;
        bool inOpening; ///< counted from the opening's first rewrite, else the worker's
        long atChange;
    };
    const Case cases[] = {
        {"inside the opening's batch", true, RowStatesSinceOpening::kBatchRows / 2},
        {"first rewrite of the worker", false, 1},
        {"inside a batch", false, RowStatesSinceOpening::kBatchRows / 2},
        {"first rewrite after a commit", false, RowStatesSinceOpening::kBatchRows + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(file.parent_path());
        fs::copy_file(m_file, file);
        std::vector<std::string> env{"DAX_KILL_ROOT=" + root.string(),
                                     "DAX_KILL_AT_CHANGE=" + std::to_string(c.atChange)};
        if (c.inOpening)
            env.push_back("DAX_KILL_IN_OPENING=1");
        const pid_t child = daxtest::SpawnSelfForTest("RowStatesKillChild.Run", env);
        ASSERT_NE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        SetDatabaseRootFolder(root);
        CUserTradeDB db;
        ASSERT_EQ(db.Open(L"tbtrade", 1), 1);
        EXPECT_EQ(Rows(db, "PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(ListRows(db, L"select c.id,c.dbstate from trade c order by c.id;"),
                  ListRows(*atOnce, L"select c.id,c.dbstate from trade c order by c.id;"));
        EXPECT_EQ(Rows(db, states), expected);
        SetDatabaseRootFolder(m_root);
    }
}

} // namespace
