/*
 * Takes typed SQL from raw text to a displayable answer: leading white space is cut, the opening
 * words pick the kind, and the database is looked up only for a kind that may run. A query's rows
 * are rendered to a page, while other statements are judged by their change count. Pending stored
 * values are finished before either path, and a failed statement comes back as message text.
 */
#include "db/DBQuery.h"

#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "db/QueryHtml.h"
#include "db/SqliteErrorText.h"

namespace {

DBQueryOutcome Hint(const wchar_t* message)
{
    return {message, kQueryHintCaption, {}};
}

DBQueryOutcome RunQuery(CSQLite3DBEx& db, const std::wstring& sql)
{
    try {
        CppSQLite3Query query = db.ExecQueryWide(sql);
        // A query that did not compile raises CPPSQLITE_ERROR here.
        if (query.eof())
            return Hint(L"读取数据集为空");
        return {{}, {}, RenderQueryHtml(query)};
    } catch (const CppSQLite3Exception& error) {
        return {Utf8ToWide(FormatSqliteError(error)),
                Utf8ToWide(SqliteErrorCodeName(error.errorCode())),
                {}};
    }
}

} // namespace

std::wstring_view TrimLeadingWhiteSpace(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n\v\f");
    // Text of white space alone gives an empty view, which RunDBQuery then answers as an invalid
    // statement rather than as missing input.
    return first == std::wstring_view::npos ? std::wstring_view() : text.substr(first);
}

SqlStatementKind ClassifySqlStatement(std::wstring_view trimmedText)
{
    // Only the prefix counts: "SELECT 1" is a query, while "with ..." or "drop view" falls through
    // to Invalid and never reaches a database.
    if (StartsWithNoCase(trimmedText, L"select"))
        return SqlStatementKind::Query;
    for (const wchar_t* word : {L"insert", L"delete", L"update"}) {
        if (StartsWithNoCase(trimmedText, word))
            return SqlStatementKind::DataChange;
    }
    if (StartsWithNoCase(trimmedText, L"drop table") ||
        StartsWithNoCase(trimmedText, L"create index"))
        return SqlStatementKind::SchemaChange;
    return SqlStatementKind::Invalid;
}

DBQueryOutcome RunDBQuery(int index, const std::wstring& text, const QueryDatabaseFn& databaseFor,
                          const std::wstring& appTitle)
{
    if (text.empty())
        return Hint(L"请输入要执行的SQL语句");
    const std::wstring sql(TrimLeadingWhiteSpace(text));
    const SqlStatementKind kind = ClassifySqlStatement(sql);
    if (kind == SqlStatementKind::Invalid)
        return {L"输入SQL语句不合法", appTitle, {}};
    CSQLite3DBEx* db = databaseFor ? databaseFor(index) : nullptr;
    if (!db)
        return {};
    // The tool's text reads and writes anything (a state through a view,
    // an update by state): the row states it meets are the opening's.
    db->finishPendingValues();
    if (kind == SqlStatementKind::Query)
        return RunQuery(*db, sql);

    const int changed = db->ExecDMLWide(sql);
    if (changed < 0)
        return Hint(L"SQL语句执行错误");
    // Zero changes is worth a hint only for insert, delete and update; a create index that changes
    // no rows goes on to the success message.
    if (changed == 0 && kind == SqlStatementKind::DataChange)
        return Hint(L"SQL语句执行成功，没有记录被修改");
    return {L"SQL语句执行成功", appTitle, {}};
}

CSQLite3DBEx* ProgramQueryDatabase(int index)
{
    switch (index) {
    case kQuerySystemDB:
        return &g_SystemDB;
    case kQueryTradeDB:
        // When it cannot be opened its closed connection fails the statement.
        EnsureTradeDBOpen();
        return &g_TradeDB;
    default:
        return nullptr;
    }
}
