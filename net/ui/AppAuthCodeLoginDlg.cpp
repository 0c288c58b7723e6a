/*
 * Walks the user through a login in three steps: open the authorise page, paste the code shown
 * there, exchange it. The code edit connects the steps: OnGetCode empties it, OnPaste fills it and
 * OnStart reads it, and the paste and start buttons stay disabled until the first step has run.
 * The browser, the clipboard, the question and the message boxes are called through replaceable
 * function members, so the handlers can run without a real desktop. The exchange itself is left to
 * the subclass's LoginWithCode, whose non-zero return closes the dialog with wxID_OK.
 */
#include "net/ui/AppAuthCodeLoginDlg.h"

#include "net/AuthCodeLogin.h"
#include "net/ui/AddressNoticeDlg.h"
#include "ui/MarkupStatic.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kMargin = 8;
constexpr const wchar_t* kBrowserFailedText =
    L"无法启动浏览器打开授权页面。\n请复制下面的授权网址，在浏览器中打开：";

// The OK button is relabelled, so wxID_OK means here that the user wants the address copied. The
// copying itself is left to OnManualCode.
bool AskManualCode(wxWindow* parent, const wxString& address)
{
    wxMessageDialog dialog(parent, wxString(kManualAuthCodeInstruction),
                           wxString(kManualAuthCodeTitle), wxOK | wxCANCEL | wxICON_WARNING);
    dialog.SetExtendedMessage(address);
    dialog.SetOKCancelLabels(wxString(L"复制授权网址"), wxString(L"取消"));
    return dialog.ShowModal() == wxID_OK;
}

} // namespace

CAppAuthCodeLoginDlg::CAppAuthCodeLoginDlg(wxWindow* parent, int appType, AuthCodeLoginPages pages)
    : m_pages(std::move(pages)), m_openUrl(ProgramUrlOpener()), m_manualQuestion(&AskManualCode),
      m_clipboard(SystemTextClipboard())
{
    m_record.appType = appType;
    Create(parent, kDialogId, wxString(L"授权码方式登录"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU);

    m_stepPanel = new CMarkupStatic(this, kStepPanelId, wxDefaultPosition, wxSize(440, 96));
    m_codeEdit =
        new wxTextCtrl(this, kCodeEditId, wxEmptyString, wxDefaultPosition, wxSize(360, -1));
    m_getCodeButton = new wxButton(this, kGetCodeButtonId, wxString(L"第一步：获取授权码"));
    m_pasteButton = new wxButton(this, kPasteButtonId, wxString(L"第二步：粘贴授权码"));
    m_startButton = new wxButton(this, kStartButtonId, wxString(L"第三步：开始"));
    // Hidden at the start but fully bound: once it is shown, a click ends the dialog with
    // kSwitchLoginMode.
    m_switchButton = new wxButton(this, kSwitchButtonId, wxString(L"切换到网页登录"));
    m_switchButton->Hide();
    m_saveLogin = new wxCheckBox(this, kSaveLoginCheckId, wxString(L"保存登录"));
    m_helpLink = MakeLoginLink(this, kHelpLinkId, L"软件帮助", m_pages.helpUrl);
    m_homeLink = MakeLoginLink(this, kHomeLinkId, L"软件官网", m_pages.homeUrl);
    m_manualLink = MakeLoginLink(this, kManualCodeLinkId, L"授权不弹框？", {});

    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    codeRow->Add(new wxStaticText(this, wxID_ANY, wxString(L"授权码：")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    codeRow->Add(m_codeEdit, 1, wxALIGN_CENTER_VERTICAL);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(m_getCodeButton, 0, wxRIGHT, kMargin);
    buttonRow->Add(m_pasteButton, 0, wxRIGHT, kMargin);
    buttonRow->Add(m_startButton, 0);
    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    linkRow->Add(m_saveLogin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    linkRow->Add(m_switchButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    linkRow->AddStretchSpacer();
    linkRow->Add(m_manualLink, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    linkRow->Add(m_helpLink, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    linkRow->Add(m_homeLink, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_stepPanel, 0, wxEXPAND | wxALL, kMargin);
    sizer->Add(codeRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    sizer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    sizer->Add(linkRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizerAndFit(sizer);

    m_getCodeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGetCode(); });
    m_pasteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPaste(); });
    m_startButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    m_switchButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kSwitchLoginMode); });
    // The link handlers do not skip the event. A hyperlink control whose click goes unhandled
    // launches the default browser itself, which would bypass m_openUrl.
    m_helpLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OpenUrl(m_pages.helpUrl); });
    m_homeLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OpenUrl(m_pages.homeUrl); });
    m_manualLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OnManualCode(); });
    // A key that is not skipped here goes no further, so Enter cannot press a default button and
    // Escape cannot close the dialog. The other keys must be skipped, or nothing could be typed
    // into the code edit.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key != WXK_ESCAPE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
            event.Skip();
    });
}

void CAppAuthCodeLoginDlg::OnInitDialog()
{
    m_stepPanel->SetMarkupText(AuthCodeStepPanelMarkup());
    m_saveLogin->SetValue(true);
    m_manualLink->SetToolTip(wxString(L"点击【获取授权码】按钮没有弹出授权窗口怎么办"));
    // Both buttons wait for OnGetCode, so the user cannot start with a code before asking for one.
    m_pasteButton->Disable();
    m_startButton->Disable();
    CentreOnParent();
}

bool CAppAuthCodeLoginDlg::HasAuthorizePage()
{
    if (!m_pages.authorizeUrl.empty())
        return true;
    ShowMessage(wxString(kAppNotConfiguredText), wxString(L"提示"), wxOK | wxICON_WARNING);
    return false;
}

void CAppAuthCodeLoginDlg::OnGetCode()
{
    if (!HasAuthorizePage())
        return;
    // Cleared before the page opens, so that a code left from an earlier round is not exchanged by
    // mistake.
    m_codeEdit->Clear();
    // A browser that does not start does not fail the step. The notice is modal, and once it is
    // closed the buttons below are enabled all the same, because the user may have opened the
    // address by hand.
    if (!OpenUrl(m_pages.authorizeUrl)) {
        CAddressNoticeDlg notice(this, wxString(kBrowserFailedText),
                                 wxString::FromUTF8(m_pages.authorizeUrl), m_clipboard);
        notice.ShowModal();
    }
    m_pasteButton->Enable();
    m_startButton->Enable();
}

void CAppAuthCodeLoginDlg::OnPaste()
{
    if (!m_clipboard.read)
        return;
    // No text leaves the edit as it was, while an empty string that was read clears it.
    if (const std::optional<wxString> text = m_clipboard.read())
        m_codeEdit->SetValue(*text);
}

void CAppAuthCodeLoginDlg::OnStart()
{
    const std::optional<std::wstring> code =
        AuthCodeToExchange(m_codeEdit->GetValue().ToStdWstring());
    if (!code) {
        ShowMessage(wxString(kEnterAuthCodeText), wxString(L"提示"), wxOK | wxICON_INFORMATION);
        return;
    }
    // On 0 the dialog stays open and the edit is left untouched for another try. No message is
    // shown here, since LoginWithCode has already told the user.
    if (LoginWithCode(*code) != 0)
        EndModal(wxID_OK);
}

void CAppAuthCodeLoginDlg::OnManualCode()
{
    if (!HasAuthorizePage())
        return;
    const wxString address = wxString::FromUTF8(m_pages.authorizeUrl);
    // A missing question counts as a refusal, so nothing reaches the clipboard without the user's
    // consent.
    if (!m_manualQuestion || !m_manualQuestion(this, address))
        return;
    if (m_clipboard.write)
        m_clipboard.write(address);
}

int CAppAuthCodeLoginDlg::ShowMessage(const wxString& text, const wxString& caption, long style)
{
    return ShowDialogMessage(m_message, this, text, caption, style);
}

bool CAppAuthCodeLoginDlg::OpenUrl(const std::string& address)
{
    // The order matters: an empty std::function would throw when called, so it is tested first. An
    // empty address gives false without starting a browser, so a help or home link with no page
    // does nothing.
    return m_openUrl && !address.empty() && m_openUrl(address);
}
