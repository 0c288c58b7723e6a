#pragma once

// CDPaneFrame: the base of the frame windows a CDSplitterWnd hosts in its
// right-hand pane. Subclasses are made by class (wxClassInfo), so each one
// declares itself with wxDECLARE_DYNAMIC_CLASS / wxIMPLEMENT_DYNAMIC_CLASS.

#include <wx/panel.h>

class CDPaneFrame : public wxPanel {
public:
    /// Creates the window; false when it cannot be made.
    virtual bool CreateFrame(wxWindow* parent, wxWindowID id);
    /// Runs once after the frame was created and placed.
    virtual void OnInitialUpdate() {}

    wxDECLARE_ABSTRACT_CLASS(CDPaneFrame);
};
