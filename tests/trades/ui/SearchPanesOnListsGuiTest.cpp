// The "查询" and custom-query panes of the trade and waybill-printing
// workspaces searching a fixture trade database through the real trade,
// sub-order and grouped sub-order lists: each search lists exactly the
// trades or sub-orders its record names.

#include "common/AppUserList.h"
#include "db/CustomQueryRows.h"
#include "db/DatabaseFolders.h"
#include "db/SearchParamFromShortcut.h"
#include "db/SystemDB.h"
#include "db/UserTradeDB.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/AreaSetStore.h"
#include "search/ConditionItemsXml.h"
#include "search/ConditionSql.h"
#include "search/ui/SearchOptionPane.h"
#include "tests/support/TestData.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/trades/ui/ListGridProbe.h"
#include "trades/ui/GroupOrderReportFrame.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderReportFrame.h"
#include "trades/ui/TradeListWindows.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/DatePickerCombo.h"
#include "ui/SearchShortcutPane.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

namespace {

using Texts = std::vector<std::wstring>;
using Pane = CSearchOptionPaneBase;

/// Waiting to ship unless named; created (and paid) at the time given. A6
/// is hidden, A3 has a refund, A8 lies before the month searched.
void StoreSearchFixtureTrades(CSQLite3DBEx& db)
{
    const std::wstring waiting = L"WAIT_SELLER_SEND_GOODS";
    // After the time come the number of sub-orders, the hidden flag, the shop, the province, the
    // flag, the buyer message and the refund state. A1 has two sub-orders, which the lists show as
    // A1-1 and A1-2. A8 and A9 sit on the edges of March: A8 is one second before its start, A9 is
    // in its last second. A2 carries flag 1 and A5 flag 2, so the single-flag and any-flag
    // searches give different results. Changing a row here changes the expected lists of several
    // cases below.
    const daxtest::ListFixtureTrade trades[] = {
        {L"A1", waiting, L"2024-03-01 09:00:00", 2, 0, L"甲店"},
        {L"A2", waiting, L"2024-03-02 10:00:00", 1, 0, L"甲店", L"上海", 1, 1},
        {L"A3", waiting, L"2024-03-03 11:00:00", 1, 0, L"乙店", L"浙江省", 0, 0,
         L"WAIT_SELLER_AGREE"},
        {L"A4", L"TRADE_FINISHED", L"2024-03-04 12:00:00", 1, 0, L"乙店"},
        {L"A5", waiting, L"2024-03-05 13:00:00", 1, 0, L"丙'店", L"江苏省", 2},
        {L"A6", waiting, L"2024-03-02 15:00:00", 1, 1, L"甲店"},
        {L"A7", L"WAIT_BUYER_PAY", L"2024-03-06 09:00:00", 1, 0, L"甲店"},
        {L"A8", waiting, L"2024-02-29 23:59:59", 1, 0, L"甲店"},
        {L"A9", waiting, L"2024-03-31 23:59:59", 1, 0, L"乙店", L"江苏省"},
    };
    for (const auto& trade : trades)
        daxtest::StoreListTrade(db, trade);
}

// The fixture trades, the system database with the area set 江浙, the
// profile, three shops and the workspace services both workspaces share;
// the form helpers drive the "查询" pane of the workspace a test makes.
// The helpers are public: the table's steps call them.
class SearchPaneFixture : public testing::Test {
public:
    // Builds the surroundings from the bottom up: folder, databases, profile, shops, services, and
    // the frame last. The derived fixtures create their workspace after this returns, so its panes
    // and lists find the services in place.
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("searchonlists");
        // Open gets a bare database name below, so the root folder has to point at the temporary
        // directory first.
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        StoreSearchFixtureTrades(m_db);
        ASSERT_EQ(OpenSystemDatabase(m_system, (m_root / "daxsystem.db").wstring()), 1);
        // The set's id must be positive before its provinces are saved under it.
        m_areaSet = InsertAreaSet(m_system, L"江浙", 1);
        ASSERT_GT(m_areaSet, 0);
        // The search by this set keeps A5 and A9 in 江苏省 and A1 with its default province, and
        // drops A2, which goes to 上海.
        ASSERT_TRUE(SaveAreaSetStates(m_system, m_areaSet, L"浙江省,江苏省,"));
        // Set returns the previous configuration object and passes its ownership to the caller,
        // hence the delete. Deleting a null result is harmless.
        delete wxConfigBase::Set(new wxFileConfig("", "", (m_root / "profile.ini").wstring(), "",
                                                  wxCONFIG_USE_LOCAL_FILE));

        InstallAccountSlotDelivery();
        g_AppUserList.Clear();
        // The nicks match the shop names of the fixture trades. The apostrophe in 丙'店 shows
        // whether a shop name survives being put into a query.
        for (const wchar_t* nick : {L"甲店", L"乙店", L"丙'店"})
            g_AppUserList.AddAppUser(nick, nick, kAppTypeTradeShop, kAppUserActive, L"");
        WorkspaceServices workspace;
        workspace.pageSize = [] { return 500; };
        // Custom queries run with hidden trades left out. The form has its own checkbox for this,
        // which the cases tick themselves.
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        // These callbacks capture the fixture and are held globally, so TearDown replaces the
        // services before the fixture goes away.
        workspace.customQueries = [this](int cmdType) {
            return LoadCustomQueryRows(m_db, cmdType);
        };
        // The tag is the query's id as text. It is looked up in the database at the time of the
        // click, so a changed or deleted query takes effect without refilling the pane. An empty
        // optional tells the caller that there is nothing to search.
        workspace.tradeCustomQuery = [this](const std::wstring& tag) {
            TradeSearchParam param;
            return MakeSearchParamFromTag(m_db, tag, g_AppUserList, 0, param) ? std::optional(param)
                                                                              : std::nullopt;
        };
        workspace.printCustomQuery = [this](const std::wstring& tag) {
            PrintExpressSearchParam param;
            return MakeSearchParamFromTag(m_db, tag, g_AppUserList, param) ? std::optional(param)
                                                                           : std::nullopt;
        };
        // Copied into both lambdas below. It points at m_system, a member of the fixture, so the
        // pointer outlives this function.
        const SearchPaneServices paneServices{&m_system, {}};
        workspace.tradeSearchForm = [paneServices](wxWindow* pane) {
            // The new form is a child of the pane, and wxWidgets deletes children with their
            // parent. Nobody here deletes it.
            return new CTradeOrderSearchOptionPane(pane, paneServices);
        };
        workspace.printSearchForm = [paneServices](wxWindow* pane) {
            return new CPrintExpressSearchOptionPane(pane, paneServices);
        };
        SetWorkspaceServices(std::move(workspace));
        // The lists read from the same database object as the fixture, so a row the test updates
        // directly is seen by the next search.
        SetListWindowServices(ListWindowServicesOn(m_db));
        InstallTradeListWindows();
        m_frame = new wxFrame(nullptr, wxID_ANY, "search", wxDefaultPosition, wxSize(1400, 900));
    }
    // Undoes SetUp with the windows first, since they use the services and the databases, and the
    // folder last.
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy on a top-level window only queues the deletion, which happens when events are
        // next processed. The condition is never true, so this pumps for the full 20 ms and lets
        // it happen.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        SetListWindowServices(DefaultListWindowServices());
        // Takes back the list classes that InstallTradeListWindows registered, so the next test
        // starts without them.
        for (WorkspaceList list :
             {WorkspaceList::Trade, WorkspaceList::Order, WorkspaceList::GroupOrder})
            SetWorkspaceListClass(list, nullptr);
        SetWorkspaceServices({});
        g_AppUserList.Clear();
        // Deleting the file configuration can still write profile.ini, so it comes before the
        // folder is removed.
        delete wxConfigBase::Set(nullptr);
        // Both databases are closed before remove_all, because Windows refuses to delete a file
        // that is still open.
        m_system.close();
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }

    /// Shows the workspace in the frame and takes its "查询" form.
    void ShowWorkspace(CWorkspaceFrame* workspace, CSearchShortcutPane* search)
    {
        workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        ASSERT_NE(search, nullptr);
        // The form is what the tradeSearchForm or printSearchForm callback returned. The cast to
        // the common base lets one set of helpers drive both kinds.
        m_form = dynamic_cast<Pane*>(search->GetForm());
        ASSERT_NE(m_form, nullptr);
    }
    // The form as a seller leaves it before each search: every shop, the
    // pane's defaults, and March 2024 as the range.
    void ResetCommonFields()
    {
        // Ticks the shops again one by one, because an earlier OnlyShop may have cleared some of
        // them.
        for (unsigned i = 0; i < m_form->ShopList()->GetCount(); ++i)
            m_form->ShopList()->Check(i, true);
        Choose(Pane::kStatusId, L"等待卖家发货");
        Choose(Pane::kRefundId, L"无退款");
        Choose(Pane::kFlagId, L"旗帜");
        Choose(Pane::kBuyerMessageId, L"留言");
        Choose(Pane::kAreaSetId, L"所有收货省份");
        Choose(Pane::kTimeColumnId, L"按下单时间");
        Choose(Pane::kOrderId, L"降序");
        SetRange(L"2024-03-01", L"2024-03-31");
        // ChangeValue sets the text without sending a text event, so filling the form triggers no
        // handler. A page size of 2000 puts the nine fixture trades on one page unless a case
        // makes it smaller.
        m_form->PageNo()->ChangeValue("1");
        m_form->PageSize()->ChangeValue("2000");
    }
    void Choose(Pane::ControlId id, const wchar_t* text)
    {
        // SetStringSelection returns false when the combo has no such entry, so a renamed choice
        // fails here with its text in the message.
        ASSERT_TRUE(m_form->Combo(id)->SetStringSelection(text)) << text;
    }
    void SetRange(const wchar_t* from, const wchar_t* to)
    {
        // Both ends are inclusive and cover whole days. For 2024-03-02 on both sides the range is
        // 00:00:00 to 23:59:59, which holds A2 at 10:00 and A6 at 15:00; A6 is hidden, so the
        // default form lists just A2.
        m_form->FromDate()->SetValue(from);
        m_form->FromTime()->SetTime(0, 0, 0);
        m_form->ToDate()->SetValue(to);
        m_form->ToTime()->SetTime(23, 59, 59);
    }
    void OnlyShop(const wchar_t* nick)
    {
        // Sets the tick of each entry from the comparison, so the other shops are cleared in the
        // same pass. A nick not in the list leaves none ticked.
        for (unsigned i = 0; i < m_form->ShopList()->GetCount(); ++i)
            m_form->ShopList()->Check(i, m_form->ShopList()->GetString(i) == nick);
    }
    wxRadioButton* Radio(Pane::ControlId id)
    {
        // The id must belong to a radio button of the current form: for anything else the cast
        // gives null, and the callers use the result directly.
        return wxDynamicCast(m_form->FindWindow(id), wxRadioButton);
    }
    void Check(Pane::ControlId id, bool ticked)
    {
        auto* box = wxDynamicCast(m_form->FindWindow(id), wxCheckBox);
        ASSERT_NE(box, nullptr);
        box->SetValue(ticked);
    }
    // "查询" pressed as the button's click gives it.
    void PressSearch()
    {
        // The handlers run inside ProcessWindowEvent, so the search has been requested when this
        // returns. The rows are awaited separately with ListLoaded.
        wxCommandEvent click(wxEVT_BUTTON, Pane::kSearchId);
        click.SetEventObject(m_form->SearchButton());
        m_form->SearchButton()->ProcessWindowEvent(click);
    }

    /// Stores the custom query 江苏订单 of the pane kind: shipped to Jiangsu
    /// and paid at least 10, in any status or time. Its id, 0 on failure.
    int StoreJiangsuQuery(int cmdType)
    {
        // The first condition has no joiner because nothing precedes it. The second is joined with
        // And, so a trade has to meet both.
        const CustomConditionItems items = {
            {0, 0, kConditionEditList, 19, kJoinerNone, L"包含", {L"江苏省"}},
            {0, 0, kConditionText, 13, kJoinerAnd, L">=", {L"10"}},
        };
        // Inserting creates the record and yields its id; the content is filled in and saved under
        // that id afterwards.
        const int id = InsertAdvanceSearchShortcut(m_db, cmdType, L"江苏订单", 1);
        if (id <= 0)
            return 0;
        AdvanceSearchShortcut shortcut = NewAdvanceSearchShortcut(id, L"江苏订单");
        shortcut.is_show = 1;
        // With these two values the trade list comes back oldest first, A5 before A9.
        shortcut.orderbyid = 1;
        shortcut.seqencing = 1;
        // The record keeps the conditions twice, as written items and as SQL. Both come from the
        // same items, so they agree.
        shortcut.paramcontent = WriteConditionItems(items);
        shortcut.conditionsql =
            BuildConditionSql(items, static_cast<TimeValue>(std::time(nullptr)));
        return SaveAdvanceSearchShortcut(m_db, shortcut) ? id : 0;
    }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    CSystemDB m_system;
    // Id of the area set 江浙, positive once SetUp has stored it.
    int m_areaSet = 0;
    // Owned by wxWidgets and released through Destroy in TearDown.
    wxFrame* m_frame = nullptr;
    // Belongs to the workspace's search pane. Set by ShowWorkspace and valid until the frame is
    // destroyed.
    Pane* m_form = nullptr;
};

// The trade workspace with its trade and sub-order lists.
class SearchPanesOnListsTest : public SearchPaneFixture {
public:
    void SetUp() override
    {
        SearchPaneFixture::SetUp();
        // A child of m_frame, so it is destroyed with the frame and needs no cleanup here.
        m_workspace = new CTradeFrame(m_frame);
        ShowWorkspace(m_workspace, m_workspace->Search());
        // The casts confirm that the installed window classes were used for the two lists. Both
        // lists exist from the start, and the splitter shows one of them at a time.
        m_tradeList = dynamic_cast<CTradeReportFrame*>(m_workspace->TradeList());
        m_orderList = dynamic_cast<COrderReportFrame*>(m_workspace->OrderList());
        ASSERT_NE(m_tradeList, nullptr);
        ASSERT_NE(m_orderList, nullptr);
    }
    void ResetForm()
    {
        ResetCommonFields();
        // The cases share one window, so anything a case may change has to be put back here.
        // Selecting this button also clears the by-goods one of its group.
        Radio(Pane::kByTradeId)->SetValue(true);
        Check(Pane::kShowHiddenId, false);
    }

    CTradeFrame* m_workspace = nullptr;
    CTradeReportFrame* m_tradeList = nullptr;
    COrderReportFrame* m_orderList = nullptr;
};

// Runs the cases in one window, one after another: reset, one change, search, wait for the
// expected number of rows, compare in list order.
TEST_F(SearchPanesOnListsTest, EachSearchOfTheFormListsExactlyItsTrades)
{
    struct Case {
        const char* name;
        std::function<void(SearchPanesOnListsTest&)> change;
        Texts tids; ///< in list order
    };
    // The default form drops A3 for its refund, A4 and A7 for their status, A6 as hidden and A8
    // for its date. That leaves A9, A5, A2 and A1, and most cases change one field from there.
    const Case cases[] = {
        {"defaults: waiting, no refund, not hidden, in range, newest first",
         [](auto&) {},
         {L"A9", L"A5", L"A2", L"A1"}},
        {"ascending",
         [](auto& t) { t.Choose(Pane::kOrderId, L"升序"); },
         {L"A1", L"A2", L"A5", L"A9"}},
        {"one shop, every refund state",
         [](auto& t) {
             // 乙店 has A3, A4 and A9. With the refund filter open A3 comes in, while A4 stays out
             // because the status is still the waiting one.
             t.OnlyShop(L"乙店");
             t.Choose(Pane::kRefundId, L"全部");
         },
         {L"A9", L"A3"}},
        {"a shop with an apostrophe", [](auto& t) { t.OnlyShop(L"丙'店"); }, {L"A5"}},
        {"finished", [](auto& t) { t.Choose(Pane::kStatusId, L"交易成功"); }, {L"A4"}},
        {"waiting for payment",
         [](auto& t) { t.Choose(Pane::kStatusId, L"等待买家付款"); },
         {L"A7"}},
        {"every status and refund",
         [](auto& t) {
             // Seven of the nine trades remain: A6 is still hidden and A8 still lies before the
             // range.
             t.Choose(Pane::kStatusId, L"所有订单");
             t.Choose(Pane::kRefundId, L"全部");
         },
         {L"A9", L"A7", L"A5", L"A4", L"A3", L"A2", L"A1"}},
        {"with a refund", [](auto& t) { t.Choose(Pane::kRefundId, L"有退款"); }, {L"A3"}},
        {"red flag", [](auto& t) { t.Choose(Pane::kFlagId, L"红[1]"); }, {L"A2"}},
        {"any flag", [](auto& t) { t.Choose(Pane::kFlagId, L"有旗帜"); }, {L"A5", L"A2"}},
        {"no flag", [](auto& t) { t.Choose(Pane::kFlagId, L"无旗帜"); }, {L"A9", L"A1"}},
        {"with a buyer message", [](auto& t) { t.Choose(Pane::kBuyerMessageId, L"有"); }, {L"A2"}},
        {"without a buyer message",
         [](auto& t) { t.Choose(Pane::kBuyerMessageId, L"无"); },
         {L"A9", L"A5", L"A1"}},
        {"hidden trades shown",
         [](auto& t) { t.Check(Pane::kShowHiddenId, true); },
         {L"A9", L"A5", L"A6", L"A2", L"A1"}},
        {"one day, both ends within it",
         [](auto& t) { t.SetRange(L"2024-03-02", L"2024-03-02"); },
         {L"A2"}},
        {"the day before the month",
         [](auto& t) { t.SetRange(L"2024-02-29", L"2024-02-29"); },
         {L"A8"}},
        {"second page of two",
         [](auto& t) {
             // The default result is A9, A5, A2, A1, so the second page of two holds its third and
             // fourth trades.
             t.m_form->PageSize()->ChangeValue("2");
             t.m_form->PageNo()->ChangeValue("2");
         },
         {L"A2", L"A1"}},
        {"last page of three",
         [](auto& t) {
             // Four trades in pages of three leave a single one, A1, on the second page.
             t.m_form->PageSize()->ChangeValue("3");
             t.m_form->PageNo()->ChangeValue("2");
         },
         {L"A1"}},
        {"an area set's provinces",
         [](auto& t) { t.Choose(Pane::kAreaSetId, L"江浙"); },
         {L"A9", L"A5", L"A1"}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure message inside the loop.
        SCOPED_TRACE(c.name);
        ResetForm();
        c.change(*this);
        PressSearch();
        // A search by trade has to leave the trade list in the splitter, not the sub-order list.
        ASSERT_EQ(m_workspace->Splitter()->PaneFrame(), m_tradeList);
        ASSERT_TRUE(daxtest::ListLoaded(m_tradeList, c.tids.size()));
        EXPECT_EQ(daxtest::ListKeys(m_tradeList), c.tids);
    }
}

TEST_F(SearchPanesOnListsTest, ByGoodsShowsTheSubOrderList)
{
    ResetForm();
    Radio(Pane::kByGoodsId)->SetValue(true);
    PressSearch();
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_orderList);
    // The default form matches four trades. A1 has two sub-orders and the others one each, which
    // makes five rows.
    ASSERT_TRUE(daxtest::ListLoaded(m_orderList, 5));
    Texts oids = daxtest::ListKeys(m_orderList);
    std::sort(oids.begin(), oids.end());
    EXPECT_EQ(oids, (Texts{L"A1-1", L"A1-2", L"A2-1", L"A5-1", L"A9-1"}));

    // Back by trade: the trade list takes the column again.
    Radio(Pane::kByTradeId)->SetValue(true);
    // The status changes as well, so the expected row A4 is one the sub-order search before it did
    // not contain.
    Choose(Pane::kStatusId, L"交易成功");
    PressSearch();
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_tradeList);
    ASSERT_TRUE(daxtest::ListLoaded(m_tradeList, 1));
    EXPECT_EQ(daxtest::ListKeys(m_tradeList), Texts{L"A4"});
}

TEST_F(SearchPanesOnListsTest, StoredCustomQueryRunsFromItsPaneThroughTheList)
{
    // The hidden trades stay out (the setting is off).
    const int id = StoreJiangsuQuery(CTradeAdvancedSearchShortcutPane::kCmdType);
    ASSERT_GT(id, 0);
    // Hides A9, which would otherwise match the query too. ExecDMLWide returns the number of rows
    // changed, so the comparison also proves that A9 exists.
    ASSERT_TRUE(m_db.ExecDMLWide(L"update trade set dbflag=1 where tid='A9';") == 1);

    CTradeAdvancedSearchShortcutPane* pane = m_workspace->CustomQueries();
    // The query was stored after the workspace was created, so the pane has to read its rows
    // again.
    pane->Reload();
    pane->OnCustomQueryClick(std::to_wstring(id));
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_tradeList);
    ASSERT_TRUE(daxtest::ListLoaded(m_tradeList, 1));
    EXPECT_EQ(daxtest::ListKeys(m_tradeList), Texts{L"A5"});

    // Unhidden again, the same query lists both, oldest first.
    ASSERT_TRUE(m_db.ExecDMLWide(L"update trade set dbflag=0 where tid='A9';") == 1);
    pane->OnCustomQueryClick(std::to_wstring(id));
    ASSERT_TRUE(daxtest::ListLoaded(m_tradeList, 2));
    EXPECT_EQ(daxtest::ListKeys(m_tradeList), (Texts{L"A5", L"A9"}));

    // A query deleted since the pane was filled sends nothing: the rows stay.
    ASSERT_TRUE(DeleteAdvanceSearchShortcut(m_db, id));
    pane->OnCustomQueryClick(std::to_wstring(id));
    // A search that wrongly ran would need time to reach the list, and there is no new state to
    // wait for. The pump therefore runs its full 100 ms before the rows are compared.
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(daxtest::ListKeys(m_tradeList), (Texts{L"A5", L"A9"}));
}

// The waybill-printing workspace with its grouped sub-order list.
class PrintSearchPanesOnListsTest : public SearchPaneFixture {
public:
    void SetUp() override
    {
        SearchPaneFixture::SetUp();
        m_workspace = new CPrintExpressFrame(m_frame);
        ShowWorkspace(m_workspace, m_workspace->Search());
        // This workspace shows its grouped list from the start, so it is taken straight from the
        // splitter.
        m_list = dynamic_cast<CGroupOrderReportFrame*>(m_workspace->Splitter()->PaneFrame());
        ASSERT_NE(m_list, nullptr);
    }
    void ResetForm()
    {
        ResetCommonFields();
        // None of the fixture trades has a package, so this choice filters nothing out and the
        // opposite one gives an empty list.
        Choose(Pane::kPrintStateId, L"尚未生成包裹的订单");
    }
    // The oids listed, in key order: the rows follow their receiver headings.
    Texts SortedOids()
    {
        Texts oids = daxtest::ListKeys(m_list);
        std::sort(oids.begin(), oids.end());
        return oids;
    }

    CPrintExpressFrame* m_workspace = nullptr;
    CGroupOrderReportFrame* m_list = nullptr;
};

// Works like the trade form's test, but the rows are sub-orders and are compared sorted, so their
// order on screen is not checked here.
TEST_F(PrintSearchPanesOnListsTest, EachSearchOfTheFormListsExactlyItsSubOrders)
{
    struct Case {
        const char* name;
        std::function<void(PrintSearchPanesOnListsTest&)> change;
        Texts oids; ///< sorted
    };
    const Case cases[] = {
        {"defaults: waiting, no refund, no package, not hidden, in range",
         [](auto&) {},
         {L"A1-1", L"A1-2", L"A2-1", L"A5-1", L"A9-1"}},
        {"one shop, every refund state",
         [](auto& t) {
             // A3-1 comes in with its refund, while A4-1 stays out as finished.
             t.OnlyShop(L"乙店");
             t.Choose(Pane::kRefundId, L"全部");
         },
         {L"A3-1", L"A9-1"}},
        {"a shop with an apostrophe", [](auto& t) { t.OnlyShop(L"丙'店"); }, {L"A5-1"}},
        {"finished", [](auto& t) { t.Choose(Pane::kStatusId, L"交易成功"); }, {L"A4-1"}},
        {"packaged already: none is",
         [](auto& t) { t.Choose(Pane::kPrintStateId, L"已生成包裹的订单"); },
         {}},
        {"one day", [](auto& t) { t.SetRange(L"2024-03-02", L"2024-03-02"); }, {L"A2-1"}},
        {"an area set's provinces",
         [](auto& t) { t.Choose(Pane::kAreaSetId, L"江浙"); },
         {L"A1-1", L"A1-2", L"A5-1", L"A9-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetForm();
        c.change(*this);
        PressSearch();
        // The count is of sub-orders without the headings. For the packaged case it is 0.
        ASSERT_TRUE(daxtest::ListLoaded(m_list, c.oids.size()));
        EXPECT_EQ(SortedOids(), c.oids);
    }
    // Grouped by receiver: a heading above the rows.
    ASSERT_FALSE(daxtest::ListGrid(m_list).GetCore().GetRows().empty());
    // The last case leaves four sub-orders in the grid. GetRows includes the headings, so the
    // first row is the heading of the first receiver.
    EXPECT_TRUE(daxtest::ListGrid(m_list).GetCore().GetRows()[0].IsGroupRow());
}

TEST_F(PrintSearchPanesOnListsTest, StoredCustomQueryRunsFromItsPaneThroughTheGroupedList)
{
    // The command type ties the query to this pane; the same conditions are stored for the trade
    // pane under its own type.
    const int id = StoreJiangsuQuery(CPrintExpressAdvancedSearchShortcutPane::kCmdType);
    ASSERT_GT(id, 0);
    CPrintExpressAdvancedSearchShortcutPane* pane = m_workspace->CustomQueries();
    ASSERT_NE(pane, nullptr);
    pane->Reload();
    pane->OnCustomQueryClick(std::to_wstring(id));
    // The query has no date or status condition. A5 and A9 are the two trades in 江苏省, with one
    // sub-order each.
    ASSERT_TRUE(daxtest::ListLoaded(m_list, 2));
    EXPECT_EQ(SortedOids(), (Texts{L"A5-1", L"A9-1"}));

    // A query deleted since the pane was filled sends nothing: the rows stay.
    ASSERT_TRUE(DeleteAdvanceSearchShortcut(m_db, id));
    pane->OnCustomQueryClick(std::to_wstring(id));
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(SortedOids(), (Texts{L"A5-1", L"A9-1"}));
}

} // namespace
