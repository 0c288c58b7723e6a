/*
 * Feeds the same SQL texts to three in-memory databases, through execDML, through execScript with
 * a script split on another thread, and through plain sqlite3_exec, and demands the same
 * observable outcome from all three. The databases live through the whole list, so a text meets
 * the rows and the trigger its predecessors left, and the order of the texts matters. A second
 * test checks that a failing statement surfaces as an exception with SQLite's own code and
 * message, and that the schema can still be changed afterwards.
 */
#include "db/CppSQLite3.h"

#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// Everything a caller can observe after a text ran.
struct Outcome {
    bool failed = false;
    int changes = 0;
    int64_t lastRowId = 0;
    std::string contents;

    bool operator==(const Outcome&) const = default;
};

// Gives one line per schema object, per row of t and per row of l. quote() writes values as SQL
// literals, so NULL, an empty text and a blob stay distinguishable: the row (1, 'a') becomes "t
// 1/'a' ".
std::string Dump(sqlite3* db)
{
    std::string text;
    sqlite3_exec(
        db,
        "select 'm', type || name from sqlite_master union all select 't', quote(a) || '/' || "
        "quote(b) from t union all select 'l', quote(x) from l;",
        [](void* out, int columns, char** values, char**) {
            for (int i = 0; i < columns; ++i)
                *static_cast<std::string*>(out) +=
                    std::string(values[i] ? values[i] : "NULL") + " ";
            *static_cast<std::string*>(out) += "\n";
            // A nonzero return would make sqlite3_exec stop at this row and cut the dump short.
            return 0;
        },
        &text, nullptr);
    return text;
}

constexpr const char* kSetup = "create table t(a integer primary key, b); create table l(x);";

// What the connection holds after `run` ran a text on it.
template <class Run> Outcome RunOn(CppSQLite3DB& db, Run&& run)
{
    Outcome outcome;
    try {
        run();
    } catch (const CppSQLite3Exception&) {
        outcome.failed = true;
    }
    // Read after a failure too: statements ahead of the failing one may already have taken effect,
    // and their traces must agree as well.
    outcome.changes = sqlite3_changes(db.handle());
    outcome.lastRowId = sqlite3_last_insert_rowid(db.handle());
    outcome.contents = Dump(db.handle());
    return outcome;
}

// Runs the texts on connections of ours (as texts, and split beforehand on
// another thread) and on a plain one through sqlite3_exec; neither the
// compiled-statement cache nor the splitting may change any result.
TEST(StatementCacheTest, TextsBehaveExactlyAsSqliteExec)
{
    // Most texts put a semicolon, quote or comment mark where a naive split would cut wrongly. In
    // 'ends'' the doubled quote is an escaped one, so the literal never closes and the text must
    // fail. Unbound parameters insert NULL, and the repeated insert runs one identical statement
    // three times.
    const char* texts[] = {
        "insert into t(b) values('a'); insert into t(b) values('b''c'); insert into t(b) "
        "values('\xE4\xB8\x80');",
        "insert into t(b) values('x;y'); -- it's a comment; with 'quotes'\n insert into t(b) "
        "values('z');",
        "update t set b = b || '!' where b like 'a%' escape '\\'; delete from t where b = 'z';",
        "insert into t(b) values(X'0102'); insert into t(b) values(x'03');",
        "insert into t(b) values(?); insert into t(b) values(:name);",
        "create trigger tr after insert on t begin insert into l values('trig;ger'); end; "
        "insert into t(b) values('fires');",
        "insert into \"t\"(b) values('quoted; name'); /* 'block' ; */ insert into [t](b) "
        "values('bracket');",
        ";; ; begin; insert into t(b) values('in'); commit;",
        "replace into t(a, b) values(1, 'replaced'); insert into t(b) values('r') returning a;",
        "insert into t(b) values('before'); insert into t(a, b) values(1, 'dup'); insert into "
        "t(b) values('never');",
        "with s(v) as (select 'w') insert into t(b) select v from s;",
        "insert into t(b) values('unterminated",
        "insert into t(b) values(''); insert into t(b) values(''''); insert into t(b) "
        "values('a''''b'''); insert into t(b) values('-- /* ; ?');",
        "insert into t(b) values('ends''",
        "insert into t(b) values('again'); insert into t(b) values('again'); insert into t(b) "
        "values('again');",
    };

    CppSQLite3DB ours;
    ours.open(":memory:");
    ours.execDML(kSetup);
    CppSQLite3DB scripted;
    scripted.open(":memory:");
    scripted.execDML(kSetup);
    sqlite3* plain = nullptr;
    sqlite3_open(":memory:", &plain);
    sqlite3_exec(plain, kSetup, nullptr, nullptr, nullptr);

    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Outcome mine = RunOn(ours, [&] { ours.execDML(text); });
        // get() waits for the other thread, so the script is complete before this thread runs it.
        const SqlScript script =
            std::async(std::launch::async, [text] { return SqlScript(text); }).get();
        const Outcome split = RunOn(scripted, [&] { scripted.execScript(script); });

        Outcome reference;
        reference.failed = sqlite3_exec(plain, text, nullptr, nullptr, nullptr) != SQLITE_OK;
        reference.changes = sqlite3_changes(plain);
        reference.lastRowId = sqlite3_last_insert_rowid(plain);
        reference.contents = Dump(plain);

        EXPECT_EQ(mine.failed, reference.failed);
        EXPECT_EQ(mine.changes, reference.changes);
        EXPECT_EQ(mine.lastRowId, reference.lastRowId);
        EXPECT_EQ(mine.contents, reference.contents);
        // mine has just been compared with sqlite3_exec, so equality here ties the split run to
        // the same reference.
        EXPECT_EQ(split, mine);
    }
    sqlite3_close(plain);
}

TEST(StatementCacheTest, ErrorsCarrySqlitesCodeAndMessage)
{
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML(kSetup);
    db.execDML("create unique index u on t(b);");
    try {
        db.execDML("insert into t(b) values('v'); insert into t(b) values('v');");
        // Reached only when the second 'v' slips past the unique index without an exception.
        FAIL();
    } catch (const CppSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), SQLITE_CONSTRAINT);
        EXPECT_STREQ(error.errorMessage(), "UNIQUE constraint failed: t.b");
    }
    // The kept statement must not hold the table: a schema change still works.
    db.execDML("drop table t;");
    EXPECT_THROW(db.execDML("insert into t(b) values('gone');"), CppSQLite3Exception);
}

} // namespace
