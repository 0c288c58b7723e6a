/*
 * Builds the pane window first, since the factory needs it as the form's parent, then stretches
 * the form over it.
 */
#include "ui/SearchShortcutPane.h"

#include <wx/sizer.h>

bool CSearchShortcutPane::Create(CDShortcutBar* bar, const FormFactory& makeForm)
{
    if (!makeForm || !CDShortcutBarPane::Create(bar, L"查询"))
        return false;
    m_form = makeForm(this);
    if (!m_form)
        return false;
    m_form->Show();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_form, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}
