/*
 * Runs the waybill workspace with the grouped order list over a small trade database and checks
 * headings per receiver, splitting and merging, the packages built from ticked rows, and the
 * detail pane. The fixture stores trades G1 to G4, installs process-wide services and window
 * classes, and only then creates the workspace, which builds its list from them; TearDown puts the
 * globals back. The list loads in the background, so tests wait until the grid holds the expected
 * records and paints again. Commands end in dialogs that note oids or tids in m_acted, which tests
 * compare with the rows that were ticked.
 */
#include "common/AppUserList.h"
#include "common/ShortcutLinkSource.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "tests/support/TestData.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/ui/NavigationClick.h"
#include "tests/ui/UiTestPump.h"
#include "trades/GroupOrderColumns.h"
#include "trades/GroupOrderReportRecord.h"
#include "trades/ui/GroupOrderDialogs.h"
#include "trades/ui/GroupOrderReportFrame.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/TradeListWindows.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/ReportFieldsChooserDlg.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>

namespace {

using namespace std::chrono_literals;
using daxtest::PumpUntil;
using Texts = std::vector<std::wstring>;

// A plain function, as the link source is set by its address. Command type 100 gets the one link
// that LoadWaiting clicks; other types get an empty list.
std::vector<ShortcutLinkRow> TestLinks(int cmdType)
{
    if (cmdType == 100)
        return {{1, L"等待打印面单的宝贝", L""}};
    return {};
}

// A waiting trade of one buyer to one receiver, with one sub-order.
void StoreTrade(CSQLite3DBEx& db, const std::wstring& tid, const std::wstring& buyer,
                const std::wstring& receiver, const std::wstring& payTime, int quantity)
{
    TradeRecord trade = daxtest::ListTradeRecord({tid, L"WAIT_SELLER_SEND_GOODS", payTime});
    trade.buyer_nick = buyer;
    trade.receiver_name = receiver;
    trade.receiver_mobile = L"13900000000";
    trade.receiver_city = L"杭州市";
    // The address is made from the receiver, such as 王五路1号, so a filter on 王五路 can match the
    // address but not the name.
    trade.receiver_address = receiver + L"路1号";
    trade.encrypt_buyer_nick = L"uid-" + buyer;
    ASSERT_EQ(InsertTrade(db, L"", trade), 1);
    // Gives each trade a text of its own, such as 自定G1, so a package's joined text shows which
    // trades went in and in what order.
    ASSERT_EQ(
        db.ExecDMLWide(L"update trade set custom1='自定" + tid + L"' where tid='" + tid + L"'"), 1);
    for (int i = 1; i <= 1; ++i) {
        CTBOrderItem order;
        order.tid = tid;
        // The oid is the tid with "-1" added, so G1 holds sub-order G1-1. Tests tick and find rows
        // by this oid.
        order.oid = tid + L"-" + std::to_wstring(i);
        order.title = L"宝贝" + std::to_wstring(i);
        order.num = quantity;
        order.seller_nick = L"小店";
        order.buyer_nick = buyer;
        order.status = L"WAIT_SELLER_SEND_GOODS";
        order.refund_status = L"NO_REFUND";
        // Buyer, mobile, receiver and address joined by commas: for G1 this is
        // "b1,13900000000,张三,张三路1号".
        order.tradeinfo = buyer + L",13900000000," + receiver + L"," + trade.receiver_address;
        ASSERT_EQ(InsertOrder(db, L"", order), 1);
    }
}

// Dialogs that answer OK and write down what each command acted on: the
// oids of every package built, the tids of a reachability check. A chooser
// runs `whileChoosing` before it answers.
class ActedOnDialogs : public IGroupOrderDialogs {
public:
    // Both arguments are held by reference and live in the fixture. A test can thus change what
    // happens during choosing after the maker was installed, and read the notes after the dialogs
    // object is gone.
    ActedOnDialogs(Texts& acted, const std::function<void()>& whileChoosing)
        : m_acted(acted), m_whileChoosing(whileChoosing)
    {
    }

    bool RunExpressTemplateChooser(int& templateId) override
    {
        Choosing();
        templateId = 7;
        return true;
    }
    bool LoadExpressTemplateName(int, std::wstring& templateName) override
    {
        templateName = L"圆通";
        return true;
    }
    PackageBuildOutcome RunPackageBuilder(CPackageInfoList& packages, int,
                                          const std::wstring&) override
    {
        NotePackages(packages);
        return {}; // not built: no print and no refresh follow
    }
    bool RunWaybillPrint(const std::wstring&) override { return false; }
    void RunConsignment(const std::wstring&) override {}
    void ExecTradeStatement(const std::wstring&) override {}
    std::wstring PlatformNow() override { return L"2023-11-15 10:00:00"; }
    bool RunExchangeTemplateChooser(ExchangeTemplateChoice& choice) override
    {
        Choosing();
        choice = {9, L"中通", L""};
        return true;
    }
    bool RunExchangeBuilder(CPackageInfoList& packages, const ExchangeTemplateChoice&) override
    {
        // Notes the packages and then answers that nothing was built, so the exchange command
        // stops here as well.
        NotePackages(packages);
        return false;
    }
    void RunExchangeExport() override {}
    void RunExchangePrint(int) override {}
    void RunExpressTemplateManager() override {}
    bool RunDeliveryExpressCheck(int, std::vector<std::wstring> tids) override
    {
        m_acted.insert(m_acted.end(), tids.begin(), tids.end());
        return true;
    }
    bool AskYesNo(const std::wstring&) override { return false; }
    // Messages go into the same list with "tell " in front, so an unexpected one makes the
    // comparison of oids fail and shows its text.
    void Tell(const std::wstring& message) override { m_acted.push_back(L"tell " + message); }

private:
    void Choosing()
    {
        if (m_whileChoosing)
            m_whileChoosing();
    }
    void NotePackages(const CPackageInfoList& packages)
    {
        // One entry per package and not per sub-order: a package of two sub-orders is noted as a
        // single text such as "G2-1,G1-1".
        for (size_t i = 0; i < packages.GetCount(); ++i)
            m_acted.push_back(packages[i].oids);
    }
    Texts& m_acted;
    const std::function<void()>& m_whileChoosing;
};

// The waybill-printing workspace with the real grouped list over a trade
// database of the test's own: 张三 receives G1 (quantity 2) and G2 of buyer
// b1, 李四 G3 of buyer "A&B", and 王五 G4 of buyer "a".
class GroupOrderListTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("grouporderlist");
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        StoreTrade(m_db, L"G1", L"b1", L"张三", L"2023-11-01 10:00:00", 2);
        StoreTrade(m_db, L"G2", L"b1", L"张三", L"2023-11-02 10:00:00", 1);
        StoreTrade(m_db, L"G3", L"A&B", L"李四", L"2023-11-03 10:00:00", 1);
        StoreTrade(m_db, L"G4", L"a", L"王五", L"2023-11-04 10:00:00", 1);

        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&TestLinks);
        g_AppUserList.Clear();
        // The seller's nick is tied to user id U-1 here, the id a package of this shop later
        // carries.
        g_AppUserList.AddAppUser(L"小店", L"U-1", 1, 1, L"");
        WorkspaceServices workspace;
        // A page of 500 is ample for the four trades. Tests with fillers pass a page size of their
        // own instead.
        workspace.pageSize = [] { return 500; };
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        SetWorkspaceServices(std::move(workspace));

        ListWindowServices services;
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        // The decrypt and extension calls are left unset, as these tests use the detail pane to
        // follow rows and never click in its page.
        services.detailServices = [this] {
            DetailViewServices detail;
            detail.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
            detail.now = [] { return std::wstring(L"2023-11-15 10:00:00"); };
            detail.openChat = [](const std::wstring&, const std::wstring&) {};
            detail.openUrl = [](const std::string&) { return true; };
            return detail;
        };
        services.messageBox = [this](wxWindow&, const wxString& message, long) {
            m_messages.push_back(message.ToStdWstring());
            return wxOK;
        };
        SetListWindowServices(std::move(services));
        // The list classes and services have to be in place before the workspace below is created,
        // because its splitter makes the list from them.
        InstallTradeListWindows();

        m_frame = new wxFrame(nullptr, wxID_ANY, "waybills", wxDefaultPosition, wxSize(1400, 900));
        m_workspace = new CPrintExpressFrame(m_frame);
        m_workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        // The cast is a check too: it gives null if the workspace was built with some other list.
        // The frame owns the list, so the pointer is valid until TearDown destroys it.
        m_list = dynamic_cast<CGroupOrderReportFrame*>(m_workspace->Splitter()->PaneFrame());
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // The frame is deleted while events are pumped, so this comes before the services are
        // reset and the database is closed, both of which the windows still use.
        PumpUntil([] { return false; }, 20ms);
        SetGroupOrderDialogsMaker({});
        // The installed services hold this fixture. Left in place they would point to a destroyed
        // object in the next test.
        SetListWindowServices(DefaultListWindowServices());
        for (WorkspaceList list :
             {WorkspaceList::Trade, WorkspaceList::Order, WorkspaceList::GroupOrder})
            SetWorkspaceListClass(list, nullptr);
        SetWorkspaceServices({});
        SetShortcutLinkSource(nullptr);
        g_AppUserList.Clear();
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }

    CDReportCtrlBase& Grid() { return m_list->GetView()->GetReportCtrl(); }
    // Waits until the list ended its load with this many records, painting again.
    bool Loaded(size_t records)
    {
        return PumpUntil([&] { return Listed(records); });
    }
    // Listed whole: this many records, painting again.
    bool Listed(size_t records)
    {
        // The count alone is not enough: records may be in place while the window is still frozen
        // or the rows are not laid out. Helpers that walk the rows need all three conditions.
        return Grid().GetCore().GetRecords().size() == records &&
               !Grid().GetRowsWindow()->IsFrozen() && !Grid().GetCore().GetRows().empty();
    }
    // The text the grid shows when empty changes from "loading" when a read ends.
    bool ReadEnded()
    {
        // Tells a finished read from a running one even while the grid is empty, when the number
        // of records is zero in both cases.
        return Grid().GetEmptyGridText() == wxString::FromUTF8("没有找到符合条件的订单");
    }
    static PrintExpressSearchParam AllRows()
    {
        PrintExpressSearchParam search;
        // With 20000 fillers this is 20010, so the 20004 rows fit on one page and the load can be
        // checked by a single count.
        search.pageSize = kFillers + 10;
        return search;
    }
    // Lists the four trades among kFillers of receivers of their own, long
    // enough that the list is seen emptied while it is read again, with the
    // dialogs noting what the commands act on; the number of records.
    size_t ListWithFillers()
    {
        // One transaction around the inserts. Otherwise SQLite would commit each of the three
        // statements per filler by itself, about 60000 commits.
        m_db.ExecDML("begin;");
        for (int i = 0; i < kFillers; ++i) {
            const std::wstring n = std::to_wstring(i);
            StoreTrade(m_db, L"F" + n, L"买家" + n, L"收件人" + n, L"2023-10-01 10:00:00", 1);
        }
        m_db.ExecDML("commit;");
        // Each call of the maker gives a new dialogs object, and these share the fixture's notes
        // and its choosing function.
        SetGroupOrderDialogsMaker([this](wxWindow&) -> std::unique_ptr<IGroupOrderDialogs> {
            return std::make_unique<ActedOnDialogs>(m_acted, m_whileChoosing);
        });
        m_list->LoadRows(AllRows());
        EXPECT_TRUE(Loaded(kFillers + 4));
        return kFillers + 4;
    }
    void LoadWaiting()
    {
        daxtest::ClickNavigationLink(*m_workspace->Navigation(), 1);
        ASSERT_TRUE(Loaded(4));
    }
    // Headings as their receiver (with "#" when split or merged), rows as oids.
    Texts Outline()
    {
        Texts lines;
        for (const CReportRow& row : Grid().GetCore().GetRows()) {
            if (row.record) {
                lines.push_back(L"  " + row.record->m_key);
                continue;
            }
            EXPECT_TRUE(row.groupCaption.starts_with(L"<Border>"));
            // A heading has no record of its own, so the receiver is read from the first record
            // under it. The cast relies on this list holding grouped-order records.
            const auto& first = static_cast<const CGroupOrderReportRecord&>(*row.firstRecord);
            lines.push_back(first.Kept().receiver_name +
                            (first.Receiver().GetGroupMode() == 1 ? L"" : L"#"));
        }
        return lines;
    }
    void Tick(const Texts& oids)
    {
        // Goes over every record and sets the tick either way, so ticks from an earlier call are
        // cleared unless their oid is named again.
        for (const auto& record : Grid().GetCore().GetRecords())
            record->m_tick.SetChecked(std::find(oids.begin(), oids.end(), record->m_key) !=
                                      oids.end());
    }
    // The index counts headings too. In the list as loaded, heading 张三 is row 4, so G2-1 is row 5
    // and G1-1 is row 6. A key that is not shown gives -1.
    int RowOf(const std::wstring& key)
    {
        const auto& rows = Grid().GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record && rows[i].record->m_key == key)
                return i;
        return -1;
    }
    // A click on a task-panel link of the list, where the panel shows it.
    void ClickTask(int id)
    {
        CDTaskPanel* panel = m_list->GetTaskPanel();
        // Lays the items out first, so that the rectangles read below are current.
        panel->Reposition();
        for (const auto& group : panel->Groups())
            for (const auto& item : group->Items())
                if (item->GetID() == id) {
                    wxMouseEvent up(wxEVT_LEFT_UP);
                    // Item rectangles are in the coordinates of the whole scrolled content while a
                    // mouse event carries window coordinates, so the position is converted. Three
                    // pixels further in puts it inside the link.
                    up.SetPosition(panel->CalcScrolledPosition(item->Rect().GetPosition()) +
                                   wxPoint(3, 3));
                    up.SetEventObject(panel);
                    panel->ProcessWindowEvent(up);
                    return;
                }
        ADD_FAILURE() << "no task item " << id;
    }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    wxFrame* m_frame = nullptr;
    CPrintExpressFrame* m_workspace = nullptr;
    CGroupOrderReportFrame* m_list = nullptr;
    Texts m_messages;
    static constexpr int kFillers = 20000;
    Texts m_acted;
    std::function<void()> m_whileChoosing;
};

TEST_F(GroupOrderListTest, TheWorkspaceHoldsTheGroupedListWithItsPaneAndTasks)
{
    CDReportCtrlBase& grid = Grid();
    EXPECT_EQ(grid.GetCore().GetColumnCount(), 2 + 44);
    EXPECT_EQ(grid.GetLayoutId(), 2);
    EXPECT_TRUE(grid.IsMarkupEnabled());
    // Field columns come after two leading ones, so field 13 is column 15.
    CDReportColumn* receiver = grid.GetCore().GetColumn(2 + 13);
    EXPECT_EQ(receiver->m_tag, 214);
    EXPECT_FALSE(receiver->IsVisible());
    EXPECT_TRUE(grid.GetCore().IsInGroupOrder(receiver));
    EXPECT_TRUE(grid.GetCore().HasRowsComparison());

    // The user can neither show nor ungroup it, and the chooser does not list it.
    grid.SetColumnVisible(2 + 13, true);
    grid.RemoveGroupColumn(2 + 13);
    EXPECT_FALSE(receiver->IsVisible());
    EXPECT_TRUE(grid.GetCore().IsInGroupOrder(receiver));
    grid.CreateFieldChooser();
    for (int column : grid.GetFieldChooser()->GetListedColumns())
        EXPECT_NE(column, 2 + 13);

    ASSERT_NE(m_list->GetOrderInfoView(), nullptr);
    EXPECT_EQ(m_list->GetPaneManager().GetPane(m_list->GetDetailWindow()).name, "21554");
    Texts captions;
    for (const auto& group : m_list->GetTaskPanel()->Groups())
        for (const auto& item : group->Items())
            if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item.get()))
                captions.push_back(link->GetCaption().ToStdWstring());
    EXPECT_EQ(captions, (Texts{L"电子面单模板配置", L"拆单", L"合并订单", L"传统面单打印"}));
}

TEST_F(GroupOrderListTest, NavigationLinkLoadsOneMarkupHeadingPerReceiver)
{
    LoadWaiting();
    // Headings by receiver key; rows of one heading newest paid first.
    EXPECT_EQ(Outline(),
              (Texts{L"李四", L"  G3-1", L"王五", L"  G4-1", L"张三", L"  G2-1", L"  G1-1"}));
    // The heading's colour is part of its markup text, so finding it shows that the caption is
    // more than the bare name.
    EXPECT_NE(Grid().GetCore().GetRows()[0].groupCaption.find(L"Navy"), std::wstring::npos);
    // The headings paint as markup without trouble.
    Grid().GetRowsWindow()->Refresh();
    Grid().GetRowsWindow()->Update();

    // The keyword filter finds a receiver by name, and a buyer text with "&".
    Grid().SetFilterText(L"李四");
    Grid().Populate();
    EXPECT_EQ(Outline(), (Texts{L"李四", L"  G3-1"}));
    // Matches through the address, as no receiver is called 王五路. Setting the filter takes effect
    // with Populate.
    Grid().SetFilterText(L"王五路");
    Grid().Populate();
    EXPECT_EQ(Outline(), (Texts{L"王五", L"  G4-1"}));
    Grid().SetFilterText(L"");
    Grid().Populate();
}

TEST_F(GroupOrderListTest, SplitAndMergeFromTheTaskPanel)
{
    LoadWaiting();
    Tick({L"G1-1"});
    ClickTask(CGroupOrderReportFrame::kSplitItemId);
    // G1-1 gets a heading of its own, marked as changed, while G2-1 stays under the heading as
    // loaded.
    EXPECT_EQ(Outline(), (Texts{L"李四", L"  G3-1", L"王五", L"  G4-1", L"张三#", L"  G1-1",
                                L"张三", L"  G2-1"}));

    // Buyers "a" and "A&B" are different people.
    Tick({L"G4-1", L"G3-1"});
    ClickTask(CGroupOrderReportFrame::kMergeItemId);
    // The refusal must leave the list alone; the merge below still starts from the two 张三
    // headings.
    EXPECT_EQ(m_messages, Texts{L"合并订单的买家必须是同一个人"});

    Tick({L"G1-1", L"G2-1"});
    ClickTask(CGroupOrderReportFrame::kMergeItemId);
    // One heading again, its rows back in load order.
    EXPECT_EQ(Outline(),
              (Texts{L"李四", L"  G3-1", L"王五", L"  G4-1", L"张三#", L"  G2-1", L"  G1-1"}));
    CPackageInfoList packages;
    m_list->CollectPackagesByGroup(packages);
    ASSERT_EQ(packages.GetCount(), 1u);
    EXPECT_EQ(packages[0].type, 3);
    // Only the merged heading has ticked rows, so there is one package. Its oids and its custom
    // text follow the order of the rows on screen, G2 before G1.
    EXPECT_EQ(packages[0].oids, L"G2-1,G1-1");
    EXPECT_EQ(packages[0].tidcount, 2);
    EXPECT_EQ(packages[0].user_id, L"U-1");
    EXPECT_EQ(packages[0].custom1, L"自定G2自定G1");
    CPackageInfoList units;
    m_list->CollectPackagesPerUnit(units);
    // One package per piece: G2-1 has quantity 1 and G1-1 has quantity 2, which makes three.
    EXPECT_EQ(units.GetCount(), 3u) << "quantities 1 and 2";

    // A reload undoes the regrouping.
    daxtest::ClickNavigationLink(*m_workspace->Navigation(), 1);
    EXPECT_TRUE(PumpUntil([&] { return Outline().size() == 7 && Outline()[4] == L"张三"; }));
}

TEST_F(GroupOrderListTest, CommandsGivenWhileTheListIsReadAgainActOnTheTicksItHeld)
{
    const size_t records = ListWithFillers();
    // Set once, before the loop. Each later case thus also depends on the reload before it having
    // kept the ticks of G1-1 and G3-1.
    Tick({L"G1-1", L"G3-1", L"F7-1"});
    // Between the ticks and the new read: F7 goes, 张三 gains an unticked G5.
    ASSERT_EQ(m_db.ExecDML("delete from tradeorder where oid='F7-1';"), 1);
    // One row gone and one added keep the count at 20004, so the same number serves for every
    // later wait.
    StoreTrade(m_db, L"G5", L"b1", L"张三", L"2023-11-05 10:00:00", 1);

    struct Case {
        const char* name;
        GroupOrderAction action;
        bool beforeTheReadStarts; // the grid still full, its chooser open as the read starts
        Texts acted;              // sorted
    };
    const Case cases[] = {
        // One package per receiver holding ticked rows, of those rows only.
        {"build by receiver", GroupOrderAction::BuildAndPrint, false, {L"G1-1", L"G3-1"}},
        {"build per unit", GroupOrderAction::BuildPerUnit, false, {L"G1-1", L"G1-1", L"G3-1"}},
        {"traditional print", GroupOrderAction::TraditionalPrint, false, {L"G1-1", L"G3-1"}},
        {"logistics trace", GroupOrderAction::LogisticsTrace, false, {L"G1", L"G3"}},
        {"build before the read starts", GroupOrderAction::BuildAndPrint, true, {L"G1-1", L"G3-1"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_acted.clear();
        // A chooser left open until the grid is emptied or the read has ended.
        m_whileChoosing = [&] {
            // In the last case the command starts with the grid still full, and this wait holds
            // its chooser open while the read empties the grid. The second condition ends the wait
            // if the empty moment was missed.
            PumpUntil([&] { return Grid().GetCore().GetRecords().empty() || ReadEnded(); });
        };
        ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::Reload));
        if (!row.beforeTheReadStarts)
            ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRecords().empty(); }));
        m_list->RunAction(row.action);
        // Guards the test itself: had the rows been back already, the command would have acted on
        // a full list and the case would prove nothing.
        if (!row.beforeTheReadStarts)
            ASSERT_FALSE(Listed(records)) << "the read ended too soon";
        ASSERT_TRUE(PumpUntil([&] { return !m_acted.empty(); })) << "the command was lost";
        // The table lists its oids sorted, so the order in which packages were noted does not
        // matter.
        std::sort(m_acted.begin(), m_acted.end());
        EXPECT_EQ(m_acted, row.acted);
        EXPECT_TRUE(Loaded(records));
    }
}

TEST_F(GroupOrderListTest, ANewSearchDropsACommandWaitingForTheTicks)
{
    const size_t records = ListWithFillers();
    Tick({L"G1-1"});
    ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::Reload));
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRecords().empty(); }));
    m_list->RunAction(GroupOrderAction::BuildAndPrint);
    // A search of its own, unlike the reload before it. It replaces the running read, and the
    // command that waited for the ticks goes with it.
    m_list->LoadRows(AllRows());
    ASSERT_TRUE(Loaded(records));

    // The rows ticked after the search are not what the command was given for.
    Tick({L"G3-1"});
    // This second reload is where a command still waiting would find ticks again and act, by now
    // on G3-1.
    ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::Reload));
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRecords().empty(); }));
    ASSERT_TRUE(Loaded(records));
    bool settled = false;
    // Queued behind whatever the finished load has already posted, so when it has run, a command
    // posted before it would have left its note.
    m_list->CallAfter([&] { settled = true; });
    ASSERT_TRUE(PumpUntil([&] { return settled; }));
    EXPECT_EQ(m_acted, Texts{});
}

TEST_F(GroupOrderListTest, TheDetailPaneFollowsTheFocusedRow)
{
    LoadWaiting();
    COrderInfoView* view = m_list->GetOrderInfoView();
    Grid().FocusRow(RowOf(L"G2-1"));
    EXPECT_EQ(view->GetOid(), L"G2-1");
    EXPECT_EQ(view->GetTid(), L"G2");
    ASSERT_NE(view->GetTrade(), nullptr);

    // The pane is closed to show that a double click opens it again, besides moving it to the
    // clicked row. A change to a pane takes effect with Update.
    m_list->GetPaneManager().GetPane(view).Hide();
    m_list->GetPaneManager().Update();
    Grid().OnRowDoubleClick(RowOf(L"G3-1"));
    EXPECT_TRUE(m_list->IsDetailPaneShown());
    EXPECT_EQ(view->GetOid(), L"G3-1");

    // A sub-order deleted after listing: no tid.
    ASSERT_EQ(m_db.ExecDML("delete from tradeorder where oid='G4-1';"), 1);
    // The list still shows the row, but the tid is looked up by oid in the database. Finding none,
    // the view is left with an empty tid instead of keeping G3.
    m_list->OnRowSelected(L"G4-1");
    EXPECT_EQ(view->GetTid(), L"");
}

} // namespace
