/*
 * Tests a list frame, with its toolbar, splitter, database view and task panel, inside a real
 * top-level window. The fixture builds the window and a test database, and its helpers create
 * frames, send them commands as menu events and read the result back from the grid. Loads run in
 * the background, so a test pumps events until the grid reports the expected state before it
 * checks anything. The row counter and the current theme are shared by all frames, so the fixture
 * resets the one and restores the other.
 */
#include "ui/DReportFrameBase.h"

#include "common/WindowMessages.h"
#include "tests/ui/ReportDBViewTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DSplitterWnd.h"
#include "ui/DTaskPanel.h"
#include "ui/DTaskPanelDlgBase.h"
#include "ui/ReportFieldsChooserDlg.h"
#include "ui/ReportFilterTextDlg.h"
#include "ui/ToolBarMenu.h"
#include "ui/WindowCall.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <typeinfo>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

using daxtest::KeyedListView;
using daxtest::PumpUntil;
using Keys = std::vector<std::wstring>;
namespace Cmd = ReportFrameCommand;

// The text an empty grid carries once a load is over. Idle() takes it as the sign that nothing is
// still loading.
const wxString kNothingFound = wxString::FromUTF8("没有找到符合条件的订单");

/// A list frame over the keyed test view that notes task-panel clicks.
class KeyedListFrame : public CDReportFrameBase {
public:
    // Clicks that got past the filter, in order of arrival; the items belong to their groups.
    std::vector<CDTaskPanelGroupItem*> clicked;
    // The filter's answer; false keeps clicks from reaching OnTaskPanelItemClick.
    bool handleNotifications = true;
    // The frame's view under its own type, so that tests can read rowsRead and shownBefore. Null
    // until CreateFrame has asked for the view.
    KeyedListView* keyedView = nullptr;

protected:
    CDReportDBViewBase* CreateReportView(wxWindow* splitter) override
    {
        keyedView = new KeyedListView;
        if (!keyedView->Create(splitter))
            return nullptr;
        return keyedView;
    }
    bool IsTaskPanelNotifyHandled(std::uintptr_t, std::intptr_t) override
    {
        return handleNotifications;
    }
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override
    {
        clicked.push_back(item);
        return true;
    }
};

// The least a task panel group accepts as an item: a fixed height and nothing else.
struct PlainItem : CDTaskPanelGroupItem {
    int GetHeight(int) const override { return 16; }
};

class DReportFrameTest : public testing::Test {
protected:
    // The theme command is saved before a test can change it. The top window is given a sizer and
    // shown, because the width tests need real layout.
    void SetUp() override
    {
        CDReportDBViewBase::SharedRowCounter() = 0;
        m_savedTheme = CDTaskPanelDlgBase::CurrentThemeCommand();
        top = new wxFrame(nullptr, wxID_ANY, "workspace", wxDefaultPosition, wxSize(1000, 700));
        top->SetSizer(new wxBoxSizer(wxVERTICAL));
        top->Show();
    }
    void TearDown() override
    {
        CDTaskPanelDlgBase::SetCurrentThemeCommand(m_savedTheme);
        // A top-level window is deleted only in idle time, hence the pumping and the explicit
        // ProcessIdle. The frames are then gone while db, a fixture member, still exists.
        top->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        wxTheApp->ProcessIdle();
    }
    // Creates a frame and lays it out in the top window. The adjust function runs before
    // CreateFrame, since the toolbar mask and the panel switches are read while the parts are
    // built. type_identity_t keeps Frame from being deduced from the argument, so a plain lambda
    // can be passed, even one that takes the base class. The sizer is vertical, so several frames
    // in one test share the height and each gets the full width.
    template <class Frame = KeyedListFrame>
    Frame* Make(std::type_identity_t<std::function<void(Frame&)>> adjust = {})
    {
        auto* frame = new Frame;
        if (adjust)
            adjust(*frame);
        EXPECT_TRUE(frame->CreateFrame(top, wxID_ANY));
        top->GetSizer()->Add(frame, 1, wxEXPAND);
        top->Layout();
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        return frame;
    }
    /// A keyed frame whose list shows trades t0..t(rows-1).
    KeyedListFrame* Loaded(int rows)
    {
        // The rows must be in the table before the load starts. The wait below is checked with
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        db.Fill(rows);
        KeyedListFrame* frame = Make();
        frame->GetView()->LoadRecords(&db.Db(), L"select tid, name from t order by rowid", false);
        EXPECT_TRUE(Idle(*frame, size_t(rows)));
        return frame;
    }
    // Pumps until the load is over and exactly this many rows show; false if that does not happen
    // in time. Both conditions may already hold from an earlier load, so a test that reloads the
    // same number of rows must first wait for a sign of the new load.
    static bool Idle(CDReportFrameBase& frame, size_t rows)
    {
        CDReportCtrlBase& grid = frame.GetView()->GetReportCtrl();
        return PumpUntil([&] {
            return grid.GetEmptyGridText() == kNothingFound &&
                   grid.GetCore().GetRows().size() == rows;
        });
    }
    // Sends the command the way a menu would. ProcessEvent returns after the handler has run, so
    // only work the handler leaves to the background needs pumping afterwards.
    static void Command(wxWindow& frame, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(event);
    }
    // Asks the frame for a command's check mark through an update event. An id that no handler
    // answers also reads as unchecked.
    static bool Checked(wxWindow& frame, int id)
    {
        wxMenu menu; // asked as a menu item asks
        wxUpdateUIEvent event(id);
        event.SetEventObject(&menu);
        frame.GetEventHandler()->ProcessEvent(event);
        return event.GetChecked();
    }
    // The keys of the ticked records, which the tests compare in list order.
    static Keys Ticked(CDReportFrameBase& frame)
    {
        Keys keys;
        frame.GetView()->GetReportCtrl().GetCheckedRecordKeys(keys);
        return keys;
    }

    // Outlives the frames that load from it, as TearDown destroys them before the fixture's
    // members go.
    daxtest::ListDatabase db;
    wxFrame* top = nullptr;

private:
    int m_savedTheme = TaskPanelTheme::FirstCommand;
};

TEST_F(DReportFrameTest, WithoutItsOwnViewAFrameShowsAPlainDatabaseView)
{
    auto* frame = Make<CDReportFrameBase>();
    ASSERT_NE(frame->GetView(), nullptr);
    // typeid compares the exact dynamic type, so a view of a derived class would fail here.
    EXPECT_EQ(typeid(*frame->GetView()), typeid(CDReportDBViewBase));
    CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
    EXPECT_EQ(grid.GetCore().GetColumnCount(), 2) << "row number and tick columns only";
    EXPECT_EQ(grid.GetOwnerWindow(), frame);
    ASSERT_TRUE(frame->GetSplitter()->IsSplit());
    EXPECT_EQ(frame->GetSplitter()->GetWindow2(), frame->GetTaskPanel());
    EXPECT_EQ(frame->GetTaskPanelWidth(), 180);
}

TEST_F(DReportFrameTest, ToolbarShowsTheControlsOfItsMask)
{
    // Each case changes the mask before the frame is built, then names the tools that must and
    // must not be there. Setting bit 64 brings Hide, which the default leaves out; clearing bit
    // 2048 takes Preview away and leaves Print.
    struct Case {
        const char* note;
        std::function<void(CDReportFrameBase&)> adjust;
        std::vector<int> shown, hidden;
    } cases[] = {
        {"default: all but hide",
         {},
         {Cmd::TickAll, Cmd::Refresh, Cmd::Preview, Cmd::MultiFunction},
         {Cmd::Hide}},
        {"trade list: with hide",
         [](CDReportFrameBase& f) { f.ToolbarButtonMask() |= 64; },
         {Cmd::Hide, Cmd::Preview},
         {}},
        {"gift list: no pictures",
         [](CDReportFrameBase& f) { f.ToolbarButtonMask() &= ~2048u; },
         {Cmd::Print},
         {Cmd::Preview, Cmd::Hide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto* frame = Make<CDReportFrameBase>(c.adjust);
        wxToolBar* toolBar = frame->GetListToolBar();
        ASSERT_NE(toolBar, nullptr);
        EXPECT_EQ(toolBar->GetName(), wxString::FromUTF8("列表操作"));
        for (int id : c.shown)
            EXPECT_NE(toolBar->FindById(id), nullptr) << id;
        for (int id : c.hidden)
            EXPECT_EQ(toolBar->FindById(id), nullptr) << id;
    }
    auto* frame = Make<CDReportFrameBase>();
    EXPECT_EQ(frame->GetListToolBar()->GetToolShortHelp(Cmd::Refresh),
              wxString::FromUTF8("刷新当前列表显示，从数据库重新读取记录信息"));
    EXPECT_EQ(frame->GetListToolBar()->FindById(Cmd::Refresh)->GetLabel(),
              wxString::FromUTF8("刷新"));

    // Switching the toolbar off must not cost the frame its view.
    auto* bare = Make<CDReportFrameBase>([](CDReportFrameBase& f) { f.SetListToolBarOn(false); });
    EXPECT_EQ(bare->GetListToolBar(), nullptr);
    EXPECT_NE(bare->GetView(), nullptr);
}

TEST_F(DReportFrameTest, ABarTooNarrowForItsToolsGetsAChevronListingThemAll)
{
    auto* frame = Make<CDReportFrameBase>();
    wxToolBar* toolBar = frame->GetListToolBar();
    wxButton* chevron = frame->GetToolsMenuButton();
    ASSERT_NE(chevron, nullptr);
    // Taken from the bar itself, so the widths below fit whatever fonts and button sizes the
    // platform uses.
    const int needed = toolBar->GetBestSize().x;
    struct Case {
        const char* note;
        int width;
        bool shown;
    } cases[] = {
        {"wide enough", needed + 50, false},
        {"too narrow", needed / 2, true},
        {"wide again", needed + 200, false},
    };
    // The cases run in order on one frame: the last checks that a chevron once shown goes away
    // again when there is room.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        top->SetSize(wxSize(c.width, 600));
        top->Layout();
        // The outcome is left to the EXPECT that follows, which reports the case if the wait times
        // out.
        PumpUntil([&] { return chevron->IsShown() == c.shown; }, std::chrono::seconds(2));
        EXPECT_EQ(chevron->IsShown(), c.shown);
        EXPECT_EQ(chevron->GetLabel(), wxString::FromUTF8("»"));
        if (c.shown) {
            EXPECT_LE(chevron->GetRect().GetRight(), frame->GetClientSize().x)
                << "the chevron itself stays inside the frame";
        }
    }

    // The menu: every tool in the bar's order, states as the tools have them.
    toolBar->EnableTool(Cmd::Print, false);
    // ToggleTool changes only the button and sends no command, so the grid's group box is switched
    // on separately to match. Choosing the entry later must then switch it off.
    toolBar->ToggleTool(Cmd::GroupBox, true);
    frame->GetView()->GetReportCtrl().ShowGroupBox(true);
    std::unique_ptr<wxMenu> menu = BuildToolBarMenu(*toolBar);
    std::vector<wxString> labels;
    int separators = 0;
    // Looks an entry up by its label, because the ids in the menu need not be those of the tools.
    auto item = [&](const char* label) {
        return menu->FindItem(menu->FindItem(wxString::FromUTF8(label)));
    };
    for (const wxMenuItem* entry : menu->GetMenuItems()) {
        if (entry->IsSeparator())
            ++separators;
        else
            labels.push_back(entry->GetItemLabelText());
    }
    // Twelve entries in the bar's order. Hide is not among them, as the default mask leaves it
    // out.
    std::vector<wxString> expected;
    for (const char* label : {"全选", "全反选", "勾选选择", "反选选择", "刷新", "分组显示", "搜索",
                              "显示字段", "全显", "显示图", "打印报表", "多功能菜单"})
        expected.push_back(wxString::FromUTF8(label));
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(separators, 9) << "as the bar separates them, none first or last";
    ASSERT_NE(item("打印报表"), nullptr);
    EXPECT_FALSE(item("打印报表")->IsEnabled());
    EXPECT_TRUE(item("分组显示")->IsCheckable());
    EXPECT_TRUE(item("分组显示")->IsChecked());
    EXPECT_FALSE(item("全显")->IsChecked());

    // Choosing an item is a click on its tool: the frame runs the command.
    CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
    // The event goes to the menu itself and not to the frame, so it takes effect only through what
    // BuildToolBarMenu connected.
    auto choose = [&](const char* label) {
        wxCommandEvent event(wxEVT_MENU, item(label)->GetId());
        event.SetEventObject(menu.get());
        menu->ProcessEvent(event);
    };
    EXPECT_FALSE(grid.IsMultilineView());
    choose("全显");
    EXPECT_TRUE(grid.IsMultilineView());
    // The tool's own pressed state has to follow, not just the grid.
    EXPECT_TRUE(toolBar->GetToolState(Cmd::Multiline));
    choose("分组显示");
    EXPECT_FALSE(grid.IsGroupBoxVisible());
}

TEST_F(DReportFrameTest, TickCommandsActOnTheList)
{
    KeyedListFrame* frame = Loaded(4);
    // The control hands out its core as const, and SelectRange changes the selection.
    CReportGridCore& core =
        const_cast<CReportGridCore&>(frame->GetView()->GetReportCtrl().GetCore());

    Command(*frame, Cmd::TickAll);
    EXPECT_EQ(Ticked(*frame), (Keys{L"t0", L"t1", L"t2", L"t3"}));
    Command(*frame, Cmd::UntickAll);
    EXPECT_EQ(Ticked(*frame), Keys{});

    // The range includes both ends, so t1 and t2 are selected, and they stay so for the commands
    // below. From ticks {t1, t2}, inverting all gives {t0, t3}, inverting the selected adds t1 and
    // t2, and unticking the selected leaves {t0, t3}.
    core.SelectRange(1, 2);
    Command(*frame, Cmd::TickSelected);
    EXPECT_EQ(Ticked(*frame), (Keys{L"t1", L"t2"}));
    Command(*frame, Cmd::InvertAll);
    EXPECT_EQ(Ticked(*frame), (Keys{L"t0", L"t3"}));
    Command(*frame, Cmd::InvertSelected);
    EXPECT_EQ(Ticked(*frame), (Keys{L"t0", L"t1", L"t2", L"t3"}));
    Command(*frame, Cmd::UntickSelected);
    EXPECT_EQ(Ticked(*frame), (Keys{L"t0", L"t3"}));

    // Removing the ticked records leaves the database alone.
    Command(*frame, Cmd::RemoveTicked);
    EXPECT_EQ(daxtest::RowKeys(frame->GetView()->GetReportCtrl().GetCore()), (Keys{L"t1", L"t2"}));
    EXPECT_EQ(db.Db().execScalar("select count(*) from t"), 4);
}

TEST_F(DReportFrameTest, RefreshRerunsTheLastSearchKeepingTicks)
{
    db.Fill(5);
    KeyedListFrame* frame = Make();
    // Before any search there is nothing to refresh.
    Command(*frame, Cmd::Refresh);
    // Gives a load started by mistake time to show up in rowsRead.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(frame->keyedView->rowsRead.load(), 0);
    EXPECT_EQ(frame->GetView()->GetReportCtrl().GetEmptyGridText(), wxString::FromUTF8("空白表格"));

    frame->GetView()->LoadRecords(&db.Db(), L"select tid, name from t order by rowid", false);
    ASSERT_TRUE(Idle(*frame, 5));
    // Ticks one record that will be changed and one that will be deleted. Ticks are carried over
    // by key, so after the refresh t1 keeps its tick under its new name and t3 takes its own away
    // with it.
    for (const auto& record : frame->GetView()->GetReportCtrl().GetCore().GetRecords())
        record->m_tick.SetChecked(record->m_key == L"t1" || record->m_key == L"t3");
    db.Db().ExecDML("delete from t where tid='t3'");
    db.Db().ExecDML("update t set name='新名字' where tid='t1'");

    for (int command : {Cmd::Refresh, Cmd::Reload}) {
        SCOPED_TRACE(command);
        // Emptied so that its size counts the rows of this load alone. In the second pass the grid
        // already shows 4 rows with the idle text, so Idle() by itself would return before the
        // reload had begun.
        frame->keyedView->shownBefore.clear();
        Command(*frame, command);
        ASSERT_TRUE(PumpUntil([&] { return frame->keyedView->shownBefore.size() == 4; }));
        ASSERT_TRUE(Idle(*frame, 4));
        EXPECT_EQ(Ticked(*frame), Keys{L"t1"});
    }
    // Index 1 is t1 in rowid order, and its text 1 is the name column.
    auto& first = static_cast<daxtest::TextRecord&>(
        *frame->GetView()->GetReportCtrl().GetCore().GetRecords()[1]);
    EXPECT_EQ(first.m_texts[1].GetValue(), L"新名字");
}

TEST_F(DReportFrameTest, RefreshRerunsTheHeadOfTheLastSearchToo)
{
    // The head's rows carry a third field, so the statement's differ from
    // the first on: the refresh shows them and then gives way, ticks kept.
    db.Fill(5);
    KeyedListFrame* frame = Make();
    const std::wstring sql = L"select tid, name from t order by rowid";
    const std::wstring head = L"select tid, name, 'head' from t order by rowid limit 2";
    frame->GetView()->LoadRecords(&db.Db(), sql, false, head);
    ASSERT_TRUE(Idle(*frame, 5));
    // One tick on a record the head also returns, t0, and one on a record that only the full
    // statement returns, t3.
    for (const auto& record : frame->GetView()->GetReportCtrl().GetCore().GetRecords())
        record->m_tick.SetChecked(record->m_key == L"t0" || record->m_key == L"t3");
    db.Db().ExecDML("delete from t where tid='t4'");

    // The first load has counted here too. After t4 is deleted the refresh reads 2 head rows and 4
    // statement rows, so 6 shows that both ran.
    frame->keyedView->rowsRead = 0;
    Command(*frame, Cmd::Refresh);
    ASSERT_TRUE(PumpUntil([&] { return frame->keyedView->rowsRead.load() == 2 + 4; }));
    ASSERT_TRUE(Idle(*frame, 4));
    EXPECT_EQ(frame->GetView()->GetLastHeadSql(), head);
    // t0 and t1 came from both statements and must still be listed once.
    EXPECT_EQ(daxtest::RowKeys(frame->GetView()->GetReportCtrl().GetCore()),
              (Keys{L"t0", L"t1", L"t2", L"t3"}));
    EXPECT_EQ(Ticked(*frame), (Keys{L"t0", L"t3"}));
}

TEST_F(DReportFrameTest, DestroyingTheFrameDuringALoadIsSafe)
{
    // Enough rows that the load is still under way when the frame goes, just after the first few
    // have arrived.
    db.Fill(30000);
    KeyedListFrame* frame = Make();
    frame->GetView()->LoadRecords(&db.Db(), L"select tid, name from t", false);
    ASSERT_TRUE(PumpUntil([&] { return frame->keyedView->shownBefore.size() > 10; }));
    frame->Destroy();
    // Lets whatever the load had queued for the frame be delivered. The test has no check after
    // this: it passes if the process gets through.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

TEST_F(DReportFrameTest, SearchAndFieldWindowsOpenBesideTheListAndClose)
{
    // Twelve records, so that the text "t1" matches t10 and t11 as well as t1.
    KeyedListFrame* frame = Loaded(12);
    CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
    CReportFilterTextDlg* search = grid.GetFilterDialog();
    ASSERT_NE(search, nullptr);

    Command(*frame, Cmd::Search);
    EXPECT_TRUE(search->IsShown());
    EXPECT_TRUE(Checked(*frame, Cmd::Search));
    // The window opens 50 pixels in from the corner of the frame's client area, in screen
    // coordinates.
    EXPECT_EQ(search->GetPosition(), frame->ClientToScreen(wxPoint(50, 50)));
    // SetValue sends the same text event as typing. The filter may be applied later, hence the
    // wait for the rows.
    search->GetEdit()->SetValue("t1");
    ASSERT_TRUE(PumpUntil([&] { return grid.GetCore().GetRows().size() == 3; })); // t1, t10, t11

    // Asking again cancels the search: the filter goes and every record shows.
    Command(*frame, Cmd::Search);
    EXPECT_FALSE(search->IsShown());
    EXPECT_FALSE(Checked(*frame, Cmd::Search));
    EXPECT_EQ(grid.GetCore().GetFilterText(), L"");
    EXPECT_EQ(grid.GetCore().GetRows().size(), 12u);

    wxWindow* chooser = grid.GetFieldChooser();
    ASSERT_NE(chooser, nullptr);
    Command(*frame, Cmd::FieldChooser);
    EXPECT_TRUE(chooser->IsShown());
    EXPECT_TRUE(Checked(*frame, Cmd::FieldChooser));
    // The same command opens and closes the window, and the check mark follows its visibility.
    Command(*frame, Cmd::FieldChooser);
    EXPECT_FALSE(chooser->IsShown());
}

TEST_F(DReportFrameTest, ViewCommandsSwitchAndReportTheirState)
{
    KeyedListFrame* frame = Loaded(3);
    CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
    // Pairs a command with the grid state it switches. The starting state is read and not assumed:
    // one command must flip both the state and the check mark, and a second must restore the
    // state.
    struct Case {
        int command;
        std::function<bool()> state;
    } cases[] = {
        {Cmd::GroupBox, [&] { return grid.IsGroupBoxVisible(); }},
        {Cmd::Multiline, [&] { return grid.IsMultilineView(); }},
        {Cmd::Preview, [&] { return grid.IsPreviewMostlyShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const bool before = c.state();
        EXPECT_EQ(Checked(*frame, c.command), before);
        Command(*frame, c.command);
        EXPECT_EQ(c.state(), !before);
        EXPECT_EQ(Checked(*frame, c.command), !before);
        Command(*frame, c.command);
        EXPECT_EQ(c.state(), before);
    }
}

TEST_F(DReportFrameTest, ThemeAndTaskPanelNotifications)
{
    KeyedListFrame* frame = Make();
    // A theme message carries a command, which the frame turns into a theme for its panel and also
    // stores as the current one for all. Two commands may give the same theme, as 32790 and 32801
    // both give 13.
    for (auto [command, theme] : {std::pair{32789, 5}, {32790, 13}, {32801, 13}}) {
        SCOPED_TRACE(command);
        CWindowMessageEvent message(WindowMessage::ThemeChanged, command);
        DeliverWindowMessage(*frame, message);
        EXPECT_EQ(frame->GetTaskPanel()->Theme(), theme);
        EXPECT_EQ(CDTaskPanelDlgBase::CurrentThemeCommand(), command);
    }

    CDTaskPanelGroup* group = frame->GetTaskPanel()->AddGroup("g");
    auto* item = group->AddItem(std::make_unique<PlainItem>());
    // A click reported by the panel must arrive at the frame's handler with the same item.
    frame->GetTaskPanel()->NotifyItemClicked(item);
    ASSERT_EQ(frame->clicked, std::vector<CDTaskPanelGroupItem*>{item});

    // Two notifications that must not count as clicks, each for one reason: this one has code 2
    // although the filter lets it through, the next has code 1 but the filter refuses it. The list
    // therefore stays at one click.
    CWindowMessageEvent other(WindowMessage::TaskPanelNotify, 2, reinterpret_cast<intptr_t>(item));
    DeliverWindowMessage(*frame, other);
    frame->handleNotifications = false;
    CWindowMessageEvent filtered(WindowMessage::TaskPanelNotify, 1,
                                 reinterpret_cast<intptr_t>(item));
    DeliverWindowMessage(*frame, filtered);
    EXPECT_EQ(frame->clicked.size(), 1u) << "only clicks that the filter lets through";
}

TEST_F(DReportFrameTest, TaskPanelKeepsItsWidthUntilTheFrameGetsTooNarrow)
{
    KeyedListFrame* frame = Make();
    // Sets the client width, so that the frame gets exactly this many pixels. The first wait is
    // for the new size, the second gives the splitter time to adjust its sash.
    auto resize = [&](int width) {
        top->SetClientSize(width, 700);
        top->Layout();
        PumpUntil([&] { return frame->GetSize().x == width; }, std::chrono::seconds(2));
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    };
    resize(1000);
    EXPECT_EQ(frame->GetTaskPanelWidth(), 180);
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 1000 - 180);

    // The user widens the panel; growing the frame keeps that width.
    frame->GetSplitter()->SetSashPosition(700);
    // With the sash at 700 in a frame of 1000 the panel is 300 wide. At 1200 it keeps those 300,
    // so the sash moves to 900 and the list takes all the gain.
    resize(1200);
    EXPECT_EQ(frame->GetTaskPanelWidth(), 300);
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 900);

    // Narrower than the panel: back to 180, and the list keeps 200 pixels.
    resize(250);
    // 250 is less than the panel's 300, so its width falls back to 180. That would leave the list
    // 250 - 180 = 70 pixels, so the sash stops at 200 and only 50 pixels of the panel's side
    // remain in view.
    EXPECT_EQ(frame->GetTaskPanelWidth(), 180);
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 200);

    // The panel is still created when it is switched off; it is only hidden, and the splitter
    // keeps a single pane.
    auto* hidden = Make([](CDReportFrameBase& f) { f.SetTaskPanelShown(false); });
    EXPECT_FALSE(hidden->GetSplitter()->IsSplit());
    EXPECT_FALSE(hidden->GetTaskPanel()->IsShown());
}

} // namespace
