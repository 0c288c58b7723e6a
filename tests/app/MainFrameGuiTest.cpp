/*
 * Tests the main frame with its surroundings replaced: TestSetup fills a MainFrameSetup with hooks
 * that write into a Recorder instead of starting programs, opening pages or ending the process.
 * FrameHolder creates the frame and makes sure that it is really gone when a test ends, even if it
 * was hidden to the tray. The first group checks size, workspaces, bars, styles, tray and
 * commands, mostly by sending the toolkit's own events. The second group, VersionCheckGuiTest,
 * lets the frame's timer fetch a version file from a fake server and checks the decision, the
 * toast or dialog, and what was recorded.
 */
#include "app/MainFrameSetup.h"
#include "app/core/VersionFetch.h"
#include "common/CommandIds.h"
#include "common/MainFrameCommands.h"
#include "common/MarkupPlainText.h"
#include "common/ToastLayout.h"
#include "platform/SystemSettings.h"
#include "tests/app/ShownDialogs.h"
#include "tests/fakes/FakeVersionServer.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DPaneFrame.h"
#include "ui/DStatusBar.h"
#include "ui/GoodsFrame.h"
#include "ui/MainFrame.h"
#include "ui/MainTrayIcon.h"
#include "ui/PopupControl.h"
#include "ui/TaskDialog.h"
#include "ui/Workspaces.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/commandlinkbutton.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/richmsgdlg.h>
#include <wx/toolbar.h>

namespace {

using daxfake::FakeVersionServer;
using daxtest::CMessageBoxCatcher;
using daxtest::ShownDialog;
// The stamp this build claims to have; a version file with the same stamp counts as current.
constexpr const wchar_t* kStamp = L"20260623112233456";

// What the frame asked of the program around it.
struct Recorder {
    std::vector<int> exitCodes;
    std::vector<std::wstring> updaterDigests;
    std::vector<std::wstring> openedPages;
    // Read at the moment the updater is asked for, so a test can make the updater fail after the
    // frame has been built.
    bool updaterStarts = true;
};

// The hooks keep a reference to the recorder, so it has to outlive the frame. The tests ensure
// this by declaring the recorder before the holder.
MainFrameSetup TestSetup(Recorder& recorder, const std::string& versionUrl = {})
{
    MainFrameSetup setup;
    setup.versionStamp = kStamp;
    setup.fileVersionText = L"1.7.0.0";
    setup.trayAvailable = true;
    // Without an address the fetch hook stays empty, and the frame then keeps the version check
    // command disabled.
    if (!versionUrl.empty())
        setup.fetchVersionFile = [versionUrl] { return FetchVersionFile(versionUrl); };
    // Short, so that the check at start runs after 20 ms and the tests need not wait long for it.
    setup.versionCheckDelayMs = 20;
    setup.startUpdater = [&recorder](const std::wstring& md5) {
        recorder.updaterDigests.push_back(md5);
        return recorder.updaterStarts;
    };
    // Records the address and opens nothing, so no browser starts during the tests.
    setup.openUrl = [&recorder](const std::wstring& url) { recorder.openedPages.push_back(url); };
    setup.endProcess = [&recorder](int code) { recorder.exitCodes.push_back(code); };
    return setup;
}

// Until the window is gone; destroyed windows are deleted when idle.
bool PumpUntilGone(const wxWeakRef<CMainFrame>& frame)
{
    return daxtest::PumpUntil([&frame] {
        // Event pumping alone need not lead to the deletion of destroyed windows, so idle
        // processing is asked for in each round.
        wxTheApp->ProcessIdle();
        return !frame;
    });
}

// Frames are destroyed at the end of a test even when hidden to the tray.
struct FrameHolder {
    explicit FrameHolder(MainFrameSetup setup) : frame(new CMainFrame(std::move(setup))) {}
    ~FrameHolder()
    {
        // Tests that end the program themselves leave a null reference here, and nothing remains
        // to be done.
        if (frame) {
            // With a tray, Close would hide the frame and leave it alive for the next test; the
            // tray's exit really ends it.
            frame->OnTrayExit();
            PumpUntilGone(frame);
        }
    }
    wxWeakRef<CMainFrame> frame;
};

// Joins the labels with a bar after each one, so a menu with the titles A and B gives "A|B|" and
// one comparison covers count, order and text.
wxString MenuBarTitles(CMainFrame& frame)
{
    wxString titles;
    wxAuiToolBar* bar = frame.MenuBar();
    for (size_t i = 0; i < bar->GetToolCount(); ++i)
        titles += bar->FindToolByIndex(static_cast<int>(i))->GetLabel() + "|";
    return titles;
}

TEST(MainFrameGuiTest, TakesThreeQuartersOfTheScreenCentredAndKeepsItsMinimumSize)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    holder.frame->ShowCentredOnScreen();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Integer arithmetic as in the frame: a screen of 1920 by 1080 gives 1440 by 810, and half of
    // the rest, 240 and 135, is the distance from the left and the top.
    const int width = screen.GetWidth() * 3 / 4;
    const int height = screen.GetHeight() * 3 / 4;
    EXPECT_EQ(holder.frame->GetRect(),
              wxRect(screen.GetLeft() + (screen.GetWidth() - width) / 2,
                     screen.GetTop() + (screen.GetHeight() - height) / 2, width, height));
    // Adds fixed numbers for this one screen size, so that an error shared by the formula above
    // and the frame would still be noticed there.
    if (screen.GetSize() == wxSize(1920, 1080))
        EXPECT_EQ(holder.frame->GetRect(), wxRect(240, 135, 1440, 810));
    EXPECT_EQ(holder.frame->GetTitle(), L"Orvane软件【淘宝】");
    EXPECT_EQ(holder.frame->GetMinSize(), wxSize(800, 600));
    EXPECT_EQ(holder.frame->StatusBar()->GetStatusText(1), L"版本:1.7.0.0");
    EXPECT_EQ(holder.frame->StatusBar()->GetStatusText(2), L"Orvane软件");
}

TEST(MainFrameGuiTest, StartsInTheWorkspaceTheSettingsName)
{
    // What the settings say on the left, and on the right the menu, status text and first popup
    // that the start workspace must bring with it.
    struct Case {
        const char* note;
        bool pelkPlug;
        int showTrade;
        int menuId;
        const wchar_t* statusText;
        const wchar_t* firstPopup;
    };
    // The last case hides the trade button but still expects the trade workspace: a hidden button
    // does not change where the frame starts.
    const Case cases[] = {
        {"default", false, 1, 130, L"当前：订单管理", L"订单管理实用工具"},
        {"pelkplug", true, 1, 129, L"当前：面单生成", L"打印管理实用工具"},
        {"trade button hidden", false, 0, 130, L"当前：订单管理", L"订单管理实用工具"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Recorder recorder;
        MainFrameSetup setup = TestSetup(recorder);
        setup.startInWaybillWorkspace = c.pelkPlug;
        setup.showTradeWorkspace = c.showTrade;
        FrameHolder holder(std::move(setup));
        CMainFrame& frame = *holder.frame;
        EXPECT_EQ(frame.MenuBarMenuId(), c.menuId);
        EXPECT_EQ(frame.StatusBar()->GetStatusText(0), c.statusText);
        EXPECT_EQ(frame.MenuBar()->FindToolByIndex(0)->GetLabel(), c.firstPopup);
        // The frame's own answer and the tool on the bar are checked separately, since the two
        // could disagree.
        EXPECT_EQ(frame.IsWorkspaceButtonVisible(MainCommand::TradeWorkspace), c.showTrade != 0);
        EXPECT_EQ(frame.WorkspaceBar()->FindTool(WxIdOfCommand(MainCommand::TradeWorkspace)) !=
                      nullptr,
                  c.showTrade != 0);
    }
}

TEST(MainFrameGuiTest, WorkspaceButtonsSwitchTheWorkspaceWithItsMenu)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    CMainFrame& frame = *holder.frame;
    frame.ShowCentredOnScreen();
    // Through the toolkit's own command event, as a button click sends it.
    const auto click = [&frame](int command) {
        // Carries the wx id belonging to the command, as the bar's tool would, and goes through
        // the frame's event handler and not straight to RunCommand.
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
        frame.GetEventHandler()->ProcessEvent(event);
    };
    click(MainCommand::PackageWorkspace);
    EXPECT_EQ(frame.ActiveWorkspace(), frame.PackageWorkspace());
    // A switch has two halves: the new workspace is shown and the previous one hidden.
    EXPECT_TRUE(frame.PackageWorkspace()->IsShown());
    EXPECT_FALSE(frame.TradeWorkspace()->IsShown());
    EXPECT_EQ(frame.MenuBarMenuId(), 333);
    EXPECT_EQ(MenuBarTitles(frame), L"包裹实用工具|扫打快递单|扫打发货单|扫描发货|");
    EXPECT_EQ(frame.StatusBar()->GetStatusText(0), L"当前：包裹管理");

    click(MainCommand::WaybillWorkspace);
    EXPECT_EQ(frame.ActiveWorkspace(), frame.WaybillWorkspace());
    EXPECT_EQ(frame.MenuBarMenuId(), 129);
    EXPECT_EQ(frame.StatusBar()->GetStatusText(0), L"当前：面单生成");

    click(MainCommand::TradeWorkspace);
    EXPECT_EQ(frame.MenuBarMenuId(), 130);
    // The three items this program does not offer are gone from the menu.
    const std::unique_ptr<wxMenu> tools = frame.MenuBarPopup(0);
    ASSERT_NE(tools, nullptr);
    for (int removed : {32899, 32878, 32879})
        EXPECT_EQ(tools->FindItem(WxIdOfCommand(removed)), nullptr) << removed;
    // Guards the check above: an item that should remain is found in the same way, so an empty
    // menu would not pass.
    EXPECT_NE(tools->FindItem(WxIdOfCommand(32881)), nullptr);

    // The goods workspace is never created: nothing changes.
    EXPECT_FALSE(frame.RunCommand(MainCommand::GoodsWorkspace) &&
                 frame.ActiveWorkspace() != frame.TradeWorkspace());
    // Whatever the command returned, the trade workspace must still be the active one.
    EXPECT_EQ(frame.ActiveWorkspace(), frame.TradeWorkspace());

    // The active workspace's button is the checked one.
    wxUpdateUIEvent update(WxIdOfCommand(MainCommand::TradeWorkspace));
    // The source names the bar that asks.
    update.SetEventObject(frame.WorkspaceBar());
    frame.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetChecked());
    wxUpdateUIEvent other(WxIdOfCommand(MainCommand::PackageWorkspace));
    other.SetEventObject(frame.WorkspaceBar());
    frame.GetEventHandler()->ProcessEvent(other);
    EXPECT_FALSE(other.GetChecked());
}

TEST(MainFrameGuiTest, OneRowHoldsTheSwitcherTheMenuBarAndTheToolbar)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    CMainFrame& frame = *holder.frame;
    frame.ShowCentredOnScreen();
    // Brings the positions up to date before the rectangles are read.
    frame.Layout();
    const wxRect switcher = frame.WorkspaceBar()->GetRect();
    const wxRect menu = frame.MenuBar()->GetRect();
    const wxRect tools = frame.MainToolBar()->GetRect();
    EXPECT_EQ(switcher.GetTop(), menu.GetTop());
    EXPECT_EQ(menu.GetTop(), tools.GetTop());
    // A right edge counts as the last pixel inside the rectangle, so neighbours that touch without
    // overlapping have a left edge one greater.
    EXPECT_LE(switcher.GetRight(), menu.GetLeft());
    EXPECT_LE(menu.GetRight(), tools.GetLeft());
    // The menu bar takes the room between the other two.
    EXPECT_EQ(tools.GetRight() + 1, frame.GetClientSize().GetWidth());
    // The row's menu bar is a toolbar, and the frame has no native menu bar that would take a row
    // of its own.
    EXPECT_EQ(frame.GetMenuBar(), nullptr);

    // A command of a menu-bar popup reaches the active workspace: "短标题管理"
    // opens the goods window.
    frame.RunCommand(MainCommand::WaybillWorkspace);
    wxCommandEvent shortTitles(wxEVT_MENU, WxIdOfCommand(MainCommand::ShortTitles));
    // The event starts at the menu bar and has to find its way from there to the workspace.
    shortTitles.SetEventObject(frame.MenuBar());
    frame.MenuBar()->GetEventHandler()->ProcessEvent(shortTitles);
    ASSERT_NE(CGoodsFrame::Current(), nullptr);
    // The goods window is reached through a global accessor and would otherwise still be open in
    // the tests that follow.
    CGoodsFrame::Current()->Close();

    // Popups without a command of their own stay enabled: the menu bar's
    // buttons and "帮助".
    for (wxAuiToolBar* bar : {frame.MenuBar(), frame.MainToolBar()}) {
        // Tools count from zero, so the last one stands at the count minus one.
        wxAuiToolBarItem* last = bar->FindToolByIndex(static_cast<int>(bar->GetToolCount()) - 1);
        wxUpdateUIEvent update(last->GetId());
        update.SetEventObject(bar);
        frame.GetEventHandler()->ProcessEvent(update);
        EXPECT_TRUE(update.GetEnabled()) << last->GetLabel();
    }
}

// Every window inside the frame asks for its own update-UI under its own id;
// none of them is a command, so none may be disabled by the answer.
TEST(MainFrameGuiTest, UpdateUiLeavesTheWindowsInsideEnabled)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    CMainFrame& frame = *holder.frame;
    frame.ShowCentredOnScreen();
    std::vector<wxWindow*> enabled;
    // A lambda that calls itself needs a name with a known type, which std::function provides.
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        // Windows disabled from the start are left out; what matters is that the update changes
        // none of the enabled ones.
        if (window->IsThisEnabled())
            enabled.push_back(window);
        for (wxWindow* child : window->GetChildren())
            collect(child);
    };
    collect(&frame);
    // Makes sure that the walk really went down into the frame, since an almost empty list would
    // let the test pass without proving much.
    ASSERT_GT(enabled.size(), 10u);
    // The flag extends the update to the child windows, so those inside the frame ask as well.
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (wxWindow* window : enabled)
        EXPECT_TRUE(window->IsThisEnabled()) << window->GetClassInfo()->GetClassName();
}

// The bars of the panes inside ("刷新", "配置" of the navigation pane) carry
// ids the frame does not own: their windows answer for them.
TEST(MainFrameGuiTest, UpdateUiLeavesTheToolsOfInnerBarsEnabled)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    CMainFrame& frame = *holder.frame;
    frame.ShowCentredOnScreen();
    std::vector<wxToolBar*> bars;
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        if (auto* bar = wxDynamicCast(window, wxToolBar))
            bars.push_back(bar);
        for (wxWindow* child : window->GetChildren())
            collect(child);
    };
    collect(&frame);
    // Without a bar the loop below would check nothing and still succeed.
    ASSERT_FALSE(bars.empty());
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (wxToolBar* bar : bars)
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            EXPECT_TRUE(tool->IsEnabled()) << tool->GetLabel();
        }
}

TEST(MainFrameGuiTest, WorkspaceButtonsHideAndShowAtOnce)
{
    Recorder recorder;
    FrameHolder holder(TestSetup(recorder));
    CMainFrame& frame = *holder.frame;
    const int tool = WxIdOfCommand(MainCommand::WaybillWorkspace);
    frame.SetWorkspaceButtonVisible(MainCommand::WaybillWorkspace, false);
    EXPECT_FALSE(frame.IsWorkspaceButtonVisible(MainCommand::WaybillWorkspace));
    EXPECT_EQ(frame.WorkspaceBar()->FindTool(tool), nullptr);
    frame.SetWorkspaceButtonVisible(MainCommand::WaybillWorkspace, true);
    EXPECT_NE(frame.WorkspaceBar()->FindTool(tool), nullptr);
    // The buttons keep their order.
    EXPECT_EQ(frame.WorkspaceBar()->GetToolPos(tool), 1);
}

// Lists that change the settings while they are built, as the trade list
// does in gift-shipping mode.
class CSettingListStub : public CDPaneFrame {
public:
    // Runs while the frame builds its lists. It switches off two of the three buttons in the
    // settings, so the test can tell whether the frame looks at them after this point.
    void OnInitialUpdate() override
    {
        g_Settings.m_showWaybillWorkspace = 0;
        g_Settings.m_showPackageWorkspace = 0;
    }
    // The frame is given a class and not an object, so wx must be able to create the stub from its
    // class information.
    wxDECLARE_DYNAMIC_CLASS(CSettingListStub);
};
wxIMPLEMENT_DYNAMIC_CLASS(CSettingListStub, CDPaneFrame);
// Changes nothing; it takes the place of the order list so that the trade stub alone touches the
// settings.
class COrderListStub : public CDPaneFrame {
    wxDECLARE_DYNAMIC_CLASS(COrderListStub);
};
wxIMPLEMENT_DYNAMIC_CLASS(COrderListStub, CDPaneFrame);

TEST(MainFrameGuiTest, TheButtonsFollowWhatTheListsLeftInTheSettings)
{
    // Settings and list classes are global to the test program, so the old values are kept and put
    // back at the end.
    const int kept[] = {g_Settings.m_showTradeWorkspace, g_Settings.m_showWaybillWorkspace,
                        g_Settings.m_showPackageWorkspace};
    const wxClassInfo* trade = GetWorkspaceListClass(WorkspaceList::Trade);
    const wxClassInfo* order = GetWorkspaceListClass(WorkspaceList::Order);
    // All three buttons begin as shown, so one that ends up hidden can be traced to the stub.
    g_Settings.m_showTradeWorkspace = 1;
    g_Settings.m_showWaybillWorkspace = 1;
    g_Settings.m_showPackageWorkspace = 1;
    SetWorkspaceListClass(WorkspaceList::Trade, wxCLASSINFO(CSettingListStub));
    SetWorkspaceListClass(WorkspaceList::Order, wxCLASSINFO(COrderListStub));
    {
        // The inner block ends the frame before the list classes and settings are restored, so it
        // never sees the change back.
        Recorder recorder;
        MainFrameSetup setup = TestSetup(recorder);
        // Runs before the frame exists and thus before the stub changes anything. The buttons
        // expected to be hidden below therefore have to come from the state after the lists were
        // built.
        ReadWorkspaceButtonsFrom(setup, g_Settings);
        FrameHolder holder(std::move(setup));
        CMainFrame& frame = *holder.frame;
        EXPECT_TRUE(frame.IsWorkspaceButtonVisible(MainCommand::TradeWorkspace));
        EXPECT_FALSE(frame.IsWorkspaceButtonVisible(MainCommand::WaybillWorkspace));
        EXPECT_FALSE(frame.IsWorkspaceButtonVisible(MainCommand::PackageWorkspace));
        EXPECT_EQ(frame.WorkspaceBar()->FindTool(WxIdOfCommand(MainCommand::WaybillWorkspace)),
                  nullptr);
        EXPECT_EQ(frame.WorkspaceBar()->FindTool(WxIdOfCommand(MainCommand::PackageWorkspace)),
                  nullptr);
    }
    SetWorkspaceListClass(WorkspaceList::Trade, trade);
    SetWorkspaceListClass(WorkspaceList::Order, order);
    g_Settings.m_showTradeWorkspace = kept[0];
    g_Settings.m_showWaybillWorkspace = kept[1];
    g_Settings.m_showPackageWorkspace = kept[2];
}

TEST(MainFrameGuiTest, CloseHidesToTheTrayAndTheTrayMenuEndsTheProgram)
{
    Recorder recorder;
    MainFrameSetup setup = TestSetup(recorder);
    // An empty command is enough to give "关于" a target; the account item gets none and appears as
    // switched off in the menu text below.
    setup.commands[MainCommand::About] = [](CMainFrame&) {};
    FrameHolder holder(std::move(setup));
    CMainFrame& frame = *holder.frame;
    frame.ShowCentredOnScreen();
    ASSERT_TRUE(frame.HasTrayIcon());

    frame.Close();
    EXPECT_FALSE(frame.IsShown());
    EXPECT_TRUE(frame.IsHiddenToTray());
    // The same command brings a hidden frame back, so showing and hiding need no separate
    // commands.
    frame.RunCommand(MainCommand::TrayToggle);
    EXPECT_TRUE(frame.IsShown());
    EXPECT_FALSE(frame.IsHiddenToTray());
    frame.Close();
    EXPECT_FALSE(frame.IsShown());

    // The tray menu: its items in order, those without a target disabled.
    std::unique_ptr<wxMenu> menu(frame.TrayIcon()->CreatePopupMenu());
    // Puts the menu into one text: "-" for a separator, "(off)" after a disabled item. This way a
    // single comparison covers order, labels and states.
    std::wstring items;
    for (wxMenuItem* item : menu->GetMenuItems())
        items += item->IsSeparator() ? std::wstring(L"-")
                                     : item->GetItemLabelText().ToStdWstring() +
                                           (item->IsEnabled() ? L"" : L"(off)");
    EXPECT_EQ(items, L"显示/隐藏界面-绑定的账号管理(off)-关于-退出");

    // The tray menu's exit is the only way out, and it ends the windows of
    // their own that are open: the gift history has no parent.
    wxWeakRef<wxFrame> history(new wxFrame(nullptr, wxID_ANY, L"发货历史订单"));
    wxWeakRef<wxFrame> summary(new wxFrame(&frame, wxID_ANY, L"销售汇总"));
    history->Show();
    summary->Show();
    wxCommandEvent exit(wxEVT_MENU, WxIdOfCommand(MainCommand::TrayExit));
    frame.GetEventHandler()->ProcessEvent(exit);
    EXPECT_TRUE(PumpUntilGone(holder.frame));
    // A wait of its own, because these windows may be deleted in a later idle round than the
    // frame.
    EXPECT_TRUE(daxtest::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return !history && !summary;
    }));
}

TEST(MainFrameGuiTest, WithoutATrayClosingEndsTheProgram)
{
    Recorder recorder;
    MainFrameSetup setup = TestSetup(recorder);
    setup.trayAvailable = false;
    FrameHolder holder(std::move(setup));
    holder.frame->ShowCentredOnScreen();
    EXPECT_FALSE(holder.frame->HasTrayIcon());
    // No tray icon could bring a hidden frame back, so here Close has to destroy it.
    holder.frame->Close();
    EXPECT_TRUE(PumpUntilGone(holder.frame));
}

TEST(MainFrameGuiTest, FrameStylesAreAppliedStoredAndChecked)
{
    Recorder recorder;
    std::vector<int> stored;
    MainFrameSetup setup = TestSetup(recorder);
    // 0 stands for "nothing stored yet" and makes the frame choose its default style.
    setup.loadFrameStyle = [] { return 0; };
    setup.saveFrameStyle = [&stored](int style) { stored.push_back(style); };
    FrameHolder holder(std::move(setup));
    CMainFrame& frame = *holder.frame;
    // Nothing stored: 天蓝, and it is stored.
    EXPECT_EQ(frame.FrameStyleId(), 32786);
    // The default is saved at once during construction, before the user has chosen a style.
    EXPECT_EQ(stored, std::vector<int>{32786});

    wxCommandEvent choose(wxEVT_MENU, WxIdOfCommand(32790));
    frame.GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(frame.FrameStyleId(), 32790);
    // The choice is appended to the list, so both the default and the new style were saved, once
    // each and in this order.
    EXPECT_EQ(stored, (std::vector<int>{32786, 32790}));
    wxUpdateUIEvent update(WxIdOfCommand(32790));
    update.SetEventObject(frame.MainToolBar());
    frame.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetChecked());

    Recorder second;
    MainFrameSetup again = TestSetup(second);
    again.loadFrameStyle = [] { return 32788; };
    // Writes into the same list as the first frame, so a size that stays at 2 shows that loading
    // 32788 caused no saving.
    again.saveFrameStyle = [&stored](int style) { stored.push_back(style); };
    FrameHolder later(std::move(again));
    EXPECT_EQ(later.frame->FrameStyleId(), 32788);
    EXPECT_EQ(stored.size(), 2u); // a stored style is not stored again
}

TEST(MainFrameGuiTest, CommandsWithoutATargetAreDisabled)
{
    Recorder recorder;
    MainFrameSetup setup = TestSetup(recorder);
    int ran = 0;
    // Gives one command a target and leaves the others without, so both outcomes can be seen in
    // the same frame.
    setup.commands[MainCommand::Help] = [&ran](CMainFrame&) { ++ran; };
    FrameHolder holder(std::move(setup));
    CMainFrame& frame = *holder.frame;
    EXPECT_TRUE(frame.IsCommandEnabled(MainCommand::Help));
    EXPECT_TRUE(frame.RunCommand(MainCommand::Help));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(frame.IsCommandEnabled(MainCommand::ExpressTemplates));
    // False tells the caller that nothing was run; a command without a target is refused quietly.
    EXPECT_FALSE(frame.RunCommand(MainCommand::ExpressTemplates));
    // No version file in this build: "版本检查" is disabled too.
    EXPECT_FALSE(frame.IsCommandEnabled(MainCommand::CheckVersion));
    wxUpdateUIEvent update(WxIdOfCommand(MainCommand::ExpressTemplates));
    update.SetEventObject(frame.MainToolBar());
    frame.GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
}

// The check at start against the fake version file.
class VersionCheckGuiTest : public ::testing::Test {
protected:
    // Creates the frame, waits for the timer's check and returns its decision.
    std::optional<VersionDecision> RunStartCheck()
    {
        // The holder of a previous round should be reset first: on assignment the new frame is
        // built before the old one is destroyed, and for a moment both would exist.
        m_holder = std::make_unique<FrameHolder>(TestSetup(m_recorder, m_server.Url()));
        // The check is started by the frame's timer and its answer comes later, so events are
        // pumped until a decision is there. An empty result means that none was reached in time.
        const bool finished = daxtest::PumpUntil(
            [this] { return m_holder->frame->LastVersionDecision().has_value(); });
        if (!finished)
            return std::nullopt;
        return m_holder->frame->LastVersionDecision();
    }

    // Members are destroyed in reverse order, so the frame goes first, while the recorder and the
    // server it uses are still alive.
    FakeVersionServer m_server;
    Recorder m_recorder;
    std::unique_ptr<FrameHolder> m_holder;
};

TEST_F(VersionCheckGuiTest, EachVersionFileLeadsToItsDecisionAtStart)
{
    // A body and status for the server, followed by the result, action and toast title that must
    // come of it; a null title means that no toast may appear.
    struct Case {
        const char* note;
        std::string body;
        int status;
        int result;
        VersionAction action;
        const wchar_t* toastTitle;
    };
    // An older stamp also leads to an offer, so it is the difference that counts and not which
    // stamp is later. The state is compared with its case: "Close" is not "close" and does not
    // withdraw the version.
    const Case cases[] = {
        {"current", FakeVersionServer::VersionFile("open", "20260623112233456"), 0,
         VersionCheckResult::Current, VersionAction::None, nullptr},
        {"older stamp", FakeVersionServer::VersionFile("open", "20200101000000000"), 0,
         VersionCheckResult::UpdateOffer, VersionAction::UpdateToast, L"发现新版本"},
        {"notice", FakeVersionServer::VersionFile("warn", "20260623112233456", "停机维护"), 0,
         VersionCheckResult::Notice, VersionAction::NoticeToast, L"重要提醒"},
        {"Close is no close", FakeVersionServer::VersionFile("Close", "1"), 0,
         VersionCheckResult::OtherState, VersionAction::None, nullptr},
        {"not XML", "<html>gateway", 0, VersionCheckResult::NotXml, VersionAction::None, nullptr},
        {"empty", "", 0, VersionCheckResult::NotXml, VersionAction::None, nullptr},
        {"unreachable", "", 404, VersionCheckResult::FetchFailed, VersionAction::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_server.SetBody(c.body);
        // 404 is the one case in which the fetch itself fails; with 0 the server delivers the
        // body, even an empty one.
        m_server.SetStatus(c.status);
        const std::optional<VersionDecision> decision = RunStartCheck();
        ASSERT_TRUE(decision.has_value());
        EXPECT_EQ(decision->result, c.result);
        EXPECT_EQ(decision->action, c.action);
        CPopupControl* toast = m_holder->frame->VersionToast();
        EXPECT_EQ(toast != nullptr, c.toastTitle != nullptr);
        if (toast && c.toastTitle)
            EXPECT_EQ(GetMarkupPlainText(toast->GetItems()[0].element.get()).find(c.toastTitle),
                      0u);
        EXPECT_TRUE(m_recorder.exitCodes.empty());
        EXPECT_EQ(ShownDialog<wxDialog>(), nullptr);
        // Ends this round's frame and its toast before the next one is created.
        m_holder.reset();
    }
}

TEST_F(VersionCheckGuiTest, AWithdrawnVersionEndsWhateverTheUserChooses)
{
    // The user's answer with the traces it must leave: pages opened, updater starts and exit
    // codes.
    struct Case {
        const char* note;
        int answer;
        size_t pagesOpened;
        size_t updaterStarts;
        std::vector<int> exitCodes;
    };
    // A started updater ends the process itself; the withdrawn version ends
    // it again afterwards, which the real program never reaches.
    const Case cases[] = {
        {"closed", VersionAnswer::Closed, 0, 0, {0}},
        {"details", VersionAnswer::OpenPage, 1, 0, {0}},
        {"updater", VersionAnswer::RunUpdater, 0, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Safe to clear between rounds because the previous frame is already gone; it also sets
        // updaterStarts back to true.
        m_recorder = {};
        m_server.SetBody(FakeVersionServer::VersionFile(
            "close", "1", "停止使用", "https://a.test/p", "0123456789abcdef0123456789abcdef"));
        std::wstring title;
        // Set up before the frame is created, because the dialog is modal and appears during the
        // check; RunStartCheck gets its decision after the dialog was answered.
        daxtest::CModalDriver driver([&] {
            CTaskDialog* dialog = ShownDialog<CTaskDialog>();
            if (!dialog)
                return false;
            title = dialog->GetTitle().ToStdWstring();
            // Closing the window is an answer too and must not get round the end of the program.
            if (c.answer == VersionAnswer::Closed) {
                dialog->Close();
            } else {
                wxCommandEvent click(wxEVT_BUTTON, dialog->FindLink(c.answer)->GetId());
                click.SetEventObject(dialog->FindLink(c.answer));
                dialog->FindLink(c.answer)->GetEventHandler()->ProcessEvent(click);
            }
            return true;
        });
        const std::optional<VersionDecision> decision = RunStartCheck();
        ASSERT_TRUE(decision.has_value());
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(title, L"重要提醒");
        EXPECT_EQ(decision->result, VersionCheckResult::Withdrawn);
        EXPECT_EQ(m_recorder.openedPages.size(), c.pagesOpened);
        if (c.pagesOpened)
            EXPECT_EQ(m_recorder.openedPages[0], L"https://a.test/p");
        EXPECT_EQ(m_recorder.updaterDigests.size(), c.updaterStarts);
        if (c.updaterStarts)
            EXPECT_EQ(m_recorder.updaterDigests[0], L"0123456789abcdef0123456789abcdef");
        // Compares the whole list, so an end that is absent and one too many are both noticed: {0}
        // for closing and details, {0, 0} when the updater was started first.
        EXPECT_EQ(m_recorder.exitCodes, c.exitCodes);
        m_holder.reset();
    }
}

TEST_F(VersionCheckGuiTest, TheCommandReportsACurrentVersionAndTheTimerDoesNot)
{
    m_server.SetBody(FakeVersionServer::VersionFile("open", "20260623112233456"));
    // The same version file is first checked by the timer, which has to stay silent about a
    // current version.
    ASSERT_TRUE(RunStartCheck().has_value());
    EXPECT_EQ(ShownDialog<wxDialog>(), nullptr);

    CMainFrame& frame = *m_holder->frame;
    const int hits = m_server.Hits();
    // Has to be ready before the command is sent, so that it can answer the message box as soon as
    // it opens.
    CMessageBoxCatcher box;
    wxCommandEvent check(wxEVT_MENU, WxIdOfCommand(MainCommand::CheckVersion));
    frame.GetEventHandler()->ProcessEvent(check);
    EXPECT_TRUE(daxtest::PumpUntil([&] { return box.Done(); }));
    EXPECT_EQ(box.Message(), L"当前软件是最新版本");
    // Exactly one more request: the command fetches the file again and does not reuse the decision
    // from the start.
    EXPECT_EQ(m_server.Hits(), hits + 1);
}

TEST_F(VersionCheckGuiTest, TheToastStartsTheUpdaterOrReportsItsFailure)
{
    // The page address is left empty; the updater needs nothing but the digest, which has to
    // arrive at the hook below.
    m_server.SetBody(FakeVersionServer::VersionFile("open", "20270101000000000", "新版本", "",
                                                    "fedcba9876543210fedcba9876543210"));
    ASSERT_TRUE(RunStartCheck().has_value());
    CMainFrame& frame = *m_holder->frame;
    ASSERT_NE(frame.VersionToast(), nullptr);

    // The toast's "在线升级" item notifies the frame.
    const auto clickUpgrade = [&] {
        // Sends the frame the notification a click in the toast would cause, with the link's id as
        // its number, so the test does not depend on the toast's layout.
        wxCommandEvent notify(EVT_POPUP_NOTIFY);
        notify.SetInt(kUpgradeLinkId);
        frame.GetEventHandler()->ProcessEvent(notify);
    };
    clickUpgrade();
    EXPECT_EQ(m_recorder.updaterDigests,
              std::vector<std::wstring>{L"fedcba9876543210fedcba9876543210"});
    EXPECT_EQ(m_recorder.exitCodes, std::vector<int>{0});

    // The hook now reports a failed start. The recorder is shared by reference, so the existing
    // frame sees the change.
    m_recorder.updaterStarts = false;
    CMessageBoxCatcher box;
    clickUpgrade();
    // Checked without pumping: the failure message is shown and answered while the notification is
    // still being handled.
    EXPECT_TRUE(box.Done());
    EXPECT_EQ(box.Message(), L"运行自动升级程序(DaxUpdater.exe)出错！");
    EXPECT_EQ(m_recorder.exitCodes, std::vector<int>{0}); // the program runs on
}

} // namespace
