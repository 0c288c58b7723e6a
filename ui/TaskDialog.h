#pragma once

// CTaskDialog: the version check's task dialog. A warning icon, the main
// instruction in bold, the content, one command link per answer and the
// footer (the page address). ShowModal gives the chosen link's id, or 0 when
// the dialog was closed without a choice. UI thread only.

#include "common/VersionCheck.h"

#include <wx/dialog.h>

class CTaskDialog : public wxDialog {
public:
    CTaskDialog(wxWindow* parent, const TaskDialogText& text);

    /// The command link of an answer id, or null.
    wxWindow* FindLink(int answerId) const;

private:
    void OnLink(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    std::vector<std::pair<int, wxWindow*>> m_links;
};
