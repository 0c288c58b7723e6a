#pragma once

// CSystemSetConfigDlg: the system settings dialog ("系统配置窗口"). A property
// grid of the daxClient.ini switches; every change goes into the settings
// record and is written to the file at once, and the workspace-button
// choices show or hide the main frame's buttons at once. Below the grid the
// description of the chosen item and the verb "同步平台标准电子面单模板".
// A number outside the range its description states is refused with a
// message, and the stored value stays.
// UI thread only.

#include "platform/SystemSettings.h"

#include <functional>
#include <string>
#include <wx/dialog.h>

class CMainFrame;
class wxButton;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxPropertyGridManager;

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

    static constexpr int kSyncTemplatesVerb = 11;

    /// syncTemplates refreshes the platform's standard templates and the
    /// logistics companies (empty: the verb is disabled).
    CSystemSetConfigDlg(wxWindow* parent, SystemSettings& settings, CMainFrame* frame,
                        std::function<void()> syncTemplates = {});

    wxPropertyGrid* Grid() const;
    wxButton* SyncTemplatesButton() const { return m_syncButton; }
    /// The property of an item id.
    static wxString PropertyName(Item item);
    /// Why a number item refuses the value (its caption and range), or empty
    /// when it takes it.
    static std::wstring OutOfRangeText(Item item, long value);
    /// The message of the last refused change (empty while none was).
    const std::wstring& LastRefusal() const { return m_lastRefusal; }

private:
    /// Refuses a number outside its item's range and a browser that is not
    /// an existing program.
    void OnChanging(wxPropertyGridEvent& event);
    /// Ends a value's edit without storing it: the stored value shows again.
    void DropValueEdit();
    /// Vetoes the change (the stored value stays) and shows the message.
    void Refuse(wxPropertyGridEvent& event, const std::wstring& message);
    void OnChanged(wxPropertyGridEvent& event);

    SystemSettings& m_settings;
    CMainFrame* m_frame;
    wxPropertyGridManager* m_manager;
    wxButton* m_syncButton;
    std::wstring m_lastRefusal;
    bool m_refusalPending = false; ///< a refusal's message is queued or shown
};
