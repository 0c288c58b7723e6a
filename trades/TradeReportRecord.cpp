/*
 * Turns one trade into a row of the trade list and loads its sub-order preview on demand. The
 * table binds members of the trade to the list's cells by position, and FillFromRow fills them
 * from it. FillFromRow also keeps the tid as the key, which LoadPreviewText later uses to read the
 * trade from the database, so it has to run first. The database comes from one source shared by
 * all records and set through SetPreviewDatabase.
 */
#include "trades/TradeReportRecord.h"

#include "db/OrderMarkup.h"
#include "trades/TradeListColumns.h"

#include <array>

namespace {

using Cell = ListCellDef<TradeRecord>;
using K = ListCellKind;
using R = TradeRecord;

// FillFromRow joins the open uid to the buyer's nick before the cells are filled.
const std::array<Cell, kTradeListCellCount> kCells = {{
    {K::Text, &R::tid},
    {K::Number, nullptr, &R::ordernum},
    {K::Money, &R::received_payment},
    {K::Text, &R::buyer_nick},
    {K::Text, &R::receiver_city},
    {K::Text, &R::receiver_name},
    {K::Text, &R::receiver_mobile},
    {K::Text, &R::pay_time},
    {K::Text, &R::modified},
    {K::Text, &R::buyer_message},
    {K::Text, &R::seller_memo},
    {K::Flag, nullptr, &R::seller_flag},
    {K::Text, &R::mark_desc},
    {K::Text, &R::receiver_state},
    {K::Text, &R::receiver_district},
    {K::Text, &R::receiver_town},
    {K::Text, &R::receiver_address},
    {K::Text, &R::receiver_phone},
    {K::Text, &R::seller_nick},
    {K::Text, &R::consign_time},
    {K::Text, &R::end_time},
    {K::YesNo, nullptr, &R::seller_rate},
    {K::YesNo, nullptr, &R::buyer_rate},
    {K::Code, &R::status, nullptr, L"status"},
    {K::Code, &R::type, nullptr, L"type"},
    {K::Money, &R::payment},
    {K::Number, nullptr, &R::num_count},
    {K::YesNo, nullptr, &R::has_post_fee},
    {K::Money, &R::post_fee},
    {K::Text, &R::discount_fee},
    {K::Money, &R::total_fee},
    {K::Code, &R::step_trade_status, nullptr, L"step_trade_status"},
    {K::Text, &R::step_paid_fee},
    {K::Text, &R::titles},
    {K::Text, &R::num_iids},
    {K::Text, &R::item_meal_names},
    {K::Text, &R::outer_iids},
    {K::Text, &R::outer_sku_ids},
    {K::Text, &R::sku_properties_names},
    {K::Text, &R::created},
    {K::Text, &R::custom1},
    {K::Text, &R::custom2},
    {K::Text, &R::custom3},
    {K::StateWord, nullptr, &R::dbstate},
    // The list's statement never reads the commission.
    {K::Empty},
}};

// Created on first use and empty until SetPreviewDatabase is called; until then previews stay
// empty.
CTradeReportRecord::DatabaseSource& PreviewDatabase()
{
    static CTradeReportRecord::DatabaseSource source;
    return source;
}

} // namespace

void CTradeReportRecord::SetPreviewDatabase(DatabaseSource source)
{
    PreviewDatabase() = std::move(source);
}

CTradeReportRecord::CTradeReportRecord() : CListCellRecord(kCells.data(), int(kCells.size()), true)
{
}

// Takes its own copy, because the nick is changed for display: nick "abc" with uid "xyz" shows as
// "abc[xyz]", and without a uid no empty brackets appear.
void CTradeReportRecord::FillFromRow(TradeRecord row)
{
    m_key = row.tid;
    if (!row.encrypt_buyer_nick.empty())
        row.buyer_nick += L"[" + row.encrypt_buyer_nick + L"]";
    FillCells(row);
    if (row.dbflag == 1)
        SetRecordBackColor(*this, kHiddenTradeBackColor);
}

// A text once loaded is kept, so the database is read once per record. With no database or no such
// trade the text stays empty, and the next call tries again.
void CTradeReportRecord::LoadPreviewText()
{
    if (!m_previewText.empty())
        return;
    CUserDB* db = PreviewDatabase() ? PreviewDatabase()() : nullptr;
    if (!db)
        return;
    if (std::unique_ptr<TradeWithOrders> trade = db->LoadTradeWithOrders(m_key))
        m_previewText = BuildTradeOrdersMarkup(*trade);
}
