#pragma once

// CAddressNoticeDlg: tells that a page could not be opened in the browser and
// shows its address in a read-only field, selected, to be copied by hand or
// with "复制". Ends with wxID_OK ("确定", Escape or the close box). UI thread only.

#include "net/ui/LoginDialogSupport.h"

#include <wx/dialog.h>

class wxTextCtrl;

class CAddressNoticeDlg : public wxDialog {
public:
    CAddressNoticeDlg(wxWindow* parent, const wxString& text, const wxString& address,
                      TextClipboard clipboard);

    wxTextCtrl* AddressField() const { return m_address; }
    /// "复制": the address to the clipboard.
    void OnCopy();

private:
    TextClipboard m_clipboard;
    wxTextCtrl* m_address;
};
