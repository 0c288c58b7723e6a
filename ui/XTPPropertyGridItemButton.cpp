/*
 * Turns a text property into a push button: the text-and-button editor draws it, OnEvent catches
 * the click and queues Press, which runs the stored action.
 */
#include "ui/XTPPropertyGridItemButton.h"

#include <wx/propgrid/propgrid.h>

CXTPPropertyGridItemButton::CXTPPropertyGridItemButton(const wxString& label, const wxString& name,
                                                       std::function<void()> onPressed)
    : wxStringProperty(label, name, wxEmptyString), m_onPressed(std::move(onPressed))
{
}

const wxPGEditor* CXTPPropertyGridItemButton::DoGetEditorClass() const
{
    return wxPGEditor_TextCtrlAndButton;
}

bool CXTPPropertyGridItemButton::OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event)
{
    if (event.GetEventType() != wxEVT_BUTTON)
        return false;
    // The dialog the action opens must not run inside the grid's own event.
    grid->CallAfter([this] { Press(); });
    // False reports no value change to the grid; a press alters nothing in the cell.
    return false;
}

void CXTPPropertyGridItemButton::Press()
{
    if (m_onPressed)
        m_onPressed();
}
