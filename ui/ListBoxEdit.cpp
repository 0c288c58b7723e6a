#include "ui/ListBoxEdit.h"

CListBoxEdit::CListBoxEdit(wxWindow* parent, const wxRect& rect, const wxString& text)
    : wxTextCtrl(parent, wxID_ANY, text, rect.GetPosition(), rect.GetSize(),
                 wxTE_MULTILINE | wxBORDER_SIMPLE)
{
    SetFont(parent->GetFont());
    Bind(wxEVT_KILL_FOCUS, &CListBoxEdit::OnKillFocus, this);
}

void CListBoxEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // Not inside the focus handler: the window is still in use there.
    CallAfter([this] { Destroy(); });
}
