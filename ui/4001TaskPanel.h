#pragma once

// C4001TaskPanel: a task panel that tells its owner each time the text of its
// edit box 0x4001 changes (the TaskPanelEditChanged notification, wParam and
// lParam 0). Nothing is sent while the owner is not set. UI thread only.

#include "ui/DTaskPanel.h"

class C4001TaskPanel : public CDTaskPanel {
public:
    static constexpr int kEditId = 0x4001;

    C4001TaskPanel(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxVSCROLL);
    /// Set by the dialog that made the panel once its controls exist; not owned.
    void SetOwner(wxWindow* owner) { m_owner = owner; }

private:
    void OnEditChanged(wxCommandEvent& event);
    wxWindow* m_owner = nullptr;
};
