/*
 * Builds a pane from a toolbar, an optional account check list and a panel of links, and runs a
 * subclass's search when a link is clicked. Create makes the children, loads the links and then
 * binds the message and size handlers. The panel reports clicks to the pane as window messages,
 * which OnMessage passes to OnLinkClicked and on to RunShortcut. Account changes arrive separately
 * through a registered slot and refill the check list. m_selectedLink refers to an item inside the
 * panel, so it is cleared before the links are reloaded.
 */
#include "ui/NavigateShortcutBarPane.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "common/ShortcutLinkSource.h"
#include "common/StringBuilder.h"
#include "common/WindowMessages.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"
#include "ui/WorkspaceServices.h"

#include <atomic>
#include <wx/checklst.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

namespace {

// The theme command id, shared by every pane as the theme message sets it.
std::atomic<int> s_themeCommand{0};

constexpr int kAccountListHeight = 100;

wxColour LinkColour()
{
    return wxColour(0, 0, 255);
}

} // namespace

CNavigateShortcutBarPane::~CNavigateShortcutBarPane()
{
    // The slot calls back into this pane: it must not outlive it.
    if (m_slot != nullptr)
        g_AccountSlots.Remove(m_slot);
}

bool CNavigateShortcutBarPane::Create(const wxString& caption, CDShortcutBar* bar)
{
    if (!CDShortcutBarPane::Create(bar, caption))
        return false;

    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_FLAT);
    m_toolBar->AddTool(kRefreshCommand, L"刷新", wxNullBitmap, L"刷新菜单显示项");
    m_toolBar->AddTool(kConfigureCommand, L"配置", wxNullBitmap, L"配置菜单显示项");
    m_toolBar->Realize();
    // The refresh button stays enabled and does nothing: the accounts refresh
    // on their own signal and the links after the settings dialog.
    Bind(
        wxEVT_TOOL, [](wxCommandEvent&) {}, kRefreshCommand);
    Bind(wxEVT_TOOL, &CNavigateShortcutBarPane::OnConfigure, this, kConfigureCommand);

    // Read once here. Afterwards a null m_accountList is what tells the other methods that the
    // pane has no accounts.
    if (m_showAccounts) {
        m_accountList = new wxCheckListBox(this, wxID_ANY);
        RefreshAccountList();
        // The slot list takes the object over; the raw pointer is kept so the destructor can
        // remove it.
        m_slot = g_AccountSlots.Add(std::make_unique<Slot<CNavigateShortcutBarPane, int>>(
            this, &CNavigateShortcutBarPane::OnAccountsChanged));
    }

    m_taskPanel = new CDTaskPanel(this, kTaskPanelId);
    m_taskPanel->SetNotifyWindow(this);
    // The shared command is the last one a pane received, so a pane created after a theme change
    // starts in that theme.
    m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(s_themeCommand));
    FillLinks();

    // Both handlers are bound after the children exist, because OnMessage and OnSize use
    // m_taskPanel and m_toolBar without a null test.
    Bind(DAX_EVT_WINDOW_MESSAGE, &CNavigateShortcutBarPane::OnMessage, this);
    Bind(wxEVT_SIZE, &CNavigateShortcutBarPane::OnSize, this);
    return true;
}

std::wstring CNavigateShortcutBarPane::GetCheckedNickList() const
{
    std::vector<std::wstring> nicks;
    if (m_accountList != nullptr) {
        for (unsigned i = 0; i < m_accountList->GetCount(); ++i) {
            if (m_accountList->IsChecked(i))
                nicks.push_back(m_accountList->GetString(i).ToStdWstring());
        }
    }
    return QuotedNickList(nicks);
}

void CNavigateShortcutBarPane::RefreshAccountList()
{
    if (m_accountList == nullptr)
        return;
    // Emptying the list also discards the user's check marks, so a nick that was unchecked comes
    // back checked.
    m_accountList->Clear();
    std::vector<AppUserInfoPtr> users;
    g_AppUserList.GetActiveAppUsersByType(kAppTypeTradeShop, users);
    for (const AppUserInfoPtr& user : users) {
        // The index returned by Append is the row the nick landed in, so the check mark goes to
        // that row.
        const int index = m_accountList->Append(wxString(user->nick));
        m_accountList->Check(static_cast<unsigned>(index));
    }
}

void CNavigateShortcutBarPane::OnAccountsChanged(int)
{
    RefreshAccountList();
}

void CNavigateShortcutBarPane::LoadShortcutLinks(CDTaskPanel* panel, int cmdType)
{
    // Old groups go first, so loading again replaces the links instead of adding to them. A caller
    // that holds a pointer to one of the items must forget it before this call.
    panel->RemoveAllGroups();
    CDTaskPanelGroup* group = panel->AddGroup(L"快捷操作");
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.MakeBold();
    for (const ShortcutLinkRow& row : ReadShortcutLinks(cmdType)) {
        // The row's command id becomes the item's id, which OnLinkClicked later hands to
        // RunShortcut.
        auto link =
            std::make_unique<CTaskPanelLinkItem>(row.cmdid, wxString(row.text), wxString(row.desc));
        link->SetTextColor(LinkColour());
        link->SetFont(bold);
        group->AddItem(std::move(link));
        group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    }
}

bool CNavigateShortcutBarPane::OpenShortcutSettings(int cmdType)
{
    const WorkspaceServices& services = GetWorkspaceServices();
    // Without a registered callback this returns false, and OnConfigure then leaves the links as
    // they are.
    return services.manageQuickSearches && services.manageQuickSearches(this, cmdType);
}

void CNavigateShortcutBarPane::FillLinks()
{
    // Cleared before the load, which removes the item it points to; otherwise the next click would
    // write to a removed link.
    m_selectedLink = nullptr;
    try {
        LoadShortcutLinks(m_taskPanel, m_cmdType);
    } catch (...) {
        // The pane stays usable with its empty group; the workspace around
        // it must not fail for want of its quick searches.
        LogError("the quick-search links of type %d could not be read", m_cmdType);
    }
}

void CNavigateShortcutBarPane::OnConfigure(wxCommandEvent&)
{
    if (OpenShortcutSettings(m_cmdType))
        FillLinks();
}

// The order of the colour changes matters. With A selected and B clicked, A first takes B's normal
// colour, and only then does B get the selected colour; the other way round, both would look
// selected. The search runs last, once the panel shows the new selection.
void CNavigateShortcutBarPane::OnLinkClicked(CTaskPanelLinkItem* link)
{
    if (m_selectedLink != nullptr) {
        m_selectedLink->SetItemSelected(false);
        m_selectedLink->SetTextColor(link->GetTextColor());
        m_selectedLink->RedrawPanel();
    }
    m_selectedLink = link;
    link->SetItemSelected(true);
    link->SetTextColor(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTIONTEXT));
    link->RedrawPanel();
    RunShortcut(static_cast<unsigned>(link->GetID()));
}

void CNavigateShortcutBarPane::OnMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case WindowMessage::TaskPanelNotify:
        if (event.WParam() == 1) {
            auto* item = reinterpret_cast<CDTaskPanelGroupItem*>(event.LParam());
            // The cast filters out other kinds of item, such as the spaces between the links,
            // which have no command to run.
            if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item))
                OnLinkClicked(link);
        }
        event.SetResult(0);
        return;
    case WindowMessage::ThemeChanged:
        // Stored in the shared value as well as applied here, so panes created later pick it up.
        s_themeCommand = static_cast<int>(event.WParam());
        m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(s_themeCommand));
        m_taskPanel->Refresh();
        event.SetResult(0);
        return;
    default:
        event.Skip();
    }
}

// Places the children by hand. With a client area of 300 by 400 and a toolbar best size of 80 by
// 30, the toolbar starts at x = 300 - 80 - 32 = 188. Without accounts the panel starts at y = 25.
// With them the list covers y 30 to 130 and the panel starts at 133, leaving a gap of 3 and a
// height of 267.
void CNavigateShortcutBarPane::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    const wxSize bar = m_toolBar->GetBestSize();
    m_toolBar->SetSize(client.x - bar.x - 32, -4, bar.x, bar.y - 2);
    int top = bar.y - 5;
    if (m_accountList != nullptr) {
        m_accountList->SetSize(8, bar.y, client.x - 16, kAccountListHeight);
        top = bar.y + 103;
    }
    // In a pane shorter than the space above the panel, the height becomes 0 rather than negative.
    m_taskPanel->SetSize(0, top, client.x, std::max(0, client.y - top));
    event.Skip();
}
