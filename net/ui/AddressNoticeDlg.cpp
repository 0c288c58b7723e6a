/*
 * Shows a notice with an address in a read-only field, plus a button that hands the address to the
 * supplied clipboard and one that closes the dialog.
 */
#include "net/ui/AddressNoticeDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CAddressNoticeDlg::CAddressNoticeDlg(wxWindow* parent, const wxString& text,
                                     const wxString& address, TextClipboard clipboard)
    : wxDialog(parent, wxID_ANY, wxString(L"提示"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      m_clipboard(std::move(clipboard))
{
    constexpr int kMargin = 10;
    m_address =
        new wxTextCtrl(this, wxID_ANY, address, wxDefaultPosition, wxSize(460, -1), wxTE_READONLY);
    // With no standard id, this button does not end the dialog; only the handler bound below runs.
    auto* copy = new wxButton(this, wxID_ANY, wxString(L"复制"));
    auto* ok = new wxButton(this, wxID_OK, wxString(L"确定"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(copy, 0, wxRIGHT, kMargin);
    buttons->Add(ok, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALL, kMargin);
    sizer->Add(m_address, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizerAndFit(sizer);
    // There is no Cancel button, so Escape and the close box are made to act as OK.
    SetEscapeId(wxID_OK);
    copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); });
    m_address->SetFocus();
    // With focus and selection set, the address can be copied from the keyboard at once.
    m_address->SelectAll();
    CentreOnParent();
}

void CAddressNoticeDlg::OnCopy()
{
    // Without a write function the button does nothing. The whole field is copied, whatever is
    // selected.
    if (m_clipboard.write)
        m_clipboard.write(m_address->GetValue());
}
