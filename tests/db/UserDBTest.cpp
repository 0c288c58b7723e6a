/*
 * Opens account databases in a temporary root folder and checks which file, folders and
 * permissions result. An account name is first turned into a folder name, the kind number then
 * picks the file, and the schema step runs once the file is open. Stock databases are kept in a
 * global list and looked up by account. The list, the database key and the umask belong to the
 * whole process, so tests that touch them must put them back for the next one.
 */
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseGlobals.h"
#include "db/DatabaseKey.h"
#include "db/StockDBList.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Counts the schema steps, so a test sees how often an object was opened.
class CountingDB : public CUserDB {
public:
    // The pause keeps the first opening busy long enough for other threads to arrive during it.
    // The counter is atomic because a failure to serialise would have several threads here at
    // once.
    int CreateTables() override
    {
        ++m_creations;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 1;
    }
    std::atomic<int> m_creations{0};
};

class UserDBTest : public daxtest::DatabaseFolderTest {
protected:
    void TearDown() override
    {
        // The list outlives a single test, so its open databases are released before the base
        // fixture takes down what they were opened on.
        ReleaseUserStockDBs();
        DatabaseFolderTest::TearDown();
    }
};

TEST_F(UserDBTest, KindTableChoosesTheFile)
{
    struct Row {
        int kind;
        const char* file; // null: nothing is opened
    };
    const Row rows[] = {
        {1, "tborder2.db"},     {2, "tbstock.db"},   {3, "pddorder.db"}, {7, "doudianorder.db"},
        {8, "alibabaorder.db"}, {101, "velmora.db"}, {102, "gift.db"},   {4, nullptr},
        {0, nullptr},           {100, nullptr},      {103, nullptr},     {-1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // A folder for each kind, so a file found below cannot stem from an earlier row.
        const std::wstring folder = L"kind" + std::to_wstring(row.kind);
        CountingDB db;
        const int result = db.Open(folder, row.kind);
        const fs::path dir = m_root / ("kind" + std::to_string(row.kind));
        // The subfolders are expected even for a kind that opens no file and returns 0.
        for (const char* sub : {"image", "tmp_image", "local_image", "data", "local_data"})
            EXPECT_TRUE(fs::is_directory(dir / sub)) << sub;
        EXPECT_EQ(result, row.file ? 1 : 0);
        EXPECT_EQ(db.IsOpened(), row.file != nullptr);
        if (row.file) {
            EXPECT_TRUE(fs::exists(dir / row.file));
        }
    }
}

// The shop's trades are read by no other user, whatever umask the program
// was started with: the folders, the database and its journal.
TEST_F(UserDBTest, TheShopsFolderDatabaseAndJournalAreItsOwnWhateverTheUmask)
{
    // With a umask of 0 nothing is masked out, so the modes checked below are those the program
    // sets itself.
    const mode_t previous = ::umask(0);
    CountingDB db;
    ASSERT_EQ(db.Open(L"卖家's 店", 1), 1);
    db.execDML("create table t(a)");
    // The transaction stays open during the checks because the rollback journal exists only while
    // a write is pending; after the commit there might be no file to look at.
    db.execDML("begin");
    db.execDML("insert into t values(1)");
    const fs::path dir = m_root / "卖家's 店";
    const auto mode = [](const fs::path& path) {
        return static_cast<unsigned>(fs::status(path).permissions());
    };
    const struct {
        fs::path path;
        unsigned mode;
    } expected[] = {
        {dir, 0700},
        {dir / "image", 0700},
        {dir / "local_data", 0700},
        {dir / "tborder2.db", 0600},
        {dir / "tborder2.db-journal", 0600},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.path.string());
        ASSERT_TRUE(fs::exists(row.path));
        EXPECT_EQ(mode(row.path), row.mode);
    }
    db.execDML("commit");
    ::umask(previous);
}

TEST_F(UserDBTest, BackupKindNamesAFileAfterTheMillisecond)
{
    CountingDB first;
    ASSERT_EQ(first.Open(L"tbtrade", 999), 1);
    // Names differ only from one millisecond to the next, so two openings within the same one
    // would share a file.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    CountingDB second;
    ASSERT_EQ(second.Open(L"tbtrade", 999), 1);
    EXPECT_NE(first.GetFilePath(), second.GetFilePath());
    const std::string name = fs::path(first.GetFilePath()).filename().string();
    // 17 digits and the three characters of ".db" make 20; the first non-digit therefore stands at
    // index 17.
    EXPECT_EQ(name.size(), 20u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), 17u);
    EXPECT_EQ(name.substr(17), ".db");
}

TEST_F(UserDBTest, AccountNamesCannotLeaveTheRootFolder)
{
    struct Row {
        const wchar_t* name;
        bool kept;
    };
    const Row rows[] = {
        {L"\u5e97\u94fa\u4e00\u53f7", true},
        {L"shop.name-01", true},
        {L"../../escape", false},
        {L"a/b", false},
        {L"..", false},
        {L".", false},
        {L"", false},
        {L"tab\there", false},
        {L"back\\slash", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(WideToUtf8A(row.name)));
        const std::wstring folder = SafeFolderName(row.name);
        EXPECT_EQ(folder == row.name, row.kept);
        // The same account must lead to the same folder each time, or its data would not be found
        // again.
        EXPECT_EQ(folder, SafeFolderName(row.name));
        EXPECT_EQ(folder.find_first_of(L"/\\"), std::wstring::npos);
        EXPECT_NE(folder, L"..");
        CUserStockDB db;
        ASSERT_EQ(db.Open(row.name, 2), 1);
        // The file must lie exactly one folder below the root, for the altered names as well as
        // for the kept ones.
        EXPECT_EQ(fs::path(db.GetFilePath()).parent_path().parent_path(), m_root);
    }
    // Cut off at the NUL, this name would fall together with account "a".
    const std::wstring withNul(L"a\0b", 3);
    EXPECT_NE(SafeFolderName(withNul), SafeFolderName(L"a"));
    const std::wstring longName(300, L'x');
    EXPECT_LE(SafeFolderName(longName).size(), 64u);
    // Both names are longer than the 64 allowed and start alike, so cutting alone would merge
    // them; the short form has to depend on the whole name.
    EXPECT_NE(SafeFolderName(longName), SafeFolderName(std::wstring(299, L'x')));
    // Merely replacing the slash with an underscore would give two accounts one folder.
    EXPECT_NE(SafeFolderName(L"a/b"), SafeFolderName(L"a_b"));
}

TEST_F(UserDBTest, StockDatabasesAreFoundByExactName)
{
    CUserStockDB* shop = FindUserStockDB(L"ShopA");
    ASSERT_NE(shop, nullptr);
    // A repeated lookup returns the object already in the list, which is why three calls leave two
    // items.
    EXPECT_EQ(FindUserStockDB(L"ShopA"), shop);
    CUserStockDB* other = FindUserStockDB(L"shopa");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, shop);
    EXPECT_EQ(g_StockDBList.items.size(), 2u);
    EXPECT_TRUE(shop->IsOpened());
}

TEST_F(UserDBTest, ConcurrentFirstUsersOpenOnce)
{
    CountingDB db;
    std::vector<std::thread> threads;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { opened += db.OpenOnce(L"tbtrade", 1) ? 1 : 0; });
    // The threads use db and opened by reference, so they must end before the counts are read and
    // before either goes out of scope.
    for (auto& thread : threads)
        thread.join();
    // Threads that waited for the first one also get true, although the schema step ran once.
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(db.m_creations, 1);
}

TEST_F(UserDBTest, OpeningFailuresAreLoggedAndLeaveTheObjectClosed)
{
    // A goods database written with another key.
    SetDatabaseKey("another key of 28 characters");
    {
        ASSERT_NE(FindUserStockDB(L"keyed"), nullptr);
    }
    // Needed before the key changes: an object still in the list would be returned as it is,
    // without trying the new key on the file.
    ReleaseUserStockDBs();
    SetDatabaseKey("");

    // A folder name that is taken by a file.
    daxtest::WriteBytes(m_root / "blocked", {1});

    daxtest::LogCapture log;
    struct Row {
        const wchar_t* account;
    };
    for (const Row row : {Row{L"keyed"}, Row{L"blocked"}}) {
        SCOPED_TRACE(WideToUtf8A(row.account));
        EXPECT_EQ(FindUserStockDB(row.account), nullptr);
        // A failed opening must leave no entry behind, or a later lookup could hand out a closed
        // database.
        EXPECT_TRUE(g_StockDBList.items.empty());
    }
    EXPECT_NE(log.All().find("wrong database key"), std::string::npos);
    // The log names the problem but must not contain the text of a key.
    EXPECT_EQ(log.All().find("another key"), std::string::npos);

    CUserStockDB direct;
    // Opened directly, the failure arrives as an exception; the lookup above turns the same
    // failure into null and a log entry.
    EXPECT_THROW(direct.Open(L"keyed", 2), CppSQLite3Exception);
    EXPECT_FALSE(direct.IsOpened());
    EXPECT_FALSE(direct.isOpen());
}

TEST_F(UserDBTest, ReadOnlyRootFolderFailsCleanly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    // Without write permission no account folder can be made in the root. OpenOnce must answer
    // this with false and one log entry, not with an exception.
    fs::permissions(m_root, fs::perms::owner_read | fs::perms::owner_exec);
    daxtest::LogCapture log;
    CUserTradeDB db;
    EXPECT_FALSE(db.OpenOnce(L"tbtrade", 1));
    EXPECT_FALSE(db.IsOpened());
    EXPECT_EQ(log.Count(), 1u);
    // Write permission is given back so that the folder can be changed again after the test.
    fs::permissions(m_root, fs::perms::owner_all);
}

} // namespace
