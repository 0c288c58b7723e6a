/*
 * Backs a row of the package list: a table of member pointers tells the base class which package
 * field feeds each cell, and the preview is built on demand. The list window sets the database
 * source and the first-column choice, both shared by all records, before it creates rows.
 * SetFromRow then fills a record, and LoadPreviewText reads the sub-orders from the tidex kept in
 * the copied package.
 */
#include "packages/PackageReportRecord.h"

#include "db/OrderMarkup.h"
#include "db/TidOidMap.h"
#include "packages/PackageListColumns.h"

#include <array>
#include <memory>

namespace {

using Cell = ListCellDef<PackageBatchRecord>;
using K = ListCellKind;
using R = PackageBatchRecord;

// Cell 0 is chosen by pelkplug; the rest follow kPackageListColumns.
std::array<Cell, kPackageListCellCount> MakeCells(std::wstring R::*firstCell)
{
    // Position is the cell number, so an entry must sit at its item number in kPackageListColumns;
    // for example, package_memo is entry 24, kPackageMemoCell.
    return {{
        {K::Text, firstCell},
        {K::Text, &R::expressname},
        {K::Text, &R::waybill_code},
        {K::Text, &R::receiver_state},
        {K::Text, &R::receiver_city},
        {K::Text, &R::receiver_name},
        {K::Text, &R::receiver_mobile},
        {K::Text, &R::buyer_nick},
        {K::Number, nullptr, &R::oidcount},
        {K::Text, &R::oids},
        {K::Text, &R::buyer_messages},
        {K::Text, &R::seller_memos},
        {K::Number, nullptr, &R::goods_num},
        {K::Text, &R::sku_property_names},
        {K::Text, &R::outer_iids},
        {K::YesNo, nullptr, &R::is_express_print},
        {K::Text, &R::express_print_time},
        {K::Text, &R::express_facesheet_templatename},
        {K::YesNo, nullptr, &R::is_invoice_print},
        {K::Text, &R::invoice_print_time},
        {K::Text, &R::invoice_facesheet_templatename},
        {K::Text, &R::batch_name},
        {K::Text, &R::seller_nick},
        {K::Text, &R::batch_created},
        {K::Text, &R::package_memo},
    }};
}

// Both variants are built once and live as long as the program, so records can share them by
// pointer.
const std::array<Cell, kPackageListCellCount> kPackageCodeCells = MakeCells(&R::packagecode);
const std::array<Cell, kPackageListCellCount> kPackageExCells = MakeCells(&R::package_ex);

CPackageReportRecord::DatabaseSource& PreviewDatabase()
{
    static CPackageReportRecord::DatabaseSource source;
    return source;
}

bool& ShowsPackageEx()
{
    static bool shows = false;
    return shows;
}

} // namespace

void CPackageReportRecord::SetPreviewDatabase(DatabaseSource source)
{
    PreviewDatabase() = std::move(source);
}

// The constructor picks the cell table, so a change reaches only records created afterwards;
// existing ones keep their first column.
void CPackageReportRecord::SetShowsPackageEx(bool shows)
{
    ShowsPackageEx() = shows;
}

CPackageReportRecord::CPackageReportRecord()
    : CListCellRecord(ShowsPackageEx() ? kPackageExCells.data() : kPackageCodeCells.data(),
                      kPackageListCellCount, true)
{
}

// The copy serves commands and the preview; the cells are filled from the full row, which also has
// the batch name and time.
void CPackageReportRecord::SetFromRow(PackageBatchRecord row)
{
    m_package = row;
    m_key = std::to_wstring(row.id);
    FillCells(row);
}

void CPackageReportRecord::LoadPreviewText()
{
    // Non-empty text marks the preview as loaded. Without a database, or when the markup comes out
    // empty, the next call tries again.
    if (!m_previewText.empty())
        return;
    CUserDB* db = PreviewDatabase() ? PreviewDatabase()() : nullptr;
    if (!db)
        return;
    CTidOidMap map;
    map.FromJson(m_package.tidex);
    std::vector<std::wstring> oids;
    map.GetOids(std::wstring(), oids);
    m_previewText = BuildGoodsMarkup(*db, oids);
}

std::wstring CPackageReportRecord::BuildGoodsMarkup(CUserDB& db,
                                                    const std::vector<std::wstring>& oids)
{
    // Owns the loaded sub-orders, while orders only points at them; both must live until the
    // markup is built.
    std::vector<std::unique_ptr<CTBOrderItem>> loaded;
    std::vector<const CTBOrderItem*> orders;
    loaded.reserve(oids.size());
    orders.reserve(oids.size());
    for (const std::wstring& oid : oids) {
        loaded.push_back(db.LoadOrder(oid));
        // Pushed even when nothing was loaded, so orders[i] stays matched to oids[i]: with the
        // second of three ids not stored, the middle pointer is null and its grid row stays empty.
        orders.push_back(loaded.back().get());
    }
    return BuildOrderRowsMarkup(orders);
}
