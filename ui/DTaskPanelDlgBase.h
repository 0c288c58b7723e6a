#pragma once

// CDTaskPanelDlgBase: a resizable dialog filled by a task panel. Subclasses
// add groups and items in their OnInitDialog after calling this one. The
// theme follows the process-wide theme command (ThemeChanged notification).
// UI thread only.

#include "ui/DTaskPanel.h"
#include "ui/InitOnShow.h"
#include "ui/WindowCall.h"

#include <wx/dialog.h>

class CDTaskPanelDlgBase : public CInitOnShow<wxDialog> {
public:
    CDTaskPanelDlgBase(wxWindow* parent, wxWindowID id, const wxString& title);

    CDTaskPanel* TaskPanel() const { return m_taskPanel; }
    /// The current theme command id, shared by every task-panel dialog (32790 at start).
    static int CurrentThemeCommand();
    /// Stores the theme command id the user chose (any window that hears of it).
    static void SetCurrentThemeCommand(int command);

protected:
    void OnInitDialog() override;

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnSize(wxSizeEvent& event);
    CDTaskPanel* m_taskPanel = nullptr;
};
