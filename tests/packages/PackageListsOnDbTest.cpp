/*
 * Runs the statements and readers of the package lists against a real database: list rows,
 * filters, query plans, batch stamps, copied values, logging of failed reads and the batch detail
 * page. SetUp stores a small fixed set of batches and packages anew for each database test.
 * Packages and Batches build a list statement, run it and read the rows into records, and Search
 * gives them a fixed order so that results compare as plain lists. The ids kept in the fixture
 * come from the inserts, so they are usable only after SetUp.
 */
#include "packages/BatchCommands.h"
#include "packages/BatchDetailHtml.h"
#include "packages/InvoiceTemplateChoice.h"
#include "packages/PackageListQueries.h"
#include "packages/PackageListRows.h"
#include "packages/PackageSearchRecords.h"
#include "tests/db/StatementResults.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/packages/PackageListFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using daxtest::StoreListBatch;
using daxtest::StoreListPackage;
using Texts = std::vector<std::wstring>;

// Two batches of three packages: batch A (one package removed since it was
// built, one shipped), batch B (printed), and a deleted batch C.
class PackageListsOnDbTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        daxtest::TradeDBTest::SetUp();
        // The stored count of 3 includes the package flagged as removed below, so it differs from
        // the two live ones that the list must count for itself.
        m_a = StoreListBatch(m_db, {{L"name", L"批次A"},
                                    {L"created", L"2024-03-01 10:00:00"},
                                    {L"packagecount", L"3"},
                                    {L"goodsnum", L"7"},
                                    {L"oidcount", L"4"},
                                    {L"expressname", L"中通"}});
        m_b = StoreListBatch(m_db, {{L"name", L"批次B"},
                                    {L"created", L"2024-03-02 10:00:00"},
                                    {L"packagecount", L"1"},
                                    {L"expressname", L"顺丰"},
                                    {L"express_print_time", L"2024-03-02 11:00:00"}});
        // Batch C has no packages and is flagged deleted, so it must stay out of the lists but can
        // still be opened by id.
        m_c = StoreListBatch(m_db, {{L"name", L"批次C"}, {L"dbflag", L"1"}});
        const std::wstring a = std::to_wstring(m_a);
        const std::wstring b = std::to_wstring(m_b);
        m_p1 = StoreListPackage(m_db, {{L"batch_id", a},
                                       {L"packagecode", L"P1"},
                                       {L"waybill_code", L"W1"},
                                       {L"tid", L"T1"},
                                       {L"oids", L"T1-1,T1-2"},
                                       {L"receiver_state", L"北京"},
                                       {L"expressname", L"中通"},
                                       {L"goods_num", L"3"},
                                       {L"express_printer_name", L"打印机"}});
        m_p2 = StoreListPackage(m_db, {{L"batch_id", a},
                                       {L"packagecode", L"P2"},
                                       {L"waybill_code", L""},
                                       {L"tid", L"T2"},
                                       {L"receiver_state", L"浙江"},
                                       {L"is_consign", L"1"},
                                       {L"consign_time", L"2024-03-01 12:00:00"}});
        StoreListPackage(m_db, {{L"batch_id", a}, {L"waybill_code", L"W3"}, {L"dbflag", L"1"}});
        m_p4 = StoreListPackage(m_db, {{L"batch_id", b},
                                       {L"packagecode", L"P4"},
                                       {L"waybill_code", L"W4"},
                                       {L"tid", L"T4"},
                                       {L"is_express_print", L"1"},
                                       {L"express_print_time", L"2024-03-02 11:00:00"}});
    }

    std::vector<PackageBatchRecord> Packages(const PackageSearchParam& search)
    {
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(BuildPackageListStatement(search));
        // The width is checked only when there are rows. 49 is also the count of select columns in
        // the statement test, so a change of the column list has to be made in both places.
        EXPECT_TRUE(table.numRows() == 0 || table.numFields() == 49);
        std::vector<PackageBatchRecord> rows(table.numRows());
        for (int row = 0; row < table.numRows(); ++row) {
            // The reader takes the table's current row, so setRow has to come first; without it
            // each record would repeat one row.
            table.setRow(row);
            ReadPackageListRow(table, rows[row]);
        }
        return rows;
    }
    std::vector<BatchPackageRow> Batches(const PackageSearchParam& search)
    {
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(BuildBatchListStatement(search));
        EXPECT_TRUE(table.numRows() == 0 || table.numFields() == 13);
        std::vector<BatchPackageRow> rows(table.numRows());
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            ReadBatchListRow(table, rows[row]);
        }
        return rows;
    }
    static Texts Codes(const std::vector<PackageBatchRecord>& rows)
    {
        Texts codes;
        for (const auto& row : rows)
            codes.push_back(row.packagecode);
        return codes;
    }
    static Texts Names(const std::vector<BatchPackageRow>& rows)
    {
        Texts names;
        for (const auto& row : rows)
            names.push_back(row.name);
        return names;
    }
    // Oldest batch first, then by id, a hundred to a page. SQL promises no order unless one is
    // asked for, and the page holds all rows of the fixture, so a test changes only what it is
    // about.
    static PackageSearchParam Search()
    {
        PackageSearchParam search;
        search.sortOrder = 1;
        search.timeColumn = 1;
        search.pageSize = 100;
        return search;
    }
    // Goes through JoinBatchIds, so the stamp and copy statements get their ids in the quoted,
    // comma-separated form which that function yields.
    std::wstring Ids(std::initializer_list<int> ids)
    {
        Texts keys;
        for (int id : ids)
            keys.push_back(std::to_wstring(id));
        return JoinBatchIds(keys);
    }

    int m_a = 0, m_b = 0, m_c = 0, m_p1 = 0, m_p2 = 0, m_p4 = 0;
};

TEST_F(PackageListsOnDbTest, PackageRowsCarryTheirBatchAndSkipRemovedPackages)
{
    const auto rows = Packages(Search());
    ASSERT_EQ(Codes(rows), (Texts{L"P1", L"P2", L"P4"}));
    const PackageBatchRecord& first = rows[0];
    EXPECT_EQ(first.id, m_p1);
    EXPECT_EQ(first.batch_id, m_a);
    EXPECT_EQ(first.waybill_code, L"W1");
    EXPECT_EQ(first.oids, L"T1-1,T1-2");
    EXPECT_EQ(first.goods_num, 3);
    EXPECT_EQ(first.batch_name, L"批次A");
    EXPECT_EQ(first.batch_created, L"2024-03-01 10:00:00");
    // NULL integers read 0; the printer names are selected but not read.
    EXPECT_EQ(first.oidcount, 0);
    EXPECT_EQ(first.tidcount, 0);
    EXPECT_EQ(rows[2].is_express_print, 1);
}

TEST_F(PackageListsOnDbTest, PackageConditionsSelectWhatTheySay)
{
    struct Row {
        const char* note;
        void (*edit)(PackageSearchParam&);
        Texts codes;
    };
    // Each row edits a fresh Search, so conditions do not add up. The order turns as a whole:
    // newest first also puts P2 before P1, as the id descends along with the time. Page 2 of size
    // 2 skips P1 and P2 and holds only P4.
    const Row rows[] = {
        {"shipped", [](auto& s) { s.consignState = 1; }, {L"P2"}},
        {"not shipped", [](auto& s) { s.consignState = 2; }, {L"P1", L"P4"}},
        {"waybill printed", [](auto& s) { s.waybillPrintState = 1; }, {L"P4"}},
        {"province list", [](auto& s) { s.receiverStates = L"'北京','浙江'"; }, {L"P1", L"P2"}},
        {"an express name with an apostrophe matches nothing",
         [](auto& s) { s.expressName = L"中'通"; },
         {}},
        {"batch built on 2024-03-02",
         [](auto& s) {
             s.timeFrom = L"2024-03-02 00:00:00";
             s.timeTo = L"2024-03-02 23:59:59";
         },
         {L"P4"}},
        {"newest batch first", [](auto& s) { s.sortOrder = 0; }, {L"P4", L"P2", L"P1"}},
        {"page 2 of 2",
         [](auto& s) {
             s.pageNo = 2;
             s.pageSize = 2;
         },
         {L"P4"}},
        {"page size 0", [](auto& s) { s.pageSize = 0; }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        PackageSearchParam search = Search();
        row.edit(search);
        EXPECT_EQ(Codes(Packages(search)), row.codes);
    }
}

TEST_F(PackageListsOnDbTest, OrderedByAPackageTimeThePageIsReadInIndexOrder)
{
    for (int timeColumn : {4, 5, 6})
        for (int sortOrder : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "time " << timeColumn << ", order " << sortOrder);
            PackageSearchParam search = Search();
            search.timeColumn = timeColumn;
            search.sortOrder = sortOrder;
            const std::string details =
                daxtest::QueryPlanOf(m_db, BuildPackageListStatement(search));
            // These times are columns of packageinfo itself. A temporary B-tree would mean that
            // SQLite goes through all matching rows to sort them before it can return the page;
            // without one, an index yields them in order and reading can stop at the page's end.
            EXPECT_EQ(details.find("USE TEMP B-TREE FOR ORDER BY"), std::string::npos) << details;
        }
}

TEST_F(PackageListsOnDbTest, BatchRowsCountTheirLivePackages)
{
    const auto rows = Batches(Search());
    ASSERT_EQ(Names(rows), (Texts{L"批次A", L"批次B"}));
    EXPECT_EQ(rows[0].id, m_a);
    EXPECT_EQ(rows[0].packageCount, 3);
    EXPECT_EQ(rows[0].validPackageCount, 2);
    EXPECT_EQ(rows[0].goodsCount, 7);
    EXPECT_EQ(rows[0].orderCount, 4);
    EXPECT_EQ(rows[0].expressName, L"中通");
    EXPECT_EQ(rows[1].validPackageCount, 1);
    EXPECT_EQ(rows[1].expressPrintTime, L"2024-03-02 11:00:00");

    PackageSearchParam printed = Search();
    printed.waybillPrintState = 1;
    EXPECT_EQ(Names(Batches(printed)), (Texts{L"批次B"}));
    printed.waybillPrintState = 2;
    EXPECT_EQ(Names(Batches(printed)), (Texts{L"批次A"}));
}

TEST_F(PackageListsOnDbTest, StampsChangeOnlyTheListedBatches)
{
    // The result is the number of rows changed: 1 for A alone. B's own print time is read
    // afterwards to show that it was not overwritten.
    ASSERT_EQ(m_db.ExecDMLWide(BuildBatchStampStatement(BatchStamp::WaybillsPrinted, Ids({m_a}),
                                                        L"2024-03-05 08:00:00")),
              1);
    EXPECT_EQ(RowTexts("select express_print_time from batchpackage where id=" +
                       std::to_string(m_a))["express_print_time"],
              "2024-03-05 08:00:00");
    EXPECT_EQ(RowTexts("select express_print_time from batchpackage where id=" +
                       std::to_string(m_b))["express_print_time"],
              "2024-03-02 11:00:00");

    // The time is stored as the text given, here the word now. Template id and name go along with
    // this stamp, and the apostrophe in the name must come back single, which needs it doubled
    // inside the statement.
    ASSERT_EQ(m_db.ExecDMLWide(BuildBatchStampStatement(BatchStamp::InvoicesPrinted,
                                                        Ids({m_a, m_b}), L"now", 9, L"模板'一")),
              2);
    const auto invoice = RowTexts("select invoice_facesheet_templateid,invoice_facesheet_"
                                  "templatename,invoice_print_time from batchpackage where id=" +
                                  std::to_string(m_b));
    EXPECT_EQ(invoice.at("invoice_facesheet_templateid"), "9");
    EXPECT_EQ(invoice.at("invoice_facesheet_templatename"), "模板'一");
    EXPECT_EQ(invoice.at("invoice_print_time"), "now");

    ASSERT_EQ(m_db.ExecDMLWide(
                  BuildBatchStampStatement(BatchStamp::Consigned, Ids({m_b}), L"2024-03-05")),
              1);
    PackageSearchParam shipped = Search();
    shipped.consignState = 1;
    EXPECT_EQ(Names(Batches(shipped)), (Texts{L"批次B"}));
}

TEST_F(PackageListsOnDbTest, DeletingFlagsOnlyBatchesLeftWithoutLivePackages)
{
    // The removal dialog kept A's shipped package and removed B's only one.
    ASSERT_EQ(m_db.ExecDML("update packageinfo set dbflag=1 where id in(" + std::to_string(m_p1) +
                           "," + std::to_string(m_p4) + ");"),
              2);
    // Both ids are passed, yet one row changes: A still has P2 live, while B has nothing left
    // after P4. The condition sits in the statement, so a caller need not sort out the batches
    // first.
    ASSERT_EQ(m_db.ExecDMLWide(BuildBatchStampStatement(BatchStamp::Deleted, Ids({m_a, m_b}), L"")),
              1);
    EXPECT_EQ(Names(Batches(Search())), (Texts{L"批次A"}));
}

TEST_F(PackageListsOnDbTest, CopiedFieldsOfBatchesAreTheLiveNonEmptyValues)
{
    const std::wstring both = Ids({m_a, m_b});
    // Four packages give two codes: P2's is empty and W3 belongs to the removed one. Values are
    // joined by a line break, with none at the end.
    EXPECT_EQ(QueryPackageFieldOfBatches(m_db, both, "waybill_code"), L"W1\r\nW4");
    EXPECT_EQ(QueryPackageFieldOfBatches(m_db, both, "tid"), L"T1\r\nT2\r\nT4");
    EXPECT_EQ(QueryPackageFieldOfBatches(m_db, Ids({m_a}), "oids"), L"T1-1,T1-2");
    EXPECT_EQ(QueryPackageFieldOfBatches(m_db, Ids({m_c}), "tid"), L"");
    // The batch export's keys: the live packages' ids.
    EXPECT_EQ(QueryPackageValuesOfBatches(m_db, both, "tid"),
              (std::vector<std::wstring>{L"T1", L"T2", L"T4"}));
    EXPECT_EQ(BatchPackageFilter(both), L" batch_id in(" + both + L")");
    // An empty key is dropped instead of becoming an empty literal, which keeps the list to the
    // ids given.
    EXPECT_EQ(JoinBatchIds({L"3", L"", L"5"}), L"'3','5'");
    // Takes the log of the read below, which fails on an unknown column and still answers with an
    // empty text instead of an exception.
    daxtest::LogCapture log;
    EXPECT_EQ(QueryPackageFieldOfBatches(m_db, both, "no_such_column"), L"");
}

// A read that finds no row is an empty answer, not a failure: only a read
// that fails (its table gone) logs that it could not be read. (The batch
// detail reads the package table too, so it breaks before the values.)
TEST_F(PackageListsOnDbTest, ReadsFindingNoRowAreNoFailure)
{
    const std::wstring emptyBatch = Ids({m_c}); // deleted: no live package
    const struct {
        const char* name;
        // Returns the size of the result, so that loaders with different result types fit one
        // table.
        std::function<size_t()> load;
        const char* empty;  ///< leaves the read without rows
        const char* breaks; ///< makes the read fail
        const char* failure;
    } cases[] = {
        {"templates", [&] { return LoadInvoiceTemplateEntries(m_db).size(); },
         "delete from custom_invoice_print_templates2;",
         "drop table custom_invoice_print_templates2;",
         "delivery-note templates could not be read"},
        {"express names", [&] { return LoadPackageExpressNames(m_db).size(); },
         "delete from custom_express_print_templates;",
         "drop table custom_express_print_templates;", "the express companies could not be read"},
        {"batch detail", [&] { return LoadBatchDetailHtml(m_db, 999).size(); }, "",
         "alter table batchpackage rename to batchpackage_gone;",
         "the details of batch 999 could not be read"},
        {"batch values",
         [&] { return QueryPackageValuesOfBatches(m_db, emptyBatch, "tid").size(); }, "",
         "alter table packageinfo rename to packageinfo_gone;",
         "the tid values of the batches could not be read"},
    };
    // Damage done by one case stays for the later ones, so a new case must not depend on a table
    // broken above it.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Two cases have nothing to remove: batch 999 does not exist and C has no packages. A
        // result of -1 passes here, but not for the statement that breaks the read.
        ASSERT_GE(m_db.ExecDML(row.empty), -1);
        {
            // The block ends this capture before the table is broken, so the second capture holds
            // only what comes after, the log of the failing read.
            daxtest::LogCapture log;
            EXPECT_EQ(row.load(), 0u);
            EXPECT_FALSE(log.Contains("could not be read")) << log.All();
        }
        ASSERT_GE(m_db.ExecDML(row.breaks), 0);
        daxtest::LogCapture log;
        EXPECT_EQ(row.load(), 0u);
        EXPECT_TRUE(log.Contains(row.failure)) << log.All();
    }
}

TEST_F(PackageListsOnDbTest, DetailPageEscapesEveryValue)
{
    // The summary is markup, so its tags go, and its escaped b tag is decoded to text and then
    // escaped again for HTML. The name is plain text, so its tags are kept as visible characters.
    ASSERT_EQ(m_db.ExecDMLWide(
                  L"update batchpackage set name='<script>x</script>&😀',desc='<TextBlock>共<Run "
                  L"Foreground=\"Red\">3</Run>个&lt;b&gt;</TextBlock>' where id=" +
                  std::to_wstring(m_a)),
              1);
    const std::wstring html = LoadBatchDetailHtml(m_db, m_a);
    EXPECT_EQ(html.find(L"<script>"), std::wstring::npos) << html;
    // The emoji takes two code units where wchar_t has 16 bits, yet it must come out as the single
    // reference 1F600, so a surrogate pair has to be joined before it is written.
    EXPECT_NE(html.find(L"&lt;script&gt;x&lt;/script&gt;&amp;&#x1F600;"), std::wstring::npos)
        << html;
    // The summary shows its words, not its markup.
    EXPECT_NE(html.find(L"<strong>批次备注：</strong>&#x5171;3&#x4E2A;&lt;b&gt;</p>"),
              std::wstring::npos)
        << html;
    EXPECT_EQ(html.rfind(L"<html><head><title></title></head><body><div style=\"width:98%\"><p>"
                         L"<strong>批次名称：</strong>",
                         0),
              0u);
    EXPECT_NE(html.find(L"<p><strong>有效面单个数：</strong>2</p>"), std::wstring::npos) << html;
    EXPECT_NE(html.find(L"</p></div></body></html>"), std::wstring::npos);

    // A deleted batch still shows; an unknown one gives no page.
    EXPECT_NE(LoadBatchDetailHtml(m_db, m_c).find(L"<strong>批次名称：</strong>"),
              std::wstring::npos);
    EXPECT_EQ(LoadBatchDetailHtml(m_db, 999), L"");
}

// Needs no database, as the page is built from the row alone. The text a<b does not parse as
// markup, so it is shown whole and escaped rather than lost.
TEST(BatchDetailHtmlTest, ASummaryThatIsNoMarkupShowsAsItStands)
{
    BatchPackageRow batch;
    batch.name = L"批";
    batch.desc = L"a<b";
    const std::wstring html = BuildBatchDetailHtml(batch);
    EXPECT_NE(html.find(L"<strong>批次备注：</strong>a&lt;b</p>"), std::wstring::npos) << html;
    // Twelve labelled values.
    size_t count = 0;
    // Each label opens one strong tag, and escaped values cannot add another, so the hits are the
    // labels.
    for (size_t at = html.find(L"<strong>"); at != std::wstring::npos;
         at = html.find(L"<strong>", at + 1))
        ++count;
    EXPECT_EQ(count, 12u);
}

} // namespace
