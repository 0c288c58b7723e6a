/*
 * Checks what opening a trade database does to its file: creating tables and indexes, bringing
 * older files up to the current layout and resetting row states. Tests of existing files open the
 * database once, shape it with plain SQL, let that object go and open the same file again to see
 * the result. Other tests read SQLite's own catalogue and query plans, so they depend on the exact
 * statement text and on SQLite's wording of plans. One global setting, g_Settings.m_pelkPlug,
 * affects table creation and is put back after each test.
 */
#include "db/TradeDBSchema.h"

#include "db/UserTradeDB.h"
#include "platform/SystemSettings.h"
#include "tests/db/DbTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Returns the first column of each row, in the order the query gives. Tests that need several
// columns join them in SQL with '|' or ':' and compare one string per row.
std::vector<std::string> Strings(CSQLite3DBEx& db, const std::string& sql)
{
    CppSQLite3Table rows = db.GetTable(sql);
    std::vector<std::string> values;
    for (int row = 0; row < rows.numRows(); ++row) {
        rows.setRow(row);
        values.emplace_back(rows.getStringField(0));
    }
    return values;
}

// Lists column names in table order, which is what lets callers check the first and last one.
// SQLite returns no rows for a table that does not exist, so the result is then empty.
std::vector<std::string> Columns(CSQLite3DBEx& db, const std::string& table)
{
    return Strings(db, "select name from pragma_table_info('" + table + "');");
}

int Scalar(CSQLite3DBEx& db, const std::string& sql)
{
    return db.execScalar(sql.c_str());
}

class TradeDBSchemaTest : public daxtest::DatabaseFolderTest {
protected:
    void TearDown() override
    {
        // The setting is global and would otherwise leak into the next test, whose fresh database
        // would then get the default template row. TearDown also runs when an ASSERT has ended the
        // test body early.
        g_Settings.m_pelkPlug = 0;
        DatabaseFolderTest::TearDown();
    }

    // Each call makes a new object on the same file in the test's folder, so a second call acts as
    // a later start of the program. The result is checked with EXPECT because gtest's ASSERT
    // macros only work in functions returning void.
    std::unique_ptr<CUserTradeDB> Open()
    {
        auto db = std::make_unique<CUserTradeDB>();
        EXPECT_EQ(db->Open(L"tbtrade", 1), 1);
        return db;
    }
};

TEST_F(TradeDBSchemaTest, FreshDatabaseHasTheTwentyTwoTablesAndTheirIndexes)
{
    auto db = Open();
    // A table is pinned by its column count and its two end columns. Adding a column therefore
    // means changing the count here, and also lastColumn if it goes at the end.
    struct Expected {
        const char* table;
        size_t columns;
        const char* firstColumn;
        const char* lastColumn;
    };
    const Expected tables[] = {
        {"trade", 65, "id", "refund_num"},
        {"tradeorder", 74, "id", "dbstate"},
        {"virtualmobile", 11, "id", "expire_time"},
        {"logistics_companies", 4, "id", "reg_mail_no"},
        {"cainiao_waybill", 5, "id", "apply_subscription_info"},
        {"cainiao_cloudprint_customarea", 8, "id", "keys"},
        {"cainiao_cloudprint_templates", 9, "id", "waybill_type"},
        {"custom_express_print_templates", 32, "id", "print_splitchar"},
        {"custom_invoice_print_templates2", 12, "id", "template_expand"},
        {"custom_exchange_print_templates", 26, "id", "template_expand"},
        {"print_custom_content_order", 5, "id", "content"},
        {"batchpackage", 17, "id", "consign_time"},
        {"packageinfo", 53, "id", "package_ex"},
        {"package_oid", 6, "id", "batch_id"},
        {"sub_title", 3, "id", "sub_title"},
        {"search_shortcut_lnk", 9, "id", "is_show"},
        {"advancesearch_shortcut_lnk", 16, "id", "conditionsql"},
        {"oper_log", 7, "id", "created"},
        {"waybill_application", 6, "id", "created"},
        {"waybill_uncancelled", 7, "id", "request_digest"},
        {"systemconfig", 3, "userkey", "ivalue"},
        {"userconfig", 4, "userkey", "ivalue"},
    };
    std::set<std::string> expectedNames;
    for (const Expected& table : tables) {
        SCOPED_TRACE(table.table);
        expectedNames.insert(table.table);
        const auto columns = Columns(*db, table.table);
        // This must be an ASSERT: for a missing table the list is empty, and front() and back() on
        // an empty vector are undefined.
        ASSERT_EQ(columns.size(), table.columns);
        EXPECT_EQ(columns.front(), table.firstColumn);
        EXPECT_EQ(columns.back(), table.lastColumn);
        // Every table starts empty, including custom_invoice_print_templates2, because m_pelkPlug
        // is 0 here.
        EXPECT_EQ(Scalar(*db, std::string("select count(*) from ") + table.table), 0);
    }
    // Comparing whole sets makes an extra table fail as well as a missing one. That includes
    // SQLite's own sqlite_sequence, which would show up here as soon as a table used
    // AUTOINCREMENT.
    const auto names = Strings(*db, "select name from sqlite_master where type='table';");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expectedNames);

    // Indexes that SQLite makes itself for unique constraints, such as sqlite_autoindex_trade_1,
    // have no SQL text and are left out by the null check. The rest are compared as stored text,
    // so even a changed space after the index name fails. A new entry must go in byte order of the
    // names: index_package_oid_tid comes before index_packageinfo because '_' sorts before 'i'.
    const auto indexes = Strings(
        *db, "select sql from sqlite_master where type='index' and sql is not null order by name;");
    EXPECT_EQ(indexes, (std::vector<std::string>{
                           "CREATE INDEX index_batchpackage on batchpackage(id)",
                           "CREATE INDEX index_batchpackage_created on batchpackage(created)",
                           "CREATE INDEX index_oper_log_oid on oper_log(oid)",
                           "CREATE INDEX index_oper_log_packageid on oper_log(packageid)",
                           "CREATE INDEX index_oper_log_tid on oper_log(tid)",
                           "CREATE INDEX index_package_oid_oid on package_oid(oid)",
                           "CREATE INDEX index_package_oid_tid on package_oid(tid)",
                           "CREATE INDEX index_packageinfo on packageinfo(id)",
                           "CREATE INDEX index_packageinfo_batch on packageinfo(batch_id,dbflag)",
                           "CREATE INDEX index_packageinfo_consign_time on "
                           "packageinfo(consign_time)",
                           "CREATE INDEX index_packageinfo_express_print_time on "
                           "packageinfo(express_print_time)",
                           "CREATE INDEX index_packageinfo_invoice_print_time on "
                           "packageinfo(invoice_print_time)",
                           "CREATE INDEX index_packageinfo_tid on packageinfo(tid)",
                           "CREATE INDEX index_trade on trade(tid)",
                           "CREATE INDEX index_trade_consign_time on trade(consign_time)",
                           "CREATE INDEX index_trade_created on trade(created)",
                           "CREATE INDEX index_trade_dbstate on trade(dbstate) where dbstate<>1",
                           "CREATE INDEX index_trade_modified on trade(modified)",
                           "CREATE INDEX index_trade_paytime on trade(pay_time)",
                           "CREATE INDEX index_trade_receiver_mobile on trade(receiver_mobile)",
                           "CREATE INDEX index_tradeorder on tradeorder(oid)",
                           "CREATE INDEX index_tradeorder_consign_time on "
                           "tradeorder(consign_time)",
                           "CREATE INDEX index_tradeorder_dbstate on tradeorder(dbstate) where "
                           "dbstate<>1",
                           "CREATE INDEX index_tradeorder_printexpress_time on "
                           "tradeorder(printexpress_time)",
                           "CREATE INDEX index_tradeorder_printinvoice_time on "
                           "tradeorder(printinvoice_time)",
                           "CREATE INDEX index_tradeorder_status on tradeorder(status,tid)",
                           "CREATE INDEX index_tradeorder_tid on tradeorder(tid)",
                           "CREATE INDEX index_virtualmobile on virtualmobile(tid,oaid)",
                       }));
}

// Stored files and the statements of other tables rely on these exact names.
TEST_F(TradeDBSchemaTest, OddColumnNamesAreKept)
{
    auto db = Open();
    struct Case {
        const char* table;
        const char* column;
    };
    // The misspelled names are part of the stored layout, so correcting one in the create
    // statement would break files and queries that use it. desc is an SQL keyword, but SQLite
    // accepts it unquoted as a column name, as the oper_log queries further down do.
    const Case cases[] = {
        {"advancesearch_shortcut_lnk", "seqencing"},
        {"custom_exchange_print_templates", "sender_provice"},
        {"custom_express_print_templates", "shipp_address_detail"},
        {"custom_express_print_templates", "shipp_address_town"},
        {"batchpackage", "desc"},
        {"search_shortcut_lnk", "desc"},
        {"advancesearch_shortcut_lnk", "desc"},
        {"oper_log", "desc"},
        {"trade", "receiver_zip"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        const auto columns = Columns(*db, row.table);
        EXPECT_NE(std::find(columns.begin(), columns.end(), row.column), columns.end());
    }
}

// ExecDML returns the number of changed rows on success and -2 here, where a unique constraint
// refuses the insert.
TEST_F(TradeDBSchemaTest, DuplicateTidOrOidIsRefused)
{
    auto db = Open();
    ASSERT_EQ(db->ExecDML("insert into trade(tid) values('1');"), 1);
    ASSERT_EQ(db->ExecDML("insert into tradeorder(oid,tid) values('9','1');"), 1);
    EXPECT_EQ(db->ExecDML("insert into trade(tid) values('1');"), -2);
    // The tid differs from the stored row's and the insert is still refused, so oid has to be
    // unique on its own and not just within one trade.
    EXPECT_EQ(db->ExecDML("insert into tradeorder(oid,tid) values('9','2');"), -2);
    EXPECT_EQ(Scalar(*db, "select count(*) from trade"), 1);
    EXPECT_EQ(Scalar(*db, "select count(*) from tradeorder"), 1);
}

TEST_F(TradeDBSchemaTest, DefaultTemplateRowOnlyWhenCreatedWithPelkPlug)
{
    // Counts only rows holding every default value. The last check compares this with the plain
    // row count: both being 1 means the default row is there and is the only one.
    const char* count = "select count(*) from custom_invoice_print_templates2 where state=1 and "
                        "name='ExchangeTemplate' and position=1 and page_width=76 and "
                        "page_height=136 and client_left=0 and client_top=0";
    {
        auto db = Open();
        EXPECT_EQ(Scalar(*db, count), 0);
    }
    g_Settings.m_pelkPlug = 1;
    {
        // The table exists already: the row never comes later.
        auto db = Open();
        EXPECT_EQ(Scalar(*db, "select count(*) from custom_invoice_print_templates2"), 0);
        // Dropping the table makes the next opening create it again, this time with the setting
        // on, which is the one case where the default row is written.
        db->ExecDML("drop table custom_invoice_print_templates2;");
    }
    auto db = Open();
    EXPECT_EQ(Scalar(*db, "select count(*) from custom_invoice_print_templates2"), 1);
    EXPECT_EQ(Scalar(*db, count), 1);
}

// States 1, 2 and 3 all have to end as 1. The sub-order inserted without a dbstate keeps its null,
// because null<>1 is null in SQL and not true, so a condition of that form passes it by.
TEST_F(TradeDBSchemaTest, OpeningMarksEveryTradeAndSubOrderUnchanged)
{
    {
        auto db = Open();
        // ExecDML reports the rows of the last statement only: three trades and two sub-orders go
        // in first, yet the expected result is 1 for the final insert.
        ASSERT_EQ(db->ExecDML("insert into trade(tid,dbstate) values('1',1),('2',2),('3',3);"
                              "insert into tradeorder(oid,dbstate) values('1',3),('2',2);"
                              "insert into tradeorder(oid) values('3');"),
                  1);
    }
    auto db = Open();
    EXPECT_EQ(Scalar(*db, "select count(*) from trade where dbstate=1"), 3);
    EXPECT_EQ(Scalar(*db, "select count(*) from tradeorder where dbstate=1"), 2);
    // A row without a state has none to reset.
    EXPECT_EQ(Scalar(*db, "select count(*) from tradeorder where dbstate is null"), 1);
}

// The reset reads the changed rows only, however many trades are stored.
TEST_F(TradeDBSchemaTest, ResetFindsTheChangedRowsThroughTheirIndexes)
{
    auto db = Open();
    for (const char* table : {"trade", "tradeorder"}) {
        SCOPED_TRACE(table);
        // The statement has to keep the condition dbstate<>1, because SQLite uses a partial index
        // only when the query's condition implies the index's own. The update is only explained
        // here, not run.
        CppSQLite3Table plan = db->GetTable(std::string("explain query plan update ") + table +
                                            " set dbstate=1 where dbstate<>1;");
        ASSERT_EQ(plan.numRows(), 1);
        // SCAN is the wanted plan here, not a slow one: the index holds only rows whose dbstate is
        // not 1, so walking all of it touches just the changed rows. Field 3 of a plan row is its
        // description, in SQLite's own wording, which may change when the library is updated.
        EXPECT_EQ(std::string(plan.getStringField(3)),
                  std::string("SCAN ") + table + " USING INDEX index_" + table + "_dbstate");
    }
    // The reset's larger page cache is given back.
    EXPECT_EQ(Scalar(*db, "PRAGMA cache_size;"), -16384);
}

// Lookups of one trade, sub-order or package read only its rows, and the
// list indexes do not take them over.
TEST_F(TradeDBSchemaTest, LookupsOfOneTradeKeepToItsRows)
{
    auto db = Open();
    struct Case {
        const char* sql;
        const char* plan;
    };
    // The index on (status,tid) serves both the query with status and tid and the one with status
    // alone, since status comes first in it; a query by tid alone needs index_tradeorder_tid.
    // COVERING means the table itself is not read: id is the row id, which each index entry
    // carries. For trade, the unique index on tid must win over those on pay_time and
    // receiver_mobile, as it finds at most one row.
    const Case cases[] = {
        {"select count(*) from tradeorder where tid='1' and status='WAIT_SELLER_SEND_GOODS' and "
         "refund_status in ('NO_REFUND','CLOSED');",
         "SEARCH tradeorder USING INDEX index_tradeorder_status (status=? AND tid=?)"},
        {"select id from tradeorder where tid='1';",
         "SEARCH tradeorder USING COVERING INDEX index_tradeorder_tid (tid=?)"},
        {"select id from trade where tid='1' and pay_time>='2025-01-01' and "
         "receiver_mobile='138';",
         "SEARCH trade USING INDEX sqlite_autoindex_trade_1 (tid=?)"},
        {"select id from tradeorder a where a.status='WAIT_SELLER_SEND_GOODS';",
         "SEARCH a USING COVERING INDEX index_tradeorder_status (status=?)"},
        // The detail pages' log rows and packages.
        {"select created,tid,oid,opertype,desc from oper_log where tid='1' order by id asc;",
         "SEARCH oper_log USING INDEX index_oper_log_tid (tid=?)"},
        {"select created,tid,oid,opertype,desc from oper_log where oid='1' order by id asc;",
         "SEARCH oper_log USING INDEX index_oper_log_oid (oid=?)"},
        {"select created,opertype,desc from oper_log where packageid='7' order by id asc;",
         "SEARCH oper_log USING INDEX index_oper_log_packageid (packageid=?)"},
        {"select package_id from package_oid where tid='1';",
         "SEARCH package_oid USING INDEX index_package_oid_tid (tid=?)"},
        {"select package_id from package_oid where oid='1';",
         "SEARCH package_oid USING INDEX index_package_oid_oid (oid=?)"},
        {"select 1 from packageinfo where tid='1' limit 1;",
         "SEARCH packageinfo USING COVERING INDEX index_packageinfo_tid (tid=?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        CppSQLite3Table plan = db->GetTable(std::string("explain query plan ") + c.sql);
        // One plan row also proves that no sort is needed. Entries with equal keys lie in id order
        // within an index, so "order by id asc" comes for free; a separate sort would add a second
        // row to the plan.
        ASSERT_EQ(plan.numRows(), 1);
        EXPECT_EQ(std::string(plan.getStringField(3)), c.plan);
    }
}

TEST_F(TradeDBSchemaTest, OlderFileGetsTheStateIndexesAndItsRowsReset)
{
    {
        auto db = Open();
        // Dropping both indexes imitates a file from before they existed. The 2 expected is the
        // row count of the last insert.
        ASSERT_EQ(db->ExecDML("drop index index_trade_dbstate;drop index index_tradeorder_dbstate;"
                              "insert into trade(tid,dbstate) values('1',0),('2',2),('3',null);"
                              "insert into tradeorder(oid,dbstate) values('1',3),('2',1);"),
                  2);
    }
    auto db = Open();
    // States 0 and 2 become 1, while the null one stays null and prints as '-'. ifnull is needed
    // because joining text with null gives null for the whole string.
    EXPECT_EQ(Strings(*db, "select tid||':'||ifnull(dbstate,'-') from trade order by tid;"),
              (std::vector<std::string>{"1:1", "2:1", "3:-"}));
    EXPECT_EQ(Scalar(*db, "select count(*) from tradeorder where dbstate=1"), 2);
    EXPECT_EQ(Scalar(*db, "select count(*) from sqlite_master where name in "
                          "('index_trade_dbstate','index_tradeorder_dbstate')"),
              2);
    // Rows a download changes after the opening are found again.
    ASSERT_EQ(db->ExecDML("update trade set dbstate=2 where tid='2';"), 1);
    // "indexed by" makes SQLite fail the query if it cannot use that index, so the count also
    // proves that the recreated index works. Only trade 2 is found: trade 3 has a null state,
    // which the index condition leaves out.
    EXPECT_EQ(Scalar(*db, "select count(*) from trade indexed by index_trade_dbstate "
                          "where dbstate<>1"),
              1);
}

TEST_F(TradeDBSchemaTest, OlderFileGetsTheWaybillLedgerTablesAndKeepsItsPackages)
{
    {
        auto db = Open();
        // Removing the two tables gives the layout of a file that never had them. The package row
        // is there to show that adding them leaves other data alone.
        ASSERT_EQ(db->ExecDML("drop table waybill_application;drop table waybill_uncancelled;"
                              "insert into packageinfo(waybill_code) values('YT1');"),
                  1);
    }
    auto db = Open();
    EXPECT_EQ(Strings(*db, "select waybill_code from packageinfo;"),
              std::vector<std::string>{"YT1"});
    EXPECT_EQ(
        db->ExecDML("insert into waybill_uncancelled(seller_nick,waybill_code,cp_code,created) "
                    "values('店铺','YT2','YTO','2024-03-05 10:00:00');"
                    "insert into waybill_application(seller_nick,cp_code,packagecode,"
                    "apply_json,created) values('店铺','YTO','t1','{}','x');"),
        1);
    // The old object has to go first. With the assignment alone, Open() would run before the
    // previous database was destroyed, and two objects would hold the file at the same time.
    db.reset();
    db = Open(); // an opening leaves both tables' rows alone
    EXPECT_EQ(Scalar(*db, "select count(*) from waybill_uncancelled"), 1);
    EXPECT_EQ(Scalar(*db, "select count(*) from waybill_application"), 1);
}

// The earlier packageinfo layout with 52 columns, ending in package_memo. It lacks only
// package_ex, which makes 53 in the current table.
constexpr const char* kOldPackageInfo =
    "create table packageinfo(id integer primary key,dbflag integer,type integer,"
    "batch_id integer,packagecode varchar(32),cp_code varchar(16),waybill_code varchar(32),"
    "expressname varchar(32),cainiao_username varchar(32),cainiao_userid varchar(16),"
    "buyer_nick varchar(32),seller_nick varchar(32),user_id varchar(16),"
    "print_data varchar(256),customarea_print_data varchar(256),"
    "parent_waybill_code varchar(32),receiver_name varchar(16),receiver_state varchar(16),"
    "receiver_address varchar(128),receiver_mobile varchar(16),receiver_phone varchar(16),"
    "receiver_town varchar(32),receiver_city varchar(16),receiver_district varchar(16),"
    "tidcount integer,tid varchar(32),tidex varchar(256),oidcount integer,oids varchar(64),"
    "seller_flags varchar(32),buyer_messages varchar(128),seller_memos varchar(128),"
    "num_iids varchar(64),titles varchar(128),pic_paths varchar(256),nums varchar(32),"
    "goods_num integer,sku_property_names varchar(128),outer_iids varchar(64),"
    "is_consign integer,consign_time varchar(16),is_express_print integer,"
    "express_print_time varchar(16),express_facesheet_templatename varchar(32),"
    "express_facesheet_templateid integer,express_printer_name varchar(32),"
    "is_invoice_print integer,invoice_print_time varchar(16),"
    "invoice_facesheet_templatename varchar(32),invoice_facesheet_templateid integer,"
    "invoice_printer_name varchar(32),package_memo varchar(128));";

TEST_F(TradeDBSchemaTest, OldPackageTableGetsPackageExWithItsRows)
{
    {
        auto db = Open();
        // Dropping a table drops its indexes too, so one is created again by hand to match an
        // older file. The quote in the first memo and the null in the second are values that a
        // careless copy of the rows could damage or lose.
        ASSERT_EQ(db->ExecDML(std::string("drop table packageinfo;") + kOldPackageInfo +
                              "create index index_packageinfo on packageinfo(id);"
                              "insert into packageinfo(id,waybill_code,package_memo) "
                              "values(7,'SF1','it''s fragile'),(8,'SF2',null);"),
                  2);
    }
    auto db = Open();
    const auto columns = Columns(*db, "packageinfo");
    ASSERT_EQ(columns.size(), 53u);
    EXPECT_EQ(columns.back(), "package_ex");
    // package_ex is joined without ifnull on purpose: were it null, the whole string would be null
    // and the row would not match. The trailing '|' therefore shows that upgraded rows hold empty
    // text there.
    EXPECT_EQ(Strings(*db, "select id||'|'||waybill_code||'|'||ifnull(package_memo,'-')||'|'||"
                           "package_ex from packageinfo order by id;"),
              (std::vector<std::string>{"7|SF1|it's fragile|", "8|SF2|-|"}));
    // The index must exist once after the upgrade, and the table name packageinfo_tmp must not be
    // left behind in the file.
    EXPECT_EQ(Scalar(*db, "select count(*) from sqlite_master where name='index_packageinfo'"), 1);
    EXPECT_EQ(Scalar(*db, "select count(*) from sqlite_master where name='packageinfo_tmp'"), 0);
}

// Kept numbers name their order since the gift site's numbers are used
// again by it; a file of an older version keeps every number it holds.
TEST_F(TradeDBSchemaTest, OldKeptNumbersTableGetsTheOrderColumnsWithItsRows)
{
    {
        auto db = Open();
        // The old layout has five columns and lacks tids and request_digest. Ids 4 and 9 leave
        // gaps, so rows that were numbered anew during the upgrade would be noticed.
        ASSERT_EQ(db->ExecDML("drop table waybill_uncancelled;"
                              "create table waybill_uncancelled(id integer primary key,"
                              "seller_nick varchar(32),waybill_code varchar(32),"
                              "cp_code varchar(16),created varchar(16));"
                              "insert into waybill_uncancelled(id,seller_nick,waybill_code,"
                              "cp_code,created) values(4,'店铺''甲','YT1','YTO','2024-03-05'),"
                              "(9,'礼品站','GW2','ZTO','2024-03-06');"),
                  2);
    }
    auto db = Open();
    EXPECT_EQ(Columns(*db, "waybill_uncancelled"),
              (std::vector<std::string>{"id", "seller_nick", "waybill_code", "cp_code", "created",
                                        "tids", "request_digest"}));
    // The two trailing bars stand for empty tids and request_digest. As with package_ex, a null in
    // either would turn the whole line into null.
    EXPECT_EQ(Strings(*db, "select id||'|'||seller_nick||'|'||waybill_code||'|'||cp_code||'|'||"
                           "created||'|'||tids||'|'||request_digest from waybill_uncancelled "
                           "order by id;"),
              (std::vector<std::string>{"4|店铺'甲|YT1|YTO|2024-03-05||",
                                        "9|礼品站|GW2|ZTO|2024-03-06||"}));
    EXPECT_EQ(
        Scalar(*db, "select count(*) from sqlite_master where name='waybill_uncancelled_tmp'"), 0);
    // What an older version writes, naming its own columns, still goes in.
    EXPECT_EQ(db->ExecDML("insert into waybill_uncancelled(seller_nick,waybill_code,cp_code,"
                          "created) values('店铺','YT3','YTO','2024-03-07');"),
              1);
    db.reset();
    db = Open(); // a current table is left as it is
    // Two rows from the old table plus YT3. Reopening a table that already has the new columns
    // must neither drop nor double them.
    EXPECT_EQ(Scalar(*db, "select count(*) from waybill_uncancelled"), 3);
}

TEST_F(TradeDBSchemaTest, CurrentPackageTableIsNotRebuilt)
{
    // Declared outside the block so that the value outlives the first database object.
    int rootPage = 0;
    {
        auto db = Open();
        ASSERT_EQ(db->ExecDML("insert into packageinfo(id,package_ex) values(3,'x');"), 1);
        // The root page is where SQLite starts the table's storage in the file. A rebuild that
        // fills a new table beside the old one would give it another page, so an equal number
        // after reopening shows the table was left in place.
        rootPage = Scalar(*db, "select rootpage from sqlite_master where name='packageinfo'");
    }
    auto db = Open();
    EXPECT_EQ(Scalar(*db, "select rootpage from sqlite_master where name='packageinfo'"), rootPage);
    EXPECT_EQ(Strings(*db, "select package_ex from packageinfo where id=3;"),
              std::vector<std::string>{"x"});
}

} // namespace
