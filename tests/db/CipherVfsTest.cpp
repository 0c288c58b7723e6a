#include "db/CipherVfs.h"

#include "db/CppSQLite3.h"
#include "db/PageCipher.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using daxtest::kFixturePassphrase;

class CipherVfsTest : public daxtest::DatabaseFolderTest {
protected:
    std::string PathOf(const char* name) const { return (m_root / name).string(); }

    // A keyed connection on a file of the test folder.
    void OpenKeyed(CppSQLite3DB& db, const std::string& path, const std::string& key = "k3y")
    {
        db.open(path.c_str());
        // The key has to follow open and precede the first statement, because reading the schema
        // already needs page 1 decrypted. A key that does not fit raises here, not at the first
        // query.
        db.key(key);
    }

    // Whether stock SQLite (no cipher) can read the file.
    static bool PlainSqliteReads(const std::string& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Opening alone does not read the file in SQLite; the select on sqlite_master forces page
        // 1 to be read, and that is where an encrypted file is turned down.
        const int rc =
            sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc == SQLITE_OK;
    }

    // A new keyed file with `rows` rows of t(a, b), b = marker + number.
    void CreateMarkedFile(const std::string& path, const std::string& marker, int rows)
    {
        CppSQLite3DB db;
        OpenKeyed(db, path);
        db.execDML("create table t(a integer primary key, b text);");
        // One transaction around the loop saves a journal and a commit for each row. The
        // connection closes when the method returns, so callers may read the file's bytes straight
        // away.
        db.execDML("begin;");
        for (int i = 0; i < rows; ++i)
            db.execDML(("insert into t(b) values('" + marker + std::to_string(i) + "');").c_str());
        db.execDML("commit;");
    }

    static std::string IntegrityOf(CppSQLite3DB& db)
    {
        CppSQLite3Table result = db.getTable("pragma integrity_check;");
        result.setRow(0);
        return result.getStringField(0);
    }
};

TEST_F(CipherVfsTest, ReferenceFilesOpenWithTheirPassphrase)
{
    for (const char* name : {"aes128cbc-legacy0.db", "aes128cbc-legacy1.db"}) {
        SCOPED_TRACE(name);
        // Copies: a write converts page 1, and the fixtures stay as they were made.
        const std::string copy = PathOf(name);
        std::filesystem::copy_file(daxtest::FixturePath(name), copy);
        CppSQLite3DB db;
        OpenKeyed(db, copy, kFixturePassphrase);
        CppSQLite3Table rows = db.getTable("select a, b, length(b) from t order by a;");
        ASSERT_EQ(rows.numRows(), 3);
        rows.setRow(0);
        EXPECT_STREQ(rows.getStringField(1), "\xE4\xB8\x80"); // 一
        rows.setRow(1);
        EXPECT_STREQ(rows.getStringField(1), "two");
        rows.setRow(2);
        // Column 2 is length(b). With 4096-byte pages a text of 5000 characters continues on an
        // overflow page, so more than the table's own page must decrypt correctly.
        EXPECT_EQ(rows.getIntField(2), 5000);
        EXPECT_EQ(IntegrityOf(db), "ok");
        EXPECT_FALSE(PlainSqliteReads(copy));
    }
}

TEST_F(CipherVfsTest, AKeyThatDoesNotFitIsReportedAsWrongKey)
{
    const std::string plain = PathOf("plain.db");
    {
        sqlite3* db = nullptr;
        sqlite3_open(plain.c_str(), &db);
        sqlite3_exec(db, "create table p(x); insert into p values(1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string other = PathOf("other.db");
    std::filesystem::copy_file(daxtest::FixturePath("aes128cbc-legacy0.db"), other);
    const std::string legacy = PathOf("legacy.db");
    std::filesystem::copy_file(daxtest::FixturePath("aes128cbc-legacy1.db"), legacy);

    struct Row {
        const char* note;
        std::string path;
    };
    const Row rows[] = {
        {"file of another key (current layout)", other},
        {"file of another key (original layout)", legacy},
        {"plaintext database", plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CppSQLite3DB db;
        // The open stays outside the try block: only key() is expected to throw, and an exception
        // from open would fail the test.
        db.open(row.path.c_str());
        try {
            db.key("not the key");
            FAIL() << "keying succeeded";
        } catch (const CppSQLite3Exception& error) {
            // All three files must give the same code and text, so a caller cannot tell a
            // plaintext database from one with another key.
            EXPECT_EQ(error.errorCode(), SQLITE_NOTADB);
            EXPECT_STREQ(error.errorMessage(), "wrong database key");
        }
    }
}

TEST_F(CipherVfsTest, WrittenFilesAreCiphertextAndReopenWithTheKey)
{
    const std::string path = PathOf("new.db");
    const std::string secret = "buyer-address-0123456789";
    CreateMarkedFile(path, secret, 500);
    const auto bytes = daxtest::ReadBytes(path);
    // Encryption adds nothing to the file's length: it remains a whole number of 4096-byte pages.
    ASSERT_EQ(bytes.size() % 4096, 0u);
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find(secret), std::string::npos);
    EXPECT_EQ(raw.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes[16], 0x10); // the current layout: page size in the clear
    // In the SQLite header this byte is a fixed payload fraction of 64, so it can be recognised
    // without the key.
    EXPECT_EQ(bytes[21], 0x40);
    EXPECT_FALSE(PlainSqliteReads(path));

    // A fresh connection has an empty page cache, so the rows must come from the encrypted file.
    CppSQLite3DB again;
    OpenKeyed(again, path);
    EXPECT_EQ(again.execScalar("select count(*) from t;"), 500);
    EXPECT_EQ(IntegrityOf(again), "ok");
}

TEST_F(CipherVfsTest, WritingAnOriginalLayoutFileConvertsPageOne)
{
    const std::string path = PathOf("legacy.db");
    std::filesystem::copy_file(daxtest::FixturePath("aes128cbc-legacy1.db"), path);
    {
        CppSQLite3DB db;
        OpenKeyed(db, path, kFixturePassphrase);
        // A commit updates the change counter in the database header, so even a one-row insert
        // rewrites page 1. That rewrite is what converts the layout.
        db.execDML("insert into t values(4, 'four');");
    }
    const auto bytes = daxtest::ReadBytes(path);
    // Bytes 16 to 23 are the readable part of the header: 0x10 0x00 is the page size, 16 * 256 =
    // 4096, followed by the format versions, the reserved space and the payload fractions.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 24),
              (std::vector<uint8_t>{0x10, 0x00, 0x01, 0x01, 0x00, 0x40, 0x20, 0x20}));
    CppSQLite3DB db;
    OpenKeyed(db, path, kFixturePassphrase);
    EXPECT_EQ(db.execScalar("select count(*) from t;"), 4);
}

TEST_F(CipherVfsTest, EmptyFileOpensAsANewDatabase)
{
    const std::string path = PathOf("empty.db");
    // With no page 1 there is nothing to test the key against, so keying must succeed and the
    // first write creates the database.
    daxtest::WriteBytes(path, {});
    CppSQLite3DB db;
    OpenKeyed(db, path);
    db.execDML("create table t(x);");
    EXPECT_EQ(db.execDML("insert into t values(1);"), 1);
}

TEST_F(CipherVfsTest, DamagedFileRaisesInsteadOfCrashing)
{
    const std::string path = PathOf("damaged.db");
    {
        CppSQLite3DB db;
        OpenKeyed(db, path);
        // The blob of 20000 bytes needs about five pages, which leaves plenty of content after
        // page 1 to damage.
        db.execDML("create table t(x); insert into t values(randomblob(20000));");
    }
    auto bytes = daxtest::ReadBytes(path);
    // Starting at 4096 spares page 1, so the key is still accepted and the error appears only when
    // the table is read. A step of 7 hits every 16-byte cipher block at least twice.
    for (size_t i = 4096; i < bytes.size(); i += 7)
        bytes[i] ^= 0x5A;
    daxtest::WriteBytes(path, bytes);
    CppSQLite3DB db;
    OpenKeyed(db, path);
    EXPECT_THROW(db.execScalar("select sum(length(x)) from t;"), CppSQLite3Exception);

    // A file shorter than its header.
    daxtest::WriteBytes(path, {1, 2, 3, 4, 5, 6, 7});
    CppSQLite3DB shortFile;
    shortFile.open(path.c_str());
    EXPECT_THROW(shortFile.key("k3y"), CppSQLite3Exception);
}

TEST_F(CipherVfsTest, KeyedFilesRefusePageSizeChangesAndWal)
{
    CppSQLite3DB db;
    OpenKeyed(db, PathOf("guarded.db"));
    db.execDML("create table t(x);");
    EXPECT_THROW(db.execDML("pragma page_size=1024;"), CppSQLite3Exception);
    EXPECT_THROW(db.execDML("pragma journal_mode=wal;"), CppSQLite3Exception);
    db.execDML("vacuum;");
    EXPECT_EQ(db.execScalar("pragma page_size;"), 4096);
    EXPECT_TRUE(IsCipherKeyed(db.handle(), "main"));
}

// A process that dies inside a transaction, after its cache spilled pages
// into the file, leaves a hot journal; the next opening must roll it back.
TEST_F(CipherVfsTest, HotJournalIsEncryptedAndRolledBack)
{
    const std::string path = PathOf("crash.db");
    const std::string marker = "journal-marker-text";
    CreateMarkedFile(path, marker, 400);
    // Snapshot of the committed state, compared byte for byte after the rollback.
    const auto before = daxtest::ReadBytes(path);

    // No connection is open at this point, which matters because SQLite connections must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CppSQLite3DB db;
        OpenKeyed(db, path);
        // Room for only two pages forces changed pages into the database file before any commit.
        // SQLite has to save their old content in the journal first.
        db.execDML("pragma cache_size=2;");
        db.execDML("begin;");
        // The old page content with the lower-case marker goes to the journal, where a search
        // would find it if it were written unencrypted.
        db.execDML("update t set b = upper(b);");
        // Doubles the table from 400 to 800 rows, so the rollback must also shorten the file.
        db.execDML("insert into t(b) select b from t;");
        // _exit skips destructors, so the connection is not closed and cannot roll back or delete
        // its journal.
        _exit(0); // no commit, no rollback
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    const auto journal = daxtest::ReadBytes(path + "-journal");
    // Without this size check the search below would also pass on a journal that holds no pages.
    ASSERT_GT(journal.size(), 4096u);
    const std::string rawJournal(journal.begin(), journal.end());
    EXPECT_EQ(rawJournal.find(marker), std::string::npos);
    // Proves that uncommitted pages reached the file; otherwise the rollback would have nothing to
    // undo.
    EXPECT_NE(daxtest::ReadBytes(path), before);

    CppSQLite3DB db;
    OpenKeyed(db, path);
    EXPECT_EQ(db.execScalar("select count(*) from t;"), 400);
    EXPECT_EQ(IntegrityOf(db), "ok");
    db.close();
    EXPECT_EQ(daxtest::ReadBytes(path), before);
}

TEST_F(CipherVfsTest, UnkeyedConnectionsStayPlaintext)
{
    const std::string path = PathOf("plain.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("create table t(x); insert into t values(1);");
    EXPECT_FALSE(IsCipherKeyed(db.handle(), "main"));
    db.close();
    EXPECT_TRUE(PlainSqliteReads(path));
}

} // namespace

namespace {

// Writes a plaintext database in the original layout: every page, page 1
// included, one CBC message under its page key and IV.
void EncryptInOriginalLayout(const std::string& path, const std::string& passphrase,
                             size_t pageSize)
{
    const PageCipher cipher(passphrase);
    auto bytes = daxtest::ReadBytes(path);
    for (size_t offset = 0; offset < bytes.size(); offset += pageSize) {
        // Pages count from 1: with 1024-byte pages, offset 2048 gives 2048 / 1024 + 1 = 3. Key and
        // IV both depend on this number.
        const uint32_t pageNo = static_cast<uint32_t>(offset / pageSize) + 1;
        const CipherBlock key = cipher.PageKey(pageNo);
        const CipherBlock iv = PageCipher::PageIv(pageNo);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
        // Without padding the output is exactly as long as the input, so a page can be encrypted
        // in place. The page size must be a multiple of 16; 1024 bytes make 64 full blocks, and
        // the update call writes them all.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int written = 0;
        EVP_EncryptUpdate(ctx, bytes.data() + offset, &written, bytes.data() + offset,
                          static_cast<int>(pageSize));
        EVP_CIPHER_CTX_free(ctx);
    }
    daxtest::WriteBytes(path, bytes);
}

class CipherVfsLayoutTest : public CipherVfsTest {};

// Older builds wrote 1024-byte pages; files of one or two pages are shorter
// than the default page SQLite reads first.
TEST_F(CipherVfsLayoutTest, OriginalLayoutWithSmallPagesOpens)
{
    struct Row {
        const char* note;
        int rows;
    };
    // One row needs the schema page and one table page, 2048 bytes in all, less than a default
    // page of 4096.
    for (const Row row : {Row{"two pages", 1}, Row{"many pages", 400}}) {
        SCOPED_TRACE(row.note);
        const std::string path = PathOf("small.db");
        // Both rounds use the same name; a file left from the first would still be encrypted when
        // stock SQLite opens it.
        std::filesystem::remove(path);
        sqlite3* plain = nullptr;
        sqlite3_open(path.c_str(), &plain);
        sqlite3_exec(plain, "pragma page_size=1024; create table t(x);", nullptr, nullptr, nullptr);
        for (int i = 0; i < row.rows; ++i)
            sqlite3_exec(plain, "insert into t values('some row text');", nullptr, nullptr,
                         nullptr);
        sqlite3_close(plain);
        EncryptInOriginalLayout(path, kFixturePassphrase, 1024);

        CppSQLite3DB db;
        OpenKeyed(db, path, kFixturePassphrase);
        EXPECT_EQ(db.execScalar("select count(*) from t;"), row.rows);
        // The size must come from the file itself, not from SQLite's default.
        EXPECT_EQ(db.execScalar("pragma page_size;"), 1024);
        db.execDML("insert into t values('written back');");
        EXPECT_EQ(IntegrityOf(db), "ok");
    }
}

// Random damage to an encrypted file gives errors, never a crash.
TEST_F(CipherVfsLayoutTest, MangledFilesNeverCrash)
{
    const std::string original = PathOf("original.db");
    CreateMarkedFile(original, "row text ", 300);
    const auto bytes = daxtest::ReadBytes(original);
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(20261221);
    for (int round = 0; round < 40; ++round) {
        auto mangled = bytes;
        // Gives 1 to 8 changes. The XOR value below lies between 1 and 255, never 0, so each
        // change really alters its byte.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            mangled[random() % mangled.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        // Rounds 0, 5, 10 and so on, 8 of the 40, also cut the file short, possibly down to zero
        // bytes.
        if (round % 5 == 0)
            mangled.resize(random() % mangled.size());
        const std::string path = PathOf("mangled.db");
        daxtest::WriteBytes(path, mangled);
        // A round may succeed or throw, since some damage goes unnoticed by these statements. Only
        // another exception type or a crash fails the test.
        try {
            CppSQLite3DB db;
            OpenKeyed(db, path);
            db.getTable("pragma integrity_check;");
            db.getTable("select * from t;");
            db.execDML("insert into t(b) values('after damage');");
        } catch (const CppSQLite3Exception&) {
        }
        // A journal left by this round would otherwise be taken for that of the next file, which
        // has the same name.
        std::filesystem::remove(path + "-journal");
    }
}

} // namespace
