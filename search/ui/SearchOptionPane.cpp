/*
 * Builds two search forms from one shared base and turns what their controls hold into a search
 * record. A derived constructor calls Build, which creates the controls, fills in the defaults,
 * restores the two collapsible groups and then subscribes to account changes. The search button
 * runs OnSearch, which takes a snapshot with ReadForm and hands it to the virtual Send; the
 * subclass picks the record type there, and SendRecord fills the record and passes it to the
 * parent pane. The trade flag decides which optional controls exist; those left out stay null, and
 * the reading code allows for that.
 */
#include "search/ui/SearchOptionPane.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "ui/DShortcutBar.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// One entry of a drop-down: the text shown and the number kept beside it as client data. The form
// reads back the number, so entries can change places without changing a search.
struct ChoiceItem {
    const wchar_t* text;
    int data;
};

// InitControls picks the default by its text, so rewording an entry here means rewording it there
// too.
const ChoiceItem kStatuses[] = {{L"等待买家付款", 1},
                                {L"等待卖家发货", 2},
                                {L"卖家已发货", 4},
                                {L"交易成功", 6},
                                {L"所有订单", 0}};
// The first entry serves as the list's heading and shares 0 with the entry for all, so an
// untouched list and an explicit choice of all read the same. The refund list works the same way.
const ChoiceItem kPrintStates[] = {{L"打印状态", 0},
                                   {L"全部", 0},
                                   {L"面单已打印", 1},
                                   {L"面单未打印", 2},
                                   {L"发货单已打印", 3},
                                   {L"发货单未打印", 4},
                                   {L"面单+发货单已打印", 5},
                                   {L"面单+发货单未打印", 6},
                                   {L"面单已打,发货单未打", 7},
                                   {L"面单未打,发货单已打", 8},
                                   {L"尚未生成包裹的订单", 9},
                                   {L"已生成包裹的订单", 10}};
const ChoiceItem kRefunds[] = {{L"退款状态", 0}, {L"全部", 0}, {L"有退款", 1}, {L"无退款", 2}};
// 1 to 5 name a single flag; 100 and 101 stand apart from them and mean with any flag and without
// one.
const ChoiceItem kFlags[] = {{L"旗帜", 0},  {L"红[1]", 1}, {L"黄[2]", 2},    {L"绿[3]", 3},
                             {L"蓝[4]", 4}, {L"紫[5]", 5}, {L"有旗帜", 100}, {L"无旗帜", 101}};
const ChoiceItem kPrintTimeColumns[] = {{L"按下单时间", 1},       {L"按付款时间", 2},
                                        {L"按订单修改时间", 3},   {L"按快递单打印时间", 4},
                                        {L"按发货单打印时间", 5}, {L"按发货时间", 6}};
// Leaves out the two printing times but keeps the numbers of the longer list, so 6 is the shipping
// time on both forms.
const ChoiceItem kTradeTimeColumns[] = {
    {L"按下单时间", 1}, {L"按付款时间", 2}, {L"按订单修改时间", 3}, {L"按发货时间", 6}};
const ChoiceItem kOrders[] = {{L"降序", 0}, {L"升序", 1}};
const ChoiceItem kBuyerMessages[] = {{L"留言", 0}, {L"有", 1}, {L"无", 2}};

// Replaces the entries of a list and selects one by its text. A text that matches no entry leaves
// nothing selected, which SelectedData then reads as 0.
template <size_t N>
void Fill(wxChoice* choice, const ChoiceItem (&items)[N], const wchar_t* selected)
{
    choice->Clear();
    // The number itself is stored in the pointer value. Nothing is allocated, so clearing the list
    // has nothing to free.
    for (const ChoiceItem& item : items)
        choice->Append(item.text, reinterpret_cast<void*>(static_cast<intptr_t>(item.data)));
    choice->SetStringSelection(selected);
}

// Gives the number behind the selected entry, or 0 when the list does not exist or has no
// selection. On the trade form m_printState is null, so its print state reads as 0.
int SelectedData(const wxChoice* choice)
{
    const int selected = choice ? choice->GetSelection() : wxNOT_FOUND;
    return selected == wxNOT_FOUND
               ? 0
               : static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(selected)));
}

} // namespace

// Creates an empty scrolled window. The control pointers are null until Build has run, so a
// derived constructor has to call it before the form is used.
CSearchOptionPaneBase::CSearchOptionPaneBase(wxWindow* parent, wxString profileKey, bool tradePane,
                                             const SearchPaneServices& services)
    : wxScrolledWindow(parent, CSearchShortcutPane::kFormId, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL),
      m_profileKey(std::move(profileKey)), m_tradePane(tradePane), m_areaServices(services),
      m_tell([this](const wxString& text) { wxMessageBox(text, L"提示", wxOK, this); })
{
}

CSearchOptionPaneBase::~CSearchOptionPaneBase()
{
    // The slot holds a pointer to this form; left registered, it would be called on a destroyed
    // object at the next account change. It is null if Build never ran.
    if (m_slot)
        g_AccountSlots.Remove(m_slot);
    // The child windows are destroyed later, by the base class destructor, so the collapsible
    // panes still exist while their states are saved.
    m_groups.Save();
}

// The order matters: the defaults need the controls, and the account slot comes last because its
// handler refills the shop list, which has to exist by then.
void CSearchOptionPaneBase::Build()
{
    BuildControls();
    InitControls();
    SetOtherOptionsExpanded(m_groups.StoredExpanded(kOtherOptionsId));
    SetCustomTimeExpanded(m_groups.StoredExpanded(kCustomTimeId));
    // The slot list takes ownership of the slot; m_slot is just the handle for removing it.
    m_slot = g_AccountSlots.Add(std::make_unique<Slot<CSearchOptionPaneBase, int>>(
        this, &CSearchOptionPaneBase::OnAccountsChanged));
}

// Lays the controls out from top to bottom and connects their events. The lists stay empty here;
// InitControls fills them.
void CSearchOptionPaneBase::BuildControls()
{
    SetScrollRate(0, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_tradePane) {
        auto* views = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP opens a new radio group, so these two buttons exclude each other.
        m_byTrade = new wxRadioButton(this, kByTradeId, L"按订单显示", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
        m_byGoods = new wxRadioButton(this, kByGoodsId, L"按商品显示");
        views->Add(m_byTrade, 0, wxRIGHT, 8);
        views->Add(m_byGoods, 0);
        sizer->Add(views, 0, wxALL, 4);
    }
    m_shops = new wxCheckListBox(this, kShopListId, wxDefaultPosition, wxSize(-1, 90));
    sizer->Add(m_shops, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    m_status = new wxChoice(this, kStatusId);
    sizer->Add(m_status, 0, wxEXPAND | wxALL, 4);
    if (!m_tradePane) {
        m_printState = new wxChoice(this, kPrintStateId);
        sizer->Add(m_printState, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    }
    auto* refundFlag = new wxBoxSizer(wxHORIZONTAL);
    m_refund = new wxChoice(this, kRefundId);
    m_flag = new wxChoice(this, kFlagId);
    refundFlag->Add(m_refund, 1, wxRIGHT, 4);
    refundFlag->Add(m_flag, 1);
    sizer->Add(refundFlag, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    auto* timeOrder = new wxBoxSizer(wxHORIZONTAL);
    m_timeColumn = new wxChoice(this, kTimeColumnId);
    m_order = new wxChoice(this, kOrderId);
    timeOrder->Add(m_timeColumn, 2, wxRIGHT, 4);
    timeOrder->Add(m_order, 1);
    sizer->Add(timeOrder, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    sizer->Add(m_range.CreatePresets(this), 0, wxALL, 4);

    // The profile key keeps the two forms apart in the store: one remembers
    // trade_search_customtime, the other tradeorder_search_customtime.
    wxCollapsiblePane* customTime =
        m_groups.Add(this, {kCustomTimeId, m_profileKey + "_search_customtime",
                            L"自定义时间区间 <<", L"自定义时间区间 >>"});
    m_range.CreateBounds(customTime->GetPane());
    sizer->Add(customTime, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    wxCollapsiblePane* otherOptions =
        m_groups.Add(this, {kOtherOptionsId, m_profileKey + "_search_otheroptions", L"其他选项 <<",
                            L"其他选项 >>"});
    // What belongs to a group has to be a child of its inner pane, not of this window, or it would
    // stay visible when the group closes.
    wxWindow* other = otherOptions->GetPane();
    auto* otherSizer = new wxBoxSizer(wxVERTICAL);
    if (m_tradePane) {
        m_showHidden = new wxCheckBox(other, kShowHiddenId, L"显示隐藏的订单");
        otherSizer->Add(m_showHidden, 0, wxBOTTOM, 4);
    }
    auto* areaMessage = new wxBoxSizer(wxHORIZONTAL);
    m_areaSet = new wxChoice(other, kAreaSetId);
    m_buyerMessage = new wxChoice(other, kBuyerMessageId);
    areaMessage->Add(m_areaSet, 2, wxRIGHT, 4);
    areaMessage->Add(m_buyerMessage, 1);
    otherSizer->Add(areaMessage, 0, wxEXPAND | wxBOTTOM, 4);
    auto* page = new wxBoxSizer(wxHORIZONTAL);
    // The validator keeps other characters from being typed but allows an empty field. ReadForm
    // passes both page fields on as text, without converting them.
    m_pageNo = new wxTextCtrl(other, kPageNoId, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    m_pageSize = new wxTextCtrl(other, kPageSizeId, wxEmptyString, wxDefaultPosition,
                                wxSize(60, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    page->Add(new wxStaticText(other, wxID_ANY, L"第"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    page->Add(m_pageNo, 0, wxRIGHT, 4);
    page->Add(new wxStaticText(other, wxID_ANY, L"页,每页"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              4);
    page->Add(m_pageSize, 0);
    otherSizer->Add(page, 0);
    other->SetSizer(otherSizer);
    sizer->Add(otherOptions, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    m_search = new wxButton(this, kSearchId, L"查询");
    sizer->Add(m_search, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);

    m_search->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); });
    BindAreaSetManager(*this, *m_areaSet, m_areaServices);
    // Both groups report to this callback, but m_range has to hear only about its own.
    m_groups.Follow(*this, [this](int id, bool expanded) {
        if (id == kCustomTimeId)
            m_range.OnCustomTimeToggled(expanded);
    });
}

// Sets the defaults. An untouched waybill form reads as status 2, print state 9, refund 2, time
// column 1 and sort order 0, for today, page 1 with a size of 2000.
void CSearchOptionPaneBase::InitControls()
{
    if (m_tradePane)
        m_byTrade->SetValue(true);
    LoadShopList();
    Fill(m_status, kStatuses, L"等待卖家发货");
    if (m_printState)
        Fill(m_printState, kPrintStates, L"尚未生成包裹的订单");
    Fill(m_refund, kRefunds, L"无退款");
    Fill(m_flag, kFlags, L"旗帜");
    LoadAreaSets();
    Fill(m_buyerMessage, kBuyerMessages, L"留言");
    if (m_tradePane)
        Fill(m_timeColumn, kTradeTimeColumns, L"按下单时间");
    else
        Fill(m_timeColumn, kPrintTimeColumns, L"按下单时间");
    Fill(m_order, kOrders, L"降序");
    m_range.CheckPreset(kPresetToday);
    m_pageNo->ChangeValue("1");
    m_pageSize->ChangeValue("2000");
}

void CSearchOptionPaneBase::OnAccountsChanged(int)
{
    LoadShopList();
}

// Rebuilds the list with every shop ticked, so an account change also ticks again the shops the
// user had cleared. Append returns the new entry's index, which Check then uses.
void CSearchOptionPaneBase::LoadShopList()
{
    m_shops->Clear();
    for (const std::wstring& nick : ActiveTradeShopNicks())
        m_shops->Check(m_shops->Append(wxString(nick)));
}

void CSearchOptionPaneBase::LoadAreaSets()
{
    FillAreaSetChoice(*m_areaSet, m_areaServices);
}

void CSearchOptionPaneBase::RunPreset(int preset)
{
    m_range.RunPreset(preset);
}

// Finds a drop-down by its control id. The result is null for an id that is not a drop-down, and
// for the print state on the trade form.
wxChoice* CSearchOptionPaneBase::Combo(ControlId id) const
{
    switch (id) {
    case kStatusId:
        return m_status;
    case kPrintStateId:
        return m_printState;
    case kRefundId:
        return m_refund;
    case kFlagId:
        return m_flag;
    case kTimeColumnId:
        return m_timeColumn;
    case kOrderId:
        return m_order;
    case kAreaSetId:
        return m_areaSet;
    case kBuyerMessageId:
        return m_buyerMessage;
    default:
        return nullptr;
    }
}

void CSearchOptionPaneBase::SetCustomTimeExpanded(bool expanded)
{
    m_groups.SetExpanded(kCustomTimeId, expanded);
}

void CSearchOptionPaneBase::SetOtherOptionsExpanded(bool expanded)
{
    m_groups.SetExpanded(kOtherOptionsId, expanded);
}

SearchOptionForm CSearchOptionPaneBase::ReadForm() const
{
    SearchOptionForm form;
    // Unticked shops are listed too, each with its tick state, so the form tells them from shops
    // that are not there.
    for (unsigned i = 0; i < m_shops->GetCount(); ++i)
        form.shops.emplace_back(m_shops->GetString(i).ToStdWstring(), m_shops->IsChecked(i));
    form.tradeStatus = SelectedData(m_status);
    form.printState = SelectedData(m_printState);
    form.refund = SelectedData(m_refund);
    form.sellerFlag = SelectedData(m_flag);
    form.areaSet = SelectedData(m_areaSet);
    form.buyerMessage = SelectedData(m_buyerMessage);
    form.sortOrder = SelectedData(m_order);
    form.timeColumn = SelectedData(m_timeColumn);
    m_range.ReadBounds(form.fromDate, form.fromTime, form.toDate, form.toTime);
    form.pageNo = m_pageNo->GetValue().ToStdWstring();
    form.pageSize = m_pageSize->GetValue().ToStdWstring();
    // The waybill form has neither control: it counts as shown by order, and hidden orders stay
    // out.
    form.byTrade = !m_byTrade || m_byTrade->GetValue();
    form.showHidden = m_showHidden && m_showHidden->GetValue();
    return form;
}

bool CSearchOptionPaneBase::OnSearch()
{
    return Send(ReadForm());
}

// Fills a record of the subclass's type and sends it. The record is a local variable passed by
// address as an integer, so that address is valid only until SendSearchRecord returns.
template <class Param> bool CSearchOptionPaneBase::SendRecord(const SearchOptionForm& form)
{
    Param param;
    if (!BuildSearchParam(form, AreaSetStatesOf(m_areaServices), param)) {
        // Without its provinces the search would list every province.
        LogError("search: the provinces of area set %d could not be read", form.areaSet);
        m_tell(L"读取收货省份快捷选项失败，没有查询");
        return false;
    }
    param.kind = 0;
    // The form must be a direct child of a CDShortcutBarPane. Under another parent nothing is sent
    // and the result is false, without a message.
    auto* pane = dynamic_cast<CDShortcutBarPane*>(GetParent());
    return pane && pane->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&param));
}

// The profile key here is "trade", while the trade form uses "tradeorder". Changing either loses
// the group states stored under it.
CPrintExpressSearchOptionPane::CPrintExpressSearchOptionPane(wxWindow* pane,
                                                             const SearchPaneServices& services)
    : CSearchOptionPaneBase(pane, "trade", false, services)
{
    Build();
}

bool CPrintExpressSearchOptionPane::Send(const SearchOptionForm& form)
{
    return SendRecord<PrintExpressSearchParam>(form);
}

CTradeOrderSearchOptionPane::CTradeOrderSearchOptionPane(wxWindow* pane,
                                                         const SearchPaneServices& services)
    : CSearchOptionPaneBase(pane, "tradeorder", true, services)
{
    Build();
}

bool CTradeOrderSearchOptionPane::Send(const SearchOptionForm& form)
{
    return SendRecord<TradeSearchParam>(form);
}
