#pragma once

// CSystemSetConfigDlg: the system settings dialog ("系统配置窗口"). A property
// grid of the daxClient.ini switches; every change goes into the settings
// record and is written to the file at once, and the workspace-button
// choices show or hide the main frame's buttons at once. UI thread only.

#include "platform/SystemSettings.h"

#include <wx/dialog.h>

class CMainFrame;
class wxPropertyGrid;
class wxPropertyGridEvent;

class CSystemSetConfigDlg : public wxDialog {
public:
    /// Property ids.
    enum Item {
        LogLevel = 4,
        Browser = 1,
        BuildThenPrint = 2,
        PrintThenConsign = 16,
        ShortcutPageSize = 3,
        ShortcutShowsHidden = 17,
        ReportFontSize = 12,
        ShowTrade = 15,
        ShowWaybill = 13,
        ShowPackage = 14,
    };

    CSystemSetConfigDlg(wxWindow* parent, SystemSettings& settings, CMainFrame* frame);

    wxPropertyGrid* Grid() const { return m_grid; }
    /// The property of an item id.
    static wxString PropertyName(Item item);

private:
    void OnChanged(wxPropertyGridEvent& event);

    SystemSettings& m_settings;
    CMainFrame* m_frame;
    wxPropertyGrid* m_grid;
};
