/*
 * Stores shop items in a SQLite database, tells whether an incoming item is new, unchanged or
 * changed, and builds the SQL that writes it. The result of FindShortItem shows whether the insert
 * or the update text fits; both builders only return text, and running it is left to the caller.
 * They take the item columns from one shared helper. The lookup reuses a single prepared statement
 * bound to one connection and guarded by a lock. CreateTables has to run before the first lookup,
 * because a statement that failed to prepare isn't tried again on the same connection.
 */
#include "db/UserStockDB.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/SchemaSteps.h"
#include "db/SqlText.h"

#include <mutex>
#include <sqlite3.h>

namespace {

// One column list for shortitem and localshortitem keeps the two tables identical. The adjacent
// literals join into a single string after the table name. SQLite doesn't enforce the varchar
// lengths, so longer texts are stored whole.
#define DAX_SHORTITEM_COLUMNS                                                                      \
    "(id integer primary key, banner integer, num_iid varchar(32), title varchar(64), nick "       \
    "varchar(32), type varchar(8), cid varchar(16), seller_cids varchar(64), props varchar(128), " \
    "pic_url varchar(128), num integer, valid_thru integer, list_time varchar(32), delist_time "   \
    "varchar(32), price varchar(16), has_discount integer, has_invoice integer, has_warranty "     \
    "integer, has_showcase integer, modified varchar(16), approve_status varchar(16), postage_id " \
    "varchar(16), outer_id varchar(16), is_virtual integer, is_taobao integer, is_ex integer, "    \
    "sold_quantity integer, is_cspu integer, dbcreated varchar(16), dbmodified varchar(16), "      \
    "itemfilename varchar(64), dbstate integer, errormemo varchar(256), local_groupid integer, "   \
    "expandid integer, expandiid varchar(32));"

// Each entry holds the table name, its create statement and the statements for its indexes. The
// name must agree with the one inside the create statement.
const TableSchema kStockTables[] = {
    {"shortitem",
     "create table shortitem" DAX_SHORTITEM_COLUMNS,
     {"create index index_shortitem on shortitem(num_iid);"}},
    {"localshortitem",
     "create table localshortitem" DAX_SHORTITEM_COLUMNS,
     {"create index index_localshortitem on localshortitem(num_iid);"}},
    {"localgroup",
     "create table localgroup (id integer primary key, cid integer, parent_cid integer, name "
     "varchar(64), createtime varchar(32));",
     {"create index index_localgroup on localgroup(cid);"}},
    {"systemconfig",
     "create table systemconfig(userkey integer, value varchar(64), ivalue integer);",
     {}},
};

#undef DAX_SHORTITEM_COLUMNS

std::wstring Number(long long value)
{
    return std::to_wstring(value);
}

// Appends "name=value" pairs or bare values, comma-separated.
class ValueList {
public:
    // With names the list suits the set part of an update; without them it suits the values of an
    // insert, where only the order links a value to its column.
    explicit ValueList(bool withNames) : m_withNames(withNames) {}
    // Quotes the value itself, so callers pass raw text; text quoted beforehand would be stored
    // with its quotes.
    ValueList& Text(const wchar_t* name, const std::wstring& value)
    {
        return Add(name, SqlQuote(value));
    }
    ValueList& Int(const wchar_t* name, long long value) { return Add(name, Number(value)); }
    const std::wstring& Joined() const { return m_text; }

private:
    ValueList& Add(const wchar_t* name, const std::wstring& value)
    {
        // The comma goes in front of every entry but the first, so the joined text needs no
        // trimming. A num of 5 and a valid_thru of 7 give "num=5,valid_thru=7" with names and
        // "5,7" without.
        if (!m_text.empty())
            m_text += L",";
        if (m_withNames)
            m_text += std::wstring(name) + L"=";
        m_text += value;
        return *this;
    }

    bool m_withNames;
    std::wstring m_text;
};

// The platform's item fields, in the column order both statements use.
void AddPlatformFields(ValueList& list, const ShortItemRecord& item, bool withNumIidAndNick)
{
    // The order of these calls is fixed by the column list in BuildShortItemInsertSql. A field
    // added or moved here must be added or moved there too, or values end up in the wrong columns.
    list.Int(L"banner", item.banner);
    // The update leaves out num_iid, which its where clause uses to find the row, and nick, which
    // keeps its stored value.
    if (withNumIidAndNick)
        list.Text(L"num_iid", item.num_iid);
    list.Text(L"title", item.title);
    if (withNumIidAndNick)
        list.Text(L"nick", item.nick);
    list.Text(L"type", item.type)
        .Text(L"cid", item.cid)
        .Text(L"seller_cids", item.seller_cids)
        .Text(L"props", item.props)
        .Text(L"pic_url", item.pic_url)
        .Int(L"num", item.num)
        .Int(L"valid_thru", item.valid_thru)
        .Text(L"list_time", item.list_time)
        .Text(L"delist_time", item.delist_time)
        .Text(L"price", item.price)
        .Int(L"has_discount", item.has_discount)
        .Int(L"has_invoice", item.has_invoice)
        .Int(L"has_warranty", item.has_warranty)
        .Int(L"has_showcase", item.has_showcase)
        .Text(L"modified", item.modified)
        .Text(L"approve_status", item.approve_status)
        .Text(L"postage_id", item.postage_id)
        .Text(L"outer_id", item.outer_id)
        .Int(L"is_virtual", item.is_virtual)
        .Int(L"is_taobao", item.is_taobao)
        .Int(L"is_ex", item.is_ex)
        .Int(L"sold_quantity", item.sold_quantity)
        .Int(L"is_cspu", item.is_cspu);
}

} // namespace

int CUserStockDB::CreateTables()
{
    CreateMissingTables(*this, kStockTables);
    return 1;
}

CUserStockDB::~CUserStockDB()
{
    // SQLite won't fully close a connection that still has open statements, and this body runs
    // before any base class destructor. Finalizing a null statement does nothing.
    sqlite3_finalize(m_findShortItem);
}

int CUserStockDB::FindShortItem(const ShortItemRecord& item)
{
    // All callers share one statement, so binding, stepping and resetting must not mix between
    // threads.
    std::lock_guard lock(StatementLock());
    sqlite3* connection = handle();
    if (!connection)
        return kShortItemMissing;
    // A prepared statement works only on the connection it was made for, so a changed handle calls
    // for a new one.
    if (m_findConnection != connection) {
        sqlite3_finalize(m_findShortItem);
        m_findShortItem = nullptr;
        // Remembered before preparing, so a failure isn't repeated on each call; later calls
        // report the item as missing until the handle changes.
        m_findConnection = connection;
        if (sqlite3_prepare_v2(connection, "select modified from shortitem where num_iid=?", -1,
                               &m_findShortItem, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_findShortItem);
            m_findShortItem = nullptr;
        }
    }
    if (!m_findShortItem)
        return kShortItemMissing;
    // Must stay alive until the bindings are cleared: SQLITE_STATIC makes SQLite keep the pointer
    // instead of copying the text.
    const std::string numIid = WideToUtf8A(item.num_iid);
    sqlite3_bind_text(m_findShortItem, 1, numIid.c_str(), static_cast<int>(numIid.size()),
                      SQLITE_STATIC);
    // Remains the answer for any step result other than a row, errors included.
    int found = kShortItemMissing;
    if (sqlite3_step(m_findShortItem) == SQLITE_ROW) {
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(m_findShortItem, 0));
        // Compares the texts for equality, not the times for order, so an item whose modified time
        // went backwards is also changed. A stored null counts as an empty text. The conversion
        // has to come before the reset, which invalidates the column pointer.
        found = Utf8ToWide(stored ? stored : "") == item.modified ? kShortItemUnchanged
                                                                  : kShortItemChanged;
    }
    // Ends the read that the step began, so the statement can be bound again and doesn't hold a
    // read lock on the database.
    sqlite3_reset(m_findShortItem);
    sqlite3_clear_bindings(m_findShortItem);
    return found;
}

// Sets dbstate to 1 and renews dbmodified in every shortitem row with this num_iid; the item's
// other columns stay as they are.
int CUserStockDB::SetShortItemState(const std::wstring& numIid)
{
    return ExecDMLWide(L"update shortitem set dbmodified=" + SqlQuote(FormatNow()) +
                       L",dbstate=1 where num_iid=" + SqlQuote(numIid));
}

std::wstring BuildShortItemInsertSql(const ShortItemRecord& item)
{
    ValueList values(false);
    AddPlatformFields(values, item, true);
    const std::wstring now = FormatNow();
    // These six values follow the 27 platform values, in the order in which the column list below
    // ends. Sharing one time makes both dates of a new row equal.
    values.Text(L"dbcreated", now)
        .Text(L"dbmodified", now)
        .Text(L"itemfilename", L"")
        .Int(L"dbstate", item.dbstate)
        .Int(L"expandid", 0)
        .Text(L"expandiid", L"");
    // The id is left out, so SQLite assigns it; errormemo and local_groupid are left out too and
    // start as null.
    return L"insert into shortitem(banner,num_iid,title,nick,type,cid,seller_cids,props,pic_url,"
           L"num,valid_thru,list_time,delist_time,price,has_discount,has_invoice,has_warranty,"
           L"has_showcase,modified,approve_status,postage_id,outer_id,is_virtual,is_taobao,is_ex,"
           L"sold_quantity,is_cspu,dbcreated,dbmodified,itemfilename,dbstate,expandid,expandiid) "
           L"values(" +
           values.Joined() + L");";
}

std::wstring BuildShortItemUpdateSql(const ShortItemRecord& item)
{
    // Each value carries its column name, so the order here is free, unlike in the insert.
    ValueList values(true);
    values.Text(L"dbmodified", FormatNow());
    AddPlatformFields(values, item, false);
    values.Int(L"dbstate", item.dbstate);
    // Columns not named above, such as dbcreated and expandid, survive the update. If no row has
    // this num_iid, the statement changes nothing and adds no row.
    return L"update shortitem set " + values.Joined() + L" where num_iid=" +
           SqlQuote(item.num_iid) + L";";
}
