#pragma once

// CAboutDlg: the about box ("关于 DaxClient"): the version texts, the
// program's web address as a link, and "检查新版本", whose version check runs
// its fetch on a worker and shows its dialogs owned by the box. UI thread.

#include "common/VersionCheck.h"

#include <optional>
#include <string>
#include <wx/dialog.h>

class CMainFrame;
class SystemSettings;
class wxTextCtrl;

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, SystemSettings& settings, CMainFrame* frame);

    /// The version texts of the read-only box.
    static std::wstring VersionText(SystemSettings& settings);
    wxTextCtrl* TextBox() const { return m_text; }
    /// Runs the about box's check (button 1247).
    void OnCheckVersion();

private:
    void OnVersionFetched(const std::optional<std::string>& reply);
    void ShowInformation(const std::wstring& text);

    SystemSettings& m_settings;
    CMainFrame* m_frame;
    wxTextCtrl* m_text;
};
