#pragma once

// CHtmlBrowse: the browser view of the detail pages, the query results and
// the batch pages, over wxWebView (WebKitGTK). Pages are built in memory and
// loaded as text. They talk back through links and forms whose address
// begins with "about:tb_orv": such a navigation never happens, the owner's
// command callback gets the command and the posted fields instead.
//
// The engine gives a navigation no posted body, so the view injects one
// script of its own that catches form submits to a command address and
// delivers their fields. Scripts of the page content never run (only the
// injected one), and the view navigates nowhere but http(s) and the blank
// page. Links that ask for a new window open in the system's browser when
// they are http links. Ctrl+A selects the whole page, Ctrl+C copies.
// UI thread only.

#include <functional>
#include <string>
#include <wx/panel.h>

class wxWebView;
class wxWebViewEvent;
class wxKeyEvent;

class CHtmlBrowse : public wxPanel {
public:
    /// command: the address without "about:"; postedData: "name=value" pairs
    /// each followed by a tab, empty for a link. Both live for the call only.
    using CommandCallback =
        std::function<void(const std::wstring& command, const std::wstring& postedData)>;
    /// Opens an address outside; true when something was started.
    using ExternalOpener = std::function<bool(const std::string& utf8Address)>;

    CHtmlBrowse() = default;
    /// Creates the window and its browser, blank. False when either fails.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    /// Replaces the document by the text. Does nothing before Create.
    void LoadHtmlText(const std::wstring& html);
    /// Navigates to an address that the navigation rules allow (the blank page).
    void Navigate(const std::wstring& address);
    void StopNavigation();

    void SetCommandCallback(CommandCallback callback) { m_callback = std::move(callback); }
    /// Replaces the settings' browser opener (tests use their own).
    void SetExternalOpener(ExternalOpener opener) { m_opener = std::move(opener); }

    /// Runs the page shortcuts: Ctrl+A select all, Ctrl+C copy. True when the key was one.
    bool HandleShortcut(const wxKeyEvent& event);

    wxWebView* GetWebView() const { return m_webView; }

private:
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void OnScriptMessage(wxWebViewEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnActivity(wxEvent& event);
    void EnableAgain();
    void DeliverCommand(const std::wstring& address, const std::wstring& posted);

    wxWebView* m_webView = nullptr;
    CommandCallback m_callback;
    ExternalOpener m_opener;
};
