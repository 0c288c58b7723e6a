/*
 * Lets the user pick one of eleven flags and returns its number, which is the position of the
 * radio button. OnInitDialog builds the buttons and OnOk scans them; m_flag is written just before
 * the dialog ends with wxID_OK, so a cancelled dialog still reports -1.
 */
#include "search/ui/UpdateTradeFlagDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kMargin = 8;
// The position is the flag number, so the order matters, and there must be one caption for each id
// from 1370 to 1380.
const wchar_t* const kCaptions[] = {L"灰旗", L"红旗", L"黄旗", L"绿旗", L"蓝旗", L"紫旗",
                                    L"橙色", L"浅蓝", L"浅粉", L"深绿", L"桃红"};
} // namespace

CUpdateTradeFlagDlg::CUpdateTradeFlagDlg(wxWindow* parent)
{
    Create(parent, kTemplateId, L"修改订单旗帜");
}

void CUpdateTradeFlagDlg::OnInitDialog()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, L"『以下操作，会同步修改订单旗帜到网上』"), 0,
               wxALL, kMargin);
    auto* grid = new wxGridSizer(4, kMargin, kMargin);
    // A radio group always has one button checked: a hidden first one holds
    // the check until the user chooses a flag.
    auto* none = new wxRadioButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    none->SetValue(true);
    none->Hide();
    // Flag 3 gets id 1373 and the caption "绿旗". Without wxRB_GROUP these buttons join the hidden
    // one's group.
    for (int flag = 0; flag <= kLastRadioId - kFirstRadioId; ++flag) {
        m_radios[flag] = new wxRadioButton(this, kFirstRadioId + flag, kCaptions[flag]);
        grid->Add(m_radios[flag]);
    }
    sizer->Add(grid, 0, wxALL, kMargin);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, L"确定");
    buttons->Add(m_ok, 0, wxRIGHT, kMargin);
    buttons->Add(new wxButton(this, wxID_CANCEL, L"取消"));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, kMargin);
    SetSizerAndFit(sizer);
    // The event is not skipped, so wxDialog's own OK handling does not close the dialog when no
    // flag is chosen.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
}

void CUpdateTradeFlagDlg::OnOk()
{
    for (int flag = 0; flag <= kLastRadioId - kFirstRadioId; ++flag) {
        if (m_radios[flag]->GetValue()) {
            m_flag = flag;
            EndModal(wxID_OK);
            return;
        }
    }
    ShowDialogMessage(m_message, this, L"请选择要修改的旗帜", GetTitle(), wxOK);
}
