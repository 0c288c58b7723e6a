/*
 * Checks the id filter text and the memo updates of packages, the latter on a trade database with
 * real SQLite triggers and transactions. A single update answers with one bool; a batch answers
 * with one flag per requested memo, in the order of the request. The tests share the fixture's one
 * connection with the code they call, so a transaction opened by a test is also the one the batch
 * update meets.
 */
#include "packages/PackageCommands.h"

#include "common/TextConversion.h"
#include "tests/db/TradeDBTestSupport.h"

#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

namespace {

using Texts = std::vector<std::wstring>;

// Empty ids are dropped and a quote inside an id is doubled. When no id is left the whole text is
// empty, not "id in()", so a statement built with it would then carry no restriction.
TEST(PackageFilter, QuotedIdsWithALeadingBlank)
{
    EXPECT_EQ(PackageFilter({L"12", L"15"}), L" id in('12','15')");
    EXPECT_EQ(PackageFilter({L"", L"7", L""}), L" id in('7')");
    EXPECT_EQ(PackageFilter({L"1'2"}), L" id in('1''2')");
    EXPECT_EQ(PackageFilter({}), L"");
    EXPECT_EQ(PackageFilter({L""}), L"");
}

class PackageMemoOnDb : public daxtest::TradeDBTest {
protected:
    std::string MemoOf(int id)
    {
        CppSQLite3Query query = m_db.ExecQueryWide(
            L"select package_memo from packageinfo where id=" + std::to_wstring(id) + L";");
        return query.eof() ? "<none>" : query.getStringField(0);
    }
};

TEST_F(PackageMemoOnDb, MemosAreStoredAsTyped)
{
    ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id,package_memo) values(1,'old'),(2,'');"), 2);
    // The empty memo comes third, so it has to replace the non-empty text stored just before it.
    const std::wstring memos[] = {L"O'Brien's", L"line1\nline2", L"", L"中文 & <b>"};
    for (const std::wstring& memo : memos) {
        ASSERT_TRUE(UpdatePackageMemo(m_db, L"1", memo));
        EXPECT_EQ(MemoOf(1), WideToUtf8A(memo));
    }
    EXPECT_EQ(MemoOf(2), "") << "only the given package";
    // An id cannot widen the update; it names no package, so nothing is stored.
    EXPECT_FALSE(UpdatePackageMemo(m_db, L"1 or 1=1", L"x"));
    EXPECT_EQ(MemoOf(2), "");
}

TEST_F(PackageMemoOnDb, AFailedWriteIsReported)
{
    // Without the table the statement itself fails, unlike an id that matches no row; both come
    // back as false.
    ASSERT_EQ(m_db.ExecDML("drop table packageinfo;"), 0);
    EXPECT_FALSE(UpdatePackageMemo(m_db, L"1", L"x"));
}

using Stored = std::vector<bool>;

// Many memos in one transaction: a package that is gone or refuses its
// update fails alone, unless the failure ended the whole transaction.
TEST_F(PackageMemoOnDb, ManyMemosInOneTransaction)
{
    // The flags answer for packages 1, 2, 3 and 9, and 9 is never inserted. In SQLite, abort
    // undoes only the failing statement and ignore skips the row without an error, so the outcome
    // shows in the changed rows alone. Rollback ends the transaction: package 1 was already
    // updated, yet its flag must be false and its memo "old" again.
    struct Case {
        const char* trigger; // on the update of package 2
        Stored stored;
        const char* memoOf1;
    } const cases[] = {
        {nullptr, {true, true, true, false}, "新1"},
        {"select raise(abort,'locked')", {true, false, true, false}, "新1"},
        {"select raise(ignore)", {true, false, true, false}, "新1"},
        {"select raise(rollback,'gone')", {false, false, false, false}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger ? c.trigger : "no trigger");
        // The database lasts across the cases, so the previous case's trigger has to go before the
        // next one is created under the same name.
        ASSERT_GE(m_db.ExecDML("delete from packageinfo; drop trigger if exists refuse;"
                               "insert into packageinfo(id,package_memo) "
                               "values(1,'old'),(2,'old'),(3,'old');"),
                  0);
        if (c.trigger)
            ASSERT_GE(m_db.ExecDML(std::string("create trigger refuse before update on "
                                               "packageinfo when old.id=2 begin ") +
                                   c.trigger + "; end;"),
                      0);
        EXPECT_EQ(UpdatePackageMemos(
                      m_db, {{L"1", L"新1"}, {L"2", L"新'2"}, {L"3", L"新3"}, {L"9", L"none"}}),
                  c.stored);
        EXPECT_EQ(MemoOf(1), c.memoOf1);
        EXPECT_EQ(MemoOf(2), c.stored[1] ? "新'2" : "old");
        EXPECT_TRUE(sqlite3_get_autocommit(m_db.handle())) << "no transaction is left open";
    }
    EXPECT_EQ(UpdatePackageMemos(m_db, {}), Stored{});
}

// A transaction someone else left open is neither joined nor committed.
TEST_F(PackageMemoOnDb, ATransactionLeftOpenIsNotJoined)
{
    ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id,package_memo) values(1,'old');"), 1);
    // SQLite does not nest "begin" on one connection. If the batch committed here, row 5 would
    // survive the rollback below.
    ASSERT_GE(m_db.ExecDML("begin transaction;insert into packageinfo(id) values(5);"), 0);
    EXPECT_EQ(UpdatePackageMemos(m_db, {{L"1", L"x"}}), Stored{false});
    ASSERT_GE(m_db.ExecDML("rollback;"), 0);
    EXPECT_EQ(MemoOf(1), "old");
    EXPECT_EQ(MemoOf(5), "<none>");
}

// Another thread's statements wait for the transaction's end: its insert
// is not taken into the memo transaction, nor the memos into its own.
TEST_F(PackageMemoOnDb, AnotherThreadsTransactionIsWaitedFor)
{
    ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id,package_memo) values(1,'old');"), 1);
    std::promise<void> holding;
    std::promise<void> release;
    std::thread other([&] {
        // The lock is held from "begin" to "rollback", because both threads use the same
        // connection and would otherwise share one transaction.
        std::lock_guard guard(m_db.StatementLock());
        m_db.ExecDML("begin transaction;insert into packageinfo(id) values(5);");
        holding.set_value();
        release.get_future().wait();
        m_db.ExecDML("rollback;");
    });
    // The batch starts only once the other transaction is open; started earlier, it could finish
    // before there was anything to wait for.
    holding.get_future().wait();
    auto memos = std::async(std::launch::async, [&] {
        return UpdatePackageMemos(m_db, {{L"1", L"x"}});
    });
    // Still blocked after 100 ms. The result is fetched only after the release, as waiting for it
    // here would never end.
    EXPECT_EQ(memos.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    release.set_value();
    other.join();
    EXPECT_EQ(memos.get(), Stored{true});
    EXPECT_EQ(MemoOf(1), "x");
    EXPECT_EQ(MemoOf(5), "<none>");
}

} // namespace
