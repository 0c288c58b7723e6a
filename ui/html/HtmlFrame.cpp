/*
 * Wraps one CHtmlBrowse in a frame and stops its loading when the frame is destroyed.
 */
#include "ui/html/HtmlFrame.h"

#include <wx/sizer.h>
#include <wx/webview.h>

bool CHtmlFrame::Create(wxWindow* parent, const wxString& title, const wxPoint& pos,
                        const wxSize& size)
{
    if (!wxFrame::Create(parent, wxID_ANY, title, pos, size))
        return false;
    m_browse = new CHtmlBrowse;
    if (!m_browse->Create(this, kBrowseId)) {
        delete m_browse;
        m_browse = nullptr;
        // The qualified call skips the override below; m_browse is already deleted and cleared.
        wxFrame::Destroy();
        return false;
    }
    m_browse->Navigate(L"about:blank");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browse, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

bool CHtmlFrame::Destroy()
{
    // Null after a failed Create, when there is no loading to stop.
    if (m_browse)
        m_browse->StopNavigation();
    return wxFrame::Destroy();
}
