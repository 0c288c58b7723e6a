/*
 * Loads gift parcels into the report grid and lets a failed one be sent again from its row. Row
 * threads turn each database row into a finished record, and the records are then added to the
 * grid. A record can carry a button over its state cell; a click leads to ReconsignRow, which
 * calls the platform under a progress window, stores the result and updates the record if it is
 * still listed. The button size is fixed in Create, before any load, because the row threads read
 * it.
 */
#include "goods/ui/GiftReportView.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/CppSQLite3.h"
#include "goods/GiftReportReconsign.h"
#include "goods/GiftReportRecord.h"
#include "goods/ui/GiftReportServices.h"
#include "net/LogisticsCalls.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "ui/DReportRecordRow.h"
#include "ui/DReportRows.h"
#include "ui/ReportRecordItemCustom.h"

#include <wx/button.h>

namespace {

// The "发货" button of a failed parcel's state cell: a real button placed
// over the cell's right end while the record carries it.
class CGiftConsignButtonItem : public CReportRecordItemCustom {
public:
    CGiftConsignButtonItem(CGiftReportView& view, CGiftReportRecord& record, wxSize size)
        : m_view(view), m_record(record), m_size(size)
    {
    }

protected:
    wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) override
    {
        auto* button = new wxButton(parent, wxID_ANY, wxString(L"发货"), rect.GetPosition(),
                                    rect.GetSize(), wxBU_EXACTFIT);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_view.ReconsignRow(m_record); });
        return button;
    }
    wxRect ControlRect(const wxRect& item) const override
    {
        // Shrinks the button to leave a pixel on each side, but never below one pixel. In a cell
        // 20 high at y 10, a button 30 high becomes 18 high and starts at y 11.
        const int width = std::min(m_size.x, std::max(item.width - 2, 1));
        const int height = std::min(m_size.y, std::max(item.height - 2, 1));
        // GetRight is the last pixel inside the cell. For a cell at x 100, 80 wide, that is 179,
        // so a button 50 wide starts at 128 and ends at 177.
        return wxRect(item.GetRight() - width - 1, item.y + (item.height - height) / 2, width,
                      height);
    }
    // Follows the record's own state, so the record alone decides whether the button is visible.
    bool IsControlShown() const override { return m_record.HasConsignButton(); }

private:
    CGiftReportView& m_view;
    CGiftReportRecord& m_record;
    wxSize m_size;
};

struct GiftRow : CDReportRecordRow {
    using CDReportRecordRow::CDReportRecordRow;
};

// Reads the columns purely by position, so the order of these statements must match the column
// order of the list's SELECT. A column added or moved in one place shifts every later field unless
// the other is changed too.
GiftPackageRow ReadGiftPackageRow(CppSQLite3Table& table)
{
    GiftPackageRow row;
    int field = 0;
    // Each call takes the next column and moves the counter on. A NULL text becomes an empty
    // string, as a NULL number becomes 0.
    auto text = [&] { return Utf8ToWide(table.getStringField(field++, "")); };
    row.id = table.getIntField(field++, 0);
    row.express_code = text();
    row.goods_code = text();
    row.express_name = text();
    row.goods_name = text();
    row.price = table.getIntField(field++, 0);
    row.seller_nick = text();
    row.buyer_nick = text();
    row.tids = text();
    row.receiver_city = text();
    row.receiver_detail = text();
    row.receiver_district = text();
    row.receiver_provice = text();
    row.receiver_town = text();
    row.receiver_mobile = text();
    row.receiver_name = text();
    row.receiver_phone = text();
    row.cp_code = text();
    row.waybill_code = text();
    row.print_data = text();
    row.consign_status = text();
    row.consign_time = text();
    row.memo = text();
    row.created = text();
    row.modified = text();
    row.dbcreated = text();
    return row;
}

} // namespace

CGiftReportView::CGiftReportView()
{
    // Each record is built whole where its row is read.
    SetRowThreads(kListRowThreads);
}

bool CGiftReportView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CDReportDBViewBase::Create(parent, id))
        return false;
    // Needs the created window, since FromDIP scales by the DPI of the window it is called on.
    m_buttonSize = FromDIP(wxSize(kConsignButtonWidth, kConsignButtonHeight));
    return true;
}

CGiftReportView::~CGiftReportView()
{
    // The loader's threads call ReadRow on this object, so they must end while the derived part
    // still exists; the base destructor would be too late.
    StopLoader();
}

void CGiftReportView::CreateColumns(int first)
{
    CDReportCtrlBase& grid = GetReportCtrl();
    grid.UsePlainHeader();
    for (int i = 0; i < kGiftReportColumnCount; ++i) {
        const GiftReportColumn& def = kGiftReportColumns[i];
        // The grid's column numbers start at first, so table entry i becomes column first + i.
        auto column = std::make_unique<CDReportColumn>(first + i, def.caption, def.width, true, -1,
                                                       true, def.shown);
        column->m_tag = def.kind;
        grid.AddColumn(std::move(column));
    }
    grid.SetLayoutId(kGiftReportLayoutId);
}

std::unique_ptr<CDReportRowData> CGiftReportView::ReadRow(CppSQLite3Table& table)
{
    // The button's size is read here, on a row thread, from a value the UI
    // thread fixed before the load.
    const wxSize buttonSize = m_buttonSize;
    // The factory takes the size by value and so does not read m_buttonSize again. It holds a
    // plain pointer to this view, which must therefore outlive the record's button.
    auto record = std::make_unique<CGiftReportRecord>(
        [this, buttonSize](CGiftReportRecord& owner) -> std::unique_ptr<CXTPReportRecordItem> {
            return std::make_unique<CGiftConsignButtonItem>(*this, owner, buttonSize);
        });
    record->SetRow(ReadGiftPackageRow(table));
    return std::make_unique<GiftRow>(std::move(record));
}

void CGiftReportView::AddRecordFromRow(std::unique_ptr<CDReportRowData> row)
{
    CDReportRecordRow::AddTo(GetReportCtrl(), std::move(row));
}

// Searches the records one by one and returns null when the key is gone or the record is of
// another type.
CGiftReportRecord* CGiftReportView::FindRecord(const std::wstring& key) const
{
    for (const auto& record : GetReportCtrl().GetCore().GetRecords())
        if (record->m_key == key)
            return dynamic_cast<CGiftReportRecord*>(record.get());
    return nullptr;
}

// Null when the state cell has no custom item, or when that item has no button control at the
// moment.
wxButton* CGiftReportView::ConsignButtonOf(const CGiftReportRecord& record)
{
    auto* item = dynamic_cast<CReportRecordItemCustom*>(record.GetCell(GiftReportCell::Status));
    return item ? dynamic_cast<wxButton*>(item->GetControl()) : nullptr;
}

void CGiftReportView::ReconsignRow(CGiftReportRecord& record)
{
    // A click can arrive for a record that no longer offers the button; nothing is sent then.
    if (!record.HasConsignButton())
        return;
    const GiftListServices& services = GetGiftListServices();
    CUserDB* tradeDB = services.tradeDB ? services.tradeDB() : nullptr;
    CUserDB* giftDB = services.giftDB ? services.giftDB() : nullptr;
    // The key and the row are copied before the call, because a reload during it may delete the
    // record.
    const std::wstring key = record.m_key;
    const GiftPackageRow row = record.ReconsignRow();
    wxButton* button = ConsignButtonOf(record);
    // Keeps a second click from sending the same parcel again while the call runs.
    if (button)
        button->Disable();
    const PlatformCallContext& context =
        services.platform ? services.platform() : DefaultPlatformCallContext();
    const ApiResult result = RunPlatformCallWithProgress(
        this, wxString(L"重新发货"), [&row, &context](ManualResetEvent* cancel) {
            return SendGiftParcelAtPlatform(row, cancel, context);
        });
    const bool sent = result == kLogisticsSent;
    // Stored before the record is looked up, so the result reaches the databases even if the list
    // was reloaded meanwhile. The error text is passed only for a failed call.
    const GiftReconsignOutcome outcome = StoreGiftReconsignResult(
        row, sent, sent ? L"" : g_LogisticsErrorText.Get(), FormatNow(), tradeDB, giftDB);
    // The list may have been reloaded while the call ran: show the outcome
    // only in the record that is still there.
    CGiftReportRecord* shown = FindRecord(key);
    // Only the addresses are compared, because record may already be a dangling reference here and
    // must not be read before this test.
    if (shown != &record)
        return;
    record.ShowReconsignOutcome(outcome);
    // Looked up afresh rather than through the earlier pointer, whose button may have been
    // replaced during the call. It is enabled again only while the record still offers resending.
    if (wxButton* again = ConsignButtonOf(record))
        again->Enable(record.HasConsignButton());
    GetReportCtrl().Refresh();
}
