/*
 * Checks the HTML of the package pages, for a trade or for one sub-order, and of the operation log
 * page. Records made in memory go through the page builders, and the returned text is searched for
 * exact row fragments, which covers column order and escaping together. Counted row and column
 * tags show that nothing is repeated or left over.
 */
#include "common/TextConversion.h"
#include "db/TradeCodeTexts.h"
#include "tests/trades/DetailSamples.h"
#include "trades/OperLogPage.h"
#include "trades/PackagesPage.h"

#include <gtest/gtest.h>

namespace {

using daxtest::CountOf;
using daxtest::Has;

// The id makes name, code and waybill distinct; the other fields are equal for all packages. The
// angle brackets in the name are there to be escaped.
std::unique_ptr<PackageBatchRecord> Package(int id)
{
    auto package = std::make_unique<PackageBatchRecord>();
    package->id = id;
    package->batch_created = L"2023-11-14 09:00:00";
    package->batch_name = L"批次<" + std::to_wstring(id) + L">";
    package->packagecode = L"P" + std::to_wstring(id);
    package->oids = L"301,302";
    package->expressname = L"中通";
    package->waybill_code = L"ZT" + std::to_wstring(id);
    package->consign_time = L"2023-11-14 12:00:00";
    package->express_print_time = L"2023-11-14 10:00:00";
    package->invoice_print_time = L"2023-11-14 11:00:00";
    return package;
}

TEST(PackagesPages, OneRowPerPackageWithOrWithoutTheSubOrders)
{
    PackageBatchRecords packages;
    packages.push_back(Package(1));
    packages.push_back(Package(2));
    const std::wstring trade = BuildTradePackagesPage(packages, daxtest::DetailTrade());
    EXPECT_TRUE(Has(trade, L"<tr><td>2023-11-14 09:00:00</td><td>批次&lt;1&gt;</td><td>P1</td>"
                           L"<td>301,302</td><td>中通</td><td>ZT1</td><td>2023-11-14 12:00:00</td>"
                           L"<td>2023-11-14 10:00:00</td><td>2023-11-14 11:00:00</td></tr>"));
    EXPECT_LT(trade.find(L"P1"), trade.find(L"P2"));
    EXPECT_TRUE(Has(trade, L"<td>子订单</td>"));
    // Each table has nine columns, eight of 11% and one of 12%. Over two tables that gives 16 and
    // 2.
    EXPECT_EQ(CountOf(trade, L"<col style=\"width:11%\">"), 16u) << "eight columns, two tables";
    EXPECT_EQ(CountOf(trade, L"<col style=\"width:12%\">"), 2u);

    const std::wstring order = BuildOrderPackagesPage(packages, daxtest::DetailTrade(), L"301");
    EXPECT_TRUE(Has(order, L"<td>P2</td><td>中通</td>"));
    EXPECT_FALSE(Has(order, L"301,302"));
    EXPECT_FALSE(Has(order, L"子订单"));
    // Without the sub-order column eight remain, one of 13% and seven of 12%, so two tables give 2
    // and 14.
    EXPECT_EQ(CountOf(order, L"<col style=\"width:13%\">"), 2u);
    EXPECT_EQ(CountOf(order, L"<col style=\"width:12%\">"), 14u);
}

// The title check shows that the single row left is the head.
TEST(PackagesPages, NoPackagesShowTheHeadOnly)
{
    const std::wstring page = BuildTradePackagesPage({}, daxtest::DetailTrade());
    EXPECT_EQ(CountOf(page, L"<tr>"), 1u);
    EXPECT_TRUE(Has(page, L"<td>发货单打印时间</td>"));
}

// Shipped from a file or a waybill list, a trade has no package: the waybill
// its sub-orders hold must still show, once per waybill.
TEST(PackagesPages, WaybillsOfSubOrdersOutsidePackagesShowAsRowsOfTheirOwn)
{
    TradeWithOrders trade = daxtest::DetailTrade(4);
    // Makes a sub-order count as sent. The status matters: a waybill on a sub-order still waiting
    // is not shown. With an empty company the page falls back to cp_code.
    const auto ship = [&](size_t index, const wchar_t* waybill, const wchar_t* company) {
        CTBOrderItem& order = *trade.orders.at(index);
        order.waybill_code = waybill;
        order.cp_code = L"YTO";
        order.logistics_company = company;
        order.consign_time = L"2026-12-27 10:00:00";
        order.status = L"WAIT_BUYER_CONFIRM_GOODS";
    };
    // Sub-orders 301 and 302 share YT'1 and must give one row on the trade page. 303 carries ZT1,
    // which the package already shows.
    ship(0, L"YT'1", L"");
    ship(1, L"YT'1", L"");
    ship(2, L"ZT1", L"中通快递");
    // Its package removed, a sub-order still waiting keeps the cancelled
    // waybill: nothing was sent under it.
    trade.orders.at(3)->waybill_code = L"ZT9";
    PackageBatchRecords packages;
    packages.push_back(Package(1)); // holds ZT1
    // The row end common to both pages; the trade page puts the sub-order ids before it. The last
    // two cells are the print times, empty for a waybill without a package.
    const std::wstring outside =
        L"<td>YTO</td><td>YT&apos;1</td><td>2026-12-27 10:00:00</td><td></td><td></td></tr>";

    const std::wstring tradePage = BuildTradePackagesPage(packages, trade);
    EXPECT_TRUE(Has(tradePage, L"<tr><td></td><td></td><td></td><td>301,302</td>" + outside));
    EXPECT_EQ(CountOf(tradePage, L"<tr>"), 3u) << "head, the package, one row for YT'1";
    EXPECT_EQ(CountOf(tradePage, L"ZT1"), 1u) << "the package's waybill is not repeated";
    EXPECT_EQ(CountOf(tradePage, L"ZT9"), 0u) << "a waybill nothing left under";

    // 302 shows the row too, although the trade page merges it with 301, because this page looks
    // at one sub-order. 303 is covered by the package and 304 was not sent.
    const struct {
        const wchar_t* oid;
        bool shown;
    } orders[] = {{L"301", true}, {L"302", true}, {L"303", false}, {L"304", false}};
    for (const auto& row : orders) {
        SCOPED_TRACE(testing::Message() << WideToUtf8A(row.oid));
        const std::wstring page = BuildOrderPackagesPage(packages, trade, row.oid);
        EXPECT_EQ(Has(page, L"<tr><td></td><td></td><td></td>" + outside), row.shown);
    }

    // A download brought the platform's company name: it is shown instead of the code.
    ship(0, L"YT'1", L"圆通速递");
    // With no packages passed in, the row can come only from the sub-order itself.
    EXPECT_TRUE(
        Has(BuildOrderPackagesPage({}, trade, L"301"), L"<td>圆通速递</td><td>YT&apos;1</td>"));
}

// Codes 4 and 5 put the waybill label before the number, hence two labels. Code 7 shows its text
// bare but escaped, and the unknown code 99 gets a fallback name.
TEST(OperLogPage, WaybillOperationsShowTheirNumberAsSuch)
{
    const std::vector<OperLogRow> rows{
        {L"2023-11-14 10:00:00", L"3021", L"301", 4, L"ZT1"},
        {L"2023-11-14 10:01:00", L"3021", L"301", 5, L"ZT1"},
        {L"2023-11-14 10:02:00", L"3021", L"301", 7, L"P&1"},
        {L"2023-11-14 10:03:00", L"3021", L"", 99, L""},
    };
    const std::wstring page = BuildOperLogPage(rows);
    EXPECT_TRUE(Has(page, L"<tr><td>2023-11-14 10:00:00</td><td>3021</td><td>301</td><td>" +
                              GetPackageOperText(4) + L"</td><td>面单号：ZT1</td></tr>"));
    EXPECT_EQ(CountOf(page, L"面单号："), 2u);
    EXPECT_TRUE(Has(page, L"<td>P&amp;1</td></tr>"));
    EXPECT_TRUE(Has(page, L"<td>未知操作</td><td></td></tr>"));
    // Five columns of 20% in two tables make ten.
    EXPECT_EQ(CountOf(page, L"<col style=\"width:20%\">"), 10u);
    EXPECT_EQ(CountOf(BuildOperLogPage({}), L"<tr>"), 1u) << "no rows: the head only";
}

} // namespace
