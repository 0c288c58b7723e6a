/*
 * Checks how a search form or a quick operation number becomes a PackageSearchParam, how an
 * invoice template is chosen, and how two lists are read from the database. The search tests need
 * no database: DefaultForm gives a valid starting form, Sets stands in for the stored area sets,
 * and the table-driven cases change a few fields and look at the record that comes out. The
 * template choice is tested through a callback that plays the dialog's user. The last two tests
 * insert rows through m_db and check the order or the content of what the loaders return.
 */
#include "packages/PackageSearchRecords.h"

#include "packages/InvoiceTemplateChoice.h"
#include "search/AreaSetStore.h"
#include "tests/db/TradeDBTestSupport.h"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// The starting form covers one whole day. Date and time are separate texts here and the builder
// joins them with a space, so "2024-03-05" and "00:00:00" become "2024-03-05 00:00:00".
PackageSearchForm DefaultForm()
{
    PackageSearchForm form;
    form.consignState = 2;
    form.timeColumn = 1;
    form.fromDate = L"2024-03-05";
    form.fromTime = L"00:00:00";
    form.toDate = L"2024-03-05";
    form.toTime = L"23:59:59";
    form.pageNo = L"1";
    form.pageSize = L"2000";
    return form;
}

// Plays the four outcomes of reading an area set. Id 1 has text with a trailing comma and a quote
// inside a name, id 2 has empty text, id 3 sets the failure flag, and other ids have no text
// without being a failure. The lambda captures nothing, so it can be returned and kept.
AreaSetStatesReader Sets()
{
    return [](int id) -> AreaSetStatesRead {
        switch (id) {
        case 1:
            return {false, std::wstring(L"北京,浙'江,")};
        case 2:
            return {false, std::wstring()};
        case 3:
            return {true, {}};
        default:
            return {false, std::nullopt};
        }
    };
}

TEST(PackageSearchRecordsTest, TheDefaultFormAsksForTodaysUnshippedPackages)
{
    PackageSearchParam param;
    // A leftover value is planted first, so the 0 expected below shows that the builder writes the
    // field and does not rely on a fresh record.
    param.kind = 9;
    ASSERT_TRUE(BuildPackageSearchParam(DefaultForm(), Sets(), param));
    EXPECT_EQ(param.kind, 0);
    EXPECT_EQ(param.view, 0);
    EXPECT_EQ(param.expressName, L"");
    EXPECT_EQ(param.consignState, 2);
    EXPECT_EQ(param.timeColumn, 1);
    EXPECT_EQ(param.sortOrder, 0);
    EXPECT_EQ(param.timeFrom, L"2024-03-05 00:00:00");
    EXPECT_EQ(param.timeTo, L"2024-03-05 23:59:59");
    EXPECT_EQ(param.pageNo, 1);
    EXPECT_EQ(param.pageSize, 2000);
    EXPECT_EQ(param.receiverStates, L"");
}

TEST(PackageSearchRecordsTest, FormFieldsBecomeTheRecordsFields)
{
    struct Case {
        const char* note;
        // Plain function pointers hold the lambdas, which works only while they capture nothing.
        // The auto& parameters take their types from these two signatures.
        void (*edit)(PackageSearchForm&);
        bool (*check)(const PackageSearchParam&);
    };
    // The area set case shows how the list is built: "北京,浙'江," is split at the commas, the empty
    // piece after the last comma is dropped, names are quoted and the inner quote is doubled,
    // giving '北京','浙''江'. The express name is different: its quote stays single in the record.
    const Case cases[] = {
        {"batches", [](auto& f) { f.showBatches = true; }, [](auto& p) { return p.view == 1; }},
        {"an express company by its text",
         [](auto& f) {
             f.expressSelection = 2;
             f.expressText = L"顺'丰";
         },
         [](auto& p) { return p.expressName == L"顺'丰"; }},
        {"the first entry means any company",
         [](auto& f) {
             // Selection 0 outweighs the text beside it. Without that rule the caption meaning
             // "all companies" would itself become a filter and match no real company.
             f.expressSelection = 0;
             f.expressText = L"所有快递公司";
         },
         [](auto& p) { return p.expressName.empty(); }},
        {"an area set's provinces, quoted", [](auto& f) { f.areaSet = 1; },
         [](auto& p) { return p.receiverStates == L"'北京','浙''江'"; }},
        {"an empty set", [](auto& f) { f.areaSet = 2; },
         [](auto& p) { return p.receiverStates.empty(); }},
        {"a deleted set", [](auto& f) { f.areaSet = 9; },
         [](auto& p) { return p.receiverStates.empty(); }},
        {"the manager entry", [](auto& f) { f.areaSet = -1; },
         [](auto& p) { return p.receiverStates.empty(); }},
        {"an empty from date: no from bound, the to bound stays",
         [](auto& f) { f.fromDate.clear(); },
         [](auto& p) { return p.timeFrom.empty() && p.timeTo == L"2024-03-05 23:59:59"; }},
        {"page fields empty or not numbers give 0",
         [](auto& f) {
             // Bad page numbers do not make the build fail. It still returns true, with 0 in both
             // fields.
             f.pageNo = L"";
             f.pageSize = L"abc";
         },
         [](auto& p) { return p.pageNo == 0 && p.pageSize == 0; }},
        {"the states codes",
         [](auto& f) {
             f.waybillPrintState = 1;
             f.invoicePrintState = 4;
             f.sortOrder = 1;
             f.timeColumn = 6;
         },
         [](auto& p) {
             return p.waybillPrintState == 1 && p.invoicePrintState == 4 && p.sortOrder == 1 &&
                    p.timeColumn == 6;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Form and param are made anew for each case, so an edit cannot leak into the next one.
        PackageSearchForm form = DefaultForm();
        c.edit(form);
        PackageSearchParam param;
        ASSERT_TRUE(BuildPackageSearchParam(form, Sets(), param));
        EXPECT_TRUE(c.check(param));
    }
}

TEST(PackageSearchRecordsTest, UnreadableProvincesSendNothing)
{
    PackageSearchForm form = DefaultForm();
    // A failed read must stop the search. If it were treated like the missing set 9, the empty
    // filter would quietly widen the search to every area.
    form.areaSet = 3;
    PackageSearchParam param;
    EXPECT_FALSE(BuildPackageSearchParam(form, Sets(), param));
}

// std::tm counts years from 1900 and months from 0, so 2024, 3, 31 is stored as 124, 2, 31. The -1
// lets mktime work out daylight saving itself, and noon is far enough from midnight that an hour's
// shift cannot change the day.
TimeValue LocalNoon(int year, int month, int day)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    return static_cast<TimeValue>(std::mktime(&when));
}

TEST(PackageSearchRecordsTest, QuickOperationsSendTheirFixedRecords)
{
    struct Case {
        int id;
        int consign, waybill, invoice, column;
        const wchar_t* from;
    };
    // Operations 1 to 5 differ in the print states and have no from date. Operations 6 to 10 take
    // theirs from the current day: for 31 March that is the day itself, 3 days back, 7 days back,
    // the first of the month and the first of the year.
    const Case cases[] = {
        {1, 2, 2, 0, 1, L""},           {2, 2, 0, 4, 1, L""},
        {3, 2, 1, 0, 1, L""},           {4, 2, 0, 3, 1, L""},
        {5, 2, 1, 3, 1, L""},           {6, 1, 0, 0, 6, L"2024-03-31"},
        {7, 1, 0, 0, 6, L"2024-03-28"}, {8, 1, 0, 0, 6, L"2024-03-24"},
        {9, 1, 0, 0, 6, L"2024-03-01"}, {10, 1, 0, 0, 6, L"2024-01-01"},
    };
    // The 31st keeps the five from dates apart. On 8 March, for instance, 7 days back and the
    // first of the month would be the same day.
    const TimeValue now = LocalNoon(2024, 3, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const PackageSearchParam param = PackageQuickSearchParam(c.id, now, 50000);
        EXPECT_EQ(param.kind, 0);
        EXPECT_EQ(param.view, 0);
        EXPECT_EQ(param.consignState, c.consign);
        EXPECT_EQ(param.waybillPrintState, c.waybill);
        EXPECT_EQ(param.invoicePrintState, c.invoice);
        EXPECT_EQ(param.timeColumn, c.column);
        EXPECT_EQ(param.timeFrom, c.from);
        // The end stays open even for the operations that have a from date.
        EXPECT_EQ(param.timeTo, L"");
        EXPECT_EQ(param.sortOrder, 0);
        EXPECT_EQ(param.pageNo, 1);
        EXPECT_EQ(param.pageSize, 50000);
        EXPECT_TRUE(param.expressName.empty() && param.receiverStates.empty());
    }
}

TEST(InvoiceTemplateChoiceTest, TheRuleOfTheChoice)
{
    int asked = 0;
    int answer = TaskDialogText::kOk;
    int radio = 0;
    TaskDialogText question;
    // The asker reads answer and radio by reference, so changing those variables later changes
    // what the next call replies. While radio is 0 it leaves chosen as it was passed in, like a
    // user who confirms without picking.
    const InvoiceTemplateAsker ask = [&](const TaskDialogText& text, int& chosen) {
        ++asked;
        question = text;
        if (radio)
            chosen = radio;
        return answer;
    };
    // With no template the result is 0 and with a single one it is that template's id. Neither
    // case opens the question, which the untouched counter confirms.
    EXPECT_EQ(ChooseInvoiceTemplateId({}, ask), 0);
    EXPECT_EQ(ChooseInvoiceTemplateId({{5, L"唯一"}}, ask), 5);
    EXPECT_EQ(asked, 0);

    const std::vector<InvoiceTemplateEntry> two = {{4, L"甲"}, {9, L"乙"}};
    EXPECT_EQ(ChooseInvoiceTemplateId(two, ask), 4); // the first is preselected
    EXPECT_EQ(question.title, L"选择发货单模板");
    EXPECT_EQ(question.instruction, L"请你选择打印发货单的模板，然后“确定”");
    ASSERT_EQ(question.radios.size(), 2u);
    // The radio id is not the template id: 1039 stands for the second entry, whose template id is
    // 9.
    EXPECT_EQ(question.radios[1].id, 1039);
    EXPECT_EQ(question.radios[1].caption, L"乙");
    radio = 1039;
    EXPECT_EQ(ChooseInvoiceTemplateId(two, ask), 9);
    // radio still names the second entry, but cancelling wins. The result -1 stays distinct from
    // the 0 of an empty list.
    answer = TaskDialogText::kCancel;
    EXPECT_EQ(ChooseInvoiceTemplateId(two, ask), -1);
}

class InvoiceTemplateEntriesTest : public daxtest::TradeDBTest {};

TEST_F(InvoiceTemplateEntriesTest, TemplatesComeByPosition)
{
    // Rows already in the table would upset the count below. Deleting none is fine too, hence the
    // check for at least 0.
    ASSERT_GE(m_db.ExecDML("delete from custom_invoice_print_templates2;"), 0);
    ASSERT_GT(m_db.ExecInsert("insert into custom_invoice_print_templates2(id,name,position) "
                              "values(3,'后',2);"),
              0);
    ASSERT_GT(m_db.ExecInsert("insert into custom_invoice_print_templates2(id,name,position) "
                              "values(8,'先',1);"),
              0);
    // The rows went in as id 3 at position 2, then id 8 at position 1. Getting 8 first therefore
    // cannot come from the id or the insert order.
    const auto entries = LoadInvoiceTemplateEntries(m_db);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 8);
    EXPECT_EQ(entries[0].name, L"先");
    EXPECT_EQ(entries[1].id, 3);
}

TEST_F(InvoiceTemplateEntriesTest, ExpressCompaniesComeOncePerCode)
{
    // ZTO appears twice under the same name, so three rows must give two names.
    for (const char* sql : {"insert into custom_express_print_templates(id,cp_code,logistics_name) "
                            "values(1,'ZTO','中通');",
                            "insert into custom_express_print_templates(id,cp_code,logistics_name) "
                            "values(2,'SF','顺丰');",
                            "insert into custom_express_print_templates(id,cp_code,logistics_name) "
                            "values(3,'ZTO','中通');"})
        ASSERT_GT(m_db.ExecInsert(sql), 0);
    // Which row stands for a code is SQLite's choice: compare as a set.
    std::vector<std::wstring> names = LoadPackageExpressNames(m_db);
    // Sorting goes by character code, which puts 中 (4E2D) before 顺 (987A).
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"中通", L"顺丰"}));
}

} // namespace
