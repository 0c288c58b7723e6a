/*
 * Reads one row of advancesearch_shortcut_lnk by id into a struct, converting its UTF-8 names to
 * wide strings and decoding its Base64 texts. The overload without a database argument opens the
 * trade database and then runs the other one on it.
 */
#include "db/AdvanceSearchShortcut.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "db/QueryRows.h"
#include "db/RecordStatements.h"

namespace {

std::wstring DecodedText(const char* stored)
{
    return *stored == '\0' ? std::wstring() : Base64DecodeToString(stored);
}

} // namespace

bool LoadAdvanceSearchShortcut(CSQLite3DBEx& db, int id, AdvanceSearchShortcut& shortcut)
{
    std::wstring sql = L"select id,state,name,desc,is_show,orderbyid,seqencing,pageno,pagesize,"
                       L"paramcontent,conditionsql from advancesearch_shortcut_lnk where id=";
    AppendDecimal(sql, id);
    sql += L';';
    // Filled apart from the caller's object, which is replaced only once a row has been read.
    AdvanceSearchShortcut loaded;
    const int rows =
        ForEachRow(db, sql, "custom query load", [&](const CppSQLite3Query& query, int row) {
            if (row > 0)
                return;
            // Fields are read by position, so the indexes must follow the column order of the
            // select, from 0 for id to 10 for conditionsql.
            loaded.id = query.getIntField(0);
            loaded.state = query.getIntField(1);
            loaded.name = Utf8ToWide(query.getStringField(2));
            loaded.desc = Utf8ToWide(query.getStringField(3));
            loaded.is_show = query.getIntField(4);
            loaded.orderbyid = query.getIntField(5);
            loaded.seqencing = query.getIntField(6);
            loaded.pageno = query.getIntField(7);
            loaded.pagesize = query.getIntField(8);
            loaded.paramcontent = DecodedText(query.getStringField(9));
            loaded.conditionsql = DecodedText(query.getStringField(10));
        });
    if (rows <= 0)
        return false;
    shortcut = std::move(loaded);
    return true;
}

bool LoadAdvanceSearchShortcut(int id, AdvanceSearchShortcut& shortcut)
{
    // When opening fails, the result is false and no query runs.
    return EnsureTradeDBOpen() && LoadAdvanceSearchShortcut(g_TradeDB, id, shortcut);
}
