#pragma once

// CWkeHookHtmlView: the embedded web view of the web login. It would show the
// login page and report every address it navigates to, so that the login
// dialog can pick the token out of the platform's redirect. This build binds
// no web engine: creating the view fails, it loads nothing and reports no
// navigation, and the dialog offers the code login instead. UI thread only.

#include <string>
#include <wx/window.h>

class CWkeAppLoginDlg;

class CWkeHookHtmlView : public wxWindow {
public:
    /// The engine's view handle; never set, as no engine is bound.
    using WebHandle = void*;

    /// True when a web engine is bound to the program (never in this build).
    static bool IsEngineBound() { return false; }

    void SetOwner(CWkeAppLoginDlg* owner) { m_owner = owner; }
    void SetStartUrl(std::string url) { m_url = std::move(url); }
    const std::string& StartUrl() const { return m_url; }
    /// Whether the view holds a page.
    bool HasPage() const { return m_handle != nullptr; }

    /// Creates the window and its page; false (no window) without an engine.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);
    /// Loads the start address again; false when there is no page.
    bool Reload();

    /// The engine's navigation notice: the owner's answer, 1 without owner.
    int OnNavigate(WebHandle handle, const std::string& url);

private:
    CWkeAppLoginDlg* m_owner = nullptr;
    std::string m_url = "about:blank";
    WebHandle m_handle = nullptr;
};
