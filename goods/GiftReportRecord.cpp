/*
 * Turns one package row into a row of grid cells and later rewrites three of them after a parcel
 * was sent again. SetRow fills the cells once; from then on their captions are the record's data,
 * which ReconsignRow reads back and ShowReconsignOutcome overwrites. The column table, the texts
 * array in SetRow and the GiftReportCell indices share one order, so a column added or moved must
 * change in all three.
 */
#include "goods/GiftReportRecord.h"

#include "common/ReportRecordItemValues.h"

// The kind does not follow the position: price stands at index 17 with 915, after 916 and 917.
// Look it up here rather than computing it from the index.
const GiftReportColumn kGiftReportColumns[kGiftReportColumnCount] = {
    {L"物流编码", L"cp_code", 60, false, 900},
    {L"运单号", L"waybill_code", 130, true, 901},
    {L"收件姓名", L"receiver_name", 60, true, 902},
    {L"收件手机", L"receiver_mobile", 80, true, 903},
    {L"收件电话", L"receiver_phone", 80, false, 904},
    {L"收件省", L"receiver_provice", 80, true, 905},
    {L"收件市", L"receiver_city", 80, true, 906},
    {L"收件区", L"receiver_district", 80, false, 907},
    {L"收件街道", L"receiver_town", 80, false, 908},
    {L"收件详址", L"receiver_detail", 80, false, 909},
    {L"订单号", L"tids", 120, false, 910},
    {L"店铺", L"seller_nick", 80, false, 911},
    {L"买家旺旺", L"buyer_nick", 80, false, 912},
    {L"物流编码", L"express_code", 80, false, 913},
    {L"商品编码", L"goods_code", 80, false, 914},
    {L"物流", L"express_name", 80, true, 916},
    {L"商品", L"goods_name", 80, true, 917},
    {L"单价", L"price", 80, true, 915},
    {L"发货状态", L"consign_status", 80, false, 918},
    {L"发货时间", L"consign_time", 80, true, 919},
    {L"备注", L"memo", 80, false, 920},
    {L"订单创建时间", L"created", 80, false, 921},
    {L"提交时间", L"dbcreated", 80, false, 922},
};

// A stored state outside the four tested here gets an empty text in black and no button.
GiftStatusLook GiftStatusLookOf(const std::wstring& consignStatus)
{
    if (consignStatus == GiftConsignStatus::kSucceeded)
        return {L"成功", kGiftSucceededColor, false};
    if (consignStatus == GiftConsignStatus::kFailed)
        return {L"失败", kGiftFailedColor, true};
    // Sent again from the list: the platform's answer settles it.
    if (consignStatus == GiftConsignStatus::kUnknown)
        return {L"待核对", kGiftFailedColor, true};
    if (consignStatus == GiftConsignStatus::kNone)
        return {L"补单,无发货", kReportColorDefault, false};
    return {L"", kGiftOtherColor, false};
}

CGiftReportRecord::CGiftReportRecord(GiftButtonCellFactory buttonCell)
    : CDReportRecordBase(kGiftReportColumnCount, true), m_buttonCell(std::move(buttonCell))
{
}

void CGiftReportRecord::SetRow(const GiftPackageRow& row)
{
    // The cells were already handed to the grid record through AddItem, so a second call changes
    // nothing.
    if (!m_cells.empty())
        return;
    m_id = row.id;
    m_key = std::to_wstring(row.id);
    m_printData = row.print_data;
    const GiftStatusLook look = GiftStatusLookOf(row.consign_status);
    m_consignButton = look.button;
    // Slot i must hold the text of column i. The null slot is the price, which the loop handles
    // before it would dereference the entry.
    const std::wstring* texts[kGiftReportColumnCount] = {
        &row.cp_code,        &row.waybill_code,
        &row.receiver_name,  &row.receiver_mobile,
        &row.receiver_phone, &row.receiver_provice,
        &row.receiver_city,  &row.receiver_district,
        &row.receiver_town,  &row.receiver_detail,
        &row.tids,           &row.seller_nick,
        &row.buyer_nick,     &row.express_code,
        &row.goods_code,     &row.express_name,
        &row.goods_name,     nullptr,
        &row.consign_status, &row.consign_time,
        &row.memo,           &row.created,
        &row.dbcreated,
    };
    m_cells.reserve(kGiftReportColumnCount);
    for (int i = 0; i < kGiftReportColumnCount; ++i) {
        if (i == GiftReportCell::Price) {
            // Dividing by 100.0 keeps the fraction: 1250 becomes 12.5, where integer division
            // would give 12.
            m_cells.push_back(std::make_unique<CReportRecordItemPrice>(row.price / 100.0));
        } else if (i == GiftReportCell::Status) {
            std::unique_ptr<CXTPReportRecordItem> cell;
            // The factory runs while the record is half filled: the id, the key and cells 0 to 17
            // exist, the time and memo cells do not.
            if (look.button && m_buttonCell)
                cell = m_buttonCell(*this);
            // Covers states without a button, a record without a factory and a factory that
            // returns null.
            if (!cell)
                cell = std::make_unique<CXTPReportRecordItemText>();
            cell->SetCaption(look.text);
            m_cells.push_back(std::move(cell));
        } else {
            m_cells.push_back(std::make_unique<CXTPReportRecordItemText>(*texts[i]));
        }
        AddItem(m_cells.back().get());
    }
    if (look.color != kReportColorDefault)
        SetRecordTextColor(*this, look.color);
    m_buttonCell = nullptr; // done with; records are many
}

CXTPReportRecordItem* CGiftReportRecord::GetCell(int column) const
{
    return column >= 0 && column < int(m_cells.size()) ? m_cells[column].get() : nullptr;
}

const std::wstring& CGiftReportRecord::CellText(int column) const
{
    // Gives the returned reference something lasting to point to when the column has no cell.
    static const std::wstring kNone;
    const CXTPReportRecordItem* cell = GetCell(column);
    return cell ? cell->GetCaption() : kNone;
}

GiftPackageRow CGiftReportRecord::ReconsignRow() const
{
    GiftPackageRow row;
    row.id = m_id;
    row.seller_nick = CellText(GiftReportCell::SellerNick);
    row.tids = CellText(GiftReportCell::Tids);
    row.waybill_code = CellText(GiftReportCell::WaybillCode);
    row.cp_code = CellText(GiftReportCell::CpCode);
    return row;
}

void CGiftReportRecord::ShowReconsignOutcome(const GiftReconsignOutcome& outcome)
{
    // SetRow adds the cells in one go, so a filled vector holds all three indices used below.
    if (m_cells.empty())
        return;
    m_cells[GiftReportCell::Status]->SetCaption(outcome.statusText);
    m_cells[GiftReportCell::ConsignTime]->SetCaption(outcome.consignTime);
    m_cells[GiftReportCell::Memo]->SetCaption(outcome.memo);
    // A parcel that failed again keeps its button and colour, so it can be tried once more.
    if (outcome.sent) {
        m_consignButton = false;
        SetRecordTextColor(*this, kGiftSucceededColor);
    }
}
