#pragma once

// CWebKitView: a view for an embedded web engine reached through a table of
// entry points. This build binds no engine, so the table stays empty and
// creating the view fails; its users (the web-login dialog) see their view
// creation fail. The HTML pages of the program use CHtmlBrowse instead.
// UI thread only.

#include <cstdint>
#include <string>
#include <wx/panel.h>

/// The engine's entry points the view uses; all null while no engine is bound.
struct WebEngineEntryPoints {
    using ViewHandle = std::uint32_t;
    using UrlCallback = void (*)(void* user, const wchar_t* url);
    using NavigationCallback = int (*)(void* user, int type, const wchar_t* url);

    bool loaded = false;
    ViewHandle (*createView)(int mode, void* parent, int x, int y, int width, int height) = nullptr;
    void (*destroyView)(ViewHandle view) = nullptr;
    void (*onUrlChanged)(ViewHandle view, UrlCallback callback, void* user) = nullptr;
    void (*onNavigation)(ViewHandle view, NavigationCallback callback, void* user) = nullptr;
    void (*setUserAgent)(ViewHandle view, const char* agent) = nullptr;
    void (*setZoomFactor)(ViewHandle view, float factor) = nullptr;
    void (*loadUrl)(ViewHandle view, const wchar_t* url) = nullptr;
    void (*setOption)(ViewHandle view, int value) = nullptr;
    void (*showView)(ViewHandle view, int show) = nullptr;
    void (*resizeView)(ViewHandle view, int x, int y, int width, int height) = nullptr;
};

/// The process-wide table; cleared when the application exits.
extern WebEngineEntryPoints g_WebEngine;

class CWebKitView : public wxPanel {
public:
    CWebKitView() = default;
    ~CWebKitView() override;

    /// Creates the window and the engine's view in it; false (and no window)
    /// without an engine, which in this build is always.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// Called for every navigation of the engine's view; non-zero allows it.
    virtual int OnNavigate(int type, const std::wstring& url) { return 1; }

    WebEngineEntryPoints::ViewHandle GetViewHandle() const { return m_view; }
    const std::wstring& GetUrl() const { return m_url; }
    void SetUrl(std::wstring url) { m_url = std::move(url); }

private:
    void OnSize(wxSizeEvent& event);
    void DestroyEngineView();

    WebEngineEntryPoints::ViewHandle m_view = 0;
    std::wstring m_url = L"about:blank";

    wxDECLARE_DYNAMIC_CLASS(CWebKitView);
};
