/*
 * Maps a batch row to the cells of its list line through a table of member pointers, then styles
 * three counts by comparing the built package count with the live one. The table's order fixes the
 * cell numbers that SetRow styles, so a moved entry needs its index there changed too.
 */
#include "packages/BatchPackageReportRecord.h"

#include "packages/PackageListColumns.h"

#include <array>

namespace {

using Cell = ListCellDef<BatchPackageRow>;
using K = ListCellKind;
using R = BatchPackageRow;

// "包裹数" shows the live packages, not the count the batch was built with.
const std::array<Cell, kBatchListCellCount> kCells = {{
    {K::Text, &R::name},
    {K::Number, nullptr, &R::validPackageCount},
    {K::Number, nullptr, &R::goodsCount},
    {K::Number, nullptr, &R::orderCount},
    {K::Text, &R::created},
    {K::Text, &R::expressName},
    {K::Text, &R::expressTemplateName},
    {K::Text, &R::expressPrintTime},
    {K::Text, &R::invoiceTemplateName},
    {K::Text, &R::invoicePrintTime},
}};

void SetCountStyle(CXTPReportRecordItem* item, bool marked, std::uint32_t color)
{
    // Both cases set a style, so a record filled again with a complete batch loses its earlier
    // marking.
    item->SetBold(marked);
    item->SetTextColor(marked ? color : kReportColorDefault);
}

} // namespace

CBatchPackageReportRecord::CBatchPackageReportRecord()
    : CListCellRecord(kCells.data(), int(kCells.size()), true)
{
}

void CBatchPackageReportRecord::SetRow(BatchPackageRow row)
{
    m_batchId = row.id;
    m_key = std::to_wstring(row.id);
    // With 5 packages built and 3 still valid, cell 1 shows 3 in bold blue and cells 2 and 3 turn
    // bold red.
    const bool lost = row.packageCount != row.validPackageCount;
    m_desc = std::move(row.desc);
    FillCells(row);
    SetCountStyle(CellItem(1), lost, kLostPackagesColor);
    SetCountStyle(CellItem(2), lost, kLostGoodsColor);
    SetCountStyle(CellItem(3), lost, kLostGoodsColor);
}
