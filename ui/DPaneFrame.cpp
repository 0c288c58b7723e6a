/*
 * Creates the pane as a plain panel; subclasses may override this.
 */
#include "ui/DPaneFrame.h"

wxIMPLEMENT_ABSTRACT_CLASS(CDPaneFrame, wxPanel);

bool CDPaneFrame::CreateFrame(wxWindow* parent, wxWindowID id)
{
    return wxPanel::Create(parent, id);
}
