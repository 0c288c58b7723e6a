/*
 * Opens the installation's keyed SQLite file and reads and writes its settings and login accounts.
 * OpenSystemDatabase has to succeed first: it sets the key, creates missing tables and brings
 * appuser up to date, and the CSystemDB methods then run their SQL on that connection. Neither
 * systemconfig nor appuser has a unique constraint, so SetSystemConfig and SaveAppUser look for a
 * row before they choose between insert and update.
 */
#include "db/SystemDB.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "db/DatabaseKey.h"
#include "db/SchemaSteps.h"
#include "db/SqlText.h"

namespace {

// Shared by the table list and MigrateAppUserTable, so a created and a migrated table get the same
// columns. The migration passes the text ",status integer", which has to match the wording here,
// blanks included.
constexpr const char* kAppUserCreate =
    "create table appuser(id integer primary key, username varchar(64), apptype integer, userid "
    "varchar(32),session varchar(32),refreshtoken varchar(32),login_lasttime "
    "varchar(32),status integer);";

const TableSchema kSystemTables[] = {
    {"itemcate",
     "create table itemcate(cid varchar(16), parent_cid varchar(16), name varchar(64), is_parent "
     "integer, status varchar(8), sort_order integer, features varchar(256), taosir_cat integer, "
     "prop_modified varchar(24), value_modified varchar(24));",
     {"create index index_itemcate on itemcate(parent_cid, cid);"}},
    {"itemprop",
     "create table itemprop(cid varchar(16), pid varchar(16), name varchar(64), is_key_prop "
     "integer, is_sale_prop integer, is_color_prop integer, is_enum_prop integer, is_input_prop "
     "integer, child_template varchar(64), must integer, multi integer, parent_pid varchar(16), "
     "parent_vid varchar(16), status varchar(8), sort_order integer, is_item_prop integer, "
     "prop_values varchar(256), is_allow_alias integer, features varchar(256), is_taosir integer, "
     "taosir_do varchar(128), is_material integer, material_do varchar(128));",
     {"create index index_itemprop on itemprop(cid, parent_pid, pid);"}},
    {"propvalue",
     "create table propvalue(cid varchar(16), pid varchar(16), prop_name varchar(64), vid "
     "varchar(16), name varchar(64), name_alias varchar(128), is_parent integer, status "
     "varchar(8), sort_order integer, features varchar(256));",
     {"create index index_propvalue on propvalue(cid, pid, vid);"}},
    {"systemconfig",
     "create table systemconfig(userkey integer, value varchar(64), ivalue integer);",
     {}},
    {"appuser", kAppUserCreate, {}},
    {"areas",
     "create table areas(area_id integer,area_type integer, area_name varchar(64),parent_id "
     "integer, zip varchar(16));",
     {}},
    {"shortcut_area_states",
     "create table shortcut_area_states(id integer primary key, name varchar(64), states "
     "varchar(256), position integer, type integer, context varchar(256));",
     {}},
};

// Nick and app type together pick the account, so one nick may have a row per app type. The clause
// starts with a blank because callers append it straight to a table name or a quoted value.
std::wstring AccountCondition(int appType, const std::wstring& nick)
{
    return L" where username=" + SqlQuote(nick) + L" and apptype=" + std::to_wstring(appType);
}

} // namespace

int CSystemDB::GetSystemConfig(int userKey, std::wstring* value, int* ivalue)
{
    CppSQLite3Table rows = GetTableWide(L"select value,ivalue from systemconfig where userkey=" +
                                        std::to_wstring(userKey));
    if (rows.numRows() > 0) {
        rows.setRow(0);
        if (value)
            *value = Utf8ToWide(rows.getStringField(0));
        if (ivalue)
            *ivalue = rows.getIntField(1, 0);
    }
    return rows.numRows();
}

void CSystemDB::SetSystemConfig(int userKey, const wchar_t* value, int ivalue)
{
    const std::wstring newValue = value ? value : L"";
    std::wstring storedValue;
    int storedIvalue = 0;
    // The row count is what shows that the key is missing: the defaults above look the same as a
    // stored empty value with 0.
    if (GetSystemConfig(userKey, &storedValue, &storedIvalue) == 0) {
        ExecDMLWide(L"insert into systemconfig(userkey,value,ivalue) values(" +
                    std::to_wstring(userKey) + L"," + SqlQuote(newValue) + L"," +
                    std::to_wstring(ivalue) + L");");
        return;
    }
    // Saving an unchanged setting, such as the same frame style twice, costs a read but no write.
    if (storedValue == newValue && storedIvalue == ivalue)
        return;
    ExecDMLWide(L"update systemconfig set value=" + SqlQuote(newValue) + L",ivalue=" +
                std::to_wstring(ivalue) + L" where userkey=" + std::to_wstring(userKey));
}

void CSystemDB::SaveFrameStyle(int styleCommand)
{
    SetSystemConfig(kSystemConfigFrameStyle, L"framestyle", styleCommand);
}

int CSystemDB::SaveAppUser(const AppUserSession& user)
{
    CppSQLite3Table rows =
        GetTableWide(L"select id,username,session,userid,refreshtoken from appuser" +
                     AccountCondition(user.appType, user.nick));
    // A negative result and a count of 0 from the update both become 0, so the caller sees a
    // single failure value.
    if (rows.numRows() > 0)
        return UpdateAppUser(user) > 0 ? 2 : 0;
    const int inserted = ExecDMLWide(
        L"insert into appuser(apptype,username,session,userid,refreshtoken,login_lasttime,"
        L"status) values(" +
        std::to_wstring(user.appType) + L"," + SqlQuote(user.nick) + L"," + SqlQuote(user.session) +
        L"," + SqlQuote(user.userId) + L"," + SqlQuote(user.refreshToken) + L"," +
        SqlQuote(user.loginLastTime) + L",1);");
    return inserted > 0 ? 1 : 0;
}

// Nick and app type only select the row and stay as they are. Nothing is inserted here, so 0 means
// the account has no row.
int CSystemDB::UpdateAppUser(const AppUserSession& user)
{
    return ExecDMLWide(L"update appuser set status=1,session=" + SqlQuote(user.session) +
                       L",userid=" + SqlQuote(user.userId) + L",refreshtoken=" +
                       SqlQuote(user.refreshToken) + L",login_lasttime=" +
                       SqlQuote(user.loginLastTime) + AccountCondition(user.appType, user.nick));
}

int CSystemDB::DeleteAppUser(int appType, const std::wstring& userName)
{
    return ExecDMLWide(L"delete from appuser" + AccountCondition(appType, userName));
}

void CSystemDB::MigrateAppUserTable()
{
    MigrateTableColumn(*this, {{"appuser", kAppUserCreate, {}}, ",status integer", "1"});
}

int OpenSystemDatabase(CSystemDB& db, const std::wstring& path)
{
    const std::string file = Utf8Path(path).native();
    try {
        db.open(file.c_str());
        // The key has to be set before a statement reads the file. A wrong key shows only at that
        // first read, not at open, so the table steps belong in the same try block.
        db.key(DatabaseKey());
        // Creation comes before the migration so that appuser exists when it is examined; in a new
        // file it already has its status column.
        CreateMissingTables(db, kSystemTables);
        db.MigrateAppUserTable();
        return 1;
    } catch (const CppSQLite3Exception& error) {
        LogError("cannot open database %s: %s (%d)", file.c_str(), error.errorMessage(),
                 error.errorCode());
        // The failure may come after open succeeded, so the connection is closed here rather than
        // left half prepared.
        db.close();
        return 0;
    }
}

int OpenSystemDatabase(const std::wstring& path)
{
    return OpenSystemDatabase(g_SystemDB, path);
}
