/*
 * Both packages pages come from one template that lists the stored packages first and then rows
 * made up for waybills which only the sub-orders hold. Those extra rows are gathered beforehand as
 * ordinary package records, so the same code prints both kinds. The trade page considers all
 * sub-orders and shows their ids; the sub-order page restricts the extra rows to one oid and
 * leaves that column out.
 */
#include "trades/PackagesPage.h"

#include "trades/DetailPageHtml.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr const wchar_t* kWaiting = L"WAIT_SELLER_SEND_GOODS";

// The order of both column tables must match the cells BuildPage appends; they differ in the
// sub-orders column alone.
constexpr std::array<DetailColumn, 9> kTradeColumns{{{L"生成日期", L"12%"},
                                                     {L"批次", L"11%"},
                                                     {L"包裹号", L"11%"},
                                                     {L"子订单", L"11%"},
                                                     {L"物流公司", L"11%"},
                                                     {L"运单号", L"11%"},
                                                     {L"发货时间", L"11%"},
                                                     {L"快递单打印时间", L"11%"},
                                                     {L"发货单打印时间", L"11%"}}};
constexpr std::array<DetailColumn, 8> kOrderColumns{{{L"生成日期", L"13%"},
                                                     {L"批次", L"12%"},
                                                     {L"包裹号", L"12%"},
                                                     {L"物流公司", L"12%"},
                                                     {L"运单号", L"12%"},
                                                     {L"发货时间", L"12%"},
                                                     {L"快递单打印时间", L"12%"},
                                                     {L"发货单打印时间", L"12%"}}};

/// The waybills the sub-orders (all, or only `oid`'s) hold outside the
/// packages, one record per waybill with its sub-orders joined by commas.
PackageBatchRecords WaybillsOutsidePackages(const PackageBatchRecords& packages,
                                            const TradeWithOrders& trade, const std::wstring* oid)
{
    PackageBatchRecords outside;
    for (const auto& order : trade.orders) {
        // A waiting sub-order may keep the waybill of a removed package:
        // nothing was sent under it.
        const bool sent = !order->consign_time.empty() && order->status != kWaiting;
        // A null oid means no restriction. Skipping empty waybills also keeps unrelated sub-orders
        // without a number from being merged into one row.
        if (!sent || order->waybill_code.empty() || (oid && order->oid != *oid))
            continue;
        // Compares by waybill number alone and serves both searches below: the stored packages and
        // the rows gathered so far.
        const auto held = [&](const auto& package) {
            return package->waybill_code == order->waybill_code;
        };
        // All given packages are searched, whatever sub-orders they contain, so a waybill that one
        // of them holds is not listed a second time.
        if (std::any_of(packages.begin(), packages.end(), held))
            continue;
        const auto same = std::find_if(outside.begin(), outside.end(), held);
        // Two sent sub-orders 11 and 12 under the same waybill give one row with "11,12"; company
        // and consignment time stay those of the first.
        if (same != outside.end()) {
            (*same)->oids += L"," + order->oid;
            continue;
        }
        // Batch, package code and print times are not set, which leaves their cells without
        // content.
        auto record = std::make_unique<PackageBatchRecord>();
        record->oids = order->oid;
        // The platform's company name once a download brought it, else the code sent.
        record->expressname =
            order->logistics_company.empty() ? order->cp_code : order->logistics_company;
        record->waybill_code = order->waybill_code;
        record->consign_time = order->consign_time;
        outside.push_back(std::move(record));
    }
    return outside;
}

// The column count N and withOids must agree: nine columns with the sub-order ids, eight without.
// The compiler does not check this, and a mismatch would move the cells out from under their
// headings.
template <size_t N>
std::wstring BuildPage(const PackageBatchRecords& packages, const PackageBatchRecords& outside,
                       const std::array<DetailColumn, N>& columns, bool withOids)
{
    std::wstring out;
    OpenDetailPage(out);
    AppendHeadTable(out, columns);
    OpenRowTable(out, columns);
    std::vector<const PackageBatchRecord*> rows;
    // The rows are borrowed pointers. Both lists outlive this call, including the temporary one
    // the callers pass in, and the finished page is returned as a string of its own.
    for (const auto* list : {&packages, &outside})
        for (const auto& package : *list)
            rows.push_back(package.get());
    for (const PackageBatchRecord* package : rows) {
        out += L"<tr>";
        AppendTextCell(out, package->batch_created);
        AppendTextCell(out, package->batch_name);
        AppendTextCell(out, package->packagecode);
        if (withOids)
            AppendTextCell(out, package->oids);
        AppendTextCell(out, package->expressname);
        AppendTextCell(out, package->waybill_code);
        AppendTextCell(out, package->consign_time);
        AppendTextCell(out, package->express_print_time);
        AppendTextCell(out, package->invoice_print_time);
        out += L"</tr>";
    }
    out += L"</table>";
    CloseDetailPage(out);
    return out;
}

} // namespace

std::wstring BuildTradePackagesPage(const PackageBatchRecords& packages,
                                    const TradeWithOrders& trade)
{
    return BuildPage(packages, WaybillsOutsidePackages(packages, trade, nullptr), kTradeColumns,
                     true);
}

// The packages are printed as given, without filtering by oid; it narrows only the extra waybill
// rows.
std::wstring BuildOrderPackagesPage(const PackageBatchRecords& packages,
                                    const TradeWithOrders& trade, const std::wstring& oid)
{
    return BuildPage(packages, WaybillsOutsidePackages(packages, trade, &oid), kOrderColumns,
                     false);
}
