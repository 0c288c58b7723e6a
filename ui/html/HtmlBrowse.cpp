/*
 * Hosts a wxWebView whose pages talk back to the owner through command addresses. A clicked
 * command link arrives in OnNavigating and is vetoed; a submitted command form arrives in
 * OnScriptMessage from the injected script. Both end in DeliverCommand, which converts address and
 * fields to text and calls the owner's callback. Create must succeed first: until then m_webView
 * is null and the loading calls do nothing.
 */
#include "ui/html/HtmlBrowse.h"

#include "common/Log.h"
#include "common/PageCommand.h"
#include "platform/SystemSettings.h"
#include "ui/html/PageScripts.h"

#include <wx/sizer.h>
#include <wx/webview.h>

bool CHtmlBrowse::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxPanel::Create(parent, id, pos, size, wxCLIP_CHILDREN | wxTAB_TRAVERSAL))
        return false;
    m_webView = wxWebView::New(this, wxID_ANY, "about:blank");
    if (!m_webView)
        return false;
    // A page whose own scripts could run would run text taken from records.
    if (!DisablePageContentScripts(*m_webView) ||
        !m_webView->AddScriptMessageHandler(kPageCommandHandler) ||
        !m_webView->AddUserScript(PageCommandScript())) {
        // If one of the three steps fails, the view is given up: without the handler or the
        // script, form posts would be lost, and without the setting, page scripts would run.
        // Clearing the pointer keeps the null checks in the other methods valid.
        LogError("html view: the browser engine cannot be restricted to the view's own script");
        m_webView->Destroy();
        m_webView = nullptr;
        return false;
    }
    m_webView->EnableContextMenu(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_webView, 1, wxEXPAND);
    SetSizer(sizer);
    // This overwrites an opener set earlier, so SetExternalOpener has to be called after Create.
    m_opener = [](const std::string& address) { return g_Settings.OpenUrl(address); };

    m_webView->Bind(wxEVT_WEBVIEW_NAVIGATING, &CHtmlBrowse::OnNavigating, this);
    m_webView->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CHtmlBrowse::OnNewWindow, this);
    m_webView->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CHtmlBrowse::OnScriptMessage, this);
    m_webView->Bind(wxEVT_KEY_DOWN, &CHtmlBrowse::OnKeyDown, this);
    // A browser control disabled by a page is enabled again when the user
    // comes back to it.
    m_webView->Bind(wxEVT_SET_FOCUS, &CHtmlBrowse::OnActivity, this);
    m_webView->Bind(wxEVT_LEFT_DOWN, &CHtmlBrowse::OnActivity, this);
    return true;
}

void CHtmlBrowse::LoadHtmlText(const std::wstring& html)
{
    if (m_webView)
        m_webView->SetPage(wxString(html), "about:blank");
}

void CHtmlBrowse::Navigate(const std::wstring& address)
{
    // Only an Allow address is loaded; a command address passed here is dropped, not delivered to
    // the callback.
    if (m_webView && ClassifyPageNavigation(address) == PageNavigation::Allow)
        m_webView->LoadURL(wxString(address));
}

void CHtmlBrowse::StopNavigation()
{
    if (m_webView)
        m_webView->Stop();
}

void CHtmlBrowse::OnNavigating(wxWebViewEvent& event)
{
    std::wstring address = event.GetURL().ToStdWstring();
    switch (ClassifyPageNavigation(address)) {
    case PageNavigation::Allow:
        event.Skip();
        return;
    case PageNavigation::Block:
        LogDebug("html view: navigation refused: %ls", address.c_str());
        event.Veto();
        return;
    case PageNavigation::Command:
        event.Veto();
        // A link carries no fields, so the posted text is empty.
        DeliverCommand(address, std::wstring());
        return;
    }
}

void CHtmlBrowse::OnScriptMessage(wxWebViewEvent& event)
{
    std::wstring action, posted;
    // The address is tested again on this side; a message without a line feed or with another
    // address is ignored.
    if (!SplitPageCommandMessage(event.GetString().ToStdWstring(), action, posted) ||
        !IsPageCommandAddress(action))
        return;
    DeliverCommand(action, posted);
}

void CHtmlBrowse::DeliverCommand(const std::wstring& address, const std::wstring& posted)
{
    if (!m_callback)
        return;
    // The owner may load another page from the callback; keep our own copy.
    CommandCallback callback = m_callback;
    callback(PageCommandText(address), PostedDataText(posted));
}

void CHtmlBrowse::OnNewWindow(wxWebViewEvent& event)
{
    // The engine never opens a second window by itself; only http links
    // leave the program, through the configured browser.
    std::wstring address = event.GetURL().ToStdWstring();
    if (OpensInSystemBrowser(address) && m_opener)
        m_opener(std::string(event.GetURL().utf8_str()));
}

bool CHtmlBrowse::HandleShortcut(const wxKeyEvent& event)
{
    // Public and callable before Create, hence the null check; false lets OnKeyDown pass the key
    // on to the browser.
    if (!m_webView || !event.ControlDown())
        return false;
    switch (event.GetKeyCode()) {
    case 'A':
        m_webView->SelectAll();
        return true;
    case 'C':
        m_webView->Copy();
        return true;
    default:
        return false;
    }
}

void CHtmlBrowse::OnKeyDown(wxKeyEvent& event)
{
    EnableAgain();
    if (!HandleShortcut(event))
        event.Skip();
}

void CHtmlBrowse::OnActivity(wxEvent& event)
{
    EnableAgain();
    event.Skip();
}

void CHtmlBrowse::EnableAgain()
{
    // Reached only from handlers bound at the end of Create, so m_webView is set here.
    if (!m_webView->IsEnabled())
        m_webView->Enable();
}
