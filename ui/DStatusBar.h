#pragma once

// CDStatusBar: a status bar whose pane texts may be set from any thread with
// the notification SetStatusPaneText (wParam the pane, the text). The window
// lives on the UI thread; other threads reach it through its link.

#include "ui/WindowCall.h"

#include <wx/statusbr.h>

class CDStatusBar : public wxStatusBar {
public:
    /// The status bar's id among the control bars (see CResizeDialog).
    static constexpr int kId = 0x6801;

    CDStatusBar(wxWindow* parent, wxWindowID id = kId, long style = wxSTB_DEFAULT_STYLE);

    /// Sets a pane's text from any thread and waits for it (unless stop is set).
    void SetPaneTextFromAnyThread(int pane, std::wstring text, const CStopEvent* stop);
    const WindowLinkPtr& Link() const { return m_link; }

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    WindowLinkPtr m_link;
};
