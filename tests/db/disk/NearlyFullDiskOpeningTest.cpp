// Opening the trade database on a nearly full disk: the opening's rewrite of
// the download states cannot be written, so the opening fails and the file
// stays byte for byte as it was; with room again, the next opening resets.
//
// The disk is a VFS under the cipher VFS that lets the files of the process
// grow by a budget of bytes and fails every write beyond it with
// SQLITE_FULL, as a full disk does. It is registered as the default VFS
// before the first database opens, hence this test's own executable.

#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// One budget shared by every file opened through this VFS, journals included. It starts at 1 TiB,
// which is as good as unlimited for these tests.
std::atomic<long long> g_freeBytes{1LL << 40};

// SQLite only knows the sqlite3_file at the start, so base must stay the first member for the
// casts between the two types to hold.
struct BudgetFile {
    sqlite3_file base;
    sqlite3_file* real; // stored right behind this struct
};

sqlite3_vfs* g_realVfs = nullptr;

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<BudgetFile*>(file)->real;
}

// A file whose size cannot be read counts as empty, so a write to it is charged from offset 0.
sqlite3_int64 SizeOf(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

int BudgetClose(sqlite3_file* f)
{
    return Real(f)->pMethods->xClose(Real(f));
}
int BudgetRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int BudgetWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // Only bytes beyond the present end are charged. In a file of 8192 bytes, writing 4096 at
    // offset 4096 costs nothing, while the same write at offset 8192 costs 4096.
    const sqlite3_int64 growth = offset + amount - SizeOf(Real(f));
    // fetch_sub returns the budget from before the subtraction, so check and charge are one atomic
    // step. A refused write gets its charge back: from 40000 bytes, nine growths of 4096 leave
    // 3136, the tenth is refused, and 3136 stay for a smaller one.
    if (growth > 0 && g_freeBytes.fetch_sub(growth) < growth) {
        g_freeBytes += growth;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int BudgetTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    // The old size has to be read first, since it is gone after the truncation. Only a truncation
    // that succeeds and shrinks the file returns bytes to the budget.
    const sqlite3_int64 before = SizeOf(Real(f));
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    if (rc == SQLITE_OK && size < before)
        g_freeBytes += before - size;
    return rc;
}
int BudgetSync(sqlite3_file* f, int flags)
{
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int BudgetFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int BudgetLock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xLock(Real(f), level);
}
int BudgetUnlock(sqlite3_file* f, int level)
{
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int BudgetCheckReservedLock(sqlite3_file* f, int* out)
{
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int BudgetFileControl(sqlite3_file* f, int op, void* arg)
{
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int BudgetSectorSize(sqlite3_file* f)
{
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int BudgetDeviceCharacteristics(sqlite3_file* f)
{
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

const sqlite3_io_methods kBudgetMethods = [] {
    sqlite3_io_methods methods{};
    // Version 1 tells SQLite that there are no shared-memory or memory-mapping methods, so file
    // content is written through xWrite, where the budget is checked.
    methods.iVersion = 1;
    methods.xClose = BudgetClose;
    methods.xRead = BudgetRead;
    methods.xWrite = BudgetWrite;
    methods.xTruncate = BudgetTruncate;
    methods.xSync = BudgetSync;
    methods.xFileSize = BudgetFileSize;
    methods.xLock = BudgetLock;
    methods.xUnlock = BudgetUnlock;
    methods.xCheckReservedLock = BudgetCheckReservedLock;
    methods.xFileControl = BudgetFileControl;
    methods.xSectorSize = BudgetSectorSize;
    methods.xDeviceCharacteristics = BudgetDeviceCharacteristics;
    return methods;
}();

int BudgetOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* budget = reinterpret_cast<BudgetFile*>(file);
    // The real VFS builds its own file object in the bytes right after this struct; szOsFile below
    // reserves the room for them.
    budget->real = reinterpret_cast<sqlite3_file*>(budget + 1);
    const int rc = g_realVfs->xOpen(g_realVfs, name, budget->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Mirroring the real
    // file's state closes it when it needs closing and never calls through a null table.
    budget->base.pMethods = budget->real->pMethods ? &kBudgetMethods : nullptr;
    return rc;
}
int BudgetDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Deleting a file returns nothing to the budget, unlike truncating it.
    return g_realVfs->xDelete(g_realVfs, name, syncDir);
}
int BudgetAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_realVfs->xAccess(g_realVfs, name, flags, out);
}
int BudgetFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_realVfs->xFullPathname(g_realVfs, name, size, out);
}
int BudgetRandomness(sqlite3_vfs*, int size, char* out)
{
    return g_realVfs->xRandomness(g_realVfs, size, out);
}
int BudgetSleep(sqlite3_vfs*, int microseconds)
{
    return g_realVfs->xSleep(g_realVfs, microseconds);
}
int BudgetCurrentTime(sqlite3_vfs*, double* out)
{
    return g_realVfs->xCurrentTime(g_realVfs, out);
}

// Registered before main, so the cipher VFS, made at the first opening,
// stacks on this one.
const bool kRegistered = [] {
    // SQLite keeps the pointer it is given at registration, so the object must outlive this
    // lambda.
    static sqlite3_vfs vfs;
    // The old default has to be fetched before the registration below; afterwards this lookup
    // would return the budget VFS itself, and each call would forward to itself without end.
    g_realVfs = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    // SQLite allocates this many bytes for each open file: the wrapper plus whatever the real VFS
    // needs behind it.
    vfs.szOsFile = static_cast<int>(sizeof(BudgetFile)) + g_realVfs->szOsFile;
    vfs.mxPathname = g_realVfs->mxPathname;
    vfs.zName = "dax-test-budget";
    vfs.xOpen = BudgetOpen;
    vfs.xDelete = BudgetDelete;
    vfs.xAccess = BudgetAccess;
    vfs.xFullPathname = BudgetFullPathname;
    vfs.xRandomness = BudgetRandomness;
    vfs.xSleep = BudgetSleep;
    vfs.xCurrentTime = BudgetCurrentTime;
    // The second argument makes this the default VFS, which openings that name no VFS then use.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}();

/// The disk has `bytes` free until the scope ends.
class FreeBytes {
public:
    explicit FreeBytes(long long bytes) { g_freeBytes = bytes; }
    // Goes back to the starting budget, not to the value found by the constructor, so these scopes
    // must not be nested.
    ~FreeBytes() { g_freeBytes = 1LL << 40; }
    FreeBytes(const FreeBytes&) = delete;
    FreeBytes& operator=(const FreeBytes&) = delete;
};

class NearlyFullDiskOpeningTest : public daxtest::DatabaseFolderTest {
protected:
    std::filesystem::path File() const { return m_root / "tbtrade" / "tborder2.db"; }

    /// A database of 3,000 trades with 3 sub-orders each, every row added
    /// since the last opening; older files lack the indexes of newer openings.
    void WriteChangedDatabase(bool withoutNewerIndexes)
    {
        // The handle lives only in this function, so the file is closed and complete before the
        // test reads its bytes or opens it again.
        CUserTradeDB db;
        ASSERT_EQ(db.Open(L"tbtrade", 1), 1);
        // The 9000 is the count of the second insert alone. Integer division spreads the
        // sub-orders: 1 to 3 go to T1, 4 to 6 to T2. The padded texts add up to 2.4 million
        // characters, so resetting the states touches far more pages than the small budgets can
        // journal. Both starting states, 3 and 2, differ from the reset value 1.
        ASSERT_EQ(db.ExecDML("with recursive n(i) as (select 1 union all select i+1 from n "
                             "where i<3000) insert into trade(tid,status,receiver_address,dbstate) "
                             "select 'T'||i,'WAIT_SELLER_SEND_GOODS',printf('%0200d',i),3 from n;"
                             "with recursive n(i) as (select 1 union all select i+1 from n "
                             "where i<9000) insert into tradeorder(oid,tid,title,dbstate) "
                             "select 'O'||i,'T'||((i+2)/3),printf('%0200d',i),2 from n;"),
                  9000);
        if (withoutNewerIndexes) {
            // Indexes that SQLite makes for its own constraints have no SQL text and cannot be
            // dropped, hence the null check. Any index not named here is dropped, so a new index
            // in the schema is covered without a change to this list.
            CppSQLite3Table added = db.GetTable(
                "select name from sqlite_master where type='index' and sql is not null and name "
                "not in ('index_trade','index_tradeorder','index_virtualmobile',"
                "'index_batchpackage','index_packageinfo','index_tradeorder_tid',"
                "'index_packageinfo_batch');");
            for (int r = 0; r < added.numRows(); ++r) {
                added.setRow(r);
                ASSERT_GE(db.ExecDML(std::string("drop index ") + added.getStringField(0) + ";"),
                          0);
            }
        }
    }

    // The opening does the reset and the query counts what it left over, so 0 means that every row
    // was rewritten. EXPECT is used because a fatal ASSERT cannot stand in a function that returns
    // a value.
    int ChangedRows()
    {
        CUserTradeDB db;
        EXPECT_EQ(db.Open(L"tbtrade", 1), 1);
        return db.execScalar("select (select count(*) from trade where dbstate<>1)+"
                             "(select count(*) from tradeorder where dbstate<>1);");
    }
};

TEST_F(NearlyFullDiskOpeningTest, OpeningThatCannotRewriteFailsAndLeavesTheFileAsItWas)
{
    ASSERT_TRUE(kRegistered);
    struct Case {
        const char* name;
        bool olderFile;
        long long freeBytes;
    };
    // Overwriting existing pages does not grow the database file, so these budgets run out on the
    // rollback journal, which must hold the old pages first, or on pages added for new indexes.
    const Case cases[] = {
        {"no byte free", false, 0},
        {"room for a few pages of the journal", false, 40000},
        {"older file, no byte free", true, 0},
        {"older file, room for part of the new indexes", true, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case inserts the same ids, so it needs a new file.
        std::filesystem::remove_all(m_root / "tbtrade");
        WriteChangedDatabase(c.olderFile);
        const std::vector<uint8_t> before = daxtest::ReadBytes(File());
        {
            // Declared before the database and therefore destroyed after it: closing, too, happens
            // while the disk is still full.
            FreeBytes full(c.freeBytes);
            CUserTradeDB db;
            EXPECT_THROW(db.Open(L"tbtrade", 1), CppSQLite3Exception);
            EXPECT_FALSE(db.IsOpened());
            // The same object is tried again after the exception, so a failed opening must leave
            // it usable. This entry point reports the failure as 0 instead of throwing.
            EXPECT_EQ(OpenUserDBLogged(db, L"tbtrade", 1), 0);
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole content of both
        // files.
        EXPECT_TRUE(daxtest::ReadBytes(File()) == before);
        // An empty journal may remain. One with content could make the next opening roll back, so
        // the unchanged bytes above would not be the whole state.
        EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal") &&
                     std::filesystem::file_size(File().string() + "-journal") > 0);
        // With room again the next opening resets every row.
        EXPECT_EQ(ChangedRows(), 0);
    }
}

} // namespace
