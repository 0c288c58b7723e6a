#pragma once

// CHtmlTabView: a tab header over one CHtmlBrowse; the base of the detail
// views of trades, sub-orders and packages. A subclass adds its tabs, builds
// and loads the page of a chosen tab, and carries out the page's commands.
// Create it with Create (not the constructor), so the subclass's operations
// are reached. UI thread only.

#include "ui/html/HtmlBrowse.h"

#include <string>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/panel.h>

/// The tab header: tabs without pages of their own (the one browser shows
/// the chosen tab's page).
class CHtmlTabControl : public wxAuiNotebook {
public:
    CHtmlTabControl(wxWindow* parent, wxWindowID id);
    void AddTab(const wxString& caption);
};

class CHtmlTabView : public wxPanel {
public:
    static constexpr int kTabControlId = 1223;
    static constexpr int kBrowseId = 1224;

    CHtmlTabView() = default;
    /// Creates the tab header and the browser, then calls CreateTabs. False
    /// only when the panel itself cannot be created; without a browser the
    /// view stays empty.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    CHtmlBrowse* GetBrowse() const { return m_browse; }
    CHtmlTabControl* GetTabControl() const { return m_tabs; }
    bool Destroy() override;

protected:
    /// Adds the tabs.
    virtual void CreateTabs(CHtmlTabControl& tabs) = 0;
    /// Builds and loads the page of the tab.
    virtual void ShowTab(int index) = 0;
    /// Carries out a command of the page (texts as CHtmlBrowse hands them).
    virtual void OnPageCommand(const std::wstring& command, const std::wstring& postedData) = 0;

private:
    void OnTabChanged(wxBookCtrlEvent& event);

    CHtmlTabControl* m_tabs = nullptr;
    CHtmlBrowse* m_browse = nullptr;

    wxDECLARE_ABSTRACT_CLASS(CHtmlTabView);
};
