/*
 * Turns the state of the search controls into a GiftSearchParam and a GiftSearchParam back into
 * control states. The constructor creates the controls, then fills them, then applies the stored
 * group states; each step needs the one before it. A search goes from the controls into a
 * GiftSearchForm, through BuildGiftSearchParam and on to Send. A shortcut link starts from a ready
 * record, writes it into the controls and sends that same record. Combos with fixed choices keep a
 * plain number with each item while the dictionary combos keep a string object, so the two kinds
 * have separate fill and select helpers.
 */
#include "goods/ui/GiftSearchOptionPane.h"

#include "common/Log.h"
#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftSearchForm.h"
#include "search/ui/ChoiceData.h"
#include "search/ui/ShortcutSelStateManageDlg.h"
#include "ui/DShortcutBar.h"
#include "ui/DTaskPanel.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"
#include "ui/WorkspaceServices.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// While this is empty, CurrentGiftSearchPaneServices builds the program's services anew on each
// call, which can open the gift database.
std::optional<GiftSearchPaneServices> s_services;

// The number kept with an item need not be its position: the time bases are items 0 and 1 but
// carry 1 and 2.
struct ChoiceItem {
    const wchar_t* text;
    int data;
};

const ChoiceItem kConsignStates[] = {{L"发货状态", 0}, {L"发货成功", 1}, {L"发货失败", 2}};
const ChoiceItem kTimeBases[] = {{L"按发货时间", 1}, {L"按订单创建时间", 2}};
const ChoiceItem kOrders[] = {{L"降序", 0}, {L"升序", 1}};

// Indexed by link id minus one, so the texts must stand in the order of the ids that
// GiftShortcutSearchParam takes. Raising the count without adding a text would leave a null
// caption.
const wchar_t* const kShortcutLinks[kGiftShortcutLinkCount] = {
    L"发货失败的订单", L"发货成功的订单", L"今天发货的快递单", L"三天内发货的快递单"};

template <size_t N> void Fill(wxChoice* choice, const ChoiceItem (&items)[N])
{
    choice->Clear();
    for (const ChoiceItem& item : items)
        AppendWithData(choice, item.text, item.data);
    // The first entry of each table is therefore its default.
    choice->SetSelection(0);
}

/// Selects the item whose number is value; none matching keeps the selection.
void SelectData(wxChoice* choice, int value)
{
    for (unsigned i = 0; i < choice->GetCount(); ++i) {
        // The client data pointer is the number itself, not an address, so it is cast back and
        // never dereferenced. Value 2 in the time basis combo matches item 1.
        if (static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(i))) == value) {
            choice->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

/// The dictionary combos carry each item's code; the "all" item an empty one.
void FillCodes(wxChoice* choice, const wchar_t* all, const StringMap& dictionary)
{
    choice->Clear();
    // The choice owns these objects and deletes them with its items. The "all" item gets one too,
    // because wx does not allow typed and untyped client data in the same control.
    choice->Append(all, new wxStringClientData());
    for (const auto& [code, name] : dictionary)
        choice->Append(wxString(name), new wxStringClientData(wxString(code)));
    choice->SetSelection(0);
}

std::wstring SelectedCode(const wxChoice* choice)
{
    const int selected = choice->GetSelection();
    // Item 0 is the "all" entry and no selection is -1, so one test turns both into an empty code.
    if (selected < 1)
        return {};
    auto* data = static_cast<wxStringClientData*>(choice->GetClientObject(selected));
    return data ? data->GetData().ToStdWstring() : std::wstring();
}

// The inverse of SelectedCode: an empty code goes back to the "all" item. A code that is not in
// the combo leaves the selection unchanged.
void SelectCode(wxChoice* choice, const std::wstring& code)
{
    if (code.empty()) {
        choice->SetSelection(0);
        return;
    }
    for (unsigned i = 1; i < choice->GetCount(); ++i) {
        auto* data = static_cast<wxStringClientData*>(choice->GetClientObject(i));
        if (data && data->GetData() == wxString(code)) {
            choice->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

// In the order of the form: custom time, other options, shortcuts.
const SearchPaneGroup kGroups[] = {
    {CGiftSearchOptionPane::kCustomTimeId, "gift_search_customtime", L"自定义时间区间 <<",
     L"自定义时间区间 >>"},
    {CGiftSearchOptionPane::kOtherOptionsId, "gift_search_otheroptions", L"其他选项 <<",
     L"其他选项 >>"},
    {CGiftSearchOptionPane::kShortcutGroupId, "gift_search_operlnk", L"快捷操作 <<",
     L"快捷操作 >>"},
};

} // namespace

GiftSearchPaneServices ProgramGiftSearchPaneServices()
{
    GiftSearchPaneServices services;
    services.areas = {&g_SystemDB, RunAreaSetDialog};
    // A database that does not open gives null here, and the form is still built, with no
    // dictionary entries.
    services.gift = EnsureGiftDBOpen() ? &g_GiftDB : nullptr;
    return services;
}

void SetGiftSearchPaneServices(std::optional<GiftSearchPaneServices> services)
{
    s_services = std::move(services);
}

GiftSearchPaneServices CurrentGiftSearchPaneServices()
{
    return s_services ? *s_services : ProgramGiftSearchPaneServices();
}

CGiftSearchOptionPane::CGiftSearchOptionPane(wxWindow* pane, GiftSearchPaneServices services)
    : wxScrolledWindow(pane, CSearchShortcutPane::kFormId, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL),
      m_services(std::move(services)),
      m_tell([this](const wxString& text) { wxMessageBox(text, L"提示", wxOK, this); })
{
    BuildControls();
    InitControls();
    // BuildControls has registered the groups by now, so Ids can list them.
    for (int id : m_groups.Ids())
        SetGroupExpanded(id, m_groups.StoredExpanded(id));
}

CGiftSearchOptionPane::~CGiftSearchOptionPane()
{
    // This has to happen in the destructor's body: the child windows are destroyed later, by the
    // base class, and m_groups before that.
    m_groups.Save();
}

void CGiftSearchOptionPane::BuildControls()
{
    // A rate of 0 switches horizontal scrolling off; vertically the form moves in steps of 10
    // pixels.
    SetScrollRate(0, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto wide = [&](wxWindow* control) {
        sizer->Add(control, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    };
    // The controls are created in the order they are shown, because Tab follows the creation order
    // among siblings.
    m_express = new wxChoice(this, kExpressId);
    wide(m_express);
    m_goods = new wxChoice(this, kGoodsId);
    wide(m_goods);
    m_consign = new wxChoice(this, kConsignId);
    wide(m_consign);
    auto* basisOrder = new wxBoxSizer(wxHORIZONTAL);
    m_timeBasis = new wxChoice(this, kTimeBasisId);
    m_order = new wxChoice(this, kOrderId);
    basisOrder->Add(m_timeBasis, 2, wxRIGHT, 4);
    basisOrder->Add(m_order, 1);
    sizer->Add(basisOrder, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);

    sizer->Add(m_range.CreatePresets(this), 0, wxALL, 4);
    // The groups are taken from kGroups by position, so reordering that table would put these
    // controls under another group's caption and id.
    wxCollapsiblePane* customTime = m_groups.Add(this, kGroups[0]);
    m_range.CreateBounds(customTime->GetPane());
    sizer->Add(customTime, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    wxCollapsiblePane* otherOptions = m_groups.Add(this, kGroups[1]);
    // The contents must be children of the inner pane, not of the collapsible pane itself, to be
    // hidden and shown with it.
    wxWindow* other = otherOptions->GetPane();
    auto* otherSizer = new wxBoxSizer(wxVERTICAL);
    m_areaSet = new wxChoice(other, kAreaSetId);
    otherSizer->Add(m_areaSet, 0, wxEXPAND | wxBOTTOM, 4);
    auto* page = new wxBoxSizer(wxHORIZONTAL);
    // The digit filter acts on typed characters and does not stop the box from being emptied, so
    // readers of the text must cope with an empty one.
    m_pageNo = new wxTextCtrl(other, kPageNoId, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    m_pageSpin = new wxSpinButton(other, kPageSpinId, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_pageSize = new wxTextCtrl(other, kPageSizeId, wxEmptyString, wxDefaultPosition,
                                wxSize(60, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    page->Add(new wxStaticText(other, 1048, L"第"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    page->Add(m_pageNo, 0);
    page->Add(m_pageSpin, 0, wxRIGHT, 4);
    page->Add(new wxStaticText(other, 1051, L"页,每页"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    page->Add(m_pageSize, 1);
    otherSizer->Add(page, 0, wxEXPAND);
    other->SetSizer(otherSizer);
    sizer->Add(otherOptions, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    m_search = new wxButton(this, kSearchId, L"查询");
    sizer->Add(m_search, 0, wxEXPAND | wxALL, 4);

    wxCollapsiblePane* shortcutGroup = m_groups.Add(this, kGroups[2]);
    wxWindow* shortcuts = shortcutGroup->GetPane();
    m_shortcutPanel = new CDTaskPanel(shortcuts, kShortcutPanelId);
    m_shortcutPanel->SetTheme(6);
    // The panel reports clicks to this window as DAX_EVT_WINDOW_MESSAGE, which the last Bind below
    // routes to OnShortcutPanelMessage.
    m_shortcutPanel->SetNotifyWindow(this);
    m_shortcutPanel->SetMinSize(wxSize(-1, 198));
    auto* shortcutSizer = new wxBoxSizer(wxVERTICAL);
    shortcutSizer->Add(m_shortcutPanel, 1, wxEXPAND);
    shortcuts->SetSizer(shortcutSizer);
    sizer->Add(shortcutGroup, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    SetSizer(sizer);

    m_search->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); });
    BindAreaSetManager(*this, *m_areaSet, m_services.areas);
    // The spin button's own position is never read; its arrows only step the number in the text
    // box.
    m_pageSpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { StepPage(1); });
    m_pageSpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { StepPage(-1); });
    m_groups.Follow(*this, [this](int id, bool expanded) {
        if (id == kCustomTimeId)
            m_range.OnCustomTimeToggled(expanded);
    });
    Bind(DAX_EVT_WINDOW_MESSAGE, &CGiftSearchOptionPane::OnShortcutPanelMessage, this);
}

void CGiftSearchOptionPane::InitControls()
{
    LoadAreaSets();
    LoadDictionaries();
    Fill(m_consign, kConsignStates);
    Fill(m_timeBasis, kTimeBases);
    Fill(m_order, kOrders);
    m_range.CheckPreset(kPresetToday);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_pageNo->ChangeValue("1");
    m_pageSize->ChangeValue("2000");
    BuildShortcutLinks();
}

void CGiftSearchOptionPane::LoadDictionaries()
{
    // Without a gift database both maps stay empty and each combo holds just its "all" item, which
    // SelectedCode reads as an empty code.
    StringMap express, goods;
    if (m_services.gift) {
        express = ReadGiftDictionary(*m_services.gift, kGiftExpressDictName, kGiftExpressDictKey);
        goods = ReadGiftDictionary(*m_services.gift, kGiftGoodsDictName, kGiftGoodsDictKey);
    }
    FillCodes(m_express, L"全部快递", express);
    FillCodes(m_goods, L"全部礼品", goods);
}

void CGiftSearchOptionPane::LoadAreaSets()
{
    FillAreaSetChoice(*m_areaSet, m_services.areas);
}

// Ids of controls that are not combos, such as kPageNoId, give null.
wxChoice* CGiftSearchOptionPane::Combo(ControlId id) const
{
    switch (id) {
    case kExpressId:
        return m_express;
    case kGoodsId:
        return m_goods;
    case kConsignId:
        return m_consign;
    case kTimeBasisId:
        return m_timeBasis;
    case kOrderId:
        return m_order;
    case kAreaSetId:
        return m_areaSet;
    default:
        return nullptr;
    }
}

wxCollapsiblePane* CGiftSearchOptionPane::Group(int groupId) const
{
    return m_groups.Find(groupId);
}

void CGiftSearchOptionPane::SetGroupExpanded(int groupId, bool expanded)
{
    m_groups.SetExpanded(groupId, expanded);
}

void CGiftSearchOptionPane::StepPage(int step)
{
    const int page = GiftPageNumber(m_pageNo->GetValue().ToStdWstring());
    // The page never drops below 1: from page 1 a step of -1 gives 0 and shows 1, while from page
    // 3 a step of 1 shows 4. Nothing is searched until the button is pressed.
    m_pageNo->ChangeValue(wxString::Format("%d", page + step < 1 ? 1 : page + step));
}

void CGiftSearchOptionPane::BuildShortcutLinks()
{
    // Clearing first keeps a repeated call from doubling the links.
    m_shortcutPanel->RemoveAllGroups();
    CDTaskPanelGroup* group = m_shortcutPanel->AddGroup(L"快捷操作");
    // Ids start at 1, the lowest that OnShortcutLink accepts; id 3 takes the caption at index 2.
    for (int id = 1; id <= kGiftShortcutLinkCount; ++id) {
        const wchar_t* caption = kShortcutLinks[id - 1];
        auto link = std::make_unique<CTaskPanelLinkItem>(id, caption, caption);
        link->SetTextColor(*wxBLUE);
        group->AddItem(std::move(link));
        group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    }
    m_shortcutPanel->Reposition();
}

void CGiftSearchOptionPane::OnShortcutPanelMessage(CWindowMessageEvent& event)
{
    // Only a task panel notification with a WParam of 1 is handled here; everything else is
    // skipped so that other handlers can see it.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    event.SetResult(1);
    // Just the item's id is copied into the deferred call, so that call does not depend on the
    // item still existing when it runs.
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    if (!item)
        return;
    // The list loads once the click is over.
    CallAfter([this, id = item->GetID()] { OnShortcutLink(id); });
}

bool CGiftSearchOptionPane::OnShortcutLink(int id)
{
    if (id < 1 || id > kGiftShortcutLinkCount)
        return false;
    // The record is sent as it was made and is not read back from the controls, so the search does
    // not depend on how the controls show it.
    GiftSearchParam param = GiftShortcutSearchParam(id, SearchPageSize());
    ApplySearchParam(param);
    return Send(param);
}

bool CGiftSearchOptionPane::BuildSearchParam(GiftSearchParam& param) const
{
    // The form collects selected values and raw texts, page number and page size included. Turning
    // them into a record is left to BuildGiftSearchParam, so the texts are not checked here.
    GiftSearchForm form;
    form.expressCode = SelectedCode(m_express);
    form.goodsCode = SelectedCode(m_goods);
    form.consignStatus = SelectedData(m_consign, 0);
    form.areaSet = SelectedData(m_areaSet, 0);
    form.sort = SelectedData(m_order, 0);
    form.timeBasis = SelectedData(m_timeBasis, 0);
    m_range.ReadBounds(form.fromDate, form.fromTime, form.toDate, form.toTime);
    form.pageNo = m_pageNo->GetValue().ToStdWstring();
    form.pageSize = m_pageSize->GetValue().ToStdWstring();
    if (!BuildGiftSearchParam(form, AreaSetStatesOf(m_services.areas), param)) {
        LogError("gift search: the provinces of area set %d could not be read", form.areaSet);
        return false;
    }
    return true;
}

void CGiftSearchOptionPane::ApplySearchParam(const GiftSearchParam& param)
{
    SelectCode(m_express, param.expressCode);
    SelectCode(m_goods, param.goodsCode);
    SelectData(m_consign, param.consignStatus);
    SelectData(m_order, param.sort);
    SelectData(m_timeBasis, param.timeBasis);
    m_areaSet->SetSelection(0);
    m_range.UncheckPreset();
    // Only the first ten characters of each bound, its date part, go into the date boxes. The
    // record's time part is dropped, since SetDayTimes writes the times. A shorter or empty text
    // is passed on as it is, because substr from 0 cannot throw.
    m_range.FromDate()->SetValue(wxString(param.start.substr(0, 10)));
    m_range.ToDate()->SetValue(wxString(param.end.substr(0, 10)));
    m_range.SetDayTimes();
    m_pageNo->ChangeValue(wxString::Format("%d", param.page));
    m_pageSize->ChangeValue(wxString::Format("%d", param.pageSize));
}

bool CGiftSearchOptionPane::OnSearch()
{
    GiftSearchParam param;
    if (!BuildSearchParam(param)) {
        // Without its provinces the search would list every province.
        m_tell(L"读取收货省份快捷选项失败，没有查询");
        return false;
    }
    // Marks a search by conditions, as against the pasted number lists that the other pane sends
    // in the same record type.
    param.lookupKind = GiftLookupKind::Condition;
    return Send(param);
}

// The record's address travels as an integer, and both callers keep the record on their stack. A
// receiver must therefore finish with it or copy it before SendSearchRecord returns.
bool CGiftSearchOptionPane::Send(GiftSearchParam& param)
{
    // A parent of another type gives null here, and the result is then false with nothing sent.
    auto* pane = dynamic_cast<CDShortcutBarPane*>(GetParent());
    return pane && pane->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&param));
}
