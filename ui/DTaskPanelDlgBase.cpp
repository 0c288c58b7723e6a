/*
 * Fills a dialog with one task panel, keeps the panel as large as the client area and hands theme
 * changes to it. The panel is created in OnInitDialog, not in the constructor, so the size and
 * message handlers test for it first. The theme command is one atomic value shared by all these
 * dialogs.
 */
#include "ui/DTaskPanelDlgBase.h"

#include "common/WindowMessages.h"

#include <atomic>

namespace {
std::atomic<int> s_themeCommand{TaskPanelTheme::FirstCommand};
} // namespace

CDTaskPanelDlgBase::CDTaskPanelDlgBase(wxWindow* parent, wxWindowID id, const wxString& title)
{
    Create(parent, id, title, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CDTaskPanelDlgBase::OnWindowMessage, this);
    Bind(wxEVT_SIZE, &CDTaskPanelDlgBase::OnSize, this);
}

int CDTaskPanelDlgBase::CurrentThemeCommand()
{
    return s_themeCommand.load();
}

void CDTaskPanelDlgBase::SetCurrentThemeCommand(int command)
{
    s_themeCommand = command;
}

void CDTaskPanelDlgBase::OnInitDialog()
{
    if (!HasFlag(wxRESIZE_BORDER))
        SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    // The panel is a child window of the dialog, which deletes it.
    m_taskPanel = new CDTaskPanel(this, 0, wxVSCROLL | wxCLIP_CHILDREN);
    m_taskPanel->SetSize(GetClientSize());
    m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(CurrentThemeCommand()));
}

void CDTaskPanelDlgBase::OnSize(wxSizeEvent& event)
{
    if (m_taskPanel)
        m_taskPanel->SetSize(GetClientSize());
    event.Skip();
}

void CDTaskPanelDlgBase::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() != WindowMessage::ThemeChanged) {
        event.Skip();
        return;
    }
    // Stored even when there is no panel yet, so one created later starts with the new theme.
    SetCurrentThemeCommand(static_cast<int>(event.WParam()));
    if (m_taskPanel)
        m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(CurrentThemeCommand()));
    event.SetResult(0);
}
