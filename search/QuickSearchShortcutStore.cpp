/*
 * Reads and updates search_shortcut_lnk with SQL text built on the spot. Loading filters by
 * command type, while each write addresses rows by id and takes a positive ExecDMLWide result as
 * success. Nothing is cached here, so rows loaded earlier keep their old values after a write
 * until the caller reloads or changes them.
 */
#include "search/QuickSearchShortcutStore.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"

namespace {

// Ends the statement with its semicolon, so it has to be the last part appended.
std::wstring Where(int id)
{
    return L" where id=" + std::to_wstring(id) + L';';
}

} // namespace

std::vector<QuickSearchShortcutRow> LoadQuickSearchShortcuts(CSQLite3DBEx& db, int cmdType)
{
    std::vector<QuickSearchShortcutRow> rows;
    const std::wstring sql =
        L"select id,name,desc,caption,position,is_show from search_shortcut_lnk where cmdtype=" +
        std::to_wstring(cmdType) + L" order by position asc;";
    const int count =
        ForEachRow(db, sql, "quick search list", [&](const CppSQLite3Query& query, int) {
            // The getter indexes, the select's column list and the struct's field order must stay
            // in step, since the row is filled by position.
            rows.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1)),
                            Utf8ToWide(query.getStringField(2)),
                            Utf8ToWide(query.getStringField(3)), query.getIntField(4),
                            query.getIntField(5)});
        });
    // Rows may have been collected before the select failed; clearing them keeps a partial list
    // from passing as the whole one.
    if (count < 0)
        rows.clear();
    return rows;
}

bool SetQuickSearchShown(CSQLite3DBEx& db, int id, bool shown)
{
    return db.ExecDMLWide(std::wstring(L"update search_shortcut_lnk set is_show=") +
                          (shown ? L"1" : L"0") + Where(id)) > 0;
}

bool SetQuickSearchCaption(CSQLite3DBEx& db, int id, const std::wstring& caption)
{
    std::wstring sql = L"update search_shortcut_lnk set caption=";
    AppendSqlQuoted(sql, caption);
    return db.ExecDMLWide(sql + Where(id)) > 0;
}

bool SetQuickSearchPosition(CSQLite3DBEx& db, int id, int position)
{
    return db.ExecDMLWide(L"update search_shortcut_lnk set position=" + std::to_wstring(position) +
                          Where(id)) > 0;
}

// The positions come from the two structs, not from the table, so both must be current. With id 7
// at position 2 and id 9 at position 3, row 9 gets 2 and row 7 gets 3. Two rows with equal
// positions stay as they are.
bool SwapQuickSearchPositions(CSQLite3DBEx& db, const QuickSearchShortcutRow& first,
                              const QuickSearchShortcutRow& second)
{
    const std::wstring sql =
        L"begin transaction;update search_shortcut_lnk set position=" +
        std::to_wstring(first.position) + L" where id=" + std::to_wstring(second.id) +
        L";update search_shortcut_lnk set position=" + std::to_wstring(second.position) +
        L" where id=" + std::to_wstring(first.id) + L";commit;";
    return db.ExecDMLWide(sql) > 0;
}
