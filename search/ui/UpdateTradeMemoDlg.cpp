/*
 * Asks for a memo text and whether it replaces or extends the present one. The setters only store
 * texts that OnInitDialog puts into the controls, so they must be called before the dialog is
 * initialised; OnOk copies the choice and the text back into the members.
 */
#include "search/ui/UpdateTradeMemoDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {
constexpr int kMargin = 8;
} // namespace

CUpdateTradeMemoDlg::CUpdateTradeMemoDlg(wxWindow* parent)
    : CResizeDialog(parent, kTemplateId, L"修改订单备注")
{
}

void CUpdateTradeMemoDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(m_titleText);
    // wxRB_GROUP opens the group and the next button joins it, so checking one clears the other.
    m_replace = new wxRadioButton(this, kReplaceId, L"修改备注内容", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_append = new wxRadioButton(this, kAppendId, L"追加备注内容");
    m_replace->SetValue(true);
    m_edit =
        new wxTextCtrl(this, kMemoId, m_memo, wxDefaultPosition, wxSize(360, 160), wxTE_MULTILINE);
    m_ok = new wxButton(this, wxID_OK, L"确定");
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });

    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    radios->Add(m_replace, 0, wxRIGHT, kMargin);
    radios->Add(m_append);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_ok, 0, wxRIGHT, kMargin);
    buttons->Add(new wxButton(this, wxID_CANCEL, L"取消"));
    wxSizer* content = ContentSizer();
    // Without a scope text no label is made and ScopeLabel() stays null.
    if (!m_scopeText.empty()) {
        m_scope = new wxStaticText(this, wxID_ANY, m_scopeText);
        m_scope->SetForegroundColour(*wxRED);
        content->Add(m_scope, 0, wxLEFT | wxRIGHT | wxTOP, kMargin);
    }
    content->Add(radios, 0, wxALL, kMargin);
    content->Add(m_edit, 1, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    content->Add(buttons, 0, wxALIGN_RIGHT | wxALL, kMargin);
    content->SetSizeHints(this);
}

void CUpdateTradeMemoDlg::OnOk()
{
    // Both members change before the empty check, so after a refused OK and a cancel Memo() no
    // longer holds the start text.
    m_mode = m_append->GetValue() ? 1 : 0;
    m_memo = m_edit->GetValue().ToStdWstring();
    if (m_memo.empty()) {
        ShowDialogMessage(m_message, this, L"请输入备注详情", L"提示", wxOK);
        return;
    }
    EndModal(wxID_OK);
}
