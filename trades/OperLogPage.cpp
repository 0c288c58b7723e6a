/*
 * Turns log rows into one HTML page by appending to a single string: page opening, head table, row
 * table, one table row per entry in the given order, page closing. Without entries the page still
 * has its headings and an empty row table.
 */
#include "trades/OperLogPage.h"

#include "db/OperLogType.h"
#include "db/TradeCodeTexts.h"
#include "trades/DetailPageHtml.h"

#include <array>

namespace {

// The order must match the cells appended per row below.
constexpr std::array<DetailColumn, 5> kColumns{{{L"时间", L"20%"},
                                                {L"订单号", L"20%"},
                                                {L"子订单", L"20%"},
                                                {L"操作", L"20%"},
                                                {L"备注", L"20%"}}};

bool IsWaybillOperation(int opertype)
{
    return opertype == static_cast<int>(OperLogType::WaybillObtained) ||
           opertype == static_cast<int>(OperLogType::WaybillCancelled);
}

} // namespace

std::wstring BuildOperLogPage(const std::vector<OperLogRow>& rows)
{
    std::wstring out;
    OpenDetailPage(out);
    AppendHeadTable(out, kColumns);
    OpenRowTable(out, kColumns);
    for (const OperLogRow& row : rows) {
        out += L"<tr>";
        AppendTextCell(out, row.created);
        AppendTextCell(out, row.tid);
        AppendTextCell(out, row.oid);
        AppendTextCell(out, GetPackageOperText(row.opertype));
        out += L"<td>";
        // The label and the remark share one cell, so this cell is written by hand.
        if (IsWaybillOperation(row.opertype))
            out += L"面单号：";
        AppendText(out, row.desc);
        out += L"</td></tr>";
    }
    out += L"</table>";
    CloseDetailPage(out);
    return out;
}
