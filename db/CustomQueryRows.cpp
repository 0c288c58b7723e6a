/*
 * Reads one command type's shortcut rows as a whole text table and converts them to wide-text
 * records; the second overload supplies the shared trade database once it is open.
 */
#include "db/CustomQueryRows.h"

#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"

#include <string>

std::vector<CustomQueryRow> LoadCustomQueryRows(CSQLite3DBEx& db, int cmdType)
{
    std::vector<CustomQueryRow> queries;
    CppSQLite3Table rows =
        db.GetTable("select id,name,desc from advancesearch_shortcut_lnk where is_show=1 and "
                    "state=1 and cmdtype=" +
                    std::to_string(cmdType) + " order by position asc;");
    // A failed statement's table has 0 rows, so the loop is skipped and the list stays empty.
    for (int i = 0; i < rows.numRows(); ++i) {
        rows.setRow(i);
        queries.push_back({rows.getIntField(0, 0), Utf8ToWide(rows.getStringField(1)),
                           Utf8ToWide(rows.getStringField(2))});
    }
    return queries;
}

std::vector<CustomQueryRow> LoadCustomQueryRows(int cmdType)
{
    if (!EnsureTradeDBOpen())
        return {};
    return LoadCustomQueryRows(g_TradeDB, cmdType);
}
