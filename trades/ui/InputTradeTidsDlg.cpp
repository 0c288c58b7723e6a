/*
 * Asks for a shop and trade ids and hands them back as text. The controls are created in
 * OnInitDialog, so their pointers are null until then, and the title must be set before. OnOk
 * checks the input, copies it into members and ends the dialog.
 */
#include "trades/ui/InputTradeTidsDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kMargin = 8;
} // namespace

CInputTradeTidsDlg::CInputTradeTidsDlg(wxWindow* parent, std::vector<std::wstring> shops)
    : CResizeDialog(parent, kTemplateId, L"下载订单详情"), m_shopNicks(std::move(shops))
{
}

void CInputTradeTidsDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    if (!m_titleText.empty())
        SetTitle(m_titleText);
    // The shop list widens; the ids grow both ways; OK stays bottom right.
    auto* shopRow = new wxBoxSizer(wxHORIZONTAL);
    shopRow->Add(new wxStaticText(this, wxID_ANY, L"店铺名称："), 0, wxALIGN_CENTER_VERTICAL);
    m_shops = new wxChoice(this, kShopId);
    for (const std::wstring& nick : m_shopNicks)
        m_shops->Append(nick);
    // The last shop is preselected: with three shops, index 2. With none there is no selection,
    // and OnOk then asks for a shop.
    if (!m_shopNicks.empty())
        m_shops->SetSelection(static_cast<int>(m_shopNicks.size()) - 1);
    shopRow->Add(m_shops, 1, wxLEFT, kMargin);
    m_tids = new wxTextCtrl(this, kTidsId, wxEmptyString, wxDefaultPosition, wxSize(420, 240),
                            wxTE_MULTILINE);
    m_ok = new wxButton(this, wxID_OK, L"确定");
    m_ok->SetDefault();
    // The handler does not skip the event, so the default handling of wxID_OK, which would close
    // the dialog, does not run. Only OnOk closes it, after its checks.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });

    wxSizer* content = ContentSizer();
    content->Add(shopRow, 0, wxEXPAND | wxALL, kMargin);
    content->Add(
        new wxStaticText(this, wxID_ANY, L"输入订单号：（多个订单号之间换行，支持半角逗号相隔）"),
        0, wxLEFT | wxRIGHT, kMargin);
    content->Add(m_tids, 1, wxEXPAND | wxALL, kMargin);
    content->Add(m_ok, 0, wxALIGN_RIGHT | wxALL, kMargin);
    content->SetSizeHints(this);
}

void CInputTradeTidsDlg::OnOk()
{
    auto tell = [this](const wchar_t* text) {
        ShowDialogMessage(m_message, this, text, L"提示", wxOK | wxICON_INFORMATION);
    };
    m_tidText = m_tids->GetValue().ToStdWstring();
    if (m_tidText.empty()) {
        tell(L"请输入订单号");
        return;
    }
    if (m_shops->GetSelection() == wxNOT_FOUND) {
        tell(L"请选择店铺");
        return;
    }
    m_shopNick = m_shops->GetStringSelection().ToStdWstring();
    EndModal(wxID_OK);
}
