/*
 * Keeps the saved search shortcuts in the table advancesearch_shortcut_lnk, with SQL text built
 * here. Numbers are written into the statement directly and texts through AppendSqlQuoted, while
 * paramcontent and conditionsql are also Base64-encoded first. An entry is inserted with default
 * settings, and a later save fills in the rest by id. Callers learn the outcome from the return
 * value, which is drawn from the row count or the new id.
 */
#include "search/AdvanceSearchShortcutStore.h"

#include "common/Base64.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "db/QueryRows.h"

namespace {

// Empty text is stored as empty. Other text becomes the bytes WideToAnsi gives and then Base64, so
// a reader must undo the two steps in reverse order.
std::wstring StoredText(const std::wstring& text)
{
    if (text.empty())
        return std::wstring();
    const std::string bytes = WideToAnsi(text);
    return Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
}

// Each column is written with a comma after it; the caller has to remove the last one.
void AppendColumn(std::wstring& sql, const wchar_t* name, int value)
{
    sql += name;
    sql += L'=';
    sql += std::to_wstring(value);
    sql += L',';
}

void AppendColumn(std::wstring& sql, const wchar_t* name, const std::wstring& value)
{
    sql += name;
    sql += L'=';
    AppendSqlQuoted(sql, value);
    sql += L',';
}

} // namespace

// These defaults match the literals in InsertAdvanceSearchShortcut, so a change to one belongs in
// the other too.
AdvanceSearchShortcut NewAdvanceSearchShortcut(int id, const std::wstring& name)
{
    AdvanceSearchShortcut shortcut;
    shortcut.id = id;
    shortcut.state = 1;
    shortcut.name = name;
    shortcut.is_show = 1;
    shortcut.orderbyid = 2;
    shortcut.seqencing = 0;
    shortcut.pageno = 1;
    shortcut.pagesize = 5000;
    return shortcut;
}

bool SaveAdvanceSearchShortcut(CSQLite3DBEx& db, AdvanceSearchShortcut& shortcut)
{
    // A failed insert returns -1 as its id, and such a shortcut has no row to update.
    if (shortcut.id < 0)
        return false;
    // This changes the caller's object as well, so AdvanceSearchShortcutCaption shows it as 有效
    // afterwards.
    shortcut.state = 1;
    // Quoted literals reach SQLite as bound parameters through the
    // connection's statement cache.
    std::wstring sql = L"update advancesearch_shortcut_lnk set ";
    AppendColumn(sql, L"state", shortcut.state);
    AppendColumn(sql, L"name", shortcut.name);
    AppendColumn(sql, L"desc", shortcut.desc);
    AppendColumn(sql, L"is_show", shortcut.is_show);
    AppendColumn(sql, L"orderbyid", shortcut.orderbyid);
    AppendColumn(sql, L"seqencing", shortcut.seqencing);
    AppendColumn(sql, L"pageno", shortcut.pageno);
    AppendColumn(sql, L"pagesize", shortcut.pagesize);
    AppendColumn(sql, L"paramcontent", StoredText(shortcut.paramcontent));
    AppendColumn(sql, L"conditionsql", StoredText(shortcut.conditionsql));
    // Turns the comma after the last column into the blank before "where"; left in place it would
    // be a syntax error.
    sql.back() = L' ';
    sql += L"where id=" + std::to_wstring(shortcut.id) + L';';
    // An id without a row updates nothing, which gives false just as a failed statement does.
    return db.ExecDMLWide(sql) > 0;
}

bool SaveAdvanceSearchShortcut(AdvanceSearchShortcut& shortcut)
{
    // The global database is used only once EnsureTradeDBOpen has succeeded.
    return EnsureTradeDBOpen() && SaveAdvanceSearchShortcut(g_TradeDB, shortcut);
}

std::vector<AdvanceSearchShortcutEntry> ListAdvanceSearchShortcuts(CSQLite3DBEx& db, int cmdType)
{
    std::vector<AdvanceSearchShortcutEntry> entries;
    const std::wstring sql =
        L"select id,name,position from advancesearch_shortcut_lnk where cmdtype=" +
        std::to_wstring(cmdType) + L" order by position asc;";
    const int rows =
        ForEachRow(db, sql, "custom query list", [&](const CppSQLite3Query& query, int) {
            // The field numbers follow the select list: 0 is id, 1 is name and 2 is position.
            entries.push_back(
                {query.getIntField(0), Utf8ToWide(query.getStringField(1)), query.getIntField(2)});
        });
    // A negative count means the query failed. Rows gathered before that are dropped, so the
    // caller gets no partial list; an empty result can therefore mean either no entries or a
    // failure.
    if (rows < 0)
        entries.clear();
    return entries;
}

int InsertAdvanceSearchShortcut(CSQLite3DBEx& db, int cmdType, const std::wstring& name,
                                int position)
{
    // The values follow this column list by position, in three parts: the two zeros here are
    // dbflag and cmdid, then come cmdtype and the name, then the rest.
    std::wstring sql = L"insert into advancesearch_shortcut_lnk(dbflag,cmdid,cmdtype,name,desc,"
                       L"caption,position,is_show,state,orderbyid,seqencing,pageno,pagesize,"
                       L"paramcontent,conditionsql) values(0,0,";
    sql += std::to_wstring(cmdType) + L',';
    AppendSqlQuoted(sql, name);
    // The two empty texts are desc and caption. With position 3 the numbers read 3,1,1,2,0,1,5000:
    // position, is_show, state, orderbyid, seqencing, pageno and pagesize.
    sql += L",'',''," + std::to_wstring(position) + L",1,1,2,0,1,5000,'','');";
    const int id = db.ExecInsertWide(sql);
    // Zero and negative results both become -1, so callers have one failure value to test.
    return id > 0 ? id : -1;
}

bool RenameAdvanceSearchShortcut(CSQLite3DBEx& db, int id, const std::wstring& name)
{
    std::wstring sql = L"update advancesearch_shortcut_lnk set name=";
    AppendSqlQuoted(sql, name);
    sql += L" where id=" + std::to_wstring(id) + L';';
    // Renaming an id that has no row returns false.
    return db.ExecDMLWide(sql) > 0;
}

bool DeleteAdvanceSearchShortcut(CSQLite3DBEx& db, int id)
{
    // Here zero rows is a success: an entry that is already gone counts as deleted, and only a
    // negative result is a failure.
    return db.ExecDMLWide(L"delete from advancesearch_shortcut_lnk where id='" +
                          std::to_wstring(id) + L"';") >= 0;
}

std::wstring AdvanceSearchShortcutCaption(const AdvanceSearchShortcut& shortcut)
{
    // Any state other than 1 is shown as an incomplete configuration.
    return L"当前查询条件项【" + shortcut.name + L"】" +
           (shortcut.state == 1 ? L" 有效" : L" ***配置不完整***");
}
