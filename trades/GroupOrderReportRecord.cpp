/*
 * Maps a sub-order row onto the cells of a list record through a constant table that the base
 * class reads. Filling first copies the kept texts and derives the key, the preview, the receiver
 * item and the refund state, and only then hands the row to the cells, because that step moves its
 * texts away. The colour of an active refund is applied last.
 */
#include "trades/GroupOrderReportRecord.h"

#include "db/OrderMarkup.h"
#include "db/TradeCodeTexts.h"
#include "trades/GroupOrderColumns.h"

#include <array>

namespace {

using Cell = ListCellDef<GroupOrderRow>;
using K = ListCellKind;
using R = GroupOrderRow;

// The position in this table is the cell index, so entries must stay in step with GroupOrderCell
// and the columns. Text fields use the first member pointer and integer fields the second. The
// receiver entry names no field because FillFromRow sets that item itself. Too many entries fail
// to compile, but too few would leave default cells at the end.
const std::array<Cell, kGroupOrderCellCount> kCells = {{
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
    {K::Text, &R::pay_time},
    {K::Text, &R::buyer_nick},
    {K::Text, &R::seller_nick},
    {K::Receiver},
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
    {K::Text, &R::order_from},
    {K::Money, &R::total_fee},
    {K::Money, &R::discount_fee},
    {K::Money, &R::adjust_fee},
    {K::Text, &R::end_time},
    {K::Text, &R::shipping_type},
    {K::Text, &R::created},
    {K::Text, &R::modified},
    {K::Flag, nullptr, &R::seller_flag},
    {K::Text, &R::buyer_message},
    {K::Text, &R::seller_memo},
    {K::Text, &R::custom1},
    {K::Text, &R::custom2},
    {K::Text, &R::custom3},
    {K::StateWord, nullptr, &R::dbstate},
}};

constexpr std::uint32_t kRefundBackColor = ReportRgb(0, 255, 255);

} // namespace

CGroupOrderReportRecord::CGroupOrderReportRecord()
    : CListCellRecord(kCells.data(), int(kCells.size()), true)
{
}

CReportRecordItemTradeInfo& CGroupOrderReportRecord::Receiver() const
{
    return *static_cast<CReportRecordItemTradeInfo*>(CellItem(GroupOrderCell::Receiver));
}

void CGroupOrderReportRecord::FillFromRow(GroupOrderRow row)
{
    // The values are matched to GroupOrderKeptTexts by position. Nearly all are strings, so a
    // swapped pair would compile and put wrong data into packages.
    m_kept = {row.tid,
              row.oid,
              row.item_meal_id,
              row.sku_id,
              row.refund_id,
              row.pic_path,
              row.receiver_name,
              row.receiver_state,
              row.receiver_address,
              row.receiver_mobile,
              row.receiver_phone,
              row.receiver_town,
              row.receiver_city,
              row.receiver_district,
              row.trade_status,
              row.buyer_message,
              row.seller_memo,
              row.encrypt_receiver_name,
              row.encrypt_receiver_address,
              row.encrypt_receiver_mobile,
              row.encrypt_receiver_phone,
              row.encrypt_buyer_nick,
              row.seller_flag};
    m_key = row.oid;
    // Built before the outer_iid fallback below, so the markup is given the row's own outer_iid.
    m_previewText = BuildOrderItemMarkup(row);
    Receiver().SetTradeInfo(row.oid, row.seller_nick, row.buyer_nick, row.receiver_name,
                            row.receiver_mobile, row.receiver_state, row.receiver_city,
                            row.receiver_district, row.receiver_town, row.receiver_address,
                            row.identity);
    // Read now because the status text may be gone once FillCells has taken the row.
    const bool refundActive = IsRefundActive(row.refund_status);
    if (row.outer_iid.empty())
        row.outer_iid = row.outer_sku_id;
    FillCells(row);
    if (refundActive)
        SetRecordBackColor(*this, kRefundBackColor);
}
