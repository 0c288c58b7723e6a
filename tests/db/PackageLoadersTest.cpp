/*
 * Covers three parts of the user database: loading packages by id or through their sub-orders and
 * trades, the operation log, and the stored virtual phone numbers. For the loaders, rows are put
 * in with plain SQL, so these tests do not depend on the code that writes packages; the log and
 * the phone numbers are written through the class and then read back, mainly with SQL. The base
 * fixture's fixed clock makes the time stamps exact, and unopened databases show what a failing
 * lookup gives.
 */
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/PackageStatements.h"
#include "db/SqlText.h"
#include "db/UserDB.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using daxtest::TradeDBTest;

// Integer columns of packageinfo and the value the fixture gives each; every
// other column holds "v-" and its name.
const std::map<std::string, int> kPackageIntegers = {
    {"id", 0}, // set per row
    {"dbflag", 1},
    {"type", 11},
    {"batch_id", 0}, // set per row
    {"tidcount", 12},
    {"oidcount", 13},
    {"goods_num", 14},
    {"is_consign", 1},
    {"is_express_print", 1},
    {"express_facesheet_templateid", 15},
    {"is_invoice_print", 1},
    {"invoice_facesheet_templateid", 16},
};

// InsertBatch, InsertPackage and Link together build what the loaders join: batchpackage gives the
// batch name, packageinfo the row itself, package_oid the way from a trade or sub-order to its
// packages.
class PackageLoadersTest : public TradeDBTest {
protected:
    // A package row in which every column holds a value of its own; texts
    // carry `suffix`.
    void InsertPackage(int id, int batchId, const std::string& suffix = "")
    {
        std::string names;
        std::string values;
        // Taken from the table itself, so a new column is filled without a change here; a new
        // integer column has to be added to kPackageIntegers, or it would get a text.
        CppSQLite3Table columns = m_db.GetTable("pragma table_info(packageinfo);");
        for (int row = 0; row < columns.numRows(); ++row) {
            columns.setRow(row);
            const std::string name = columns.getStringField("name");
            names += (names.empty() ? "" : ",") + name;
            values += values.empty() ? "" : ",";
            // id and batch_id are also in the map, with 0, so they have to be tested before it.
            if (name == "id")
                values += std::to_string(id);
            else if (name == "batch_id")
                values += std::to_string(batchId);
            else if (kPackageIntegers.count(name))
                values += std::to_string(kPackageIntegers.at(name));
            else
                values += SqlQuote("v-" + name + suffix);
        }
        ASSERT_EQ(m_db.ExecDML("insert into packageinfo(" + names + ") values (" + values + ");"),
                  1);
    }

    void InsertBatch(int id, const std::string& name, const std::string& created)
    {
        ASSERT_EQ(m_db.ExecDML("insert into batchpackage(id,dbflag,name,created) values (" +
                               std::to_string(id) + ",0," + SqlQuote(name) + "," +
                               SqlQuote(created) + ");"),
                  1);
    }

    // The package's own tid column holds "v-tid", so a lookup that finds a package by "T1" must
    // have gone through these rows.
    void Link(int packageId, const std::string& tid, const std::string& oid)
    {
        ASSERT_EQ(m_db.ExecDML("insert into package_oid(dbflag,package_id,tid,oid) values (0," +
                               std::to_string(packageId) + "," + SqlQuote(tid) + "," +
                               SqlQuote(oid) + ");"),
                  1);
    }

    static std::vector<int> Ids(const PackageBatchRecords& records)
    {
        std::vector<int> ids;
        for (const auto& record : records)
            ids.push_back(record->id);
        return ids;
    }
};

TEST_F(PackageLoadersTest, ColumnListJoinsPackageAndBatchColumns)
{
    const std::wstring& list = GetPackageColumnList();
    // 53 columns of packageinfo plus name and created of the batch make 55. Names hold no commas,
    // so the commas plus one give the count.
    EXPECT_EQ(std::count(list.begin(), list.end(), L',') + 1, 55);
    EXPECT_EQ(list.rfind(L"a.id,a.type,a.batch_id,a.dbflag,", 0), 0u);
    EXPECT_NE(list.find(L",a.invoice_printer_name,b.name,b.created,a.package_memo,a.package_ex"),
              std::wstring::npos);
    // Every packageinfo column is selected once.
    CppSQLite3Table columns = m_db.GetTable("pragma table_info(packageinfo);");
    ASSERT_EQ(columns.numRows(), 53);
    for (int row = 0; row < columns.numRows(); ++row) {
        columns.setRow(row);
        // The comma at the end keeps a short name from matching a longer one, such as a.tid in
        // a.tidcount; one is added to the list as well, so that its last column can match.
        const std::wstring name = L"a." + Utf8ToWide(columns.getStringField("name")) + L",";
        EXPECT_NE((list + L",").find(name), std::wstring::npos) << WideToUtf8A(name);
    }
}

TEST_F(PackageLoadersTest, LoadPackageReadsEachColumnIntoItsField)
{
    // The row of the batch is what fills batch_name and batch_created; the apostrophe and the
    // Chinese characters must survive quoting and conversion.
    InsertBatch(3, "Batch O'Neil 批次", "2023-11-01 10:00:00");
    InsertPackage(7, 3);

    const std::unique_ptr<PackageBatchRecord> record = m_db.LoadPackage(L"7");
    ASSERT_NE(record, nullptr);

    // Starts from a default record and sets only what the loader should fill, so a field that is
    // filled by surprise fails too.
    PackageBatchRecord expected;
    expected.id = 7;
    expected.type = 11;
    expected.batch_id = 3;
    // Each text column holds "v-" and its own name, so a reader that mixes up two of them, say
    // receiver_city and receiver_town, puts the wrong name into a field and the comparison fails.
    const std::pair<const wchar_t*, std::wstring PackageBatchRecord::*> textFields[] = {
        {L"packagecode", &PackageBatchRecord::packagecode},
        {L"cp_code", &PackageBatchRecord::cp_code},
        {L"waybill_code", &PackageBatchRecord::waybill_code},
        {L"expressname", &PackageBatchRecord::expressname},
        {L"cainiao_username", &PackageBatchRecord::cainiao_username},
        {L"cainiao_userid", &PackageBatchRecord::cainiao_userid},
        {L"buyer_nick", &PackageBatchRecord::buyer_nick},
        {L"seller_nick", &PackageBatchRecord::seller_nick},
        {L"user_id", &PackageBatchRecord::user_id},
        {L"receiver_name", &PackageBatchRecord::receiver_name},
        {L"receiver_state", &PackageBatchRecord::receiver_state},
        {L"receiver_address", &PackageBatchRecord::receiver_address},
        {L"receiver_mobile", &PackageBatchRecord::receiver_mobile},
        {L"receiver_phone", &PackageBatchRecord::receiver_phone},
        {L"receiver_town", &PackageBatchRecord::receiver_town},
        {L"receiver_city", &PackageBatchRecord::receiver_city},
        {L"receiver_district", &PackageBatchRecord::receiver_district},
        {L"tid", &PackageBatchRecord::tid},
        {L"tidex", &PackageBatchRecord::tidex},
        {L"oids", &PackageBatchRecord::oids},
        {L"seller_flags", &PackageBatchRecord::seller_flags},
        {L"buyer_messages", &PackageBatchRecord::buyer_messages},
        {L"seller_memos", &PackageBatchRecord::seller_memos},
        {L"num_iids", &PackageBatchRecord::num_iids},
        {L"titles", &PackageBatchRecord::titles},
        {L"pic_paths", &PackageBatchRecord::pic_paths},
        {L"nums", &PackageBatchRecord::nums},
        {L"sku_property_names", &PackageBatchRecord::sku_property_names},
        {L"outer_iids", &PackageBatchRecord::outer_iids},
        {L"consign_time", &PackageBatchRecord::consign_time},
        {L"express_print_time", &PackageBatchRecord::express_print_time},
        {L"express_facesheet_templatename", &PackageBatchRecord::express_facesheet_templatename},
        {L"invoice_print_time", &PackageBatchRecord::invoice_print_time},
        {L"invoice_facesheet_templatename", &PackageBatchRecord::invoice_facesheet_templatename},
        {L"package_memo", &PackageBatchRecord::package_memo},
        {L"package_ex", &PackageBatchRecord::package_ex},
    };
    for (const auto& [column, field] : textFields)
        expected.*field = std::wstring(L"v-") + column;
    expected.tidcount = 12;
    expected.oidcount = 13;
    expected.goods_num = 14;
    expected.is_express_print = 1;
    expected.express_facesheet_templateid = 15;
    expected.is_invoice_print = 1;
    expected.invoice_facesheet_templateid = 16;
    expected.batch_name = L"Batch O'Neil 批次";
    expected.batch_created = L"2023-11-01 10:00:00";
    // Print data, printer names and the consignment flag stay unread; the
    // in-memory fields stay empty.
    EXPECT_EQ(*record, expected);
}

TEST_F(PackageLoadersTest, PackageWithoutBatchRowLoadsWithEmptyBatchTexts)
{
    // No batch 99 exists. The package must still come back, which an inner join with the batch
    // table would prevent.
    InsertPackage(7, 99);
    const auto record = m_db.LoadPackage(L"7");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->batch_id, 99);
    EXPECT_EQ(record->batch_name, L"");
    EXPECT_EQ(record->batch_created, L"");
    EXPECT_EQ(record->packagecode, L"v-packagecode");
}

TEST_F(PackageLoadersTest, NullColumnsReadAsEmptyAndZero)
{
    // Leaves the other columns unset; the record must then equal a new one but for its id.
    ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id) values (5);"), 1);
    const auto record = m_db.LoadPackage(L"5");
    ASSERT_NE(record, nullptr);
    PackageBatchRecord expected;
    expected.id = 5;
    EXPECT_EQ(*record, expected);
}

TEST_F(PackageLoadersTest, UnknownOrQuotedIdGivesNull)
{
    InsertPackage(7, 3);
    EXPECT_EQ(m_db.LoadPackage(L"8"), nullptr);
    // Unquoted, this id would make the condition true for each row and return package 7.
    EXPECT_EQ(m_db.LoadPackage(L"7' or '1'='1"), nullptr);
}

TEST_F(PackageLoadersTest, DeletedPackageStillLoads)
{
    InsertPackage(7, 3); // dbflag 1
    EXPECT_NE(m_db.LoadPackage(L"7"), nullptr);
}

TEST_F(PackageLoadersTest, PackagesOfSubOrderAndTradeComeLowestIdFirst)
{
    InsertBatch(1, "b1", "2023-11-01 10:00:00");
    // Inserted as 9, 4, 6, so the sorted results below cannot come from the order of insertion.
    InsertPackage(9, 1, "-nine");
    InsertPackage(4, 1, "-four");
    InsertPackage(6, 1, "-six");
    Link(9, "T1", "O1");
    Link(4, "T1", "O1");
    Link(6, "T1", "O2");
    Link(6, "T'2", "O'3");

    PackageBatchRecords records;
    EXPECT_EQ(m_db.LoadPackagesOfOid(L"O1", records), 2);
    EXPECT_EQ(Ids(records), (std::vector<int>{4, 9}));
    EXPECT_EQ(records[1]->packagecode, L"v-packagecode-nine");
    EXPECT_EQ(records[0]->batch_name, L"b1");

    // Appends to what the array holds.
    EXPECT_EQ(m_db.LoadPackagesOfTid(L"T1", records), 3);
    // The result above counts only the packages added, 3, while the array now holds 2 + 3 = 5.
    // Only the added part is sorted, and 4 and 9 appear twice: nothing removes duplicates.
    EXPECT_EQ(Ids(records), (std::vector<int>{4, 9, 4, 6, 9}));

    PackageBatchRecords quoted;
    EXPECT_EQ(m_db.LoadPackagesOfTid(L"T'2", quoted), 1);
    EXPECT_EQ(m_db.LoadPackagesOfOid(L"O'3", quoted), 1);
    EXPECT_EQ(Ids(quoted), (std::vector<int>{6, 6}));

    PackageBatchRecords none;
    EXPECT_EQ(m_db.LoadPackagesOfOid(L"nothing", none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(PackageLoadersClosedTest, FailedSelectsGiveEmptyResultsWithoutRaising)
{
    CUserTradeDB closed;
    PackageBatchRecords records;
    // An unopened database gives the same answers as one without matches, so callers cannot tell
    // the two apart here.
    EXPECT_EQ(closed.LoadPackage(L"1"), nullptr);
    EXPECT_EQ(closed.LoadPackagesOfOid(L"1", records), 0);
    EXPECT_EQ(closed.LoadPackagesOfTid(L"1", records), 0);
    EXPECT_TRUE(records.empty());
}

class OperLogTest : public TradeDBTest {};

TEST_F(OperLogTest, EntriesStoreTheirTypeTextsAndLocalTime)
{
    struct Row {
        OperLogType type;
        const wchar_t* tid;
        const wchar_t* oid;
        const wchar_t* packageid;
        const wchar_t* desc;
    };
    // The entries differ in what they give: the first has only a package, the others a trade and
    // sub-order, and the last has apostrophes in each text it gives.
    const Row rows[] = {
        {OperLogType::WaybillPrinted, L"", L"", L"12", L""},
        {OperLogType::InvoicePrinted, L"T1", L"O1", L"", L""},
        {OperLogType::WaybillObtained, L"T1", L"O1", L"", L"YT123"},
        {OperLogType::Shipped, L"T'1", L"O'1", L"", L"P-'7'"},
    };
    for (const Row& row : rows)
        m_db.AddOperLog(row.tid, row.oid, row.packageid, row.type, row.desc);

    // typeof tells an empty text from null, since both read as an empty string through
    // getStringField.
    CppSQLite3Table stored = m_db.GetTable(
        "select tid,oid,packageid,opertype,desc,created,typeof(tid),typeof(desc) from oper_log "
        "order by id;");
    ASSERT_EQ(stored.numRows(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        stored.setRow(i);
        EXPECT_EQ(Utf8ToWide(stored.getStringField(0)), rows[i].tid);
        EXPECT_EQ(Utf8ToWide(stored.getStringField(1)), rows[i].oid);
        EXPECT_EQ(Utf8ToWide(stored.getStringField(2)), rows[i].packageid);
        // The number of the enumerator is what the table keeps, so renumbering OperLogType would
        // change the meaning of stored entries.
        EXPECT_EQ(stored.getIntField(3), static_cast<int>(rows[i].type));
        EXPECT_EQ(Utf8ToWide(stored.getStringField(4)), rows[i].desc);
        // Local time, without the platform clock offset.
        EXPECT_STREQ(stored.getStringField(5), "2023-11-15 06:13:20");
        // Texts not given are empty texts, not NULL.
        EXPECT_STREQ(stored.getStringField(6), "text");
        EXPECT_STREQ(stored.getStringField(7), "text");
    }
}

class VirtualMobileTest : public TradeDBTest {
protected:
    // Reads the row of T1 and OA1, the pair that the insert and update tests write to; numbers
    // come back as text too, hence "30" and "1" in the comparisons.
    std::map<std::string, std::string> Stored()
    {
        return RowTexts("select * from virtualmobile where tid='T1' and oaid='OA1';");
    }
    int Rows() { return Scalar("select count(*) from virtualmobile;"); }
};

TEST_F(VirtualMobileTest, FirstNumberIsInsertedWithVersionOne)
{
    // Local test time is 2023-11-15 06:13:20, so the given expiry is exactly 30 days later; it is
    // a complete date-time and is stored as given.
    m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1005", L"1700000000-1234", 30,
                             L"2023-12-15 06:13:20");
    const auto row = Stored();
    EXPECT_EQ(row.at("ver"), "1");
    EXPECT_EQ(row.at("seller_nick"), "shop");
    EXPECT_EQ(row.at("scene"), "1005");
    EXPECT_EQ(row.at("secret_no"), "1700000000-1234");
    EXPECT_EQ(row.at("secret_no_days"), "30");
    EXPECT_EQ(row.at("expire_time"), "2023-12-15 06:13:20");
    EXPECT_EQ(row.at("dbcreated"), "2023-11-15 06:13:20");
    EXPECT_EQ(row.at("dbmodified"), "2023-11-15 06:13:20");

    std::wstring scene, number, expiry;
    EXPECT_EQ(m_db.FindVirtualMobile(L"T1", L"OA1", scene, number, expiry), 1);
    EXPECT_EQ(scene, L"1005");
    EXPECT_EQ(number, L"1700000000-1234");
    EXPECT_EQ(expiry, L"2023-12-15 06:13:20");
}

TEST_F(VirtualMobileTest, ExpiryThatIsNoDateTimeIsReplacedByNowPlusDays)
{
    // Only a whole date-time text is taken; 8 characters, an empty text or
    // words read as "now" and would make the number look expired.
    for (const wchar_t* given : {L"", L"20231215", L"2023-12-15", L"not a date at all!"}) {
        SCOPED_TRACE(WideToUtf8A(given));
        ASSERT_EQ(m_db.ExecDML("delete from virtualmobile;"), Rows());
        m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1006", L"N1", 10, given);
        // Now plus 10 days: 2023-11-15 06:13:20 becomes 2023-11-25 06:13:20, whichever text was
        // given.
        EXPECT_EQ(Stored().at("expire_time"), "2023-11-25 06:13:20");
    }
}

TEST_F(VirtualMobileTest, StoredRowChangesOnlyForNewNumberOrLaterExpiry)
{
    m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1005", L"N1", 30, L"2023-12-15 06:13:20");
    // The clock stands still in the test, so a rewritten row would get the same stamp again. The
    // marker 'old' makes a write visible.
    ASSERT_EQ(m_db.ExecDML("update virtualmobile set dbmodified='old';"), 1);

    // Same number, earlier expiry: nothing written.
    m_db.UpsertVirtualMobile(L"other", L"T1", L"OA1", L"1006", L"N1", 10, L"2023-12-01 00:00:00");
    EXPECT_EQ(Stored().at("ver"), "1");
    EXPECT_EQ(Stored().at("dbmodified"), "old");

    // Same number, later expiry: updated; nick and scene keep their values.
    m_db.UpsertVirtualMobile(L"other", L"T1", L"OA1", L"1006", L"N1", 40, L"2024-01-01 00:00:00");
    // 2024-01-01 is later than the stored 2023-12-15. Expiry, days and stamp follow, and the
    // version goes up by one with each write.
    auto row = Stored();
    EXPECT_EQ(row.at("ver"), "2");
    EXPECT_EQ(row.at("expire_time"), "2024-01-01 00:00:00");
    EXPECT_EQ(row.at("secret_no_days"), "40");
    EXPECT_EQ(row.at("dbmodified"), "2023-11-15 06:13:20");
    EXPECT_EQ(row.at("seller_nick"), "shop");
    EXPECT_EQ(row.at("scene"), "1005");

    // Another number with an earlier expiry: updated too.
    m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1005", L"N2", 5, L"2023-11-20 00:00:00");
    // A new number wins even though 2023-11-20 lies before the stored 2024-01-01, since the old
    // expiry says nothing about another number.
    row = Stored();
    EXPECT_EQ(row.at("ver"), "3");
    EXPECT_EQ(row.at("secret_no"), "N2");
    EXPECT_EQ(row.at("expire_time"), "2023-11-20 00:00:00");
    EXPECT_EQ(Rows(), 1);
}

TEST_F(VirtualMobileTest, TradesAndBuyersAreToldApartAndQuotesKept)
{
    m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1005", L"N1", 30, L"");
    m_db.UpsertVirtualMobile(L"shop", L"T1", L"OA'2", L"1005", L"N'2", 30, L"");
    m_db.UpsertVirtualMobile(L"shop", L"T'3", L"OA1", L"1005", L"N3", 30, L"");
    // A row is identified by trade and oaid together: T1/OA1, T1/OA'2 and T'3/OA1 overlap in one
    // half and still make three rows.
    EXPECT_EQ(Rows(), 3);

    std::wstring scene = L"keep", number = L"keep", expiry = L"keep";
    EXPECT_EQ(m_db.FindVirtualMobile(L"T1", L"OA'2", scene, number, expiry), 1);
    EXPECT_EQ(number, L"N'2");
    number = L"keep";
    // 0 means not found, and the caller's text stays; it was set to "keep" again because the
    // previous lookup overwrote it.
    EXPECT_EQ(m_db.FindVirtualMobile(L"T2", L"OA1", scene, number, expiry), 0);
    EXPECT_EQ(number, L"keep");
}

TEST(VirtualMobileClosedTest, FailedLookupIsReportedAndWritesNothing)
{
    CUserTradeDB closed;
    std::wstring scene = L"keep", number = L"keep", expiry = L"keep";
    // -1 tells a failed lookup from 0 for no row. The upsert needs that difference: inserting
    // after a failure could add a second row for the pair.
    EXPECT_EQ(closed.FindVirtualMobile(L"T1", L"OA1", scene, number, expiry), -1);
    EXPECT_EQ(number, L"keep");
    daxtest::LogCapture log;
    closed.UpsertVirtualMobile(L"shop", L"T1", L"OA1", L"1005", L"N1", 30, L"");
    // The failed lookup is logged; no insert was tried after it.
    EXPECT_EQ(log.All().find("insert into virtualmobile"), std::string::npos);
    EXPECT_NE(log.All().find("virtual number lookup"), std::string::npos);
}

} // namespace
