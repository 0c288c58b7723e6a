/*
 * Builds the search form, gives it its defaults and turns its state into a PackageSearchParam.
 * Construction creates the controls, fills them and then restores the groups' open states, which
 * the destructor saves again. The search button reads the controls through BuildSearchParam, while
 * a quick link derives its record from its id; both end in Send, which hands the record to the
 * parent pane. The link panel is rebuilt by LoadQuickOperations at start and after the manager
 * reports a change.
 */
#include "packages/ui/PackageSearchOptionPane.h"

#include "common/Log.h"
#include "common/ShortcutLinkSource.h"
#include "common/WindowMessages.h"
#include "db/CppSQLite3.h"
#include "packages/PackageSearchRecords.h"
#include "search/ui/ChoiceData.h"
#include "ui/DShortcutBar.h"
#include "ui/DTaskPanel.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"
#include "ui/WorkspaceServices.h"

#include <ctime>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// An entry's shown text and the number stored with it. The search form receives the number, so
// entries can be reordered without changing what they mean.
struct ChoiceItem {
    const wchar_t* text;
    int data;
};

// The numbers do not follow the positions: the second entry, "未发货", carries 2 and the third
// carries 1.
const ChoiceItem kConsignStates[] = {{L"发货状态", 0}, {L"未发货", 2}, {L"已发货", 1}};
const ChoiceItem kWaybillStates[] = {{L"面单打印状态", 0}, {L"面单已打印", 1}, {L"面单未打印", 2}};
// The printed and unprinted states are 3 and 4 here, against 1 and 2 for the waybill, so the two
// tables cannot share numbers.
const ChoiceItem kInvoiceStates[] = {
    {L"货单打印状态", 0}, {L"发货单已打印", 3}, {L"发货单未打印", 4}};
const ChoiceItem kTimeColumns[] = {
    {L"按快递单打印时间", 4}, {L"按发货单打印时间", 5}, {L"按包裹生成时间", 1}, {L"按发货时间", 6}};
const ChoiceItem kOrders[] = {{L"降序", 0}, {L"升序", 1}};

// N is deduced from the array, so a table can grow without a count to update. `selected` is
// matched by text and must equal one of the entries, or the default is not selected.
template <size_t N>
void Fill(wxChoice* choice, const ChoiceItem (&items)[N], const wchar_t* selected)
{
    choice->Clear();
    for (const ChoiceItem& item : items)
        AppendWithData(choice, item.text, item.data);
    choice->SetStringSelection(selected);
}

// In the order of the form: custom time, other options, quick operations.
const SearchPaneGroup kGroups[] = {
    {CPackageSearchOptionPane::kCustomTimeId, "package_search_customtime", L"自定义时间区间 <<",
     L"自定义时间区间 >>"},
    {CPackageSearchOptionPane::kOtherOptionsId, "package_search_otheroptions", L"其他选项 <<",
     L"其他选项 >>"},
    {CPackageSearchOptionPane::kQuickGroupId, "package_search_operlnk", L"快捷操作 <<",
     L"快捷操作 >>"},
};

} // namespace

// `pane` becomes the parent window, where Send later looks for a CDShortcutBarPane; under any
// other parent the form shows but sends nothing.
CPackageSearchOptionPane::CPackageSearchOptionPane(wxWindow* pane,
                                                   PackageSearchPaneServices services)
    : wxScrolledWindow(pane, CSearchShortcutPane::kFormId, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL),
      m_services(std::move(services)),
      m_tell([this](const wxString& text) { wxMessageBox(text, L"提示", wxOK, this); })
{
    // Runs ahead of InitControls, whose LoadQuickOperations reads the links of the same command
    // type. The hook may be unset.
    if (const auto& sync = GetWorkspaceServices().syncQuickSearchRows)
        sync(kQuickSearchCmdType);
    BuildControls();
    InitControls();
    // Needs the groups that BuildControls added to m_groups.
    for (int id : m_groups.Ids())
        SetGroupExpanded(id, m_groups.StoredExpanded(id));
}

CPackageSearchOptionPane::~CPackageSearchOptionPane()
{
    // The group panes still exist here: wxWidgets destroys child windows in the base class
    // destructor, after this body.
    m_groups.Save();
}

void CPackageSearchOptionPane::BuildControls()
{
    // A horizontal step of 0 leaves only vertical scrolling, in steps of 10 pixels.
    SetScrollRate(0, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Puts two controls on one line, dividing its width by the shares: 2 and 1 give the left one
    // about two thirds.
    auto pair = [&](wxWindow* left, wxWindow* right, int leftShare, int rightShare) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(left, leftShare, wxRIGHT, 4);
        line->Add(right, rightShare);
        sizer->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    };
    auto* views = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new radio group, which m_showBatches joins by being created next without
    // the flag.
    m_showPackages = new wxRadioButton(this, kShowPackagesId, L"显示包裹", wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    m_showBatches = new wxRadioButton(this, kShowBatchesId, L"显示批次");
    views->Add(m_showPackages, 0, wxRIGHT, 8);
    views->Add(m_showBatches, 0);
    sizer->Add(views, 0, wxALL, 4);
    m_express = new wxChoice(this, kExpressId);
    m_consign = new wxChoice(this, kConsignId);
    pair(m_express, m_consign, 1, 1);
    m_waybillPrint = new wxChoice(this, kWaybillPrintId);
    m_invoicePrint = new wxChoice(this, kInvoicePrintId);
    pair(m_waybillPrint, m_invoicePrint, 1, 1);
    m_timeColumn = new wxChoice(this, kTimeColumnId);
    m_order = new wxChoice(this, kOrderId);
    pair(m_timeColumn, m_order, 2, 1);

    sizer->Add(m_range.CreatePresets(this), 0, wxALL, 4);
    auto group = [&](int index) {
        wxCollapsiblePane* pane = m_groups.Add(this, kGroups[index]);
        // Only the last group, the quick operations, takes the spare height.
        sizer->Add(pane, index == 2 ? 1 : 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
        return pane;
    };
    // Contents belong to the inner window from GetPane(); children of the collapsible pane itself
    // would not fold with it.
    m_range.CreateBounds(group(0)->GetPane());

    wxWindow* other = group(1)->GetPane();
    auto* otherSizer = new wxBoxSizer(wxVERTICAL);
    m_areaSet = new wxChoice(other, kAreaSetId);
    otherSizer->Add(m_areaSet, 0, wxEXPAND | wxBOTTOM, 4);
    auto* page = new wxBoxSizer(wxHORIZONTAL);
    // The validator filters typed characters but does not demand any, so the field can be empty
    // when it is read.
    m_pageNo = new wxTextCtrl(other, kPageNoId, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    m_pageSize = new wxTextCtrl(other, kPageSizeId, wxEmptyString, wxDefaultPosition,
                                wxSize(60, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    page->Add(new wxStaticText(other, 1048, L"第"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    page->Add(m_pageNo, 0, wxRIGHT, 4);
    page->Add(new wxStaticText(other, 1051, L"页,每页"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    page->Add(m_pageSize, 0);
    otherSizer->Add(page, 0);
    other->SetSizer(otherSizer);

    // Created between the second and third groups, which places it above the quick operations in
    // both layout and tab order.
    m_search = new wxButton(this, kSearchId, L"查询");
    sizer->Add(m_search, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);

    wxWindow* quick = group(2)->GetPane();
    m_quickPanel = new CDTaskPanel(quick, kQuickPanelId);
    m_quickPanel->SetTheme(6);
    // Clicks in the panel arrive here as window messages, handled by OnQuickPanelMessage.
    m_quickPanel->SetNotifyWindow(this);
    m_quickPanel->SetMinSize(wxSize(-1, 200));
    auto* quickSizer = new wxBoxSizer(wxVERTICAL);
    quickSizer->Add(m_quickPanel, 1, wxEXPAND);
    quick->SetSizer(quickSizer);
    SetSizer(sizer);

    m_search->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); });
    BindAreaSetManager(*this, *m_areaSet, m_services.areas);
    m_showPackages->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnViewChanged(); });
    m_showBatches->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnViewChanged(); });
    // Only the custom time group has a follow-up: m_range must learn whether its bounds are open.
    m_groups.Follow(*this, [this](int id, bool expanded) {
        if (id == kCustomTimeId)
            m_range.OnCustomTimeToggled(expanded);
    });
    Bind(DAX_EVT_WINDOW_MESSAGE, &CPackageSearchOptionPane::OnQuickPanelMessage, this);
}

void CPackageSearchOptionPane::InitControls()
{
    // Setting a radio button from code raises no event, so OnViewChanged is called by hand to
    // bring the area set choice in line.
    m_showPackages->SetValue(true);
    OnViewChanged();
    LoadExpressNames();
    Fill(m_consign, kConsignStates, L"未发货");
    Fill(m_waybillPrint, kWaybillStates, L"面单打印状态");
    Fill(m_invoicePrint, kInvoiceStates, L"货单打印状态");
    LoadAreaSets();
    Fill(m_timeColumn, kTimeColumns, L"按包裹生成时间");
    Fill(m_order, kOrders, L"降序");
    m_range.CheckPreset(kPresetToday);
    // ChangeValue sets the text without raising a text event.
    m_pageNo->ChangeValue("1");
    m_pageSize->ChangeValue("2000");
    LoadQuickOperations();
}

void CPackageSearchOptionPane::LoadExpressNames()
{
    m_express->Clear();
    AppendWithData(m_express, L"所有快递公司", 0);
    // Companies are numbered from 1 because 0 stands for all of them. Without the callback, that
    // first entry is the only one.
    if (m_services.expressNames) {
        int index = 1;
        for (const std::wstring& name : m_services.expressNames())
            AppendWithData(m_express, wxString(name), index++);
    }
    m_express->SetSelection(0);
}

void CPackageSearchOptionPane::LoadAreaSets()
{
    FillAreaSetChoice(*m_areaSet, m_services.areas);
}

// Disabling keeps the selection, so it is back in use when packages are shown again.
// BuildSearchParam reads it in either view.
void CPackageSearchOptionPane::OnViewChanged()
{
    // Batches have no receiver.
    m_areaSet->Enable(m_showPackages->GetValue());
}

void CPackageSearchOptionPane::RunPreset(int preset)
{
    m_range.RunPreset(preset);
}

// Gives null for an id that is not one of the choices, such as kPageNoId. The window keeps
// ownership of the control.
wxChoice* CPackageSearchOptionPane::Combo(ControlId id) const
{
    switch (id) {
    case kExpressId:
        return m_express;
    case kConsignId:
        return m_consign;
    case kWaybillPrintId:
        return m_waybillPrint;
    case kInvoicePrintId:
        return m_invoicePrint;
    case kTimeColumnId:
        return m_timeColumn;
    case kOrderId:
        return m_order;
    case kAreaSetId:
        return m_areaSet;
    default:
        return nullptr;
    }
}

void CPackageSearchOptionPane::SetGroupExpanded(int groupId, bool expanded)
{
    m_groups.SetExpanded(groupId, expanded);
}

void CPackageSearchOptionPane::LoadQuickOperations()
{
    // Starting from an empty panel makes repeated calls replace the links instead of adding them
    // twice.
    m_quickPanel->RemoveAllGroups();
    CDTaskPanelGroup* group = m_quickPanel->AddGroup(L"快捷操作");
    std::vector<ShortcutLinkRow> rows;
    try {
        // A failed read leaves `rows` empty, and the code below still adds the manage button.
        rows = ReadShortcutLinks(kQuickSearchCmdType);
    } catch (const CppSQLite3Exception& error) {
        // The pane still searches; only the links are missing.
        LogError("package search: the quick operations could not be read: %s",
                 error.errorMessage());
    }
    for (const ShortcutLinkRow& row : rows) {
        if (row.cmdid <= 0)
            continue;
        // The command id becomes the item's id, which OnQuickPanelMessage reads back on a click.
        // The manage button shares this id space, so no link may use kQuickManageId.
        auto link =
            std::make_unique<CTaskPanelLinkItem>(row.cmdid, wxString(row.text), wxString(row.desc));
        link->SetTextColor(*wxBLUE);
        group->AddItem(std::move(link));
        group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    }
    auto* manage = new CTaskPanelButtonItem;
    // After a successful Create the button is left to the group; only a failed one is deleted
    // here.
    if (!manage->Create(group, L"快捷菜单管理", wxRect(0, 0, 120, 26), kQuickManageId))
        delete manage;
    m_quickPanel->Reposition();
}

void CPackageSearchOptionPane::OnQuickPanelMessage(CWindowMessageEvent& event)
{
    // Other messages are skipped so that further handlers still see them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    event.SetResult(1);
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    if (!item)
        return;
    // The id is copied now because the deferred call may run after a rebuild has removed the item.
    const int id = item->GetID();
    // The button notifies on mouse-down, and the panel is rebuilt after the
    // manager: both run once the click is over.
    if (id == kQuickManageId)
        CallAfter([this] { ManageQuickOperations(); });
    else
        CallAfter([this, id] { OnQuickOperation(id); });
}

void CPackageSearchOptionPane::ManageQuickOperations()
{
    const auto& manage = GetWorkspaceServices().manageQuickSearches;
    // The panel is reloaded only when the manager returns true; otherwise the present links stay.
    if (manage && manage(this, kQuickSearchCmdType))
        LoadQuickOperations();
}

bool CPackageSearchOptionPane::OnQuickOperation(int id)
{
    // The record comes from the id, the current time and SearchPageSize(); no control is read
    // directly here.
    PackageSearchParam param =
        PackageQuickSearchParam(id, static_cast<TimeValue>(std::time(nullptr)), SearchPageSize());
    return Send(param);
}

bool CPackageSearchOptionPane::BuildSearchParam(PackageSearchParam& param) const
{
    PackageSearchForm form;
    form.showBatches = m_showBatches->GetValue();
    form.expressSelection = m_express->GetSelection();
    // Both "all companies" (0) and no selection (-1) give an empty name; selection 2 gives the
    // second company's name.
    form.expressText = form.expressSelection >= 1
                           ? m_express->GetString(form.expressSelection).ToStdWstring()
                           : std::wstring();
    // These take the stored numbers, not the positions: the default "未发货" sits at position 1 but
    // yields 2.
    form.consignState = SelectedData(m_consign, 0);
    form.waybillPrintState = SelectedData(m_waybillPrint, 0);
    form.invoicePrintState = SelectedData(m_invoicePrint, 0);
    form.areaSet = SelectedData(m_areaSet, 0);
    form.sortOrder = SelectedData(m_order, 0);
    form.timeColumn = SelectedData(m_timeColumn, 0);
    m_range.ReadBounds(form.fromDate, form.fromTime, form.toDate, form.toTime);
    form.pageNo = m_pageNo->GetValue().ToStdWstring();
    form.pageSize = m_pageSize->GetValue().ToStdWstring();
    // The area set is resolved to its provinces here. After a false return `param` must not be
    // sent.
    if (!BuildPackageSearchParam(form, AreaSetStatesOf(m_services.areas), param)) {
        LogError("package search: the provinces of area set %d could not be read", form.areaSet);
        return false;
    }
    return true;
}

bool CPackageSearchOptionPane::OnSearch()
{
    PackageSearchParam param;
    if (!BuildSearchParam(param)) {
        // Without its provinces the search would list every province.
        m_tell(L"读取收货省份快捷选项失败，没有查询");
        return false;
    }
    return Send(param);
}

// Passes the address of the caller's local record as an integer, so it is valid only until the
// caller returns. The result is false when the parent is not a CDShortcutBarPane or when the pane
// itself reports false.
bool CPackageSearchOptionPane::Send(PackageSearchParam& param)
{
    auto* pane = dynamic_cast<CDShortcutBarPane*>(GetParent());
    return pane && pane->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&param));
}
