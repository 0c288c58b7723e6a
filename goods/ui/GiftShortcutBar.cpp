/*
 * Builds two alike groups of an edit box and a button and turns the pasted text into a lookup
 * record. One builder and one handler serve both groups, and the button's id tells them apart. The
 * text goes through BuildGiftLookupList, then GiftLookupSearchParam, then SendSearchRecord. Create
 * has to succeed before OnLookup is used, since it sets up the message function and the edit
 * boxes.
 */
#include "goods/ui/GiftShortcutBar.h"

#include "goods/GiftSearchForm.h"
#include "ui/WorkspaceServices.h"

#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

CGiftShortcutBar::CGiftShortcutBar(wxWindow* parent, wxWindowID id) : CDShortcutBar(parent, id)
{
    SetName(L"发货管理导航");
}

bool CGiftPreciseSearchShortcutPane::Create(CDShortcutBar* bar)
{
    // The base call comes first because the sizer and the groups need an existing window.
    if (!CDShortcutBarPane::Create(bar, L"对账查询"))
        return false;
    // This replaces any function set earlier, so SetMessageFunction takes effect only after
    // Create.
    m_tell = [this](const wxString& text) {
        wxMessageBox(text, L"提示", wxOK | wxICON_WARNING, this);
    };
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // AddGroup reaches this sizer through GetSizer, so it must be set before the first group is
    // added.
    SetSizer(sizer);
    m_waybillGroup = AddGroup(kWaybillGroupId, L"快递单号查询", L"多个快递单号之间回车换行",
                              kWaybillEditId, kWaybillSearchId);
    m_orderGroup = AddGroup(kOrderGroupId, L"订单号查询", L"多个订单号之间回车换行", kOrderEditId,
                            kOrderSearchId);
    // A toggled group changes its height, so the pane is laid out again; wxCP_NO_TLW_RESIZE keeps
    // wx from resizing the top-level window for it.
    Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent&) { Layout(); });
    return true;
}

wxCollapsiblePane* CGiftPreciseSearchShortcutPane::AddGroup(int groupId, const wxString& caption,
                                                            const wxString& tooltip, int editId,
                                                            int buttonId)
{
    // Both groups start closed.
    auto* group = new wxCollapsiblePane(this, groupId, caption, wxDefaultPosition, wxDefaultSize,
                                        wxCP_NO_TLW_RESIZE);
    group->SetToolTip(tooltip);
    wxWindow* body = group->GetPane();
    auto* edit = new wxTextCtrl(body, editId, wxEmptyString, wxDefaultPosition, wxSize(190, 290),
                                wxTE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN);
    edit->SetToolTip(tooltip);
    auto* button = new wxButton(body, buttonId, L"查询", wxDefaultPosition, wxSize(110, 30));
    button->Bind(wxEVT_BUTTON, [this, buttonId](wxCommandEvent&) { OnLookup(buttonId); });
    auto* bodySizer = new wxBoxSizer(wxVERTICAL);
    bodySizer->Add(edit, 1, wxEXPAND | wxALL, 4);
    bodySizer->Add(button, 0, wxLEFT | wxBOTTOM, 4);
    body->SetSizer(bodySizer);
    GetSizer()->Add(group, 0, wxEXPAND | wxALL, 2);
    return group;
}

bool CGiftPreciseSearchShortcutPane::OnLookup(int buttonId)
{
    const bool waybills = buttonId == kWaybillSearchId;
    if (!waybills && buttonId != kOrderSearchId)
        return false;
    const wxString text = Edit(waybills ? kWaybillEditId : kOrderEditId)->GetValue();
    if (text.empty()) {
        m_tell(waybills ? L"请输入要查询的运单号" : L"请输入要查询的包裹ID");
        return false;
    }
    // A box with text in it can still yield an empty list, hence the second check with its own
    // message.
    std::wstring list = BuildGiftLookupList(text.ToStdWstring());
    if (list.empty()) {
        m_tell(waybills ? L"请输入有效的运单号" : L"请输入有效的包裹ID");
        return false;
    }
    GiftSearchParam param =
        GiftLookupSearchParam(waybills ? GiftLookupKind::Waybills : GiftLookupKind::Orders,
                              std::move(list), SearchPageSize());
    // The record is a local passed by address, so it is valid only until this call returns.
    return SendSearchRecord(reinterpret_cast<std::uintptr_t>(&param));
}

wxTextCtrl* CGiftPreciseSearchShortcutPane::Edit(int editId) const
{
    // FindWindow also searches nested children, which is how it reaches a box inside a group. An
    // id of another kind of control gives null.
    return dynamic_cast<wxTextCtrl*>(FindWindow(editId));
}

wxButton* CGiftPreciseSearchShortcutPane::SearchButton(int buttonId) const
{
    return dynamic_cast<wxButton*>(FindWindow(buttonId));
}

wxCollapsiblePane* CGiftPreciseSearchShortcutPane::Group(int groupId) const
{
    return groupId == kWaybillGroupId ? m_waybillGroup
           : groupId == kOrderGroupId ? m_orderGroup
                                      : nullptr;
}
