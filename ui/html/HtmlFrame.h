#pragma once

// CHtmlFrame: a small top-level window that hosts one CHtmlBrowse filling
// its client area (the query dialog's result window, for instance). The
// caller creates it, then loads text into GetBrowse(). UI thread only.

#include "ui/html/HtmlBrowse.h"

#include <wx/frame.h>

class CHtmlFrame : public wxFrame {
public:
    static constexpr int kBrowseId = 0xE900 - 0x8000; ///< wx ids end at 32767

    CHtmlFrame() = default;
    /// Creates the window and its blank browse view; false (and no window)
    /// when the browse view cannot be created.
    bool Create(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    CHtmlBrowse* GetBrowse() const { return m_browse; }
    bool Destroy() override;

private:
    CHtmlBrowse* m_browse = nullptr;
};
