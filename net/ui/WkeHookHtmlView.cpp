/*
 * Connects the web engine's view to the login dialog: creation, reload and the forwarding of
 * navigations.
 */
#include "net/ui/WkeHookHtmlView.h"

#include "common/TextConversion.h"
#include "net/ui/WkeAppLoginDlg.h"

bool CWkeHookHtmlView::CreateOver(wxWindow* parent, wxWindowID id, const wxRect& rect,
                                  const std::wstring& url)
{
    // The address is set first so that Create finds the page to start with.
    SetUrl(url);
    if (!Create(parent, id))
        return false;
    SetSize(rect);
    return true;
}

bool CWkeHookHtmlView::Reload()
{
    if (!HasPage() || !g_WebEngine.loadUrl)
        return false;
    g_WebEngine.loadUrl(GetViewHandle(), GetUrl().c_str());
    return true;
}

int CWkeHookHtmlView::OnNavigate(int, const std::wstring& url)
{
    return m_owner ? m_owner->OnNavigateUrl(GetViewHandle(), WideToUtf8A(url)) : 1;
}
