/*
 * Drives the trade and sub-order list windows through real wxWidgets frames and checks rows,
 * ticks, menus, detail panes and the SQL behind them. The fixture fills a temporary database,
 * installs callbacks that record instead of opening dialogs, and builds the workspace last, so
 * that the windows find their services. Tests then send searches or commands, pump events until a
 * load has ended, and compare keys. Tests and callbacks share fixture members: a test sets a
 * condition or menu choice before it triggers the action, and reads the recorded results
 * afterwards. TearDown takes this apart with the windows first and the database last.
 */
#include "common/AppUserList.h"
#include "common/CommandIds.h"
#include "common/ShortcutLinkSource.h"
#include "common/SystemHelpers.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/trades/ui/ListGridProbe.h"
#include "tests/ui/NavigationClick.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ListQueryBuilders.h"
#include "trades/OrderReportRecord.h"
#include "trades/TradeReportRecord.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/OrderReportFrame.h"
#include "trades/ui/TradeInfoView.h"
#include "trades/ui/TradeListWindows.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/ClipboardWriter.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

using namespace std::chrono_literals;
using daxtest::PumpUntil;
using Texts = std::vector<std::wstring>;

// Supplies navigation links for command type 300 and an empty list for other types. The navigation
// test clicks these rows by their ids 1 and 11, so the ids must stay in step with it.
std::vector<ShortcutLinkRow> TestLinks(int cmdType)
{
    if (cmdType == 300)
        return {{1, L"等待发货的订单", L""}, {11, L"没有创建支付宝交易", L""}};
    return {};
}

// The trade workspace with the real trade and sub-order lists over a trade
// database of the test's own holding the list fixture trades.
class ListWindowsTest : public testing::Test {
protected:
    // The order matters: the folder is set before the database opens, and services, list classes
    // and links are installed before the workspace frame is built. The two casts at the end prove
    // that the workspace created the real list classes.
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("listwindows");
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        daxtest::StoreListFixtureTrades(m_db);

        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&TestLinks);
        g_AppUserList.Clear();
        g_AppUserList.AddAppUser(L"小店", L"1", 1, 1, L"");
        WorkspaceServices workspace;
        workspace.pageSize = [] { return 500; };
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        // Command type 3 offers one query with id 5, the id that the tests pass as text to
        // OnCustomQueryClick.
        workspace.customQueries = [](int cmdType) {
            return cmdType == 3 ? std::vector<CustomQueryRow>{{5, L"某单", L""}}
                                : std::vector<CustomQueryRow>{};
        };
        // Ignores which query was asked for and reads m_customCondition when it is called, not
        // when it is installed. A test can therefore change the condition between two clicks
        // without installing the services again.
        workspace.tradeCustomQuery =
            [this](const std::wstring&) -> std::optional<TradeSearchParam> {
            TradeSearchParam param;
            // The constant is above the largest 32-bit int, hence the unsigned literal and the
            // cast. The sub-order search in the custom query test uses the same kind.
            param.kind = static_cast<int>(0xF0000005u);
            param.pageSize = 500;
            param.condition = m_customCondition;
            return param;
        };
        SetWorkspaceServices(std::move(workspace));

        ListWindowServices services;
        // Hands out a pointer to the fixture's own database. The fixture keeps ownership, so these
        // services have to be replaced before m_db goes away, as TearDown does.
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.detailServices = [this] {
            DetailViewServices detail;
            detail.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
            // A fixed clock keeps whatever the detail view derives from the current time the same
            // on each run.
            detail.now = [] { return std::wstring(L"2023-11-15 10:00:00"); };
            detail.openChat = [](const std::wstring&, const std::wstring&) {};
            detail.openUrl = [](const std::string&) { return true; };
            return detail;
        };
        // Stands in for the popup menu, which would wait for a user. It notes the captions of the
        // latest menu, with "-" for a separator, and answers with the wx id that RightClick
        // prepared.
        services.chooseCommand = [this](wxWindow&, wxMenu& menu, const wxPoint&) {
            m_menuCaptions.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                m_menuCaptions.push_back(
                    item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
            return m_menuChoice;
        };
        // Records the text and answers OK at once, because a modal box would stop the test run.
        services.messageBox = [this](wxWindow&, const wxString& text, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        };
        services.exportOrders = [this](Texts oids) { m_exported.push_back(oids); };
        services.openSummary = [this](const std::wstring& detail, const std::wstring& totals) {
            m_summaries.push_back({detail, totals});
        };
        SetListWindowServices(std::move(services));
        InstallTradeListWindows();
        InstallClipboardWriter();

        // Created with new because wxWidgets owns its windows: Destroy on this frame later deletes
        // the workspace and the lists inside it. The fixture's window pointers are plain
        // references and are not deleted by it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "trades", wxDefaultPosition, wxSize(1400, 900));
        m_workspace = new CTradeFrame(m_frame);
        m_workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        m_tradeList = dynamic_cast<CTradeReportFrame*>(m_workspace->TradeList());
        m_orderList = dynamic_cast<COrderReportFrame*>(m_workspace->OrderList());
        ASSERT_NE(m_tradeList, nullptr);
        ASSERT_NE(m_orderList, nullptr);
    }
    // Undoes SetUp from the windows down to the files. The windows go while the database is still
    // open, and the callbacks that captured this fixture are replaced before the fixture ends.
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy on a top-level window only schedules the deletion. The condition never becomes
        // true, so events are pumped for the full 20 ms and the pending deletion gets its chance
        // to run before the services disappear.
        PumpUntil([] { return false; }, 20ms);
        SetClipboardWriter(nullptr);
        // Clears a static pointer that would otherwise outlast the database object of this test.
        CTradeReportRecord::SetPreviewDatabase(nullptr);
        SetListWindowServices(DefaultListWindowServices());
        for (WorkspaceList list : {WorkspaceList::Trade, WorkspaceList::Order})
            SetWorkspaceListClass(list, nullptr);
        SetWorkspaceServices({});
        SetShortcutLinkSource(nullptr);
        g_AppUserList.Clear();
        // The database is closed before its folder is removed, since Windows refuses to delete a
        // file that is still open.
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }

    static CDReportCtrlBase& Grid(CListReportFrame* frame) { return daxtest::ListGrid(frame); }
    static Texts Keys(CListReportFrame* frame) { return daxtest::ListKeys(frame); }
    // Ticks are separate from the selection: a selected row counts here only after TickSelected
    // has run.
    static Texts Ticked(CListReportFrame* frame)
    {
        Texts keys;
        Grid(frame).GetCheckedRecordKeys(keys);
        return keys;
    }
    static bool Loaded(CListReportFrame* frame, size_t rows)
    {
        return daxtest::ListLoaded(frame, rows);
    }
    // The search travels as an integer holding the address of the by-value parameter, so it is
    // valid only until this call returns. A failed ASSERT leaves just this helper; the calling
    // test carries on to its next statement.
    void SendSearch(TradeSearchParam search)
    {
        ASSERT_TRUE(m_workspace->TradeNavigation()->SendSearchRecord(
            reinterpret_cast<std::uintptr_t>(&search)));
    }
    // View 1 directs the search to the sub-order list. With the fixture trades, status 2 gives the
    // three sub-orders of T5, while status 0 gives eight rows.
    static TradeSearchParam OrderSearch(int status)
    {
        TradeSearchParam search;
        search.view = 1;
        search.status = status;
        search.sortOrder = 1;
        search.pageSize = 500;
        return search;
    }
    // A row of the grid selected as a click selects it (focus and selection).
    static void Select(CListReportFrame* frame, const Texts& keys)
    {
        CDReportCtrlBase& grid = Grid(frame);
        // The old selection is dropped first, so the result is exactly the given keys that are
        // present. Rows without a record are passed over, and a key that is not in the grid is
        // ignored without an error.
        grid.GetCore().ClearSelection();
        const auto& rows = grid.GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record &&
                std::find(keys.begin(), keys.end(), rows[i].record->m_key) != keys.end())
                grid.GetCore().SelectRow(i, true);
    }
    // Gives the display index that FocusRow and OnRowDoubleClick take, or -1 if no row has the
    // key. Call it after the load has ended, because another load can move the rows.
    static int RowOf(CListReportFrame* frame, const std::wstring& key)
    {
        const auto& rows = Grid(frame).GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record && rows[i].record->m_key == key)
                return i;
        return -1;
    }
    // The grid's right-button release over its rows, as the mouse gives it.
    void RightClick(CListReportFrame* frame, int command)
    {
        // The choice has to be set before the release, since the chooseCommand callback reads it
        // while the click is handled. Command 0 becomes wxID_NONE, which stands for a menu closed
        // without a choice.
        m_menuChoice = command ? WxIdOfCommand(command) : wxID_NONE;
        Grid(frame).OnRowsRightUp(wxPoint(20, 20));
    }
    static std::wstring ClipboardText()
    {
        wxTextDataObject data;
        // A clipboard that can't be opened gives a marker text, so a test can tell that case from
        // a clipboard without text, which gives an empty string.
        if (!wxTheClipboard->Open())
            return L"<no clipboard>";
        const bool got =
            wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText().ToStdWstring() : L"";
    }
    static void SetClipboardText(const wxString& text)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    int Count(const char* table)
    {
        // Counts straight from the table, past the filters of the lists. Hidden trades are
        // included: seven trades are stored where an unrestricted search lists six.
        return m_db.execScalar((std::string("select count(*) from ") + table + ";").c_str());
    }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    wxFrame* m_frame = nullptr;
    CTradeFrame* m_workspace = nullptr;
    CTradeReportFrame* m_tradeList = nullptr;
    COrderReportFrame* m_orderList = nullptr;
    std::wstring m_customCondition;
    Texts m_menuCaptions;
    // Holds a wx id as converted by WxIdOfCommand, not the command number itself.
    int m_menuChoice = 0;
    Texts m_messages;
    // One entry per export call, so the size also shows how often the export ran.
    std::vector<Texts> m_exported;
    // Pairs of the detail statement and the totals statement, in the order in which the summaries
    // were chosen.
    std::vector<std::pair<std::wstring, std::wstring>> m_summaries;
};

TEST_F(ListWindowsTest, ListsHaveTheirColumnsToolbarAndPanes)
{
    CDReportCtrlBase& trades = Grid(m_tradeList);
    // Two leading columns come before the data columns, so data column n sits at index 2 + n. In
    // the sub-order list the last one, n = 49, is at index 51 of 52 and carries tag 249.
    EXPECT_EQ(trades.GetCore().GetColumnCount(), 2 + 45);
    EXPECT_EQ(trades.GetLayoutId(), 5);
    EXPECT_TRUE(trades.IsMarkupEnabled());
    EXPECT_EQ(trades.GetCore().GetColumn(2)->GetCaption(), L"订单号");
    EXPECT_EQ(trades.GetCore().GetColumn(2)->m_tag, 100);
    EXPECT_FALSE(trades.GetCore().GetColumn(2 + 12)->IsVisible()) << "异常信息 starts hidden";
    CDReportCtrlBase& orders = Grid(m_orderList);
    EXPECT_EQ(orders.GetCore().GetColumnCount(), 2 + 50);
    EXPECT_EQ(orders.GetLayoutId(), 6);
    EXPECT_EQ(orders.GetCore().GetColumn(2 + 49)->m_tag, 249);

    // The hide button shows on the trade list only.
    wxToolBar* toolbar = m_tradeList->GetListToolBar();
    ASSERT_NE(toolbar->FindById(ReportFrameCommand::Hide), nullptr);
    // Runs the update handlers now instead of at the next idle time, so that the enabled state
    // read below is current.
    toolbar->UpdateWindowUI();
    EXPECT_TRUE(toolbar->GetToolEnabled(ReportFrameCommand::Hide));
    EXPECT_EQ(m_orderList->GetListToolBar()->FindById(ReportFrameCommand::Hide), nullptr);

    // The sub-order list's summary menu and export link.
    wxToolBarToolBase* multi =
        m_orderList->GetListToolBar()->FindById(ReportFrameCommand::MultiFunction);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetLabel(), wxString::FromUTF8("交易商品多功能操作菜单"));
    wxMenu* summary = m_orderList->GetSummaryMenu();
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->GetMenuItemCount(), 4u);
    EXPECT_EQ(summary->FindItem(WxIdOfCommand(32922))->GetItemLabelText(),
              wxString::FromUTF8("按SKU汇总"));
    // The four summary commands are enabled although nothing is ticked. The missing ticks are
    // reported only once a command is chosen, which the summary test covers.
    for (int command = 32920; command <= 32923; ++command)
        EXPECT_TRUE(summary->IsEnabled(WxIdOfCommand(command))) << command;
    const auto& groups = m_orderList->GetTaskPanel()->Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Caption(), wxString::FromUTF8("导出操作"));
    auto* link = dynamic_cast<CTaskPanelLinkItem*>(groups[0]->Items().back().get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetID(), 8);
    EXPECT_EQ(link->GetCaption(), wxString::FromUTF8("导出商品记录"));

    // The casts to the shared base give the braced list a single element type, so one loop can
    // check both frames.
    for (CListReportFrame* frame : {static_cast<CListReportFrame*>(m_tradeList),
                                    static_cast<CListReportFrame*>(m_orderList)}) {
        ASSERT_NE(frame->GetDetailWindow(), nullptr);
        EXPECT_EQ(frame->GetPaneManager().GetPane(frame->GetDetailWindow()).caption,
                  wxString::FromUTF8("订单信息"));
        EXPECT_EQ(frame->GetPaneManager().GetPane(frame->GetDetailWindow()).name, "21554");
    }
}

TEST_F(ListWindowsTest, NavigationLinksAndSearchesFillBothListsAndSwitchViews)
{
    // "等待发货的订单": waiting to ship without refund; the hidden T6 stays out.
    daxtest::ClickNavigationLink(*m_workspace->TradeNavigation(), 1);
    ASSERT_TRUE(Loaded(m_tradeList, 1));
    EXPECT_EQ(Keys(m_tradeList), Texts{L"T5"});
    daxtest::ClickNavigationLink(*m_workspace->TradeNavigation(), 11);
    ASSERT_TRUE(Loaded(m_tradeList, 1));
    EXPECT_EQ(Keys(m_tradeList), Texts{L"T2"});

    // Status 12 lists both statuses of the fix.
    TradeSearchParam either;
    either.status = 12;
    either.sortOrder = 1;
    either.pageSize = 500;
    SendSearch(either);
    ASSERT_TRUE(Loaded(m_tradeList, 2));
    EXPECT_EQ(Keys(m_tradeList), (Texts{L"T1", L"T2"}));
    // Ticks one of the two rows, so that the later check on the hidden list can tell kept ticks
    // from none and from all.
    Select(m_tradeList, {L"T2"});
    m_tradeList->RunContextCommand(ListMenuCommand::TickSelected);
    EXPECT_EQ(Ticked(m_tradeList), Texts{L"T2"});

    // View 1: the sub-order list takes the column; the trade list keeps its
    // rows and ticks while hidden, and shows them again unchanged.
    SendSearch(OrderSearch(2));
    // Checked before waiting for the rows: the switch of the pane is part of sending the search
    // and does not depend on the load.
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_orderList);
    ASSERT_TRUE(Loaded(m_orderList, 3));
    EXPECT_EQ(Keys(m_orderList), (Texts{L"T5-1", L"T5-2", L"T5-3"}));
    EXPECT_FALSE(m_tradeList->IsShown());
    EXPECT_EQ(Keys(m_tradeList), (Texts{L"T1", L"T2"}));
    EXPECT_EQ(Ticked(m_tradeList), Texts{L"T2"});
    Select(m_orderList, {L"T5-2"});
    m_orderList->RunContextCommand(ListMenuCommand::TickSelected);

    // Returns to the trade list through the other pane, which shows that the switch works from
    // there too. The search leaves its view at the default, and the sub-order list must now keep
    // its rows and tick while hidden.
    m_workspace->CustomQueries()->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&either));
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_tradeList);
    ASSERT_TRUE(Loaded(m_tradeList, 2));
    EXPECT_EQ(Keys(m_orderList), (Texts{L"T5-1", L"T5-2", L"T5-3"}));
    EXPECT_EQ(Ticked(m_orderList), Texts{L"T5-2"});
}

TEST_F(ListWindowsTest, AFirstPageOfManyRowsIsShownFromAHeadPageFirst)
{
    // A first page above 2,000 rows (or without a limit) is loaded after a
    // head page of 2,000 of the same search; the rows stay the page's.
    struct Case {
        // The cases sit around the limit: 2001 rows need a head page and exactly 2000 do not. Page
        // 0 counts as a first page, -1 means no limit, page 2 gets no head page however large it
        // is, and size 0 asks for no rows.
        int pageNo, pageSize;
        bool head;
    } cases[] = {
        {1, 50000, true}, {0, 2001, true},   {1, -1, true}, {1, 2000, false},
        {1, 500, false},  {2, 50000, false}, {1, 0, false},
    };
    TradeSearchParam reference;
    reference.status = 12;
    reference.sortOrder = 1;
    reference.pageSize = 500;
    // LoadRows goes to the list directly, without the navigation, so both lists can be loaded
    // whichever of them is on show. The number of sub-orders is not known yet, so this wait looks
    // at the end text alone and the keys become the reference.
    m_orderList->LoadRows(reference);
    ASSERT_TRUE(PumpUntil([&] {
        return Grid(m_orderList).GetEmptyGridText() == wxString::FromUTF8("没有找到符合条件的订单");
    }));
    const Texts orderKeys = Keys(m_orderList);
    ASSERT_FALSE(orderKeys.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageNo << " " << c.pageSize);
        TradeSearchParam search = reference;
        search.pageNo = c.pageNo;
        search.pageSize = c.pageSize;
        // The expected head statement comes from the same search with only the page size changed,
        // so any other difference in the SQL fails the comparison.
        TradeSearchParam head = search;
        head.pageSize = 2000;
        m_tradeList->LoadRows(search);
        m_orderList->LoadRows(search);
        // The fixture has just two matching trades, so a second page is empty, as is a page of
        // size 0. For {2, 50000} this gives false and both lists must end with no rows.
        const bool rows = c.pageSize != 0 && c.pageNo <= 1;
        ASSERT_TRUE(Loaded(m_tradeList, rows ? 2 : 0));
        ASSERT_TRUE(Loaded(m_orderList, rows ? orderKeys.size() : 0));
        if (rows) {
            EXPECT_EQ(Keys(m_tradeList), (Texts{L"T1", L"T2"}));
            EXPECT_EQ(Keys(m_orderList), orderKeys);
        }
        // Cases without a head page follow cases that had one, so the empty text also proves that
        // a new load clears the statement of the previous one.
        EXPECT_EQ(m_tradeList->GetView()->GetLastHeadSql(),
                  c.head ? BuildTradeListStatement(head) : L"");
        EXPECT_EQ(m_orderList->GetView()->GetLastHeadSql(),
                  c.head ? BuildOrderListStatement(head) : L"");
    }
}

TEST_F(ListWindowsTest, CustomQueriesAddTheirConditionToTheTradeList)
{
    // The "or" matters. SQL binds "and" tighter, so a condition joined to the hidden filter
    // without brackets could let T6 through; the single row T7 shows that the condition is taken
    // as a whole.
    m_customCondition = L"b.tid='T7' or b.tid='T6'";
    m_workspace->CustomQueries()->OnCustomQueryClick(L"5");
    ASSERT_TRUE(Loaded(m_tradeList, 1));
    EXPECT_EQ(Keys(m_tradeList), Texts{L"T7"}) << "hidden T6 stays out";

    // On the sub-order list a custom query runs as a plain search.
    TradeSearchParam custom = OrderSearch(0);
    custom.kind = static_cast<int>(0xF0000005u);
    custom.condition = L"a.oid='T7-1'";
    SendSearch(custom);
    // Eight rows rather than one: the condition names only T7-1, so the count shows that the
    // sub-order list left it out.
    ASSERT_TRUE(Loaded(m_orderList, 8));
}

TEST_F(ListWindowsTest, AConditionWithASecondStatementIsRefusedAndTheTablesStay)
{
    // Must exist before the click, because the message is logged while the query runs.
    daxtest::LogCapture log;
    // The brackets close those around the condition, the semicolon ends the select, and the
    // trailing dashes turn the rest of the built statement into a comment. If the deletes ran, the
    // counts below would drop from 7 and 10.
    m_customCondition = L"1=1)); delete from tradeorder; delete from trade; --";
    m_workspace->CustomQueries()->OnCustomQueryClick(L"5");
    ASSERT_TRUE(Loaded(m_tradeList, 0));
    EXPECT_TRUE(log.Contains("More than one statement"));
    EXPECT_EQ(Count("trade"), 7);
    EXPECT_EQ(Count("tradeorder"), 10);

    // A condition that fails gives an empty list and nothing else.
    m_customCondition = L"b.no_such_column=1";
    m_workspace->CustomQueries()->OnCustomQueryClick(L"5");
    ASSERT_TRUE(Loaded(m_tradeList, 0));
    EXPECT_EQ(Count("trade"), 7);
}

TEST_F(ListWindowsTest, DetailPaneFollowsTheSelectionAndComesBackOnDoubleClick)
{
    TradeSearchParam all;
    all.sortOrder = 1;
    all.pageSize = 500;
    SendSearch(all);
    // Six of the seven stored trades, as T6 is hidden.
    ASSERT_TRUE(Loaded(m_tradeList, 6));
    auto* detail = m_tradeList->GetTradeInfoView();
    ASSERT_NE(detail, nullptr);

    // Moving the focus updates the detail view within the call, so its contents are checked
    // without a wait.
    Grid(m_tradeList).FocusRow(RowOf(m_tradeList, L"T5"));
    EXPECT_EQ(detail->GetTid(), L"T5");
    ASSERT_NE(detail->GetTrade(), nullptr);
    EXPECT_EQ(detail->GetTrade()->orders.size(), 3u);

    // The same tid is shown again, not read again.
    ASSERT_EQ(m_db.ExecDML("update trade set seller_memo='新备注' where tid='T5';"), 1);
    m_tradeList->OnRowSelected(L"T5");
    EXPECT_EQ(detail->GetTrade()->trade.seller_memo, L"");
    Grid(m_tradeList).FocusRow(RowOf(m_tradeList, L"T7"));
    EXPECT_EQ(detail->GetTid(), L"T7");
    Grid(m_tradeList).FocusRow(RowOf(m_tradeList, L"T5"));
    EXPECT_EQ(detail->GetTrade()->trade.seller_memo, L"新备注");

    // A trade deleted after listing: the view holds none.
    ASSERT_EQ(m_db.ExecDML("delete from trade where tid='T3';"), 1);
    Grid(m_tradeList).FocusRow(RowOf(m_tradeList, L"T3"));
    EXPECT_EQ(detail->GetTid(), L"T3");
    EXPECT_EQ(detail->GetTrade(), nullptr);

    // Closed, then a double click brings it up again.
    wxAuiManager& panes = m_tradeList->GetPaneManager();
    // Hiding only changes the pane's settings; the layout follows with Update.
    panes.GetPane(detail).Hide();
    panes.Update();
    EXPECT_FALSE(m_tradeList->IsDetailPaneShown());
    // The view still points at T3 here, so the double click has to do two things: show the pane
    // and move it to T7.
    Grid(m_tradeList).OnRowDoubleClick(RowOf(m_tradeList, L"T7"));
    EXPECT_TRUE(m_tradeList->IsDetailPaneShown());
    EXPECT_EQ(detail->GetTid(), L"T7");

    // The sub-order list points its view at the sub-order and its trade.
    SendSearch(OrderSearch(2));
    ASSERT_TRUE(Loaded(m_orderList, 3));
    COrderInfoView* orderView = m_orderList->GetOrderInfoView();
    Grid(m_orderList).FocusRow(RowOf(m_orderList, L"T5-2"));
    EXPECT_EQ(orderView->GetOid(), L"T5-2");
    EXPECT_EQ(orderView->GetTid(), L"T5");
    ASSERT_NE(orderView->GetTrade(), nullptr);
    m_orderList->GetPaneManager().GetPane(orderView).Hide();
    m_orderList->GetPaneManager().Update();
    // Uses another sub-order of the same trade, so the view must follow the oid and not just
    // compare the tid.
    Grid(m_orderList).OnRowDoubleClick(RowOf(m_orderList, L"T5-3"));
    EXPECT_TRUE(m_orderList->IsDetailPaneShown());
    EXPECT_EQ(orderView->GetOid(), L"T5-3");
}

TEST_F(ListWindowsTest, CopyCommandsOfTheContextMenus)
{
    TradeSearchParam all;
    all.sortOrder = 1;
    all.pageSize = 500;
    SendSearch(all);
    ASSERT_TRUE(Loaded(m_tradeList, 6));
    // A known text makes "nothing was copied" visible: a command that cleared or replaced the
    // clipboard would change it.
    SetClipboardText("before");

    // Nothing selected: the menu shows, the clipboard stays.
    Grid(m_tradeList).GetCore().ClearSelection();
    RightClick(m_tradeList, ListMenuCommand::CopyTids);
    EXPECT_EQ(m_menuCaptions, (Texts{L"勾选选择", L"-", L"复制订单号(多选)", L"复制货号(多选)"}));
    EXPECT_EQ(ClipboardText(), L"before");

    Select(m_tradeList, {L"T1", L"T2", L"T7"});
    RightClick(m_tradeList, ListMenuCommand::CopyTids);
    // Values are joined in row order with CR LF between them and none after the last.
    EXPECT_EQ(ClipboardText(), L"T1\r\nT2\r\nT7");
    // Only empty values (no outer ids are stored): nothing is copied.
    RightClick(m_tradeList, ListMenuCommand::CopyOuterIids);
    // The text of the previous copy is still there, so a result made up of empty values leaves the
    // clipboard alone instead of writing blank lines.
    EXPECT_EQ(ClipboardText(), L"T1\r\nT2\r\nT7");
    // A dismissed menu does nothing.
    RightClick(m_tradeList, 0);
    EXPECT_TRUE(Ticked(m_tradeList).empty());
    RightClick(m_tradeList, ListMenuCommand::TickSelected);
    EXPECT_EQ(Ticked(m_tradeList), (Texts{L"T1", L"T2", L"T7"}));

    SendSearch(OrderSearch(2));
    ASSERT_TRUE(Loaded(m_orderList, 3));
    Select(m_orderList, {L"T5-1", L"T5-3"});
    // Each command takes one value per selected sub-order. Duplicates stay: T5-1 and T5-3 belong
    // to the same trade, so copying the trade ids gives T5 twice.
    struct Case {
        int command;
        std::wstring text;
    } cases[] = {
        {ListMenuCommand::CopyOids, L"T5-1\r\nT5-3"},
        {ListMenuCommand::CopyTids, L"T5\r\nT5"},
        {ListMenuCommand::CopyOuterIids, L"OI1\r\nOI3"},
        {ListMenuCommand::CopyNumIids, L"NI1\r\nNI3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RightClick(m_orderList, c.command);
        EXPECT_EQ(ClipboardText(), c.text);
    }
    // Captions of the menu from the last case. The sub-order list offers two more copy commands
    // than the trade list, for the sub-order id and the item id.
    EXPECT_EQ(m_menuCaptions, (Texts{L"勾选选择", L"-", L"复制订单号(多选)", L"复制子订单号(多选)",
                                     L"复制货号(多选)", L"复制宝贝ID(多选)"}));
}

TEST_F(ListWindowsTest, RefreshReadsTheListAgainKeepingTicks)
{
    SendSearch(OrderSearch(2));
    ASSERT_TRUE(Loaded(m_orderList, 3));
    Select(m_orderList, {L"T5-1", L"T5-3"});
    m_orderList->RunContextCommand(ListMenuCommand::TickSelected);
    // Changed after the first load and before the refresh, so the new title can reach the grid
    // only by reading the database again.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set title='新标题' where oid='T5-3';"), 1);
    for (int command : {ReportFrameCommand::Refresh, ReportFrameCommand::Reload}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(m_orderList->ExecuteCommand(command));
        // Waits for the ticks as well as for the end text, because a reload counts as finished
        // here only when both ticked rows are back.
        ASSERT_TRUE(PumpUntil([&] {
            return Grid(m_orderList).GetEmptyGridText() ==
                       wxString::FromUTF8(daxtest::kListNothingFound) &&
                   Ticked(m_orderList).size() == 2;
        }));
        EXPECT_EQ(Ticked(m_orderList), (Texts{L"T5-1", L"T5-3"}));
    }
    // Looked up after the reloads, so that the record belongs to the rows now in the grid and not
    // to an earlier load.
    auto* record = static_cast<COrderReportRecord*>(
        Grid(m_orderList).GetCore().GetRows()[RowOf(m_orderList, L"T5-3")].record);
    EXPECT_EQ(record->CellText(2), L"新标题") << "the rows were read again";
}

TEST_F(ListWindowsTest, SubOrderListSummariesAndExportTakeTheTickedSubOrders)
{
    SendSearch(OrderSearch(2));
    ASSERT_TRUE(Loaded(m_orderList, 3));
    wxMenu* summary = m_orderList->GetSummaryMenu();
    ASSERT_NE(summary, nullptr);
    // The drop-down menu's choice, as the tool bar hands it on.
    auto choose = [&](int command) {
        // Sends the event straight to the menu's handlers with the menu as its source, so no popup
        // has to open.
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
        event.SetEventObject(summary);
        summary->ProcessEvent(event);
    };
    auto clickExport = [&] {
        // Finds the link by its id and reports the click through the panel, the way a click on the
        // item would arrive.
        for (const auto& item : m_orderList->GetTaskPanel()->Groups()[0]->Items())
            if (item->GetID() == COrderReportFrame::kExportItemId)
                m_orderList->GetTaskPanel()->NotifyItemClicked(item.get());
    };

    // Without ticks both actions only show their message, the summary's first and the export's
    // second, and neither callback is reached.
    choose(32920);
    clickExport();
    EXPECT_EQ(m_messages, (Texts{L"请勾选要汇总的记录", L"请勾选要导出的记录"}));
    EXPECT_TRUE(m_summaries.empty());
    EXPECT_TRUE(m_exported.empty());

    Select(m_orderList, {L"T5-1", L"T5-3"});
    m_orderList->RunContextCommand(ListMenuCommand::TickSelected);
    // The commands run in ascending order, so m_summaries[i] belongs to command 32920 + i; index
    // 3, for example, is 32923, which groups by outer_sku_id.
    for (int command = 32920; command <= 32923; ++command)
        choose(command);
    ASSERT_EQ(m_summaries.size(), 4u);
    EXPECT_EQ(m_summaries[0].first,
              L"select title,num_iid,sum(num),CAST(price AS REAL), count(oid), sum(CAST(payment "
              L"AS REAL)), sum(CAST(discount_fee AS REAL)), sum(CAST(adjust_fee AS REAL)) from "
              L"tradeorder where oid in ('T5-1','T5-3') group by num_iid;");
    EXPECT_NE(m_summaries[3].first.find(L"group by outer_sku_id;"), std::wstring::npos);
    // The totals statement covers the same ticked oids but has no "group by", so it yields one row
    // over the whole selection.
    EXPECT_EQ(m_summaries[2].second,
              L"select sum(num),count(oid),sum(CAST(payment AS REAL)),sum(CAST(discount_fee AS "
              L"REAL)),sum(CAST(adjust_fee AS REAL)) from tradeorder where oid in "
              L"('T5-1','T5-3');");

    clickExport();
    // Exactly one entry: the earlier click without ticks must not have added an empty export.
    ASSERT_EQ(m_exported.size(), 1u);
    EXPECT_EQ(m_exported[0], (Texts{L"T5-1", L"T5-3"}));
}

} // namespace
