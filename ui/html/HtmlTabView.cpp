#include "ui/html/HtmlTabView.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/webview.h>

wxIMPLEMENT_ABSTRACT_CLASS(CHtmlTabView, wxPanel);

// The tabs are drawn by wx, not by a GTK notebook: GTK's accessibility bridge
// asks a notebook for the labels of pages it is destroying and prints
// criticals when a window with tabs closes.
CHtmlTabControl::CHtmlTabControl(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP)
{
}

void CHtmlTabControl::AddTab(const wxString& caption)
{
    auto* placeholder = new wxPanel(this);
    placeholder->SetMinSize(wxSize(0, 0));
    AddPage(placeholder, caption);
}

bool CHtmlTabView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                         wxCLIP_CHILDREN | wxTAB_TRAVERSAL))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The header only: the browser below shows the chosen tab's page.
    m_tabs = new CHtmlTabControl(this, kTabControlId);
    sizer->Add(m_tabs, 0, wxEXPAND);
    SetSizer(sizer);

    auto* browse = new CHtmlBrowse;
    if (!browse->Create(this, kBrowseId)) {
        delete browse;
        return true;
    }
    m_browse = browse;
    sizer->Add(m_browse, 1, wxEXPAND);
    m_browse->Navigate(L"about:blank");
    m_browse->SetCommandCallback([this](const std::wstring& command, const std::wstring& posted) {
        OnPageCommand(command, posted);
    });
    CreateTabs(*m_tabs);
    // Bound after the tabs exist: adding the first one selects it.
    m_tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CHtmlTabView::OnTabChanged, this);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CHtmlTabView::OnTabChanged, this);
    Layout();
    return true;
}

void CHtmlTabView::OnTabChanged(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != m_tabs)
        return;
    int index = event.GetSelection();
    if (index >= 0)
        ShowTab(index);
}

bool CHtmlTabView::Destroy()
{
    if (m_browse)
        m_browse->StopNavigation();
    return wxPanel::Destroy();
}
