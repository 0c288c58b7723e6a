/*
 * Carries a pane text set on any thread through the window link as a message, which the handler
 * bound in the constructor turns into the visible text.
 */
#include "ui/DStatusBar.h"

#include "common/WindowMessages.h"

CDStatusBar::CDStatusBar(wxWindow* parent, wxWindowID id, long style)
    : wxStatusBar(parent, id, style), m_link(CWindowLink::Create(this))
{
    Bind(DAX_EVT_WINDOW_MESSAGE, &CDStatusBar::OnWindowMessage, this);
}

void CDStatusBar::SetPaneTextFromAnyThread(int pane, std::wstring text, const CStopEvent* stop)
{
    SendWindowMessage(m_link, WindowMessage::SetStatusPaneText, static_cast<std::uintptr_t>(pane),
                      0, std::move(text), stop);
}

void CDStatusBar::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() != WindowMessage::SetStatusPaneText) {
        event.Skip();
        return;
    }
    // A pane number at or past the field count is ignored; a negative one becomes huge in the
    // unsigned cast and fails the same test.
    if (event.WParam() < static_cast<std::uintptr_t>(GetFieldsCount()))
        SetStatusText(wxString(event.Text()), static_cast<int>(event.WParam()));
    event.SetResult(0);
}
