/*
 * Asks for a shop, order numbers, a memo and a flag to apply to them. OnInitDialog builds the
 * controls, reusing the list helpers of the import dialog. OnStart reads them into the result
 * members, warns and stays open when something needed is missing, and otherwise closes with
 * wxID_OK. The order text is handed over as typed, without being split here.
 */
#include "search/ui/InputUpdateSellerMemoParamDlg.h"

#include "search/SellerFlagChoices.h"
#include "search/ui/ImportUpdateSellerMemoParamDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kMargin = 8;
} // namespace

CInputUpdateSellerMemoParamDlg::CInputUpdateSellerMemoParamDlg(wxWindow* parent,
                                                               std::vector<std::wstring> shops)
    : CResizeDialog(parent, kTemplateId, L"修改订单备注和旗帜"), m_shopNicks(std::move(shops))
{
}

void CInputUpdateSellerMemoParamDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    if (!m_titleText.empty())
        SetTitle(m_titleText);
    // Resizing: the shop list widens, the order numbers grow both ways, the
    // memo and flag rows keep to the bottom and widen, the button stays
    // bottom right.
    auto* shopRow = new wxBoxSizer(wxHORIZONTAL);
    shopRow->Add(new wxStaticText(this, wxID_ANY, L"选择店铺："), 0, wxALIGN_CENTER_VERTICAL);
    m_shops = new wxChoice(this, kShopId);
    FillShopChoices(m_shops, m_shopNicks);
    shopRow->Add(m_shops, 1, wxLEFT, kMargin);
    m_orders = new wxTextCtrl(this, kOrderNumbersId, wxEmptyString, wxDefaultPosition,
                              wxSize(420, 200), wxTE_MULTILINE);
    m_memoEdit = new wxTextCtrl(this, kMemoId, wxEmptyString, wxDefaultPosition, wxSize(-1, 60),
                                wxTE_MULTILINE);
    m_flags = new wxChoice(this, kFlagId);
    FillSellerFlagChoices(m_flags);
    m_start = new wxButton(this, kStartId, L"开始");
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });

    wxSizer* content = ContentSizer();
    content->Add(shopRow, 0, wxEXPAND | wxALL, kMargin);
    content->Add(new wxStaticText(this, wxID_ANY, L"输入订单号(多个用逗号或换行分隔)："), 0,
                 wxLEFT | wxRIGHT, kMargin);
    // The one item with proportion 1, so extra height goes to the order numbers while the other
    // rows keep theirs.
    content->Add(m_orders, 1, wxEXPAND | wxALL, kMargin);
    content->Add(new wxStaticText(this, kMemoLabelId, L"输入订单备注(可为空则不修改)："), 0,
                 wxLEFT | wxRIGHT, kMargin);
    content->Add(m_memoEdit, 0, wxEXPAND | wxALL, kMargin);
    content->Add(new wxStaticText(this, kFlagLabelId, L"选择旗帜："), 0, wxLEFT | wxRIGHT, kMargin);
    content->Add(m_flags, 0, wxEXPAND | wxALL, kMargin);
    content->Add(m_start, 0, wxALIGN_RIGHT | wxALL, kMargin);
    // Fits the window to its content and makes that the minimum size, so it has to come after the
    // last Add.
    content->SetSizeHints(this);
}

void CInputUpdateSellerMemoParamDlg::OnStart()
{
    // Goes through m_message with the current window title, so a title set by the opener shows on
    // the warnings too.
    auto warn = [this](const wchar_t* text) {
        ShowDialogMessage(m_message, this, text, GetTitle(), wxOK | wxICON_WARNING);
    };
    if (m_shops->GetSelection() == wxNOT_FOUND) {
        warn(L"请选择备注订单的店铺");
        return;
    }
    // Members are written while the checks are still running; after a refused start they may hold
    // values from that attempt.
    m_shopNick = m_shops->GetStringSelection().ToStdWstring();
    m_flag = SelectedFlag(m_flags);
    m_orderText = m_orders->GetValue().ToStdWstring();
    if (m_orderText.empty()) {
        warn(L"请输入订单号");
        return;
    }
    m_memo = m_memoEdit->GetValue().ToStdWstring();
    // One of the two is enough: an empty memo with a chosen flag passes, and so does a memo with
    // the flag left at the first entry. Both left alone would change nothing.
    if (m_memo.empty() && m_flag == kSellerFlagUnchanged) {
        warn(L"备注信息和旗帜，不能同时为空，必须选择一样修改");
        return;
    }
    EndModal(wxID_OK);
}
