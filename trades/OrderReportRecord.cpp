/*
 * Maps a sub-order to the cells of its list row through a constant table that pairs each cell with
 * a member of the row structure and a way to show it. The base class does the filling from that
 * table; this class adds the preview and the key.
 */
#include "trades/OrderReportRecord.h"

#include "db/OrderMarkup.h"
#include "trades/OrderListColumns.h"

#include <array>

namespace {

using Cell = ListCellDef<CTBOrderItem>;
using K = ListCellKind;
using R = CTBOrderItem;

// Position decides the column, so the order must be that of kOrderListColumns. Text members go in
// the second slot, integer members in the third, and the coded states also name their field. A
// dropped entry would still compile, since std::array fills up the end with empty cells, and would
// shift the cells after it.
const std::array<Cell, kOrderListCellCount> kCells = {{
    {K::Text, &R::oid},
    {K::Text, &R::tid},
    {K::Text, &R::title},
    {K::Money, &R::price},
    {K::Number, nullptr, &R::num},
    {K::Text, &R::num_iid},
    {K::Text, &R::outer_sku_id},
    {K::Text, &R::sku_properties_name},
    {K::Text, &R::item_meal_name},
    {K::Money, &R::payment},
    {K::Text, &R::buyer_nick},
    {K::Text, &R::modified},
    {K::Text, &R::pic_path},
    {K::Text, &R::seller_nick},
    {K::Text, &R::tradeinfo},
    {K::Text, &R::waybill_code},
    {K::Text, &R::cp_code},
    {K::Text, &R::printexpress_time},
    {K::YesNo, nullptr, &R::printexpress_flag},
    {K::Text, &R::invoice_code},
    {K::Text, &R::printinvoice_time},
    {K::YesNo, nullptr, &R::printinvoice_flag},
    {K::YesNo, nullptr, &R::is_sh_ship},
    {K::Text, &R::consign_time},
    {K::Code, &R::status, nullptr, L"status"},
    {K::Code, &R::refund_status, nullptr, L"refund_status"},
    {K::Text, &R::outer_iid},
    {K::YesNo, nullptr, &R::buyer_rate},
    {K::YesNo, nullptr, &R::seller_rate},
    {K::Text, &R::cid},
    {K::Text, &R::estimate_con_time},
    {K::Text, &R::item_meal_id},
    {K::Text, &R::sku_id},
    {K::Text, &R::order_from},
    {K::Money, &R::total_fee},
    {K::Money, &R::discount_fee},
    {K::Money, &R::adjust_fee},
    {K::Text, &R::refund_id},
    {K::YesNo, nullptr, &R::is_oversold},
    {K::YesNo, nullptr, &R::is_service_order},
    {K::Text, &R::end_time},
    {K::Text, &R::shipping_type},
    {K::YesNo, nullptr, &R::is_daixiao},
    {K::Text, &R::store_code},
    {K::Text, &R::zhengji_status},
    {K::Text, &R::shipper},
    {K::Text, &R::custom1},
    {K::Text, &R::custom2},
    {K::Text, &R::custom3},
    {K::StateWord, nullptr, &R::dbstate},
}};

} // namespace

COrderReportRecord::COrderReportRecord() : CListCellRecord(kCells.data(), int(kCells.size()), true)
{
}

// Preview and key are taken first because FillCells moves the texts out of the row.
void COrderReportRecord::FillFromRow(CTBOrderItem row)
{
    m_previewText = BuildOrderItemMarkup(row);
    m_key = row.oid;
    FillCells(row);
}
