/*
 * Checks the gift database class against a real SQLite file and checks the texts of the package
 * statements on their own. The fixture opens the database before each test; the tests then write
 * through the class and read back through its getters or with plain SQL, so that a setter and its
 * getter cannot hide each other's mistakes. The settings, the default sender and the default
 * express share one pattern: look the row up, insert it if missing, otherwise update it, and write
 * nothing if the lookup failed.
 */
#include "db/GiftDB.h"

#include "common/TextConversion.h"
#include "db/GiftPackageStatements.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using daxtest::kTradeTestStamp;

class GiftDBTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        TradeDBTest::SetUp();
        // The file is created below m_root, which belongs to the base fixture, so the base SetUp
        // goes first. Open answers 1 on success.
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
    }

    // Joins name and declared type of each column in table order, as in "id INTEGER,type INTEGER",
    // so that one string comparison covers names, types and order.
    std::string Columns(const char* table)
    {
        std::string columns;
        CppSQLite3Table info = m_gift.GetTable(std::string("pragma table_info(") + table + ");");
        for (int row = 0; row < info.numRows(); ++row) {
            info.setRow(row);
            columns += std::string(columns.empty() ? "" : ",") + info.getStringField("name") + " " +
                       info.getStringField("type");
        }
        return columns;
    }
    std::vector<std::string> SchemaNames()
    {
        std::vector<std::string> names;
        // sqlite_master keeps one row per table or index, and ordering by rowid gives the order in
        // which they were created in a new file.
        CppSQLite3Table table =
            m_gift.GetTable("select type||':'||name from sqlite_master order by rowid;");
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            names.push_back(table.getStringField(0));
        }
        return names;
    }

    CGiftDB m_gift;
};

// Shared by package and package_tmp, which must keep the same columns. The spelling
// receiver_provice is the stored column name, which the insert statement uses too.
const char* const kParcelColumns =
    "id INTEGER,express_code varchar(16),goods_code varchar(16),express_name varchar(64),"
    "goods_name varchar(64),price INTEGER,seller_nick varchar(64),buyer_nick varchar(64),"
    "tids varchar(128),receiver_city varchar(64),receiver_detail varchar(256),"
    "receiver_district varchar(64),receiver_provice varchar(64),receiver_town varchar(64),"
    "receiver_mobile varchar(64),receiver_name varchar(64),receiver_phone varchar(64),"
    "cp_code varchar(16),waybill_code varchar(32),print_data TEXT,consign_status varchar(32),"
    "consign_time varchar(32),memo varchar(128),created varchar(32),modified varchar(32),"
    "dbcreated varchar(32),dbmodified varchar(32)";

TEST_F(GiftDBTest, FileHoldsTheGiftTablesInOrder)
{
    EXPECT_TRUE(std::filesystem::exists(m_root / "tbgift" / "gift.db"));
    EXPECT_EQ(SchemaNames(),
              (std::vector<std::string>{
                  "table:package", "index:index_package", "table:package_tmp", "table:express",
                  "table:senderinfo", "table:dict", "table:systemconfig", "table:userconfig",
                  "index:index_package_created", "index:index_package_dbcreated"}));
    EXPECT_EQ(Columns("package"), kParcelColumns);
    EXPECT_EQ(Columns("package_tmp"), kParcelColumns);
    EXPECT_EQ(Columns("express"),
              "id INTEGER,express_name varchar(128),express_code varchar(32),"
              "express_desc varchar(256),goods_name varchar(128),goods_code varchar(32),"
              "express_price INTEGER,goods_price INTEGER,isdefault INTEGER");
    EXPECT_EQ(Columns("senderinfo"),
              "id INTEGER,sender_city varchar(64),sender_detail varchar(256),"
              "sender_district varchar(64),sender_provice varchar(64),sender_town varchar(32),"
              "sender_mobile varchar(64),sender_name varchar(64),sender_phone varchar(64),"
              "isdefault INTEGER");
    EXPECT_EQ(Columns("dict"), "id INTEGER,type INTEGER,name varchar(128),code varchar(32),"
                               "desc varchar(256),price INTEGER");
    EXPECT_EQ(Columns("systemconfig"), "userkey INTEGER,value varchar(64),ivalue INTEGER");
    EXPECT_EQ(Columns("userconfig"),
              "userkey INTEGER,username varchar(64),value varchar(64),ivalue INTEGER");
}

TEST_F(GiftDBTest, ReopeningAddsOnlyWhatIsMissing)
{
    GiftPackageRow parcel;
    parcel.tids = L"T1";
    ASSERT_GT(m_gift.InsertGiftPackage(L"", parcel), 0);
    // Dropping one table imitates a file that lacks it. The name list is taken after the drop, so
    // it holds 9 of the 10 entries, and the reopened file must show 9 + 1.
    ASSERT_GE(m_gift.ExecDML("drop table userconfig;"), 0);
    const std::vector<std::string> before = SchemaNames();
    m_gift.close();

    CGiftDB again;
    ASSERT_EQ(again.Open(L"tbgift", 102), 1);
    EXPECT_EQ(again.execScalar("select count(*) from package;"), 1);
    EXPECT_TRUE(again.tableExists("userconfig"));
    EXPECT_EQ(again.execScalar("select count(*) from sqlite_master;"),
              static_cast<int>(before.size()) + 1);
}

// Each row: the stored row (null: none), the new value and ivalue, and the
// stored row afterwards.
TEST_F(GiftDBTest, SettingsAreWrittenOnlyWhenValueOrIvalueChanges)
{
    struct Case {
        const char* name;
        const wchar_t* storedValue; ///< null: no stored row
        int storedIvalue;
        const wchar_t* newValue;
        int newIvalue;
        bool written;
    };
    const Case cases[] = {
        {"new row", nullptr, 0, L"v", 4, true},
        {"new row, empty value", nullptr, 0, L"", 4, true},
        {"same empty value", L"", 4, L"", 4, false},
        {"value cleared", L"v", 4, L"", 4, true},
        {"same value", L"abc", 4, L"abc", 4, false},
        {"letter case differs", L"abc", 4, L"ABC", 4, true},
        {"ivalue differs", L"abc", 4, L"abc", 5, true},
        {"apostrophes", L"it's", 4, L"it's", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(m_gift.ExecDML("delete from userconfig;"), 0);
        if (c.storedValue) {
            m_gift.SetUserConfig(L"giftexpressdict", 4, c.storedValue, c.storedIvalue);
            // An update that changes nothing still counts the rows it touches, so the result 1
            // proves that the setup call stored exactly one row. It runs before the counter is
            // read, so it does not disturb the check below.
            ASSERT_EQ(m_gift.ExecDML("update userconfig set ivalue=ivalue;"), 1);
        }
        // sqlite3_total_changes counts the rows inserted, updated or deleted on this connection,
        // so an unchanged counter means that no write touched a row, not even one that stored the
        // same value again.
        const int changesBefore = sqlite3_total_changes(m_gift.handle());
        m_gift.SetUserConfig(L"giftexpressdict", 4, c.newValue, c.newIvalue);
        EXPECT_EQ(sqlite3_total_changes(m_gift.handle()) != changesBefore, c.written);

        std::wstring value = L"unset";
        int ivalue = -7;
        EXPECT_EQ(m_gift.GetUserConfig(L"giftexpressdict", 4, value, ivalue), 1);
        EXPECT_EQ(value, c.newValue);
        EXPECT_EQ(ivalue, c.newIvalue);
    }
}

TEST_F(GiftDBTest, SettingsRowsAreKeyedByNameAndKey)
{
    // Name and key identify a row together, and names are case-sensitive: TB/1, TB/5 and tb/1 are
    // three rows. The fourth call hits TB/1 again and updates it, so the count stays 3.
    m_gift.SetUserConfig(L"TB", 1, L"auth'string", 1);
    m_gift.SetUserConfig(L"TB", 5, L"other", 5);
    m_gift.SetUserConfig(L"tb", 1, L"lower", 1);
    m_gift.SetUserConfig(L"TB", 1, L"auth'string2", 1);
    EXPECT_EQ(m_gift.execScalar("select count(*) from userconfig;"), 3);
    EXPECT_EQ(m_gift.GetGiftAuthString(), L"auth'string2");

    std::wstring value = L"keep";
    int ivalue = 9;
    // A missing row gives 0 and leaves both outputs as the caller set them, so callers can preset
    // their defaults.
    EXPECT_EQ(m_gift.GetUserConfig(L"TB", 2, value, ivalue), 0);
    EXPECT_EQ(value, L"keep");
    EXPECT_EQ(ivalue, 9);
}

TEST_F(GiftDBTest, FreshDatabaseHasNoAuthorisationOrDefaults)
{
    EXPECT_EQ(m_gift.GetGiftAuthString(), L"");
    GiftExpressInfo express;
    express.express_name = L"keep";
    EXPECT_EQ(m_gift.GetDefaultExpress(express), 0);
    EXPECT_EQ(express.express_name, L"keep");
    SenderInfo sender;
    EXPECT_EQ(m_gift.GetDefaultSender(sender), 0);
}

TEST_F(GiftDBTest, DefaultSenderIsInsertedOnceThenUpdatedInPlace)
{
    // Filled by position, so a change to the member order of SenderInfo changes what this means.
    // The apostrophe checks the quoting of the insert.
    SenderInfo sender{L"浙江省",        L"杭州市", L"西湖区",      L"",
                      L"O'Neil Road 1", L"张三",   L"13800000000", L""};
    m_gift.SetDefaultSender(sender);
    EXPECT_EQ(m_gift.execScalar("select count(*) from senderinfo where isdefault=1;"), 1);
    const int id = m_gift.execScalar("select id from senderinfo;");

    sender.sender_detail = L"New Road 2";
    sender.sender_town = L"留下街道";
    m_gift.SetDefaultSender(sender);
    EXPECT_EQ(m_gift.execScalar("select count(*) from senderinfo;"), 1);
    // The same id after the second call shows an update in place; a delete and a new insert could
    // also leave one row.
    EXPECT_EQ(m_gift.execScalar("select id from senderinfo;"), id);

    SenderInfo read;
    EXPECT_EQ(m_gift.GetDefaultSender(read), 1);
    EXPECT_EQ(read, sender);
}

TEST_F(GiftDBTest, DefaultExpressRoundTripsWithPrices)
{
    GiftExpressInfo express{L"YTO", L"圆通", L"礼品'A", L"G1", L"desc", 350, -20};
    m_gift.SetDefaultExpress(express);
    // Only the price differs in the second call, so the single row must be updated, and the read
    // below has to show 400 and not 350.
    express.express_price = 400;
    m_gift.SetDefaultExpress(express);
    EXPECT_EQ(m_gift.execScalar("select count(*) from express;"), 1);
    GiftExpressInfo read;
    EXPECT_EQ(m_gift.GetDefaultExpress(read), 1);
    EXPECT_EQ(read, express);
}

TEST(GiftDBClosedTest, FailedLookupsWriteNothing)
{
    // Never opened, so each lookup inside the setters fails. There is no table to count rows in,
    // hence the search through the logged statements.
    CGiftDB closed;
    daxtest::LogCapture log;
    closed.SetUserConfig(L"TB", 1, L"x", 1);
    closed.SetDefaultSender(SenderInfo{});
    closed.SetDefaultExpress(GiftExpressInfo{});
    // Only the failed selects were tried: an insert after a failed lookup
    // could add a second row for the same setting.
    EXPECT_EQ(log.All().find("insert into"), std::string::npos);
    EXPECT_EQ(log.All().find("update "), std::string::npos);
    std::wstring value;
    int ivalue = 0;
    // A failed lookup gives 0 here, the same as a missing row.
    EXPECT_EQ(closed.GetUserConfig(L"TB", 1, value, ivalue), 0);
}

// Gives the fields values that are awkward for SQL: an apostrophe in receiver_name, a comma in
// tids, a negative price and an empty memo. The id 42 matters only to the consign statement; the
// insert does not list it.
GiftPackageRow SampleParcel()
{
    GiftPackageRow row;
    row.id = 42;
    row.express_code = L"YTO";
    row.goods_code = L"G1";
    row.express_name = L"圆通";
    row.goods_name = L"纸巾";
    row.price = -150;
    row.seller_nick = L"shop";
    row.buyer_nick = L"buyer";
    row.tids = L"T1,T2";
    row.receiver_city = L"杭州市";
    row.receiver_detail = L"1 Road";
    row.receiver_district = L"西湖区";
    row.receiver_provice = L"浙江省";
    row.receiver_town = L"town";
    row.receiver_mobile = L"138";
    row.receiver_name = L"O'Neil";
    row.receiver_phone = L"0571";
    row.cp_code = L"YTO";
    row.waybill_code = L"W1";
    row.print_data = L"{}";
    row.consign_status = L"发货成功";
    row.consign_time = L"2023-11-15 07:00:00";
    row.memo = L"";
    row.created = L"c";
    row.modified = L"m";
    return row;
}

TEST_F(GiftDBTest, InsertListsTheChosenColumnsThenBothStamps)
{
    const GiftPackageRow row = SampleParcel();
    // An empty field list selects all columns but id, which the database assigns. The price is
    // quoted like a text, '-150'.
    EXPECT_EQ(BuildGiftPackageInsertSql(L"", row),
              L"insert into package(express_code,goods_code,express_name,goods_name,price,"
              L"seller_nick,buyer_nick,tids,receiver_city,receiver_detail,receiver_district,"
              L"receiver_provice,receiver_town,receiver_mobile,receiver_name,receiver_phone,"
              L"cp_code,waybill_code,print_data,consign_status,consign_time,memo,created,modified,"
              L"dbcreated,dbmodified) values ('YTO','G1','圆通','纸巾','-150','shop','buyer',"
              L"'T1,T2','杭州市','1 Road','西湖区','浙江省','town','138','O''Neil','0571','YTO',"
              L"'W1','{}','发货成功','2023-11-15 07:00:00','','c','m','" +
                  kTradeTestStamp + L"','" + kTradeTestStamp + L"');");
    EXPECT_EQ(BuildGiftPackageInsertSql(L",tids,memo,", row),
              L"insert into package(tids,memo,dbcreated,dbmodified) values ('T1,T2','',"
              L"'" +
                  kTradeTestStamp + L"','" + kTradeTestStamp + L"');");
    // Names count only between commas.
    EXPECT_EQ(BuildGiftPackageInsertSql(L"tids", row),
              L"insert into package(dbcreated,dbmodified) values ('" + kTradeTestStamp + L"','" +
                  kTradeTestStamp + L"');");
}

TEST_F(GiftDBTest, InsertedParcelKeepsApostrophesAndSignedPrice)
{
    const int id = m_gift.InsertGiftPackage(L"", SampleParcel());
    ASSERT_GT(id, 0);
    CppSQLite3Table row = m_gift.GetTable(
        "select receiver_name,price,typeof(price),dbcreated,dbmodified,id from package;");
    ASSERT_EQ(row.numRows(), 1);
    EXPECT_STREQ(row.getStringField(0), "O'Neil");
    EXPECT_EQ(row.getIntField(1), -150);
    // The statement sends '-150' as text; the INTEGER affinity of the column turns it into a
    // number, so later sums and comparisons work on integers.
    EXPECT_STREQ(row.getStringField(2), "integer");
    EXPECT_EQ(Utf8ToWide(row.getStringField(3)), kTradeTestStamp);
    EXPECT_EQ(Utf8ToWide(row.getStringField(4)), kTradeTestStamp);
    EXPECT_EQ(row.getIntField(5), id);
}

TEST_F(GiftDBTest, ConsignUpdateWritesTheChosenColumns)
{
    GiftPackageRow row = SampleParcel();
    // The id comes from the sample parcel. The stamp is written in every case, also when no listed
    // column is known to this statement, as with tids.
    const std::wstring tail = L"dbmodified='" + kTradeTestStamp + L"' where id=42;";
    struct Case {
        const wchar_t* fieldList;
        std::wstring expected;
    };
    const Case cases[] = {
        // Empty list: the non-empty ones (memo is empty).
        {L"", L"update package set consign_status='发货成功',consign_time='2023-11-15 07:00:00'," +
                  tail},
        // Named: even an empty memo is written.
        {L",memo,", L"update package set memo=''," + tail},
        {L",consign_status,memo,", L"update package set consign_status='发货成功',memo=''," + tail},
        {L",tids,", L"update package set " + tail},
        {L"consign_status", L"update package set " + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.fieldList));
        EXPECT_EQ(BuildGiftPackageConsignSql(c.fieldList, row), c.expected);
    }

    // Insert only tids, so that the memo starts unset, and replace the sample id 42 by the id the
    // database gave.
    row.id = m_gift.InsertGiftPackage(L",tids,", row);
    row.memo = L"it's sent";
    EXPECT_EQ(m_gift.UpdateGiftPackageConsign(L",memo,", row), 1);
    EXPECT_EQ(m_gift.GetTable("select memo from package;").getStringField(0),
              std::string("it's sent"));
    row.id = 999;
    EXPECT_EQ(m_gift.UpdateGiftPackageConsign(L",memo,", row), 0);
}

} // namespace
