/*
 * Follows a typed SQL text from classification to the answer shown to the user.
 * ClassifySqlStatement sorts the text by its opening words, RunDBQuery runs it on the database
 * picked by index, and the outcome carries either a message with a caption or an HTML page.
 * RenderQueryHtml and the error formatting are also tested directly, so that wrong output can be
 * traced to its step.
 */
#include "db/DBQuery.h"

#include "common/TextConversion.h"
#include "db/QueryHtml.h"
#include "db/SqliteErrorText.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DBQueryTest, ClassificationOfTheTypedText)
{
    struct Case {
        const wchar_t* text;
        SqlStatementKind kind;
    };
    // Letter case is ignored, but the opening words must match literally: "drop  table t" with two
    // blanks is Invalid, and so is "create unique index". What follows the match is not looked at,
    // so "selectx" counts as a Query.
    const Case cases[] = {
        {L" \t\r\n select 1", SqlStatementKind::Query},
        {L"SELECT 1", SqlStatementKind::Query},
        {L"Select 1", SqlStatementKind::Query},
        {L"selectx", SqlStatementKind::Query}, // answered by SQLite
        {L"insert into t values(1)", SqlStatementKind::DataChange},
        {L"DELETE from t", SqlStatementKind::DataChange},
        {L"uPdAtE t set a=1", SqlStatementKind::DataChange},
        {L"DROP TABLE t", SqlStatementKind::SchemaChange},
        {L"Create Index i on t(a)", SqlStatementKind::SchemaChange},
        {L"   ", SqlStatementKind::Invalid},
        {L"sel", SqlStatementKind::Invalid},
        {L"replace into t values(1)", SqlStatementKind::Invalid},
        {L"with x as (select 1) select * from x", SqlStatementKind::Invalid},
        {L"alter table t add b", SqlStatementKind::Invalid},
        {L"create table u(a)", SqlStatementKind::Invalid},
        {L"create unique index i on t(a)", SqlStatementKind::Invalid},
        {L"drop index i", SqlStatementKind::Invalid},
        {L"drop  table t", SqlStatementKind::Invalid},
        {L"pragma key='x'", SqlStatementKind::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << WideToUtf8A(c.text));
        // The text is trimmed first, as the classification goes by how it begins; a text of blanks
        // only is empty by then and ends up Invalid.
        EXPECT_EQ(ClassifySqlStatement(TrimLeadingWhiteSpace(c.text)), c.kind);
    }
}

class DBQueryRunTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        // The base class must run first because it creates m_root, where both database files are
        // placed.
        DatabaseFolderTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            m_db[i].open((m_root / ("query" + std::to_string(i) + ".db")).string().c_str());
            m_db[i].key("query-key");
            ASSERT_EQ(m_db[i].ExecDML("create table t(id integer, name text);"), 0);
        }
        m_db[0].ExecDML("insert into t values(1, 'a'); insert into t values(2, 'b');");
        m_db[1].ExecDML("insert into t values(7, '交易');");
    }
    DBQueryOutcome Run(int index, const std::wstring& text)
    {
        return RunDBQuery(
            index, text, [this](int i) { return i < 2 ? &m_db[i] : nullptr; }, L"DaxClient");
    }
    int Count(int index) { return m_db[index].execScalar("select count(*) from t;"); }

    CSQLite3DBEx m_db[2];
};

TEST_F(DBQueryRunTest, MessagesOfEachAnswer)
{
    daxtest::LogCapture log;
    struct Case {
        const char* note;
        int index;
        std::wstring text;
        std::wstring message;
        std::wstring caption;
    };
    // The cases run in order on shared databases, so their order matters. The update of all rows
    // comes after the one that matches none, and table t is dropped in database 1 because the
    // other cases still need it in database 0.
    const std::vector<Case> cases = {
        {"empty text", 0, L"", L"请输入要执行的SQL语句", L"提示"},
        {"blanks only", 0, L"  \n ", L"输入SQL语句不合法", L"DaxClient"},
        {"pragma refused", 0, L"pragma user_version=5", L"输入SQL语句不合法", L"DaxClient"},
        {"query without rows", 0, L"select * from t where id > 99", L"读取数据集为空", L"提示"},
        {"query SQLite rejects", 0, L"selectx * from t",
         L"CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer", L"CPPSQLITE_ERROR"},
        {"update of no row", 0, L"update t set name='z' where id=99",
         L"SQL语句执行成功，没有记录被修改", L"提示"},
        {"update of rows", 0, L"\r\nUPDATE t set name='z'", L"SQL语句执行成功", L"DaxClient"},
        {"failing insert", 0, L"insert into nowhere values(1)", L"SQL语句执行错误", L"提示"},
        {"create index", 0, L"create index ix on t(id)", L"SQL语句执行成功", L"DaxClient"},
        {"drop of a missing table", 0, L"drop table nowhere", L"SQL语句执行错误", L"提示"},
        {"drop of a table", 1, L"drop table t", L"SQL语句执行成功", L"DaxClient"},
        {"goods choice runs nothing", 2, L"delete from t", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const DBQueryOutcome outcome = Run(c.index, c.text);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.caption, c.caption);
        EXPECT_TRUE(outcome.html.empty());
    }
    EXPECT_EQ(m_db[0].execScalar("pragma user_version;"), 0);
    EXPECT_EQ(m_db[0].execScalar("select count(*) from t where name='z';"), 2);
    EXPECT_FALSE(m_db[1].tableExists("t"));
}

TEST_F(DBQueryRunTest, QueryRunsItsFirstStatementOnTheChosenDatabase)
{
    // The leading blanks are harmless, and the delete after the semicolon would empty the table if
    // it ran.
    const DBQueryOutcome outcome = Run(1, L"  select name from t; delete from t");
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_NE(outcome.html.find(L"<td>交易</td>"), std::wstring::npos);
    EXPECT_EQ(Count(1), 1); // the second statement did not run
    // A data change runs every statement of the text.
    EXPECT_EQ(Run(0, L"delete from t where id=1; delete from t where id=2").message,
              L"SQL语句执行成功");
    EXPECT_EQ(Count(0), 0);
}

TEST_F(DBQueryRunTest, ResultPageNumbersRowsFromZeroAndEscapesMarkup)
{
    m_db[0].ExecDML(
        "insert into t values(3, '<b>bold</b> & \"q\"'); insert into t values(4, NULL);");
    // The alias puts markup into a column heading, so headings and cells are both checked for
    // escaping. Ids 2, 3 and 4 match, which gives a count of 3 and row numbers 0 to 2; the NULL
    // name becomes an empty cell.
    CppSQLite3Query query =
        m_db[0].ExecQuery("select id as \"<i>id</i>\", name from t where id >= 2 order by id;");
    const std::wstring page = RenderQueryHtml(query);
    const std::wstring expected =
        L"<style>.font{font-size:14px}</style><table class=\"font\" width=\"92%\" border=\"1\" "
        L"cellspacing=\"0\" cellpadding=\"0\" align=\"center\">"
        L"<tr><td td colspan=2>一共搜到 3 条符合条件的数据</td></tr>"
        L"<tr><td>序号</td><td>&lt;i&gt;id&lt;/i&gt;</td><td>name</td></tr>"
        L"<tr><td>0</td><td>2</td><td>b</td></tr>"
        L"<tr><td>1</td><td>3</td><td>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;q&quot;</td></tr>"
        L"<tr><td>2</td><td>4</td><td></td></tr>"
        L"</table>";
    EXPECT_EQ(page, expected);
    // The unfiltered query also finds id 1, hence 4 rows.
    EXPECT_NE(Run(0, L"select * from t").html.find(L"一共搜到 4 条"), std::wstring::npos);
}

TEST_F(DBQueryRunTest, FailingStepShowsTheErrorAndOpensNoPage)
{
    // This is the smallest 64-bit integer; its absolute value does not fit, so abs() fails while
    // the rows are being read. The two rows before it succeed, and the outcome must still carry no
    // partial page.
    m_db[0].ExecDML("insert into t values(-9223372036854775808, 'min');");
    const DBQueryOutcome outcome = Run(0, L"select abs(id) from t");
    EXPECT_TRUE(outcome.html.empty());
    EXPECT_EQ(outcome.caption, L"SQLITE_ERROR");
    EXPECT_EQ(outcome.message, L"SQLITE_ERROR[1]: integer overflow");
}

TEST(SqliteErrorTextTest, CodeNamesAndText)
{
    EXPECT_STREQ(SqliteErrorCodeName(1), "SQLITE_ERROR");
    EXPECT_STREQ(SqliteErrorCodeName(5), "SQLITE_BUSY");
    EXPECT_STREQ(SqliteErrorCodeName(19), "SQLITE_CONSTRAINT");
    EXPECT_STREQ(SqliteErrorCodeName(26), "SQLITE_NOTADB");
    // 1000 is the code of the C++ wrapper, not of SQLite; a number that is in neither set falls
    // back to UNKNOWN_ERROR.
    EXPECT_STREQ(SqliteErrorCodeName(1000), "CPPSQLITE_ERROR");
    EXPECT_STREQ(SqliteErrorCodeName(12345), "UNKNOWN_ERROR");
    EXPECT_EQ(FormatSqliteError(CppSQLite3Exception(5, "database is locked")),
              "SQLITE_BUSY[5]: database is locked");
}

} // namespace
