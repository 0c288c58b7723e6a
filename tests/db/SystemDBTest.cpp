/*
 * Tests the system database on real files: opening creates or upgrades the tables, settings and
 * accounts are written and read back, and refused writes and a wrong key are reported. A test that
 * needs an older file builds it with raw SQL through Prepare, opens it with OpenSystemDatabase,
 * and compares the result as a single text from Schema or AppUsers. The key is not passed to
 * OpenSystemDatabase but set beforehand with SetDatabaseKey, so a test that changes it also
 * affects later opens.
 */
#include "db/SystemDB.h"

#include "common/TextConversion.h"
#include "db/DatabaseKey.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Lacks the status column, which is what makes an opening rebuild the table. The table name starts
// at offset 13, and a test below relies on that to rename it.
constexpr const char* kOldAppUser =
    "create table appuser(id integer primary key, username varchar(64), apptype integer, userid "
    "varchar(32),session varchar(32),refreshtoken varchar(32),login_lasttime varchar(32));";

class SystemDBTest : public daxtest::DatabaseFolderTest {
protected:
    std::wstring Path() const { return Utf8ToWide((m_root / "daxsystem.db").string()); }

    // Prepares the file as an earlier version left it, keyed with the common key.
    void Prepare(const char* sql)
    {
        CppSQLite3DB db;
        db.open(WideToUtf8A(Path()).c_str());
        // Has to stand between opening and the first statement, which would otherwise reach the
        // file without the key.
        db.key(DatabaseKey());
        db.execDML(sql);
    }

    // Sorted by name, so the order in which tables and indexes were created does not show in the
    // comparison.
    std::string Schema(CSystemDB& db)
    {
        CppSQLite3Table rows = db.GetTable("select type, name from sqlite_master order by name;");
        std::string text;
        for (int i = 0; i < rows.numRows(); ++i) {
            rows.setRow(i);
            text += std::string(rows.getStringField(0)) + ":" + rows.getStringField(1) + " ";
        }
        return text;
    }

    // Fields are parted by commas and rows closed by semicolons, in id order, as in "a,1,s,1;". A
    // NULL session shows as nothing between two commas.
    std::string AppUsers(CSystemDB& db)
    {
        CppSQLite3Table rows =
            db.GetTable("select username, apptype, session, status from appuser order by id;");
        std::string text;
        for (int i = 0; i < rows.numRows(); ++i) {
            rows.setRow(i);
            for (int f = 0; f < 4; ++f)
                text += std::string(rows.getStringField(f)) + (f < 3 ? "," : ";");
        }
        return text;
    }

    // Starts closed. Each test that uses it opens it, and closes it before opening the same file
    // through a second object.
    CSystemDB m_db;
};

TEST_F(SystemDBTest, NewInstallationGetsItsTablesOnceOnly)
{
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    const std::string schema = Schema(m_db);
    EXPECT_EQ(schema, "table:appuser table:areas index:index_itemcate index:index_itemprop "
                      "index:index_propvalue table:itemcate table:itemprop table:propvalue "
                      "table:shortcut_area_states table:systemconfig ");
    // Stored so that the second opening has something to lose: tables created anew would no longer
    // hold 32788.
    m_db.SaveFrameStyle(32788);
    m_db.close();

    CSystemDB again;
    ASSERT_EQ(OpenSystemDatabase(again, Path()), 1);
    EXPECT_EQ(Schema(again), schema);
    int style = 0;
    EXPECT_EQ(again.GetSystemConfig(kSystemConfigFrameStyle, nullptr, &style), 1);
    EXPECT_EQ(style, 32788);
}

TEST_F(SystemDBTest, AccountTableWithoutStatusIsRebuiltWithEveryRow)
{
    // A quote and a multi-byte character in the names show whether the copying keeps text intact.
    // Neither row has a status, and both must read 1 after the rebuild.
    Prepare((std::string(kOldAppUser) +
             "insert into appuser(username,apptype,session) values('O''Neil',1,'s1');"
             "insert into appuser(username,apptype,session) values('\xE5\xBA\x97',2,'s2');")
                .c_str());
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    EXPECT_EQ(AppUsers(m_db), "O'Neil,1,s1,1;\xE5\xBA\x97,2,s2,1;");
    EXPECT_EQ(Schema(m_db).find("appuser_tmp"), std::string::npos);

    // A current table is left alone: status 0 stays.
    m_db.ExecDML("update appuser set status=0;");
    m_db.close();
    CSystemDB again;
    ASSERT_EQ(OpenSystemDatabase(again, Path()), 1);
    EXPECT_EQ(AppUsers(again), "O'Neil,1,s1,0;\xE5\xBA\x97,2,s2,0;");
}

// An earlier version rebuilt the table in separate transactions; an
// interruption between them left the accounts in the copy table only.
TEST_F(SystemDBTest, AccountsStrandedInTheCopyTableAreRestored)
{
    struct Row {
        const char* note;
        std::string setup;
        const char* expected;
    };
    // "create table " takes 13 characters and "appuser" 7, so the replacement changes the table
    // name alone and the copy keeps the old columns.
    const std::string copy = std::string(kOldAppUser).replace(13, 7, "appuser_tmp") +
                             "insert into appuser_tmp(username,apptype,session) values('a',1,'s');";
    // With the accounts table missing or empty, the rows of the copy are brought back. When it
    // still holds rows, those win and the copy is dropped: 'b' stays and 'a' does not appear.
    const Row rows[] = {
        {"table dropped", copy, "a,1,s,1;"},
        {"table recreated empty",
         copy + "create table appuser(id integer primary key, username varchar(64), apptype "
                "integer, userid varchar(32),session varchar(32),refreshtoken "
                "varchar(32),login_lasttime varchar(32),status integer);",
         "a,1,s,1;"},
        {"table still full",
         copy + kOldAppUser + "insert into appuser(username,apptype) values('b',1);", "b,1,,1;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        // The cases share one path, so the file of the previous case has to go first; its
        // connection ended with the loop body.
        std::filesystem::remove(WideToUtf8A(Path()));
        Prepare(row.setup.c_str());
        CSystemDB db;
        ASSERT_EQ(OpenSystemDatabase(db, Path()), 1);
        EXPECT_EQ(AppUsers(db), row.expected);
        EXPECT_EQ(Schema(db).find("appuser_tmp"), std::string::npos);
    }
}

TEST_F(SystemDBTest, SettingsAreWrittenOnlyWhenTheyChange)
{
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    std::wstring value = L"untouched";
    int ivalue = 7;
    // A setting that is not stored gives 0 and leaves both outputs as they were.
    EXPECT_EQ(m_db.GetSystemConfig(5, &value, &ivalue), 0);
    EXPECT_EQ(value, L"untouched");
    EXPECT_EQ(ivalue, 7);

    m_db.SetSystemConfig(5, L"it's", 1);
    struct Row {
        const char* note;
        const wchar_t* value;
        int ivalue;
        bool written;
    };
    // Each row is compared with what the row before it stored, so their order matters. An absent
    // value reads back as empty text, hence the last row, with L"" and the same 2, counts as
    // unchanged.
    const Row rows[] = {
        {"same value and ivalue", L"it's", 1, false},
        {"same value, other ivalue", L"it's", 2, true},
        {"value in other letter case", L"IT'S", 2, true},
        {"absent value", nullptr, 2, true},
        {"absent value again", L"", 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        // SQLite's running total of rows changed on this connection; if it stands still across the
        // call, nothing was written.
        const int before = sqlite3_total_changes(m_db.handle());
        m_db.SetSystemConfig(5, row.value, row.ivalue);
        EXPECT_EQ(sqlite3_total_changes(m_db.handle()) != before, row.written);
        EXPECT_EQ(m_db.GetSystemConfig(5, &value, &ivalue), 1);
        EXPECT_EQ(value, row.value ? row.value : L"");
        EXPECT_EQ(ivalue, row.ivalue);
    }
}

TEST_F(SystemDBTest, AccountsAreKeyedByNickAndApplicationType)
{
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    AppUserSession user;
    user.appType = 1;
    user.nick = L"shop'one";
    user.session = L"session-1";
    // SaveAppUser gives 1 for a new account and 2 for one it updates. The same nick with type 2 is
    // therefore a new account and gives 1 again.
    EXPECT_EQ(m_db.SaveAppUser(user), 1);
    user.session = L"session-2";
    EXPECT_EQ(m_db.SaveAppUser(user), 2);
    user.appType = 2;
    EXPECT_EQ(m_db.SaveAppUser(user), 1);
    EXPECT_EQ(AppUsers(m_db), "shop'one,1,session-2,1;shop'one,2,session-2,1;");

    // With both rows at 0, the update has to raise the status of the type 2 row and leave type 1
    // alone.
    m_db.ExecDML("update appuser set status=0;");
    user.session = L"session-3";
    EXPECT_EQ(m_db.UpdateAppUser(user), 1);
    EXPECT_EQ(AppUsers(m_db), "shop'one,1,session-2,0;shop'one,2,session-3,1;");
    EXPECT_EQ(m_db.DeleteAppUser(1, L"shop'one"), 1);
    // The whole text is compared as one nick, quotes included, so it matches no row.
    EXPECT_EQ(m_db.DeleteAppUser(1, L"shop' or '1'='1"), 0);
    EXPECT_EQ(AppUsers(m_db), "shop'one,2,session-3,1;");
}

// A login the file refuses is no login stored: the caller must not go on as
// if the next start would find it.
TEST_F(SystemDBTest, ARefusedAccountWriteIsReported)
{
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    AppUserSession user{1, L"session-1", L"shop"};
    // The trigger aborts the insert, the path a new account takes. The later trigger of the same
    // name blocks updates instead, once the account exists.
    m_db.ExecDML("create trigger refuse before insert on appuser begin select "
                 "raise(abort,'refused'); end;");
    EXPECT_EQ(m_db.SaveAppUser(user), 0);
    EXPECT_EQ(AppUsers(m_db), "");

    m_db.ExecDML("drop trigger refuse;");
    ASSERT_EQ(m_db.SaveAppUser(user), 1);
    m_db.ExecDML("create trigger refuse before update on appuser begin select "
                 "raise(abort,'refused'); end;");
    user.session = L"session-2";
    EXPECT_EQ(m_db.SaveAppUser(user), 0);
    // The two methods report a refusal differently: SaveAppUser gives 0, UpdateAppUser a negative
    // number.
    EXPECT_LT(m_db.UpdateAppUser(user), 0);
    EXPECT_EQ(AppUsers(m_db), "shop,1,session-1,1;");
}

TEST_F(SystemDBTest, FileOfAnotherKeyIsLoggedAndLeftClosed)
{
    SetDatabaseKey("some other key, 28 chars....");
    // Creates the file under the first key; the opening further down then meets it under a
    // different one.
    ASSERT_EQ(OpenSystemDatabase(m_db, Path()), 1);
    m_db.close();
    SetDatabaseKey("");

    daxtest::LogCapture log;
    CSystemDB db;
    EXPECT_EQ(OpenSystemDatabase(db, Path()), 0);
    EXPECT_FALSE(db.isOpen());
    EXPECT_NE(log.All().find("wrong database key"), std::string::npos);
    // On a connection left closed, ExecDML answers with -2 instead of throwing.
    EXPECT_EQ(db.ExecDML("delete from appuser;"), -2);
}

} // namespace
