#include "trades/PackagesPage.h"

#include "trades/DetailPageHtml.h"

#include <array>

namespace {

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

template <size_t N>
std::wstring BuildPage(const PackageBatchRecords& packages,
                       const std::array<DetailColumn, N>& columns, bool withOids)
{
    std::wstring out;
    OpenDetailPage(out);
    AppendHeadTable(out, columns);
    OpenRowTable(out, columns);
    for (const auto& package : packages) {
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

std::wstring BuildTradePackagesPage(const PackageBatchRecords& packages)
{
    return BuildPage(packages, kTradeColumns, true);
}

std::wstring BuildOrderPackagesPage(const PackageBatchRecords& packages)
{
    return BuildPage(packages, kOrderColumns, false);
}
