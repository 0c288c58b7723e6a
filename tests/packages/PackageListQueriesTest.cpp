/*
 * Pins the SQL text that a PackageSearchParam turns into for the package list and the batch list.
 * Page gives a neutral search, With edits a copy of it, and Cases pairs each search with two
 * expected tails, which one loop compares exactly. A second test checks how select columns, from
 * clause and tail are joined into whole statements. No database is opened, so spacing and the
 * order of conditions count here, while the rows a statement would return do not.
 */
#include "packages/PackageListQueries.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* note;
    PackageSearchParam search;
    // Appended behind the where clause on a.dbflag, so it opens with a space; the closing
    // semicolon belongs to the statement builders.
    std::wstring packageTail;
    std::wstring batchTail;
};

PackageSearchParam Page(int pageNo, int pageSize)
{
    PackageSearchParam search;
    search.pageNo = pageNo;
    search.pageSize = pageSize;
    search.sortOrder = 2; // no ordering unless a case asks for one
    return search;
}

// A template because the cases pass generic lambdas, each of its own type. The edit starts from
// page 1 of 50 without ordering, so an expected tail ends in limit 50 unless the case changes
// that.
template <class Edit> PackageSearchParam With(Edit edit)
{
    PackageSearchParam search = Page(1, 50);
    edit(search);
    return search;
}

std::vector<Case> Cases()
{
    // The offset is (page - 1) * size and appears only past page 1: page 3 of 2000 skips 4000
    // rows, page 0 skips none. Page 2 of size 0 still writes offset 0.
    return {
        {"nothing asked: only the limit", Page(1, 50), L" limit 50", L" limit 50"},
        {"page 1 or less adds no offset", Page(0, 50), L" limit 50", L" limit 50"},
        {"page 3 of 2000", Page(3, 2000), L" limit 2000 offset 4000", L" limit 2000 offset 4000"},
        {"page size 0 gives limit 0", Page(2, 0), L" limit 0 offset 0", L" limit 0 offset 0"},
        {"express name with an apostrophe", With([](auto& s) { s.expressName = L"顺丰'速运"; }),
         L" and a.expressname='顺丰''速运' limit 50", L" and a.expressname='顺丰''速运' limit 50"},
        {"shipped", With([](auto& s) { s.consignState = 1; }), L" and a.is_consign=1 limit 50",
         L" and a.consign_time<>'' limit 50"},
        {"not shipped", With([](auto& s) { s.consignState = 2; }), L" and a.is_consign=0 limit 50",
         L" and a.consign_time='' limit 50"},
        {"waybill printed", With([](auto& s) { s.waybillPrintState = 1; }),
         L" and a.is_express_print=1 limit 50", L" and a.express_print_time<>'' limit 50"},
        {"waybill not printed", With([](auto& s) { s.waybillPrintState = 2; }),
         L" and a.is_express_print=0 limit 50", L" and a.express_print_time='' limit 50"},
        {"delivery note printed", With([](auto& s) { s.invoicePrintState = 3; }),
         L" and a.is_invoice_print=1 limit 50", L" and a.invoice_print_time<>'' limit 50"},
        {"delivery note not printed", With([](auto& s) { s.invoicePrintState = 4; }),
         L" and a.is_invoice_print=0 limit 50", L" and a.invoice_print_time='' limit 50"},
        {"delivery-note states 1 and 2 mean nothing", With([](auto& s) {
             // Delivery notes use 3 and 4 for printed and not printed, where the other two states
             // use 1 and 2 for their pair. A value outside its own pair adds no condition.
             s.invoicePrintState = 1;
             s.consignState = 3;
             s.waybillPrintState = 3;
         }),
         L" limit 50", L" limit 50"},
        {"provinces: the package list only",
         With([](auto& s) { s.receiverStates = L"'北京','浙江'"; }),
         L" and a.receiver_state in ('北京','浙江') limit 50", L" limit 50"},
        {"batch time with both bounds, newest first", With([](auto& s) {
             // Ordering by creation first picks the page's ids in an inner select with its own
             // limit, then sorts again outside, since an in list gives no order. SQLite keeps the
             // left table of a cross join in the outer loop, so batches are walked first. A time
             // bound excludes packages without a batch, whose b.created is null, so the key select
             // needs no branch for them.
             s.timeColumn = 1;
             s.timeFrom = L"2024-01-01 00:00:00";
             s.timeTo = L"2024-01-01 23:59:59";
             s.sortOrder = 0;
         }),
         L" and a.id in (select id from (select a.id from batchpackage b cross join packageinfo a "
         L"on a.batch_id=b.id where a.dbflag=0 and b.created>='2024-01-01 00:00:00' and "
         L"b.created <= '2024-01-01 23:59:59' order by b.created desc,a.id desc limit 50)) order "
         L"by b.created desc,a.id desc limit 50",
         L" and a.id in (select a.id from batchpackage a where a.dbflag=0 and "
         L"a.created>='2024-01-01 "
         L"00:00:00' and a.created <= '2024-01-01 23:59:59' order by a.created desc,a.id desc "
         L"limit "
         L"50) order by a.created desc,a.id desc limit 50"},
        {"print time ascending, from bound only", With([](auto& s) {
             // The print time is a column of each list's own table. The package list orders by it
             // directly, while the batch list goes through a key select.
             s.timeColumn = 4;
             s.timeFrom = L"2024-01-01";
             s.sortOrder = 1;
         }),
         L" and a.express_print_time>='2024-01-01' order by a.express_print_time asc,a.id asc "
         L"limit "
         L"50",
         L" and a.id in (select a.id from batchpackage a where a.dbflag=0 and "
         L"a.express_print_time>='2024-01-01' order by a.express_print_time asc,a.id asc limit 50) "
         L"order by a.express_print_time asc,a.id asc limit 50"},
        {"a to bound alone still ends the range", With([](auto& s) {
             s.timeColumn = 5;
             s.timeTo = L"2024-01-01 23:59:59";
         }),
         L" and a.invoice_print_time <= '2024-01-01 23:59:59' limit 50",
         L" and a.invoice_print_time <= '2024-01-01 23:59:59' limit 50"},
        {"consign time", With([](auto& s) {
             s.timeColumn = 6;
             s.timeFrom = L"2024-01-01";
         }),
         L" and a.consign_time>='2024-01-01' limit 50",
         L" and a.consign_time>='2024-01-01' limit 50"},
        {"time kinds 2 and 3 name no column: no bound, no ordering", With([](auto& s) {
             // Sort order 0 asks for newest first, yet without a column there is nothing to sort
             // by and the order clause is left out.
             s.timeColumn = 2;
             s.timeFrom = L"2024-01-01";
             s.timeTo = L"2024-01-02";
             s.sortOrder = 0;
         }),
         L" limit 50", L" limit 50"},
        {"an apostrophe in a time bound stays inside its literal", With([](auto& s) {
             s.timeColumn = 1;
             s.timeFrom = L"x' or 1=1 --";
         }),
         L" and b.created>='x'' or 1=1 --' limit 50", L" and a.created>='x'' or 1=1 --' limit 50"},
        {"everything, in the documented order", With([](auto& s) {
             s.expressName = L"中通";
             s.consignState = 2;
             s.waybillPrintState = 1;
             s.invoicePrintState = 4;
             s.receiverStates = L"'上海'";
             s.timeColumn = 6;
             s.timeFrom = L"a";
             s.timeTo = L"b";
             s.sortOrder = 0;
             // The inner limit is page * size, 2 * 10 = 20, since the key select must reach the
             // end of the page; the outer limit 10 offset 10 then drops the first page.
             s.pageNo = 2;
             s.pageSize = 10;
         }),
         L" and a.expressname='中通' and a.is_consign=0 and a.is_express_print=1 and "
         L"a.is_invoice_print=0 and a.receiver_state in ('上海') and a.consign_time>='a' and "
         L"a.consign_time <= 'b' order by a.consign_time desc,a.id desc limit 10 offset 10",
         L" and a.id in (select a.id from batchpackage a where a.dbflag=0 and a.expressname='中通' "
         L"and a.consign_time='' and a.express_print_time<>'' and a.invoice_print_time='' and "
         L"a.consign_time>='a' and a.consign_time <= 'b' order by a.consign_time desc,a.id desc "
         L"limit 20) order by a.consign_time desc,a.id desc limit 10 offset 10"},
    };
}

TEST(PackageListQueriesTest, BothListsTurnEachRecordIntoTheirTail)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(BuildPackageQueryCondition(c.search), c.packageTail);
        EXPECT_EQ(BuildBatchQueryCondition(c.search), c.batchTail);
    }
}

TEST(PackageListQueriesTest, StatementsJoinTheirColumnsFromAndTail)
{
    const PackageSearchParam search = Page(1, 5);
    EXPECT_EQ(BuildPackageListStatement(search),
              std::wstring(L"select ") + kPackageListSelectColumns +
                  L" from packageinfo a left outer join batchpackage b on a.batch_id=b.id where "
                  L"a.dbflag=0 limit 5;");
    EXPECT_EQ(BuildBatchListStatement(search),
              std::wstring(L"select ") + kBatchListSelectColumns +
                  L" from batchpackage a where a.dbflag=0 limit 5;");
    // The detail statement has no dbflag condition, so a deleted batch can still be opened by its
    // id. It shares the select columns of the batch list.
    EXPECT_EQ(BuildBatchDetailStatement(12), std::wstring(L"select ") + kBatchListSelectColumns +
                                                 L" from batchpackage a where a.id=12;");
    // 49 and 13 columns.
    auto count = [](const std::wstring& text) {
        int commas = 0;
        int depth = 0;
        for (wchar_t c : text) {
            // Only commas outside parentheses separate columns: f(a,b),c has one such comma and
            // counts as two columns.
            depth += c == L'(' ? 1 : c == L')' ? -1 : 0;
            commas += c == L',' && depth == 0;
        }
        return commas + 1;
    };
    EXPECT_EQ(count(kPackageListSelectColumns), 49);
    EXPECT_EQ(count(kBatchListSelectColumns), 13);
}

} // namespace
