/*
 * Shows the program's version texts and web address, and checks for a newer version without
 * blocking the dialog. OnCheckVersion fetches the version file on a detached thread and posts the
 * reply back to the window, where OnVersionFetched turns it into silence, a plain message or a
 * dialog with answers. Only that last step touches the dialog and its settings; the thread works
 * on copies.
 */
#include "app/AboutDlg.h"

#include "app/core/VersionFetch.h"
#include "common/TextConversion.h"
#include "platform/SystemSettings.h"
#include "ui/MainFrame.h"
#include "ui/TaskDialog.h"
#include "ui/WindowCall.h"

#include <thread>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/richmsgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
constexpr int kCheckButtonId = 1247;
} // namespace

std::wstring CAboutDlg::VersionText(SystemSettings& settings)
{
    return L"Orvane网店交易管理软件-\r\n当前版本：" + settings.GetFileVersionText() +
           L" \r\n文件md5：" + settings.GetExeMd5Text() + L"\r\n发布日期：" +
           settings.GetReleaseDateText();
}

CAboutDlg::CAboutDlg(wxWindow* parent, SystemSettings& settings, CMainFrame* frame)
    : wxDialog(parent, wxID_ANY, L"关于 DaxClient"), m_settings(settings), m_frame(frame)
{
    m_text = new wxTextCtrl(this, 1229, VersionText(settings), wxDefaultPosition, wxSize(420, 90),
                            wxTE_MULTILINE | wxTE_READONLY);
    // The address is given twice: as part of the visible label and, alone, as the URL that the
    // click event carries.
    auto* link = new wxHyperlinkCtrl(this, 1244, L"软件网址 " + settings.m_webAddress,
                                     settings.m_webAddress);
    link->SetToolTip(L"Orvane软件网址");
    // The link opens through the program's own rule (browser setting, web addresses only).
    link->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) {
        // The event is not skipped, so it counts as handled and the control does not also open the
        // address in its default way.
        m_settings.OpenUrl(event.GetURL().utf8_string());
    });
    auto* check = new wxButton(this, kCheckButtonId, L"检查新版本");
    check->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckVersion(); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(check, 0, wxRIGHT, 8);
    // The stock id brings its own label and closes a modal dialog through wx, so no handler is
    // bound here.
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->Add(ok, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 10);
    sizer->Add(link, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    // Fitting comes before centring, because the position depends on the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
    // Focus starts on the button, so Enter presses it: in the read-only text
    // it would do nothing.
    Bind(wxEVT_INIT_DIALOG, [ok](wxInitDialogEvent& event) {
        // Lets the standard dialog initialisation run too; without it this handler would replace
        // it.
        event.Skip();
        ok->SetFocus();
    });
}

void CAboutDlg::OnCheckVersion()
{
    // Address and link are captured on the UI thread, before the worker starts. The worker reads
    // no member through the dialog pointer, since the box can be closed while the fetch is still
    // running.
    std::thread([address = m_settings.m_versionFileUrl, link = CWindowLink::Create(this)] {
        std::optional<std::string> reply = FetchVersionFile(address);
        // The reply moves into the posted function, which receives a plain wxWindow; the cast
        // holds because the link was created from this CAboutDlg.
        PostToWindow(link, [reply = std::move(reply)](wxWindow& window) {
            static_cast<CAboutDlg&>(window).OnVersionFetched(reply);
        });
    }).detach();
}

void CAboutDlg::OnVersionFetched(const std::optional<std::string>& reply)
{
    // The read result is kept beyond the decision: its info fills the dialog text and later
    // supplies the page address or the updater's MD5.
    const VersionFileRead read = ReadVersionReply(reply);
    TaskDialogText text;
    switch (DecideAboutCheck(read, m_settings.m_versionStamp)) {
    case AboutCheckAction::Nothing:
        return;
    case AboutCheckAction::UpToDateMessage:
        ShowInformation(kAboutUpToDateText);
        return;
    case AboutCheckAction::NoticeDialog:
        text = AboutNoticeDialogText(read.info);
        break;
    case AboutCheckAction::UpdateDialog:
        text = AboutUpdateDialogText(read.info);
        break;
    }
    CTaskDialog dialog(this, text);
    const int answer = dialog.ShowModal();
    // Both dialogs share this answer handling. Any other answer just closes, and a run-updater
    // answer does nothing when the box was made without a main frame.
    if (answer == VersionAnswer::OpenPage)
        m_settings.OpenUrl(WideToUtf8A(read.info.url));
    else if (answer == VersionAnswer::RunUpdater && m_frame)
        m_frame->StartUpdater(read.info.updaterMd5);
}

void CAboutDlg::ShowInformation(const std::wstring& text)
{
    wxRichMessageDialog dialog(this, text, L"DaxClient", wxOK | wxICON_INFORMATION);
    dialog.ShowModal();
}
