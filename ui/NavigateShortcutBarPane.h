#pragma once

// CNavigateShortcutBarPane: a pane of quick searches. A small toolbar, an
// optional check list of the active trade shops (refreshed, all checked, on
// every account change), and a task panel of the links stored for the pane's
// command type in search_shortcut_lnk. A click on a link selects it and runs
// the subclass's search for its command id. UI thread only.

#include "common/AccountSlots.h"
#include "ui/DShortcutBar.h"

#include <string>

class CDTaskPanel;
class CTaskPanelLinkItem;
class wxCheckListBox;
class wxToolBar;

class CNavigateShortcutBarPane : public CDShortcutBarPane {
public:
    // The toolbar and the account list take ids of their own: wx refuses
    // window ids from 32767 on (the old 0xE800 and 32962).
    static constexpr int kTaskPanelId = 1218;
    static constexpr int kRefreshCommand = 32961;
    static constexpr int kConfigureCommand = 32960;

    explicit CNavigateShortcutBarPane(int cmdType) : m_cmdType(cmdType) {}
    ~CNavigateShortcutBarPane() override;

    /// Creates the pane on the bar with its children; false when the pane
    /// window cannot be made.
    bool Create(const wxString& caption, CDShortcutBar* bar);

    /// The checked nicks as SQL literals for an IN list ('a','b'); empty when
    /// none is checked.
    std::wstring GetCheckedNickList() const;
    /// Fills the account list with the active trade shops, all checked.
    void RefreshAccountList();
    void OnAccountsChanged(int);

    /// Replaces the panel's groups with "快捷操作" and the shown links of the
    /// command type. A failed read of the links leaves the group empty and
    /// raises the reader's exception.
    static void LoadShortcutLinks(CDTaskPanel* panel, int cmdType);

    int GetCmdType() const { return m_cmdType; }
    CDTaskPanel* GetTaskPanel() const { return m_taskPanel; }
    wxCheckListBox* GetAccountList() const { return m_accountList; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    CTaskPanelLinkItem* GetSelectedLink() const { return m_selectedLink; }

protected:
    /// Builds the quick search of the command id and sends it to the target.
    virtual void RunShortcut(unsigned cmdId) = 0;
    /// Opens the settings of the pane's links; true when they changed. The
    /// settings dialog belongs to the search workspace, which overrides this.
    virtual bool OpenShortcutSettings(int cmdType);
    void OnNotify(wxTreeEvent&) override {}

    /// Cleared by a subclass before Create for a pane without accounts.
    bool m_showAccounts = true;

private:
    void OnLinkClicked(CTaskPanelLinkItem* link);
    void OnMessage(class CWindowMessageEvent& event);
    void OnConfigure(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    /// Forgets the selected link and loads the links; a failed read is logged.
    void FillLinks();

    int m_cmdType;
    CTaskPanelLinkItem* m_selectedLink = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxCheckListBox* m_accountList = nullptr;
    CDTaskPanel* m_taskPanel = nullptr;
    SlotBase<int>* m_slot = nullptr;
};
