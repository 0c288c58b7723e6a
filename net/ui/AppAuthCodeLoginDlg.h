#pragma once

// CAppAuthCodeLoginDlg: the authorisation-code login (dialog 315). The user
// opens the platform's authorise page in the browser ("第一步"), copies the
// code the platform shows, pastes it ("第二步") and starts ("第三步"); the
// subclass exchanges the code for a login in LoginWithCode. The dialog only
// fills its record; the caller stores it after wxID_OK. It ends with
// wxID_OK (logged in), kSwitchLoginMode (the hidden "切换到网页登录") or
// wxID_CANCEL (closed). Enter and Escape do nothing, so only the buttons end
// it. UI thread only.

#include "db/AppUserSession.h"
#include "net/ui/DialogMessage.h"
#include "net/ui/LoginDialogSupport.h"
#include "ui/InitOnShow.h"

#include <functional>
#include <string>
#include <wx/dialog.h>

class CMarkupStatic;
class wxButton;
class wxCheckBox;
class wxHyperlinkCtrl;
class wxTextCtrl;

/// The pages a code login links to.
struct AuthCodeLoginPages {
    /// Empty: the program's application is not configured.
    std::string authorizeUrl;
    std::string helpUrl;
    std::string homeUrl;
};

class CAppAuthCodeLoginDlg : public CInitOnShow<wxDialog> {
public:
    static constexpr int kDialogId = 315;
    static constexpr int kSwitchLoginMode = 4369;
    static constexpr int kSwitchButtonId = 1012;
    static constexpr int kHelpLinkId = 1011;
    static constexpr int kHomeLinkId = 1013;
    static constexpr int kGetCodeButtonId = 1015;
    static constexpr int kPasteButtonId = 1019;
    static constexpr int kStartButtonId = 1;
    static constexpr int kSaveLoginCheckId = 1010;
    static constexpr int kCodeEditId = 1017;
    static constexpr int kManualCodeLinkId = 1016;
    static constexpr int kStepPanelId = 1298;

    /// The "手动获取授权码" question for the address: true for "复制授权网址".
    using ManualCodeQuestion = std::function<bool(wxWindow* parent, const wxString& address)>;

    CAppAuthCodeLoginDlg(wxWindow* parent, int appType, AuthCodeLoginPages pages);

    AppUserSession& Record() { return m_record; }
    const AuthCodeLoginPages& Pages() const { return m_pages; }

    /// Replace the browser, the message boxes, the question and the clipboard
    /// (tests); the defaults are the program's own.
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }
    void SetManualCodeQuestion(ManualCodeQuestion question)
    {
        m_manualQuestion = std::move(question);
    }
    void SetClipboard(TextClipboard clipboard) { m_clipboard = std::move(clipboard); }

    // What the controls do.
    /// "第一步：获取授权码": empties the code, opens the authorise page (where
    /// no browser starts, shows its address to copy) and enables the paste and
    /// start buttons.
    void OnGetCode();
    /// "第二步：粘贴授权码": the clipboard's text into the code edit.
    void OnPaste();
    /// "第三步：开始": asks for a code when the edit is empty, else exchanges
    /// the trimmed code; success ends the dialog with wxID_OK.
    void OnStart();
    /// "授权不弹框？": offers to copy the authorise address.
    void OnManualCode();

    wxTextCtrl* CodeEdit() const { return m_codeEdit; }
    wxButton* GetCodeButton() const { return m_getCodeButton; }
    wxButton* PasteButton() const { return m_pasteButton; }
    wxButton* StartButton() const { return m_startButton; }
    wxButton* SwitchButton() const { return m_switchButton; }
    wxCheckBox* SaveLoginCheck() const { return m_saveLogin; }
    wxHyperlinkCtrl* HelpLink() const { return m_helpLink; }
    wxHyperlinkCtrl* HomeLink() const { return m_homeLink; }
    wxHyperlinkCtrl* ManualCodeLink() const { return m_manualLink; }
    CMarkupStatic* StepPanel() const { return m_stepPanel; }

protected:
    /// Exchanges the code and fills the record; non-zero on success. On
    /// failure it tells the user itself and returns 0.
    virtual int LoginWithCode(const std::wstring& code) = 0;

    void OnInitDialog() override;
    int ShowMessage(const wxString& text, const wxString& caption, long style);

private:
    /// False, told to the user, when there is no authorise page: the
    /// program's application is not configured.
    bool HasAuthorizePage();
    /// False when the page could not be handed to a browser.
    bool OpenUrl(const std::string& address);

    AppUserSession m_record;
    AuthCodeLoginPages m_pages;
    UrlOpener m_openUrl;
    DialogMessageFunction m_message;
    ManualCodeQuestion m_manualQuestion;
    TextClipboard m_clipboard;
    CMarkupStatic* m_stepPanel;
    wxTextCtrl* m_codeEdit;
    wxButton* m_getCodeButton;
    wxButton* m_pasteButton;
    wxButton* m_startButton;
    wxButton* m_switchButton;
    wxCheckBox* m_saveLogin;
    wxHyperlinkCtrl* m_helpLink;
    wxHyperlinkCtrl* m_homeLink;
    wxHyperlinkCtrl* m_manualLink;
};
