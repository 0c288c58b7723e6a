/*
 * Runs whole workspaces, each with a shortcut column on the left and a list on the right, and
 * follows a search from the link, form or custom query that starts it to the list that loads it.
 * The real lists are replaced by recording classes, and the link table, logged-in shops and
 * services are replaced by fixed data. All of these are process-wide settings that a workspace
 * reads while it is built or used, so the fixture installs them before any workspace exists and
 * removes them after the frame is destroyed. Searches travel as the address of a record, which the
 * recording lists copy so that tests can examine it afterwards.
 */
#include "ui/Workspaces.h"

#include "common/AppUserList.h"
#include "common/ShortcutLinkSource.h"
#include "common/WindowMessages.h"
#include "tests/ui/NavigationClick.h"
#include "tests/ui/UiTestPump.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/DShortcutBar.h"
#include "ui/DTaskPanel.h"
#include "ui/MarkupStatic.h"
#include "ui/SearchShortcutPane.h"
#include "ui/ShortcutColumn.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/WorkspaceServices.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

using namespace std::chrono_literals;

// List frames that keep the records they were asked to load.
template <class Record>
class CRecordingList : public CDPaneFrame, public CSearchListTarget<Record> {
public:
    // Copies the record, because the sender passes the address of an object that may be a local
    // variable and gone after the call.
    void LoadRows(const Record& record) override { loaded.push_back(record); }
    std::vector<Record> loaded;
};

// The class information names CDPaneFrame as its base and leaves out the template in between,
// which has no class information of its own. That is enough for creation by class and for kind
// checks.
#define DAX_RECORDING_LIST(Name, Record)                                                           \
    class Name : public CRecordingList<Record> {                                                   \
        wxDECLARE_DYNAMIC_CLASS(Name);                                                             \
    };                                                                                             \
    wxIMPLEMENT_DYNAMIC_CLASS(Name, CDPaneFrame)

DAX_RECORDING_LIST(CTestTradeList, TradeSearchParam);
DAX_RECORDING_LIST(CTestOrderList, TradeSearchParam);
DAX_RECORDING_LIST(CTestGroupOrderList, PrintExpressSearchParam);

// Global because the link source is a plain function pointer and cannot capture the fixture. SetUp
// assigns the whole map again, so no test sees the rows of another.
std::map<int, std::vector<ShortcutLinkRow>> s_links;
std::vector<ShortcutLinkRow> TestLinks(int cmdType)
{
    // An unknown command type gets an empty list, which the map creates on the spot.
    return s_links[cmdType];
}

class WorkspacesTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&TestLinks);
        // The outer key is the command type a pane asks for: 300 and 500 belong to the trade
        // workspace, 100 to the waybill one. The first value of each row is the id by which tests
        // click the link.
        s_links = {{300, {{8, L"今天发货待签收的订单", L""}, {21, L"退款中", L""}}},
                   {500, {{23, L"买家申请退款", L""}}},
                   {100, {{7, L"快递单已打印待发货", L""}}}};
        g_AppUserList.Clear();
        // The apostrophe is there on purpose, since shop names end up inside quoted SQL lists.
        g_AppUserList.AddAppUser(L"shop'a", L"1", 1, 1, L"");
        g_AppUserList.AddAppUser(L"shopb", L"2", 1, 1, L"");
        // Trade and order lists take the same record type but are separate classes, so a test can
        // tell which of the two received a search.
        SetWorkspaceListClass(WorkspaceList::Trade, wxCLASSINFO(CTestTradeList));
        SetWorkspaceListClass(WorkspaceList::Order, wxCLASSINFO(CTestOrderList));
        SetWorkspaceListClass(WorkspaceList::GroupOrder, wxCLASSINFO(CTestGroupOrderList));

        WorkspaceServices services;
        services.pageSize = [] { return 77; };
        services.showHidden = [] { return 1; };
        services.syncQuickSearchRows = [this](int cmdType) { m_synced.push_back(cmdType); };
        services.customQueries = [this](int cmdType) {
            // Counts how often the stored queries are read, which shows whether a pane has
            // refreshed its list.
            ++m_queryReads;
            return m_queries[cmdType];
        };
        services.tradeCustomQuery = [](const std::wstring& tag) -> std::optional<TradeSearchParam> {
            if (tag != L"5")
                return std::nullopt;
            TradeSearchParam param;
            // The value does not fit a signed int, hence the cast; the tests cast it back to
            // unsigned before comparing.
            param.kind = static_cast<int>(0xF0000005u);
            return param;
        };
        services.printCustomQuery =
            [](const std::wstring& tag) -> std::optional<PrintExpressSearchParam> {
            if (tag != L"9")
                return std::nullopt;
            PrintExpressSearchParam param;
            param.kind = static_cast<int>(0xF0000009u);
            return param;
        };
        services.manageCustomQueries = [this](wxWindow* parent, int cmdType) {
            m_managed.push_back(cmdType);
            EXPECT_NE(parent, nullptr);
            // Stands in for a user who adds a query in the manager, so there is something new to
            // list when it returns.
            m_queries[cmdType].push_back({11, L"新查询", L""});
        };
        SetWorkspaceServices(std::move(services));
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "workspaces", wxDefaultPosition, wxSize(1000, 700));
    }
    void TearDown() override
    {
        // The frame goes first, while the services its workspaces may call are still installed.
        m_frame->Destroy();
        daxtest::PumpUntil([] { return false; }, 1ms);
        g_AppUserList.Clear();
        SetShortcutLinkSource(nullptr);
        // The installed functions hold a pointer to this fixture, so they must not remain after it
        // is gone.
        SetWorkspaceServices({});
        for (WorkspaceList list :
             {WorkspaceList::Trade, WorkspaceList::Order, WorkspaceList::GroupOrder})
            SetWorkspaceListClass(list, nullptr);
    }

    template <class Workspace> Workspace* Make()
    {
        // The frame owns the workspace as a child window, so tests never delete it.
        auto* workspace = new Workspace(m_frame);
        // The layout and the visible frame are needed because links are clicked with the mouse at
        // their real position.
        workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        return workspace;
    }

    // A real click on the link with this cmdid: the panel finds it under the mouse.
    static void ClickLink(CNavigateShortcutBarPane& pane, int cmdid)
    {
        daxtest::ClickNavigationLink(pane, cmdid);
    }

    wxFrame* m_frame = nullptr;
    std::vector<int> m_synced;
    std::map<int, std::vector<CustomQueryRow>> m_queries;
    int m_queryReads = 0;
    std::vector<int> m_managed;
};

TEST_F(WorkspacesTest, TradeWorkspaceShowsTheListEachSearchAsksFor)
{
    auto* trade = Make<CTradeFrame>();
    // The built-in links are written before the panes read them.
    EXPECT_EQ(m_synced, (std::vector<int>{300, 500}));
    auto* tradeList = dynamic_cast<CTestTradeList*>(trade->TradeList());
    auto* orderList = dynamic_cast<CTestOrderList*>(trade->OrderList());
    ASSERT_NE(tradeList, nullptr);
    ASSERT_NE(orderList, nullptr);
    EXPECT_EQ(trade->Splitter()->PaneFrame(), tradeList);
    // Both lists exist from the start, and only one of them is shown in the column.
    EXPECT_FALSE(orderList->IsShown());

    // A search form's record for the sub-order list switches the column...
    TradeSearchParam orders;
    // The view value chooses the list: 1 asks for the sub-order list, and a record with the
    // default value goes to the trade list.
    orders.view = 1;
    ASSERT_TRUE(
        trade->TradeNavigation()->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&orders)));
    EXPECT_EQ(trade->Splitter()->PaneFrame(), orderList);
    ASSERT_EQ(orderList->loaded.size(), 1u);

    // ... and the next navigation click switches back to the trade list.
    trade->TradeNavigation()->GetAccountList()->Check(0, false);
    ClickLink(*trade->TradeNavigation(), 21);
    EXPECT_EQ(trade->Splitter()->PaneFrame(), tradeList);
    ASSERT_EQ(tradeList->loaded.size(), 1u);
    const TradeSearchParam& refunding = tradeList->loaded[0];
    // The kind is the link id combined with 0xF0000000: link 21 is 0x15, which gives 0xF0000015.
    EXPECT_EQ(static_cast<unsigned>(refunding.kind), 0xF0000015u);
    EXPECT_EQ(refunding.condition, L"a.refund_status<>'SUCCESS'");
    EXPECT_EQ(refunding.shops, L"'shopb'"); // only the checked shop
    // The page size and the flag for hidden rows come from the services installed in SetUp, not
    // from the link.
    EXPECT_EQ(refunding.pageSize, 77);
    EXPECT_EQ(refunding.showHidden, 1);
}

TEST_F(WorkspacesTest, TheSearchPaneHostsTheFormAndPassesItsRecordOn)
{
    // Without a form there is no "查询" pane.
    EXPECT_EQ(Make<CTradeFrame>()->Search(), nullptr);

    // Takes the current services and adds only the form, so everything else from SetUp stays in
    // force for the second workspace.
    WorkspaceServices services = GetWorkspaceServices();
    services.tradeSearchForm = [](wxWindow* pane) {
        // The pane is the parent and the id is fixed; the form is later fetched from the pane and
        // must carry that same id.
        return new wxPanel(pane, CSearchShortcutPane::kFormId);
    };
    SetWorkspaceServices(std::move(services));
    auto* trade = Make<CTradeFrame>();
    ASSERT_NE(trade->Search(), nullptr);
    EXPECT_EQ(trade->Search()->Caption(), L"查询");
    std::vector<wxString> captions;
    for (CDShortcutBarPane* pane : trade->ShortcutBar()->Panes())
        captions.push_back(pane->Caption());
    // The order counts too: the search pane appears between the refund links and the custom
    // queries.
    EXPECT_EQ(captions,
              (std::vector<wxString>{L"已卖出的宝贝", L"退款管理", L"查询", L"自定义查询"}));

    // The form sends its record to its parent, the pane, as forms do.
    wxWindow* form = trade->Search()->GetForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetId(), CSearchShortcutPane::kFormId);
    TradeSearchParam orders;
    orders.view = 1;
    CWindowMessageEvent search(WindowMessage::SearchRecord,
                               reinterpret_cast<std::uintptr_t>(&orders));
    // Delivered synchronously, so the local record is still alive while the pane passes it on and
    // the list copies it.
    DeliverWindowMessage(*form->GetParent(), search);
    auto* orderList = dynamic_cast<CTestOrderList*>(trade->OrderList());
    EXPECT_EQ(trade->Splitter()->PaneFrame(), orderList);
    EXPECT_EQ(orderList->loaded.size(), 1u);
}

TEST_F(WorkspacesTest, RefundLinksSearchEveryLoggedInShop)
{
    auto* trade = Make<CTradeFrame>();
    // This pane has no account list, so there is nothing to narrow the search by and it covers all
    // shops that are logged in.
    EXPECT_EQ(trade->RefundNavigation()->GetAccountList(), nullptr);
    // The pane has to be the open one, otherwise its link is not on screen to be clicked.
    trade->ShortcutBar()->SelectPane(trade->RefundNavigation());
    ClickLink(*trade->RefundNavigation(), 23);
    auto* tradeList = dynamic_cast<CTestTradeList*>(trade->TradeList());
    ASSERT_EQ(tradeList->loaded.size(), 1u);
    // Each name is put in quotes and an apostrophe inside it is doubled, so shop'a becomes
    // 'shop''a' and cannot end the string early.
    EXPECT_EQ(tradeList->loaded[0].shops, L"'shop''a','shopb'");
    EXPECT_EQ(tradeList->loaded[0].condition, L"a.refund_status='WAIT_SELLER_AGREE'");
}

TEST_F(WorkspacesTest, WaybillLinksIgnoreTheAccountListAndReachTheGroupedList)
{
    auto* waybill = Make<CPrintExpressFrame>();
    EXPECT_EQ(m_synced, std::vector<int>{100});
    auto* list = dynamic_cast<CTestGroupOrderList*>(waybill->Splitter()->PaneFrame());
    ASSERT_NE(list, nullptr);
    // Here the account list exists, but unchecking every entry must change nothing: the record
    // below still names both shops.
    wxCheckListBox* accounts = waybill->Navigation()->GetAccountList();
    for (unsigned i = 0; i < accounts->GetCount(); ++i)
        accounts->Check(i, false);
    ClickLink(*waybill->Navigation(), 7);
    ASSERT_EQ(list->loaded.size(), 1u);
    EXPECT_EQ(list->loaded[0].shops, L"'shop''a','shopb'");
    EXPECT_EQ(list->loaded[0].printState, 1);
    EXPECT_EQ(list->loaded[0].timeColumn, 4);
}

TEST_F(WorkspacesTest, WithoutListsTheSearchesAreDropped)
{
    // The classes are read while a workspace is built, so they have to be removed before Make.
    SetWorkspaceListClass(WorkspaceList::Trade, nullptr);
    SetWorkspaceListClass(WorkspaceList::GroupOrder, nullptr);
    auto* trade = Make<CTradeFrame>();
    auto* waybill = Make<CPrintExpressFrame>();
    EXPECT_EQ(trade->TradeList(), nullptr);
    // There is no list to receive the record, so the click has to end quietly; the test passes if
    // nothing crashes and the column keeps its frame.
    ClickLink(*trade->TradeNavigation(), 8);
    ClickLink(*waybill->Navigation(), 7);
    EXPECT_NE(trade->Splitter()->PaneFrame(), nullptr); // the empty column stays
}

TEST_F(WorkspacesTest, CustomQueriesAreListedAndSendTheirRecord)
{
    // Trade queries are stored under type 3. The angle brackets and the apostrophe would break the
    // pane's markup if they were inserted as they are.
    m_queries[3] = {{5, L"大<客>户", L"it's"}};
    auto* trade = Make<CTradeFrame>();
    CTradeAdvancedSearchShortcutPane& pane = *trade->CustomQueries();
    EXPECT_EQ(pane.Caption(), L"自定义查询");
    // The stored texts cannot break the markup: it parses with them.
    ASSERT_NE(pane.GetMarkupStatic()->GetElement(), nullptr);

    // A view-1 search left the sub-order list shown; a custom query always
    // lands in the trade list.
    TradeSearchParam orders;
    orders.view = 1;
    pane.SendSearchRecord(reinterpret_cast<std::uintptr_t>(&orders));
    // The tag is looked up through the service, and the resulting record has the default view, so
    // the column must switch back from the sub-order list.
    pane.OnCustomQueryClick(L"5");
    auto* tradeList = dynamic_cast<CTestTradeList*>(trade->TradeList());
    EXPECT_EQ(trade->Splitter()->PaneFrame(), tradeList);
    ASSERT_EQ(tradeList->loaded.size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(tradeList->loaded[0].kind), 0xF0000005u);

    // A tag naming no stored query sends nothing.
    pane.OnCustomQueryClick(L"6");
    pane.OnCustomQueryClick(L"x");
    EXPECT_EQ(tradeList->loaded.size(), 1u);
}

TEST_F(WorkspacesTest, TheManagerLinkListsTheQueriesAgainAfterwards)
{
    auto* waybill = Make<CPrintExpressFrame>();
    CPrintExpressAdvancedSearchShortcutPane& pane = *waybill->CustomQueries();
    // The pane has already read its queries while being built, so only the difference from here on
    // counts.
    const int reads = m_queryReads;
    pane.OnCustomQueryClick(L"add");
    EXPECT_EQ(m_managed, std::vector<int>{1});
    // One further read after the manager has closed is what brings the added query into the list.
    EXPECT_EQ(m_queryReads, reads + 1);
    // The record comes from the service by tag. It is found although the pane never listed a query
    // with id 9.
    pane.OnCustomQueryClick(L"9");
    auto* list = dynamic_cast<CTestGroupOrderList*>(waybill->Splitter()->PaneFrame());
    ASSERT_EQ(list->loaded.size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(list->loaded[0].kind), 0xF0000009u);
}

TEST_F(WorkspacesTest, TheMinimiseButtonTogglesTheColumnWidth)
{
    auto* package = Make<CPackageFrame>();
    EXPECT_EQ(package->Splitter()->GetSashPosition(), 250);
    // The return value 1 marks the notification as handled. Each press switches between the full
    // width of 250 and 32, the narrowest a splitter column can be.
    EXPECT_EQ(package->OnShortcutBarNotify(CShortcutColumn::kMinimiseButton), 1);
    EXPECT_EQ(package->Splitter()->GetSashPosition(), 32);
    EXPECT_EQ(package->OnShortcutBarNotify(CShortcutColumn::kMinimiseButton), 1);
    EXPECT_EQ(package->Splitter()->GetSashPosition(), 250);
    // The bar's notification arrives as its window message.
    CWindowMessageEvent minimise(WindowMessage::ShortcutBarNotify, CShortcutColumn::kMinimiseButton,
                                 0);
    DeliverWindowMessage(*package, minimise);
    // The handler's return value travels back to the sender in the event's result.
    EXPECT_EQ(minimise.Result(), 1);
    EXPECT_EQ(package->Splitter()->GetSashPosition(), 32);
    EXPECT_EQ(package->OnShortcutBarNotify(CShortcutColumn::kMinimiseButton), 1);
    EXPECT_EQ(package->OnShortcutBarNotify(CShortcutColumn::kSelectionChanging), 1);
    EXPECT_EQ(package->OnShortcutBarNotify(CShortcutColumn::kRightClick), 1);
    // A code the column does not know returns 0 and is left to the default handling, unlike the
    // three known codes above.
    EXPECT_EQ(package->OnShortcutBarNotify(3), 0);
}

} // namespace
