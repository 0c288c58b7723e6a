#include "net/ui/WkeHookHtmlView.h"

#include "net/ui/WkeAppLoginDlg.h"

bool CWkeHookHtmlView::Create(wxWindow* parent, wxWindowID id, const wxRect& rect)
{
    // The page is the engine's: without one there is nothing to show, and the
    // window is not made, as a view whose creation failed.
    if (!IsEngineBound())
        return false;
    return wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize());
}

bool CWkeHookHtmlView::Reload()
{
    return HasPage() && IsEngineBound();
}

int CWkeHookHtmlView::OnNavigate(WebHandle handle, const std::string& url)
{
    return m_owner ? m_owner->OnNavigateUrl(handle, url) : 1;
}
