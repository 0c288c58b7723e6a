#pragma once

// The in-place edit box a markup list opens over an item on double click:
// multi-line, showing the item's plain text so it can be selected and
// copied. It closes itself when it loses the focus.

#include <wx/textctrl.h>

class CListBoxEdit : public wxTextCtrl {
public:
    CListBoxEdit(wxWindow* parent, const wxRect& rect, const wxString& text);

private:
    void OnKillFocus(wxFocusEvent& event);
};
