#pragma once

// Where the query tool shows a result page. The program's HTML frame is not
// there yet: until it is, the page opens in a plain frame with a wxHtmlWindow
// (title "WebFrame", 800 x 600, owned by the dialog so it closes with it).

#include <functional>
#include <string>
#include <wx/frame.h>

class wxHtmlWindow;

/// Opens one result window for the page; owner owns the window.
using QueryPageFn = std::function<void(wxWindow* owner, const std::wstring& html)>;

/// The result window: a frame around an HTML view of the page.
class CQueryResultFrame : public wxFrame {
public:
    CQueryResultFrame(wxWindow* owner, const std::wstring& html);
    wxHtmlWindow* HtmlView() const { return m_view; }

private:
    wxHtmlWindow* m_view;
};

/// Opens a CQueryResultFrame, centred, and shows it.
void ShowQueryResultPage(wxWindow* owner, const std::wstring& html);
