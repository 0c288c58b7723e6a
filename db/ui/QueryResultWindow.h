#pragma once

// Where the query tool shows a result page: a CHtmlFrame titled "WebFrame",
// 800 x 600, owned by the dialog so that it closes with it. Every page opens
// a window of its own, beside the dialog rather than over it, and it takes
// input while the dialog is modal.

#include <functional>
#include <string>
#include <wx/gdicmn.h>

class wxWindow;

/// Opens one result window for the page; owner owns the window.
using QueryPageFn = std::function<void(wxWindow* owner, const std::wstring& html)>;

/// Opens a CHtmlFrame on the page beside the owner and shows it.
void ShowQueryResultPage(wxWindow* owner, const std::wstring& html);

/// Where the index-th result window (0 = first open one) of size goes: right
/// of owner when it fits on the screen area, else left of it, else at the
/// screen's left edge; each later window 30 px further down and right, kept
/// on screen.
wxPoint ResultWindowPosition(const wxRect& owner, const wxSize& size, const wxRect& screen,
                             int index);
