#pragma once

// CWkeHookHtmlView: the embedded web view of the web login. It shows the
// login page and hands every address it navigates to to its dialog, which
// picks the token out of the platform's redirect. Without a web engine (this
// build binds none) it cannot be created, loads nothing and reports no
// navigation. UI thread only.

#include "ui/html/WebKitView.h"

#include <string>

class CWkeAppLoginDlg;

class CWkeHookHtmlView : public CWebKitView {
public:
    using WebHandle = WebEngineEntryPoints::ViewHandle;

    void SetOwner(CWkeAppLoginDlg* owner) { m_owner = owner; }
    /// Whether the view holds a page.
    bool HasPage() const { return GetViewHandle() != 0; }

    /// Creates the view over rect with its page at the start address; false
    /// (and no window) without a web engine.
    bool CreateOver(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::wstring& url);
    /// Loads the start address again; false when there is no page or the
    /// engine cannot load.
    bool Reload();

    /// The owner's answer to the navigation (address as UTF-8), 1 without owner.
    int OnNavigate(int type, const std::wstring& url) override;

private:
    CWkeAppLoginDlg* m_owner = nullptr;
};
