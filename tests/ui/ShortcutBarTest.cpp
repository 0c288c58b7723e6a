/*
 * Checks the shortcut bar's panes in both directions. Search records travel up, from a form or a
 * clicked link through its pane and the bar to the target window, where Workspace copies them.
 * Account changes travel down, from g_AppUserList through g_AccountSlots to the check list in a
 * pane. The fixture installs slot delivery and the link source before it builds the windows and
 * the tests make their panes. The user list, the links and the slots are global, so SetUp refills
 * the links and the user list is cleared before and after a test.
 */
#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "common/SearchParams.h"
#include "common/ShortcutLinkSource.h"
#include "common/WindowMessages.h"
#include "tests/ui/UiTestPump.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/DShortcutBar.h"
#include "ui/DTaskPanel.h"
#include "ui/NavigateShortcutBarPane.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <thread>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace {

using namespace std::chrono_literals;

// The workspace side: reads each search record while the message is being
// sent, as the list frames do, and keeps a copy.
struct Workspace {
    // The parent window owns the panel and deletes it. The handler captures this, so the Workspace
    // must live as long as the panel can still receive messages.
    explicit Workspace(wxWindow* parent) : window(new wxPanel(parent))
    {
        window->Bind(DAX_EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            if (event.Message() != WindowMessage::SearchRecord) {
                // Other messages are passed on, so the panel does not swallow what it has no use
                // for.
                event.Skip();
                return;
            }
            // WParam is the address of a record that can be a local of the sender, as in
            // RunShortcut, so just a copy outlives the call.
            records.push_back(*reinterpret_cast<const TradeSearchParam*>(event.WParam()));
            lParams.push_back(event.LParam());
            event.SetResult(0);
        });
    }
    wxPanel* window;
    std::vector<TradeSearchParam> records;
    std::vector<std::intptr_t> lParams;
};

// A search pane with a child form and a tree, like the search option panes.
class SearchPane : public CDShortcutBarPane {
public:
    bool Create(CDShortcutBar* bar)
    {
        // The base call comes first because the form and the tree need the pane as an existing
        // parent window. If it fails, both pointers stay null.
        if (!CDShortcutBarPane::Create(bar, L"搜索"))
            return false;
        form = new wxPanel(this);
        tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(200, 200));
        return true;
    }
    // What a form does: sends its record to its parent, the pane.
    long SendFromForm(const TradeSearchParam& record)
    {
        // The message carries the record's address, not its contents. That works because the
        // delivery is finished, and its result known, before this function returns.
        CWindowMessageEvent message(WindowMessage::SearchRecord,
                                    reinterpret_cast<std::uintptr_t>(&record), 0);
        return DeliverWindowMessage(*form->GetParent(), message);
    }
    // Keeps the event types in order of arrival, so a test can tell selection from activation.
    void OnNotify(wxTreeEvent& event) override { notified.push_back(event.GetEventType()); }

    wxPanel* form = nullptr;
    wxTreeCtrl* tree = nullptr;
    std::vector<wxEventType> notified;
};

// A navigation pane whose outside effects are replaced: a shortcut is logged and sent as a search
// record, and the settings step returns a preset answer.
class TradeNavigatePane : public CNavigateShortcutBarPane {
public:
    using CNavigateShortcutBarPane::CNavigateShortcutBarPane;
    // To be called before Create, as MakeNavigatePane does, since the account list is made there.
    void HideAccounts() { m_showAccounts = false; }

    std::vector<unsigned> ran;
    bool settingsChange = false;

protected:
    void RunShortcut(unsigned cmdId) override
    {
        ran.push_back(cmdId);
        TradeSearchParam record;
        // The command id travels as the kind, which lets a test see in the workspace which link
        // sent the record.
        record.kind = static_cast<int>(cmdId);
        record.shops = GetCheckedNickList();
        SendSearchRecord(reinterpret_cast<std::uintptr_t>(&record));
    }
    // Returning true tells the pane that the settings changed and its links have to be loaded
    // again.
    bool OpenShortcutSettings(int) override { return settingsChange; }
};

// The link source of these tests: links per command type, changeable between loads.
std::map<int, std::vector<ShortcutLinkRow>> s_links;
// Type 999 plays a failed read by throwing. A type absent from the map, such as 500, gets an empty
// entry from operator[] and so yields no links without an error.
std::vector<ShortcutLinkRow> TestLinks(int cmdType)
{
    if (cmdType == 999)
        throw std::runtime_error("no table");
    return s_links[cmdType];
}

class ShortcutBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&TestLinks);
        // A row holds the command id, the caption and the tooltip. Type 300 starts with commands 1
        // and 6, the second without a tooltip.
        s_links = {
            {300,
             {{1, L"等待发货的订单", L"等待发货，没有退款的订单"}, {6, L"待发货+有退款", L""}}}};
        g_AppUserList.Clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, "workspace", wxDefaultPosition, wxSize(900, 700));
        m_bar = new CDShortcutBar(m_frame);
        m_bar->SetSize(0, 0, 260, 700);
        m_workspace = std::make_unique<Workspace>(m_frame);
        m_bar->SetTargetWnd(m_workspace->window);
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy on a frame is deferred, so this pump lets the windows go while the user list and
        // the link source are still in place.
        daxtest::PumpUntil([] { return false; }, 1ms);
        g_AppUserList.Clear();
        SetShortcutLinkSource(nullptr);
    }
    TradeNavigatePane* MakeNavigatePane(int cmdType, bool accounts = true)
    {
        auto* pane = new TradeNavigatePane(cmdType);
        if (!accounts)
            pane->HideAccounts();
        EXPECT_TRUE(pane->Create(L"导航", m_bar));
        m_bar->AddPane(pane);
        m_bar->SelectPane(pane);
        pane->SetSize(0, 0, 260, 600);
        return pane;
    }
    // The groups own the items. After the links are reloaded the earlier pointers are invalid, so
    // this has to be called again.
    std::vector<CTaskPanelLinkItem*> Links(TradeNavigatePane* pane)
    {
        std::vector<CTaskPanelLinkItem*> links;
        for (const auto& group : pane->GetTaskPanel()->Groups())
            for (const auto& item : group->Items())
                if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item.get()))
                    links.push_back(link);
        return links;
    }
    // A real click on the drawn link: the panel finds it under the mouse.
    void Click(TradeNavigatePane* pane, CTaskPanelLinkItem* link)
    {
        CDTaskPanel* panel = pane->GetTaskPanel();
        // Brings the layout up to date, so that the link's rectangle is where the panel will look
        // for it.
        panel->Reposition();
        wxMouseEvent up(wxEVT_LEFT_UP);
        // The rectangle is in the panel's scrolled content, while a mouse position is in window
        // coordinates. With the content scrolled down by 40 pixels, a link at y 100 is at 60 in
        // the window, and the 3 pixel offset makes the click land inside it at 63.
        const wxPoint at = panel->CalcScrolledPosition(link->Rect().GetPosition()) + wxPoint(3, 3);
        up.SetPosition(at);
        up.SetEventObject(panel);
        panel->ProcessWindowEvent(up);
    }
    // Adds + to a checked account and - to an unchecked one, so one comparison covers names, order
    // and ticks.
    std::vector<std::wstring> AccountRows(TradeNavigatePane* pane)
    {
        std::vector<std::wstring> rows;
        wxCheckListBox* list = pane->GetAccountList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            rows.push_back(list->GetString(i).ToStdWstring() + (list->IsChecked(i) ? L"+" : L"-"));
        return rows;
    }

    wxFrame* m_frame = nullptr;
    CDShortcutBar* m_bar = nullptr;
    std::unique_ptr<Workspace> m_workspace;
};

TEST_F(ShortcutBarTest, AFormsRecordReachesTheWorkspaceThroughItsPane)
{
    auto* pane = new SearchPane;
    ASSERT_TRUE(pane->Create(m_bar));
    m_bar->AddPane(pane);

    TradeSearchParam record;
    record.kind = 3;
    record.shops = L"'a','a''b'";
    record.timeFrom = L"2026-12-01";
    EXPECT_EQ(pane->SendFromForm(record), 0);
    ASSERT_EQ(m_workspace->records.size(), 1u);
    EXPECT_EQ(m_workspace->records[0].kind, 3);
    EXPECT_EQ(m_workspace->records[0].shops, record.shops);
    EXPECT_EQ(m_workspace->records[0].timeFrom, record.timeFrom);
    EXPECT_EQ(m_workspace->lParams[0], 0);

    // Without a target the pane still takes the message and sends nothing.
    m_bar->SetTargetWnd(nullptr);
    // The result is 0 with or without a target, so it does not tell whether the record arrived;
    // the false from SendSearchRecord does.
    EXPECT_EQ(pane->SendFromForm(record), 0);
    EXPECT_FALSE(pane->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&record)));
    EXPECT_EQ(m_workspace->records.size(), 1u);
}

TEST_F(ShortcutBarTest, AClosedWorkspaceReceivesNothing)
{
    auto* pane = new SearchPane;
    ASSERT_TRUE(pane->Create(m_bar));
    // Workspace::window dangles from here on, so the rest of the test goes through the pane and
    // the bar.
    m_workspace->window->Destroy();
    daxtest::PumpUntil([] { return false; }, 1ms);
    TradeSearchParam record;
    EXPECT_FALSE(pane->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&record)));
    // Nobody called SetTargetWnd(nullptr): the bar has to forget a destroyed target by itself.
    EXPECT_EQ(m_bar->GetTargetWnd(), nullptr);
}

TEST_F(ShortcutBarTest, APaneNeedsABar)
{
    // These panes can live on the stack because Create fails and no parent window takes ownership
    // of them.
    SearchPane pane;
    EXPECT_FALSE(pane.Create(nullptr));
    TradeNavigatePane navigate(300);
    EXPECT_FALSE(navigate.Create(L"导航", nullptr));
    EXPECT_EQ(navigate.GetTaskPanel(), nullptr);
}

TEST_F(ShortcutBarTest, TreeSelectionAndDoubleClickReachOnNotify)
{
    auto* pane = new SearchPane;
    ASSERT_TRUE(pane->Create(m_bar));
    const wxTreeItemId root = pane->tree->AddRoot(L"全部");
    const wxTreeItemId child = pane->tree->AppendItem(root, L"等待发货");
    // Selecting an item makes the tree send its own event, while the activation has to be built by
    // hand below.
    pane->tree->SelectItem(child);
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, pane->tree, child);
    pane->tree->ProcessWindowEvent(activated);
    // At least two, as the tree may report more than one selection change; the first and the last
    // are what counts.
    ASSERT_GE(pane->notified.size(), 2u);
    EXPECT_EQ(pane->notified.front(), wxEVT_TREE_SEL_CHANGED);
    EXPECT_EQ(pane->notified.back(), wxEVT_TREE_ITEM_ACTIVATED);
}

TEST_F(ShortcutBarTest, LinkClicksMoveTheSelectionAndSendTheirSearch)
{
    // Added before the pane is made, so the account list starts with this shop checked and its
    // name ends up in the sent record.
    g_AppUserList.AddAppUser(L"a", L"1", kAppTypeTradeShop, kAppUserActive, L"");
    TradeNavigatePane* pane = MakeNavigatePane(300);
    const auto links = Links(pane);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->GetCaption(), L"等待发货的订单");
    EXPECT_EQ(links[0]->Tooltip(), L"等待发货，没有退款的订单");
    const wxColour normal(0, 0, 255);
    const wxColour selected = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTIONTEXT);
    EXPECT_EQ(links[1]->GetTextColor(), normal);

    Click(pane, links[0]);
    Click(pane, links[1]);
    EXPECT_EQ(pane->ran, (std::vector<unsigned>{1, 6}));
    // One link is selected at a time: the click on the second takes the selection and its colour
    // away from the first.
    EXPECT_FALSE(links[0]->IsItemSelected());
    EXPECT_EQ(links[0]->GetTextColor(), normal);
    EXPECT_TRUE(links[1]->IsItemSelected());
    EXPECT_EQ(links[1]->GetTextColor(), selected);
    EXPECT_EQ(pane->GetSelectedLink(), links[1]);

    ASSERT_EQ(m_workspace->records.size(), 2u);
    EXPECT_EQ(m_workspace->records[1].kind, 6);
    EXPECT_EQ(m_workspace->records[1].shops, L"'a'");
}

TEST_F(ShortcutBarTest, LinksReloadedAfterTheSettingsWorkWithoutTheOldOnes)
{
    TradeNavigatePane* pane = MakeNavigatePane(300);
    // Makes a link the selected one, so that the reload has a selection to clear.
    Click(pane, Links(pane)[0]);
    s_links[300] = {{7, L"已发货等待签收", L""}};

    pane->settingsChange = true;
    wxCommandEvent configure(wxEVT_TOOL, CNavigateShortcutBarPane::kConfigureCommand);
    configure.SetEventObject(pane);
    pane->ProcessWindowEvent(configure);

    // The selected link was replaced by the reload, so a pointer kept here would refer to a
    // deleted item.
    EXPECT_EQ(pane->GetSelectedLink(), nullptr);
    const auto links = Links(pane);
    ASSERT_EQ(links.size(), 1u);
    Click(pane, links[0]);
    // 1 comes from the click before the reload, 7 from the new link.
    EXPECT_EQ(pane->ran, (std::vector<unsigned>{1, 7}));
    EXPECT_EQ(pane->GetSelectedLink(), links[0]);
}

TEST_F(ShortcutBarTest, APaneWithoutLinksOrWithAFailedReadShowsTheEmptyGroup)
{
    // 500 has no links and 999 throws while loading. Both must end in the same empty group, so the
    // exception may not escape from Create.
    for (int cmdType : {500, 999}) {
        SCOPED_TRACE(cmdType);
        TradeNavigatePane* pane = MakeNavigatePane(cmdType);
        const auto& groups = pane->GetTaskPanel()->Groups();
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->Caption(), L"快捷操作");
        EXPECT_TRUE(groups[0]->Items().empty());
    }
}

TEST_F(ShortcutBarTest, TheAccountListShowsTheActiveShopsAllChecked)
{
    // Of the four accounts, two are active trade shops. The third is left out for being paused,
    // the fourth for its type.
    g_AppUserList.AddAppUser(L"a", L"1", kAppTypeTradeShop, kAppUserActive, L"");
    g_AppUserList.AddAppUser(L"a'b", L"2", kAppTypeTradeShop, kAppUserActive, L"");
    g_AppUserList.AddAppUser(L"paused", L"3", kAppTypeTradeShop, kAppUserPaused, L"");
    g_AppUserList.AddAppUser(L"goods", L"4", kAppTypeGoodsAccount, kAppUserActive, L"");
    TradeNavigatePane* pane = MakeNavigatePane(300);
    EXPECT_EQ(AccountRows(pane), (std::vector<std::wstring>{L"a+", L"a'b+"}));
    // Names are put in single quotes and joined by commas, with a quote inside a name doubled: a'b
    // becomes 'a''b'.
    EXPECT_EQ(pane->GetCheckedNickList(), L"'a','a''b'");

    pane->GetAccountList()->Check(0, false);
    EXPECT_EQ(pane->GetCheckedNickList(), L"'a''b'");
    pane->GetAccountList()->Check(1, false);
    // With nothing checked the result is an empty string, not a pair of quotes.
    EXPECT_EQ(pane->GetCheckedNickList(), L"");

    // A change checks every account again.
    g_AppUserList.SetAppUserListStatus(L"paused", kAppUserActive);
    // The status change alone does not refresh the pane; calling the slots does. On this thread
    // the list is rebuilt before the call returns, so no pump is needed.
    g_AccountSlots.CallAll(0);
    EXPECT_EQ(AccountRows(pane), (std::vector<std::wstring>{L"a+", L"a'b+", L"paused+"}));
}

TEST_F(ShortcutBarTest, ALoginOnAWorkerRefreshesTheListOnTheUiThread)
{
    TradeNavigatePane* pane = MakeNavigatePane(300);
    ASSERT_TRUE(AccountRows(pane).empty());
    std::thread worker([] {
        g_AppUserList.AddAppUser(L"new", L"9", kAppTypeTradeShop, kAppUserActive, L"");
        g_AccountSlots.CallAll(1);
    });
    // Joining first means the worker has finished both calls, so a list that is still empty shows
    // a queued refresh and not a slow thread.
    worker.join();
    // Nothing touched the window from the worker: the refresh waits for the queue.
    EXPECT_TRUE(AccountRows(pane).empty());
    EXPECT_TRUE(daxtest::PumpUntil([&] { return AccountRows(pane).size() == 1; }));
    EXPECT_EQ(AccountRows(pane)[0], L"new+");
}

TEST_F(ShortcutBarTest, APaneTakesItsSlotAlong)
{
    // Counts are compared with this start value, because slots from elsewhere may already be
    // registered.
    const size_t before = g_AccountSlots.Count();
    TradeNavigatePane* pane = MakeNavigatePane(300);
    TradeNavigatePane* refunds = MakeNavigatePane(500, false);
    EXPECT_EQ(refunds->GetAccountList(), nullptr);
    // One more and not two: a pane without an account list takes no slot.
    EXPECT_EQ(g_AccountSlots.Count(), before + 1);
    pane->Destroy();
    refunds->Destroy();
    daxtest::PumpUntil([] { return false; }, 1ms);
    EXPECT_EQ(g_AccountSlots.Count(), before);
    // Calling the slots once more must not reach the panes that are gone.
    g_AccountSlots.CallAll(1);
}

TEST_F(ShortcutBarTest, ThemeAndLayoutFollowThePane)
{
    TradeNavigatePane* pane = MakeNavigatePane(300);
    // The last pair follows theme 13, so reading 5 again proves that the command set the theme and
    // did not just leave it.
    const std::pair<int, int> themes[] = {{32789, 5}, {32790, 13}, {32700, 5}};
    for (auto [command, theme] : themes) {
        CWindowMessageEvent message(WindowMessage::ThemeChanged, command, 0);
        EXPECT_EQ(DeliverWindowMessage(*pane, message), 0);
        EXPECT_EQ(pane->GetTaskPanel()->Theme(), theme) << command;
    }

    pane->SetSize(0, 0, 300, 640);
    // The size event is sent by hand so that the layout is done before the checks, without waiting
    // for one from the window system.
    wxSizeEvent size(wxSize(300, 640));
    size.SetEventObject(pane);
    pane->ProcessWindowEvent(size);
    const wxWindow* toolBar = pane->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    const int barHeight = toolBar->GetBestSize().y;
    const wxRect list = pane->GetAccountList()->GetRect();
    // The list sits right under the tool bar with 8 pixels free on either side, which makes it 284
    // wide in a 300 wide pane.
    EXPECT_EQ(list, wxRect(8, barHeight, 300 - 16, 100));
    const wxRect panel = pane->GetTaskPanel()->GetRect();
    // The panel starts 3 pixels below the 100 pixel list and takes the remaining height. With a
    // bar 26 high it begins at 129 and is 511 high.
    EXPECT_EQ(panel, wxRect(0, barHeight + 103, 300, 640 - barHeight - 103));
    // The tool bar keeps 32 pixels free on its right: at a best width of 60 it starts at x 208.
    EXPECT_EQ(toolBar->GetPosition().x, 300 - toolBar->GetBestSize().x - 32);
}

} // namespace
