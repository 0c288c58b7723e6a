/*
 * Brings the stored quick-search entries in line with a given list of defaults and reads the
 * visible ones back for display. An entry is identified by cmdid together with cmdtype: SyncRow
 * looks it up, then inserts it, updates it or leaves it alone. The overloads without a connection
 * argument work on g_TradeDB once EnsureTradeDBOpen has succeeded.
 */
#include "db/SearchShortcutRows.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"

namespace {

enum class SyncStep { Done, Failed };

SyncStep SyncRow(CSQLite3DBEx& db, const QuickSearchDefault& row, int cmdType)
{
    // A null name or description counts as empty text, both in the comparison and in what is
    // stored.
    const std::wstring name = row.name ? row.name : L"";
    const std::wstring desc = row.desc ? row.desc : L"";
    std::wstring storedName, storedDesc;
    int storedId = 0;
    bool found = false;
    try {
        CppSQLite3Query query = db.ExecQuery(
            "select id,name,desc from search_shortcut_lnk where cmdid=" +
            std::to_string(row.cmdid) + " and cmdtype=" + std::to_string(cmdType) + ";");
        // ExecQuery does not raise on failure but returns a query without a statement. It is this
        // eof call that raises then and leads to the handler below.
        if (!query.eof()) {
            found = true;
            storedId = query.getIntField(0);
            storedName = Utf8ToWide(query.getStringField(1));
            storedDesc = Utf8ToWide(query.getStringField(2));
        }
    } catch (const CppSQLite3Exception&) {
        // Telling "no row" from "no answer" matters: inserting on a failed
        // read would store the entry twice.
        return SyncStep::Failed;
    }

    int result = 0;
    if (found) {
        // An entry that already matches costs one read and no write, so the sync can be repeated
        // cheaply.
        if (storedName == name && storedDesc == desc)
            return SyncStep::Done;
        // Only name and description follow the defaults. Caption, position and is_show are written
        // at the insert alone, so later changes to them survive each sync.
        result = db.ExecDML(WideToUtf8A(L"update search_shortcut_lnk set name=" + SqlQuote(name) +
                                        L",desc=" + SqlQuote(desc) + L" where id=" +
                                        std::to_wstring(storedId)));
    } else {
        result = db.ExecDML(WideToUtf8A(
            L"insert into search_shortcut_lnk(dbflag,cmdid,cmdtype,name,desc,caption,position,"
            L"is_show) values(0," +
            std::to_wstring(row.cmdid) + L"," + std::to_wstring(cmdType) + L"," + SqlQuote(name) +
            L"," + SqlQuote(desc) + L",''," + std::to_wstring(row.position) + L"," +
            std::to_wstring(row.is_show) + L");"));
    }
    // ExecDML reports failure as a negative number; 0 changed rows still count as done.
    return result < 0 ? SyncStep::Failed : SyncStep::Done;
}

} // namespace

void SyncSearchShortcutRows(CSQLite3DBEx& db, std::span<const QuickSearchDefault> rows, int cmdType)
{
    for (const QuickSearchDefault& row : rows) {
        // An entry without a positive cmdid is passed over, whereas a failed one ends the loop. No
        // transaction is opened here, so the entries before the failed one stay written unless the
        // caller has a transaction of its own.
        if (row.cmdid <= 0)
            continue;
        if (SyncRow(db, row, cmdType) == SyncStep::Failed) {
            LogError("quick-search entries of type %d not written from cmdid %d on", cmdType,
                     row.cmdid);
            return;
        }
    }
}

void SyncSearchShortcutRows(const QuickSearchDefault* rows, int count, int cmdType)
{
    if (rows == nullptr || count <= 0 || !EnsureTradeDBOpen())
        return;
    SyncSearchShortcutRows(g_TradeDB, std::span(rows, static_cast<size_t>(count)), cmdType);
}

std::vector<ShortcutLinkRow> LoadShortcutLinkRows(CSQLite3DBEx& db, int cmdType)
{
    const std::string sql = "select cmdid,name,desc,caption,position from search_shortcut_lnk "
                            "where dbflag=0 and is_show=1 and cmdtype=" +
                            std::to_string(cmdType) + " order by position asc;";
    std::vector<ShortcutLinkRow> links;
    // Unlike the wrappers, a failed read reaches the caller: an empty pane
    // must not be mistaken for a pane without links.
    CppSQLite3Table rows;
    {
        // getTable is the base class's call and does not take the statement lock itself. The table
        // holds the whole result, so the lock can go before the rows are converted.
        std::lock_guard lock(db.StatementLock());
        rows = db.getTable(sql.c_str());
    }
    for (int i = 0; i < rows.numRows(); ++i) {
        rows.setRow(i);
        const int cmdid = rows.getIntField(0, 0);
        if (cmdid <= 0)
            continue;
        std::wstring caption = Utf8ToWide(rows.getStringField(3));
        // SyncRow inserts entries with an empty caption, so the name is shown until a caption has
        // been stored.
        links.push_back({cmdid, caption.empty() ? Utf8ToWide(rows.getStringField(1)) : caption,
                         Utf8ToWide(rows.getStringField(2))});
    }
    return links;
}

std::vector<ShortcutLinkRow> LoadShortcutLinkRows(int cmdType)
{
    // A database that cannot be opened gives an empty list here, while a failed read still raises.
    if (!EnsureTradeDBOpen())
        return {};
    return LoadShortcutLinkRows(g_TradeDB, cmdType);
}
