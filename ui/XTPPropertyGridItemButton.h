#pragma once

// CXTPPropertyGridItemButton: a property grid item that is a push button.
// Its value cell shows the caption with a button; pressing it runs the
// item's action (the managers open a further dialog from it). UI thread only.

#include <functional>
#include <wx/propgrid/props.h>

class CXTPPropertyGridItemButton : public wxStringProperty {
public:
    CXTPPropertyGridItemButton(const wxString& label, const wxString& name,
                               std::function<void()> onPressed);

    const wxPGEditor* DoGetEditorClass() const override;
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override;
    /// What the button does; also for tests.
    void Press();

private:
    std::function<void()> m_onPressed;
};
