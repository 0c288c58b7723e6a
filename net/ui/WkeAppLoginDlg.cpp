/*
 * Hosts the web login: a top row of buttons and links, an embedded page below it and a status bar
 * that shows the addresses. The constructor builds the row; OnInitDialog adds the status bar and
 * then tries to create the view, and m_view stays null if that fails. Reloading, placing and
 * destroying test m_view first, so the dialog also works without a page.
 */
#include "net/ui/WkeAppLoginDlg.h"

#include "common/TextConversion.h"
#include "ui/DStatusBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>

namespace {

constexpr int kMargin = 8;

} // namespace

CWkeAppLoginDlg::CWkeAppLoginDlg(wxWindow* parent, int appType, WebLoginPages pages)
    : CResizeDialog(parent, kDialogId, wxString(L"登录")), m_pages(std::move(pages)),
      m_openUrl(ProgramUrlOpener())
{
    m_record.appType = appType;
    m_switchButton = new wxButton(this, kSwitchButtonId, wxString(L"切换到授权码登录"));
    m_reloadButton = new wxButton(this, kReloadButtonId, wxString(L"重新登录"));
    m_saveLogin = new wxCheckBox(this, kSaveLoginCheckId, wxString(L"保存登录"));
    m_helpLink = MakeLoginLink(this, kHelpLinkId, L"软件帮助", m_pages.helpUrl);
    m_homeLink = MakeLoginLink(this, kHomeLinkId, L"软件官网", m_pages.homeUrl);

    // The buttons keep their place, the links follow the right edge and the
    // view takes everything below the top row.
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_switchButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    top->Add(m_reloadButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    top->Add(m_saveLogin, 0, wxALIGN_CENTER_VERTICAL);
    top->AddStretchSpacer();
    top->Add(m_helpLink, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kMargin);
    top->Add(m_homeLink, 0, wxALIGN_CENTER_VERTICAL);
    // At least kViewTop (46) pixels high, the strip above the view. The view itself is in no
    // sizer: the spacer below stands for its area and PlaceView sizes it.
    top->SetMinSize(wxSize(-1, kViewTop));
    ContentSizer()->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    ContentSizer()->AddStretchSpacer();
    SetMinClientSize(wxSize(640, 420));

    m_switchButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kSwitchLoginMode); });
    m_reloadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReload(); });
    m_helpLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OpenUrl(m_pages.helpUrl); });
    m_homeLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OpenUrl(m_pages.homeUrl); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceView();
        event.Skip();
    });
    // Skip lets the default handler end the dialog. Endings through EndModal do not come here; for
    // them the destructor destroys the view.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        DestroyView();
        event.Skip();
    });
}

CWkeAppLoginDlg::~CWkeAppLoginDlg()
{
    DestroyView();
}

void CWkeAppLoginDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    m_statusBar = new CDStatusBar(this);
    m_statusBar->SetFieldsCount(1);
    AddControlBar(m_statusBar, wxBOTTOM);
    m_saveLogin->SetValue(true);

    auto* view = new CWkeHookHtmlView;
    // The owner is set before creation: a navigation without one is answered with 1 and does not
    // reach the status bar.
    view->SetOwner(this);
    const wxSize client = GetClientSize();
    if (view->CreateOver(this, kViewId, wxRect(0, kViewTop, client.x, client.y - kViewTop),
                         Utf8ToWide(m_pages.startUrl))) {
        m_view = view;
        m_view->Show();
    } else {
        // No window was made, so the object is freed directly instead of through Destroy.
        delete view;
        m_statusBar->SetStatusText(wxString(kWebLoginUnavailableText));
    }
    Layout();
    RepositionControlBars();
    CentreOnParent();
}

int CWkeAppLoginDlg::OnNavigateUrl(CWkeHookHtmlView::WebHandle, const std::string& url)
{
    if (m_statusBar)
        m_statusBar->SetStatusText(url.empty() ? wxString(L"url内容为空")
                                               : wxString::FromUTF8(url));
    return 1;
}

void CWkeAppLoginDlg::OnReload()
{
    if (m_view)
        m_view->Reload();
}

// Can run from the close handler and again from the destructor; clearing the pointer makes the
// second call do nothing.
void CWkeAppLoginDlg::DestroyView()
{
    if (!m_view)
        return;
    m_view->Destroy();
    m_view = nullptr;
}

void CWkeAppLoginDlg::OpenUrl(const std::string& address)
{
    if (m_openUrl && !address.empty())
        m_openUrl(address);
}

void CWkeAppLoginDlg::PlaceView()
{
    if (!m_view)
        return;
    const wxSize client = GetClientSize();
    const int barHeight = m_statusBar ? m_statusBar->GetSize().y : 0;
    // With a client height of 420 and a 20 pixel bar the view gets 420 - 46 - 20 = 354; a client
    // height of 50 would give -16, which becomes 0.
    m_view->SetSize(0, kViewTop, client.x, std::max(0, client.y - kViewTop - barHeight));
}
