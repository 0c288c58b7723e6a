#include "db/ui/QueryResultWindow.h"

#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

CQueryResultFrame::CQueryResultFrame(wxWindow* owner, const std::wstring& html)
    : wxFrame(owner, wxID_ANY, wxString(L"WebFrame"), wxPoint(0, 0), wxSize(800, 600),
              wxDEFAULT_FRAME_STYLE)
{
    m_view = new wxHtmlWindow(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    m_view->SetPage(wxString(html));
}

void ShowQueryResultPage(wxWindow* owner, const std::wstring& html)
{
    auto* frame = new CQueryResultFrame(owner, html);
    frame->Centre();
    frame->Show();
}
