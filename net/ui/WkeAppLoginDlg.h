#pragma once

// CWkeAppLoginDlg: the web login (dialog 313): an embedded web view shows the
// platform's login page and reports each address it navigates to; a
// subclass recognises the platform's redirect and fills the record. Without
// a web engine (this build binds none) the view is not made: the status bar
// says so and "切换到授权码登录" (ending with kSwitchLoginMode) leads to the
// code login. UI thread only.

#include "db/AppUserSession.h"
#include "net/ui/LoginDialogSupport.h"
#include "net/ui/WkeHookHtmlView.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <string>

class CDStatusBar;
class wxButton;
class wxCheckBox;
class wxHyperlinkCtrl;

struct WebLoginPages {
    std::string startUrl;
    std::string helpUrl;
    std::string homeUrl;
};

/// The status text when the page cannot be shown.
inline constexpr const wchar_t* kWebLoginUnavailableText = L"网页登录不可用，请切换到授权码登录";

class CWkeAppLoginDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 313;
    static constexpr int kSwitchLoginMode = 4369;
    static constexpr int kSwitchButtonId = 1008;
    static constexpr int kReloadButtonId = 1009;
    static constexpr int kSaveLoginCheckId = 1010;
    static constexpr int kHelpLinkId = 1011;
    static constexpr int kHomeLinkId = 1013;
    static constexpr int kViewId = 4660;
    static constexpr int kViewTop = 46;

    CWkeAppLoginDlg(wxWindow* parent, int appType, WebLoginPages pages);
    ~CWkeAppLoginDlg() override;

    AppUserSession& Record() { return m_record; }
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    /// The view's navigation notice: shows the address in the status bar
    /// ("url内容为空" for none) and returns 1. Subclasses recognise the
    /// platform's redirect here.
    virtual int OnNavigateUrl(CWkeHookHtmlView::WebHandle handle, const std::string& url);
    /// "重新登录": loads the start page again when the view holds one.
    void OnReload();

    /// Null: the view could not be made.
    CWkeHookHtmlView* View() const { return m_view; }
    CDStatusBar* StatusBar() const { return m_statusBar; }
    wxButton* SwitchButton() const { return m_switchButton; }
    wxButton* ReloadButton() const { return m_reloadButton; }
    wxCheckBox* SaveLoginCheck() const { return m_saveLogin; }

protected:
    void OnInitDialog() override;

private:
    void DestroyView();
    void OpenUrl(const std::string& address);
    void PlaceView();

    AppUserSession m_record;
    WebLoginPages m_pages;
    UrlOpener m_openUrl;
    CDStatusBar* m_statusBar = nullptr;
    CWkeHookHtmlView* m_view = nullptr;
    wxButton* m_switchButton;
    wxButton* m_reloadButton;
    wxCheckBox* m_saveLogin;
    wxHyperlinkCtrl* m_helpLink;
    wxHyperlinkCtrl* m_homeLink;
};
