/*
 * Keeps named province sets in shortcut_area_states, one SQL statement per call, and handles the
 * comma-terminated text in which a set stores its provinces. Names and states texts enter
 * statements through AppendSqlQuoted, numbers through std::to_wstring. BuildStatesText makes the
 * text that SaveAreaSetStates stores, and StatesHoldName and QuotedStates take such a text apart
 * again.
 */
#include "search/AreaSetStore.h"

#include "common/SqlLiteral.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"

std::optional<std::vector<AreaSet>> LoadAreaSets(CSQLite3DBEx& db)
{
    std::vector<AreaSet> sets;
    const int rows = ForEachRow(
        db,
        L"select id,name,states,position,context from shortcut_area_states order by position asc;",
        "area set list", [&](const CppSQLite3Query& query, int) {
            sets.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1)),
                            Utf8ToWide(query.getStringField(2)), query.getIntField(3),
                            Utf8ToWide(query.getStringField(4))});
        });
    // A negative row count marks a failed select, so the caller can tell it from a table without
    // sets, which gives an empty vector.
    if (rows < 0)
        return std::nullopt;
    return sets;
}

std::vector<Province> LoadProvinces(CSQLite3DBEx& db)
{
    std::vector<Province> provinces;
    ForEachRow(db, L"select area_id,area_name from areas where parent_id='1' order by area_id asc;",
               "province list", [&](const CppSQLite3Query& query, int) {
                   provinces.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1))});
               });
    return provinces;
}

int InsertAreaSet(CSQLite3DBEx& db, const std::wstring& name, int position)
{
    std::wstring sql = L"insert into shortcut_area_states(name,states,position,context) values(";
    AppendSqlQuoted(sql, name);
    sql += L",''," + std::to_wstring(position) + L",'');";
    const int id = db.ExecInsertWide(sql);
    // An id of 0 becomes -1 as well, so a failure always reaches the caller as a negative number.
    return id > 0 ? id : -1;
}

bool RenameAreaSet(CSQLite3DBEx& db, int id, const std::wstring& name)
{
    std::wstring sql = L"update shortcut_area_states set name=";
    AppendSqlQuoted(sql, name);
    sql += L" where id=" + std::to_wstring(id) + L';';
    // The id is tested first, so no statement runs for zero or a negative id.
    return id > 0 && db.ExecDMLWide(sql) > 0;
}

bool SaveAreaSetStates(CSQLite3DBEx& db, int id, const std::wstring& states)
{
    std::wstring sql = L"update shortcut_area_states set states=";
    AppendSqlQuoted(sql, states);
    sql += L" where id=" + std::to_wstring(id) + L';';
    return id > 0 && db.ExecDMLWide(sql) > 0;
}

bool DeleteAreaSet(CSQLite3DBEx& db, int id)
{
    return db.ExecDMLWide(L"delete from shortcut_area_states where id='" + std::to_wstring(id) +
                          L"';") >= 0;
}

AreaSetStatesRead ReadAreaSetStates(CSQLite3DBEx& db, int id)
{
    AreaSetStatesRead read;
    const int rows = ForEachRow(
        db, L"select states from shortcut_area_states where id=" + std::to_wstring(id) + L";",
        "area set states", [&](const CppSQLite3Query& query, int row) {
            // With no row the optional stays unset, which is different from a set whose text is
            // empty.
            if (row == 0)
                read.states = Utf8ToWide(query.getStringField(0));
        });
    read.failed = rows < 0;
    return read;
}

std::wstring BuildStatesText(const std::vector<std::wstring>& tickedNames)
{
    std::wstring text;
    for (const std::wstring& name : tickedNames)
        text += name + L',';
    return text;
}

bool StatesHoldName(const std::wstring& states, const std::wstring& name)
{
    if (states.empty() || name.empty())
        return false;
    // Commas on both sides make the search match whole entries: in ",浙江省,江苏省," the name "江苏省" is
    // found, while "江苏" is not, since ",江苏," does not occur.
    std::wstring all = L"," + states;
    if (all.back() != L',')
        all += L',';
    return all.find(L"," + name + L",") != std::wstring::npos;
}

std::wstring QuotedStates(const std::wstring& states)
{
    std::vector<std::wstring> pieces;
    SplitString(states, L",", pieces);
    return JoinWithQuotes(pieces, 1);
}
