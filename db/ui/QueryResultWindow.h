#pragma once

// Where the query tool shows a result page: a CHtmlFrame titled "WebFrame",
// 800 x 600, owned by the dialog so that it closes with it. Every page opens
// a window of its own.

#include <functional>
#include <string>

class wxWindow;

/// Opens one result window for the page; owner owns the window.
using QueryPageFn = std::function<void(wxWindow* owner, const std::wstring& html)>;

/// Opens a CHtmlFrame on the page, centred, and shows it.
void ShowQueryResultPage(wxWindow* owner, const std::wstring& html);
