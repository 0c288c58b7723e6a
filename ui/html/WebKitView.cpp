/*
 * Drives an embedded engine through the g_WebEngine function table. Create makes the panel, asks
 * the engine for a view inside it, registers callbacks that lead to OnNavigate, then loads m_url;
 * resizing and destruction are passed on by handle. Entries other than createView are optional and
 * skipped when null.
 */
#include "ui/html/WebKitView.h"

WebEngineEntryPoints g_WebEngine;

wxIMPLEMENT_DYNAMIC_CLASS(CWebKitView, wxPanel);

namespace {

constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like "
                                   "Gecko) Chrome/41.0.2228.0 Safari/537.36";

} // namespace

CWebKitView::~CWebKitView()
{
    DestroyEngineView();
}

bool CWebKitView::Create(wxWindow* parent, wxWindowID id)
{
    // Tested before the panel is made, so there is no window to undo.
    if (!g_WebEngine.createView)
        return false;
    if (!wxPanel::Create(parent, id))
        return false;
    wxSize size = GetClientSize();
    m_view = g_WebEngine.createView(2, GetHandle(), 0, 0, size.x, size.y);
    if (m_view == 0) {
        wxPanel::Destroy();
        return false;
    }
    if (g_WebEngine.onUrlChanged)
        g_WebEngine.onUrlChanged(
            m_view,
            [](void* user, const wchar_t* url) {
                // Address changes are reported as type 0 and the answer is dropped; only the
                // navigation callback below returns it to the engine.
                static_cast<CWebKitView*>(user)->OnNavigate(0, url ? url : L"");
            },
            this);
    if (g_WebEngine.onNavigation)
        g_WebEngine.onNavigation(
            m_view,
            [](void* user, int type, const wchar_t* url) {
                return user ? static_cast<CWebKitView*>(user)->OnNavigate(type, url ? url : L"")
                            : 0;
            },
            this);
    if (g_WebEngine.setUserAgent)
        g_WebEngine.setUserAgent(m_view, kUserAgent);
    if (g_WebEngine.setZoomFactor)
        g_WebEngine.setZoomFactor(m_view, 1.0f);
    // SetUrl affects loading only when called before Create. The callbacks are already registered,
    // so this first load can reach OnNavigate.
    if (g_WebEngine.loadUrl)
        g_WebEngine.loadUrl(m_view, m_url.c_str());
    if (g_WebEngine.setOption)
        g_WebEngine.setOption(m_view, 1);
    if (g_WebEngine.showView)
        g_WebEngine.showView(m_view, 1);
    Bind(wxEVT_SIZE, &CWebKitView::OnSize, this);
    return true;
}

void CWebKitView::OnSize(wxSizeEvent& event)
{
    if (m_view && g_WebEngine.resizeView)
        g_WebEngine.resizeView(m_view, 0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}

void CWebKitView::DestroyEngineView()
{
    if (m_view && g_WebEngine.destroyView)
        g_WebEngine.destroyView(m_view);
    // Zero marks no view, so a second call or a late resize does nothing.
    m_view = 0;
}
