#pragma once

// Finding and answering the modal dialogs a window under test opens.

#include "tests/ui/UiTestPump.h"

#include <wx/dialog.h>
#include <wx/richmsgdlg.h>
#include <wx/toplevel.h>

namespace daxtest {

/// The top-level dialog of this type that is shown, if any.
template <class Dialog> Dialog* ShownDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

/// Answers the next message box with OK and keeps its text.
class CMessageBoxCatcher {
public:
    CMessageBoxCatcher()
        : m_driver([this] {
              auto* box = ShownDialog<wxRichMessageDialog>();
              if (!box)
                  return false;
              m_message = box->GetMessage();
              box->EndModal(wxID_OK);
              return true;
          })
    {
    }
    bool Done() const { return m_driver.Done(); }
    const wxString& Message() const { return m_message; }

private:
    wxString m_message;
    CModalDriver m_driver;
};

} // namespace daxtest
