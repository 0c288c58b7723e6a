/*
 * Drives the real template dialog against a test database and compares the list, the property grid
 * and the stored rows. The fixture shows the dialog without a modal loop, so a test acts, pumps
 * events and then looks. Change goes through the grid's manager and Stored reads the row back,
 * while edits made in the list control take effect in SyncListWithRows. The last test leaves the
 * dialog aside and checks the rectangle item on a property grid of its own.
 */
#include "printing/ui/ExpressTemplateManageDlg.h"

#include "db/UserTradeDB.h"
#include "printing/ExpressTemplateList.h"
#include "printing/ui/CaiNiaoPrinterPropertyGridItem.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "printing/ui/XTPPropertyGridItemRect.h"
#include "tests/db/DbTestSupport.h"
#include "tests/printing/ExpressTemplateFixture.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"

#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

using namespace ExpressTemplateItem;

namespace {

// Two templates of "店铺A" (ZTO, YTO subscriptions of 2 branches x 2
// addresses) shown in the real dialog, not modal.
class ExpressTemplateManageDlgTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        daxtest::AddCompany(m_db, "ZTO", "中通快递");
        daxtest::AddCompany(m_db, "YTO", "圆通速递");
        for (const char* code : {"ZTO", "YTO"})
            daxtest::AddSubscriptionRow(
                m_db, "店铺A", code,
                daxtest::StoredSubscription(daxtest::SubscriptionJson(code, 2, 2)));
        // ZTO gets one template without an account and one of 店铺A, and both are offered once that
        // account is chosen. YTO gets none, which gives the chain test its empty list.
        daxtest::AddCloudTemplate(m_db, 1, "", "ZTO", "T1", "中通标准");
        daxtest::AddCloudTemplate(m_db, 2, "店铺A", "ZTO", "T2", "我的");
        // Inserted against the order of their positions, 5 and then 2, so the list has to show
        // m_second above m_first. The apostrophe in the second name must survive being stored and
        // loaded.
        m_first = InsertExpressTemplate(m_db, L"模板一", 5);
        m_second = InsertExpressTemplate(m_db, L"模板'二", 2);
        m_dialog = new CExpressTemplateManageDlg(nullptr, m_db, {{L"店铺A", L"1001"}});
        m_dialog->Show();
        Pump();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window, so events are pumped before
        // the base class tears down its part.
        m_dialog->Destroy();
        Pump();
        DatabaseFolderTest::TearDown();
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    // Changes an item as the user does: the grid's changed event follows.
    void Change(int id, const wxVariant& value)
    {
        ASSERT_TRUE(m_dialog->Grid()->Manager()->ChangePropertyValue(Item(id), value));
        Pump();
    }
    wxPGProperty* Item(int id) { return m_dialog->Grid()->Item(id); }
    wxListCtrl* ListCtrl() { return m_dialog->List()->GetListCtrl(); }
    _tag_ExpressPrintTemplate Stored(int id)
    {
        _tag_ExpressPrintTemplate record;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed load the test goes on with the record as it stands.
        EXPECT_EQ(LoadExpressPrintTemplate(m_db, id, record), 1);
        return record;
    }
    void Select(long index)
    {
        ListCtrl()->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump();
    }

    CUserTradeDB m_db;
    int m_first = 0;
    int m_second = 0;
    CExpressTemplateManageDlg* m_dialog = nullptr;
};

} // namespace

TEST_F(ExpressTemplateManageDlgTest, TheListFollowsPositionAndShowsTheFirstTemplate)
{
    EXPECT_EQ(m_dialog->GetTitle(), L"快递单模板管理");
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"模板'二", L"模板一"}));
    EXPECT_EQ(m_dialog->CurrentId(), m_second);
    EXPECT_TRUE(m_dialog->Grid()->IsShown());
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(),
              L"当前快递单模板【模板'二】 ***配置不完整***");
    EXPECT_EQ(Item(Separator)->GetValueAsString(), L",");
    EXPECT_FALSE(m_dialog->Grid()->Verb(TestPrintVerb)->IsEnabled());
    EXPECT_TRUE(m_dialog->Grid()->ToolBar()->GetToolEnabled(1362));
    EXPECT_TRUE(m_dialog->Grid()->ToolBar()->GetToolEnabled(1361));
}

TEST_F(ExpressTemplateManageDlgTest, TheAccountRowsButtonOffersTheAccountsUntilOneIsChosen)
{
    wxPropertyGrid* grid = m_dialog->Grid()->Manager()->GetGrid();
    ASSERT_TRUE(grid->SelectProperty(Item(Account), false));
    Pump();
    auto* list = dynamic_cast<wxComboCtrl*>(grid->GetEditorControl());
    auto* button = dynamic_cast<wxButton*>(grid->GetEditorControlSecondary());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(button, nullptr);
    int refreshes = 0;
    // Counts the syncs. With no account chosen the button must open the list and start none, so
    // the count has to stay 0.
    m_dialog->SetSyncFunction([&](const std::wstring&) {
        ++refreshes;
        return kApiOk;
    });
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    Pump();
    EXPECT_TRUE(list->IsPopupShown()) << "the row's button shows the accounts";
    list->Dismiss();
    EXPECT_EQ(refreshes, 0);
}

// One click on a choice's value opens its list, as the seller expects; a
// click on the caption or a row chosen with the keyboard only selects it.
TEST_F(ExpressTemplateManageDlgTest, AClickOnAChoicesValueOpensItsList)
{
    wxPropertyGrid* grid = m_dialog->Grid()->Manager()->GetGrid();
    const auto click = [&](int id, bool onValue) {
        // Starts from no selection, so the wait below cannot be satisfied by a row still selected
        // from the click before.
        grid->ClearSelection(false);
        Pump();
        const wxRect row = grid->GetPropertyRect(Item(id), Item(id));
        const wxPoint at = grid->CalcScrolledPosition(
            wxPoint(onValue ? grid->GetSplitterPosition() + 20 : 20, row.y + row.height / 2));
        wxUIActionSimulator input;
        input.MouseMove(grid->ClientToScreen(at));
        input.MouseClick();
        // The simulator sends real input, which arrives through the event loop some time later, so
        // the selection is waited for and not checked at once.
        EXPECT_TRUE(daxtest::PumpUntil([&] { return grid->GetSelection() == Item(id); }));
        return dynamic_cast<wxComboCtrl*>(grid->GetEditorControl());
    };
    for (const int id : {Account, Provider}) {
        SCOPED_TRACE(id);
        wxComboCtrl* list = click(id, true);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(daxtest::PumpUntil([list] { return list->IsPopupShown(); }));
        list->Dismiss();
        Pump();
        list = click(id, false);
        ASSERT_NE(list, nullptr);
        Pump();
        EXPECT_FALSE(list->IsPopupShown()) << "the caption only selects the row";
    }
    grid->ClearSelection(false);
    // Selecting from code stands in for the keyboard: no mouse event reaches the grid, so the list
    // has to stay closed.
    ASSERT_TRUE(grid->SelectProperty(Item(Account), true));
    Pump();
    auto* list = dynamic_cast<wxComboCtrl*>(grid->GetEditorControl());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsPopupShown()) << "chosen with the keyboard";
}

TEST_F(ExpressTemplateManageDlgTest, TheChainOffersOnlyWhatFitsAndEveryChangeIsSaved)
{
    Change(Account, 0L);
    _tag_ExpressPrintTemplate stored = Stored(m_second);
    EXPECT_EQ(stored.seller_nick, L"店铺A");
    EXPECT_EQ(stored.state, 0) << "the sender and the printer are still empty";
    EXPECT_EQ(Item(Provider)->GetValueAsString(), L"中通快递");
    EXPECT_EQ(Item(CloudTemplate)->GetChoices().GetCount(), 2u);
    EXPECT_EQ(Item(CloudTemplate)->GetChoices().GetLabel(1), L"我的[自定义]");
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(),
              L"当前快递单模板【模板'二】 ***配置不完整***");

    // Index 1 is YTO. A new carrier replaces the choices that depend on it, so the two ZTO
    // templates leave the cloud template row.
    Change(Provider, 1L);
    EXPECT_EQ(Stored(m_second).cp_code, L"YTO");
    EXPECT_EQ(Item(CloudTemplate)->GetChoices().GetCount(), 0u) << "no YTO template";
    // Indexes count from 0: branch 1 is B1, the second one, and address 1 is its second street,
    // which gives B1-街1. The branch is set first because the address choices belong to it.
    Change(Branch, 1L);
    Change(Address, 1L);
    stored = Stored(m_second);
    EXPECT_EQ(stored.shipp_address_detail, L"B1-街1");
    EXPECT_EQ(stored.state, 0);
    EXPECT_NE(Item(BranchInfo)->GetValueAsString().Find(L"网点编码:B1"), wxNOT_FOUND);

    Change(SenderName, wxString(L"O'<名>"));
    // The print items are flags in one number: 1 | 512 is stored as 513, and both bits must come
    // back.
    Change(PrintItems, 1L | 512L);
    Change(Separator, wxString(L";"));
    Change(Printer, wxString(L"面单机"));
    stored = Stored(m_second);
    EXPECT_EQ(stored.sender_name, L"O'<名>");
    EXPECT_EQ(stored.print_trade_keys, 1 | 512);
    EXPECT_EQ(stored.print_splitchar, L";");
    EXPECT_EQ(stored.printer_name, L"面单机");
    EXPECT_EQ(stored.state, 0) << "the sender's mobile is still empty";
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(),
              L"当前快递单模板【模板'二】 ***配置不完整***");
    // The last missing value. Only now does the state go from 0 to 1 and the caption change,
    // although the cloud template row has nothing to offer for YTO.
    Change(SenderMobile, wxString(L"13800000000"));
    EXPECT_EQ(Stored(m_second).state, 1);
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(), L"当前快递单模板【模板'二】 有效");

    // The other template shows its own (empty) choices; back again restores them.
    Select(1);
    EXPECT_EQ(m_dialog->CurrentId(), m_first);
    EXPECT_TRUE(Item(Provider)->GetValueAsString().empty());
    Select(0);
    EXPECT_EQ(Item(Address)->GetValueAsString(), L"B1-街1");
    EXPECT_EQ(Item(SenderName)->GetValueAsString(), L"O'<名>");
}

TEST_F(ExpressTemplateManageDlgTest, NewRenameMoveAndDelete)
{
    // A new entry typed at the list's blank line.
    const long blank = ListCtrl()->GetItemCount() - 1;
    // The list ends with an empty line, so with two templates blank is index 2. Typing there and
    // adding a fresh empty line below leaves the control as a user's edit would; the new name is
    // stored when SyncListWithRows compares the list with the rows.
    ListCtrl()->SetItemText(blank, L"新's <模板>");
    ListCtrl()->InsertItem(blank + 1, wxEmptyString);
    m_dialog->SyncListWithRows();
    Pump();
    const int added = m_dialog->CurrentId();
    ASSERT_GT(added, m_second);
    _tag_ExpressPrintTemplate stored = Stored(added);
    EXPECT_EQ(stored.name, L"新's <模板>");
    EXPECT_EQ(stored.state, 0);
    EXPECT_EQ(stored.print_splitchar, L",");
    EXPECT_EQ(daxtest::JoinedRows(m_db, "select position from custom_express_print_templates "
                                        "where id=" +
                                            std::to_string(added) + ";"),
              std::vector<std::string>{"6"});
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(),
              L"当前快递单模板【新's <模板>】 ***配置不完整***");

    // Renamed, and an empty name is put back.
    ListCtrl()->SetItemText(blank, L"改名'了");
    ListCtrl()->SetItemText(0, L"");
    m_dialog->SyncListWithRows();
    EXPECT_EQ(Stored(added).name, L"改名'了");
    EXPECT_EQ(m_dialog->Grid()->Category()->GetLabel(),
              L"当前快递单模板【改名'了】 ***配置不完整***");
    EXPECT_EQ(Stored(m_second).name, L"模板'二");

    // Moving swaps the texts: no row changes, the ids follow their names.
    ListCtrl()->SetItemText(0, L"模板一");
    ListCtrl()->SetItemText(1, L"模板'二");
    m_dialog->SyncListWithRows();
    EXPECT_EQ(Stored(m_first).name, L"模板一");
    EXPECT_EQ(Stored(m_second).name, L"模板'二");
    EXPECT_EQ(static_cast<int>(ListCtrl()->GetItemData(0)), m_first);

    // Deleting the shown template removes its row and shows the new current one.
    ListCtrl()->DeleteItem(blank);
    Select(0);
    m_dialog->SyncListWithRows();
    Pump();
    EXPECT_EQ(daxtest::JoinedRows(m_db, "select count(*) from custom_express_print_templates "
                                        "where id=" +
                                            std::to_string(added) + ";"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(m_dialog->CurrentId(), m_first);
}

TEST_F(ExpressTemplateManageDlgTest, TheRefreshRunsOnAWorkerAndReloadsTheProviders)
{
    Change(Account, 0L);
    std::thread::id callThread;
    m_dialog->SetSyncFunction([&](const std::wstring& nick) {
        callThread = std::this_thread::get_id();
        // Removes the YTO subscription from inside the sync, so the provider list can shrink from
        // 2 to 1 only if Refresh loads it again afterwards.
        m_db.ExecDML("delete from cainiao_waybill where cp_code='YTO';");
        EXPECT_EQ(nick, L"店铺A");
        return kApiOk;
    });
    m_dialog->Refresh();
    // No pump is needed here, since Refresh comes back only once the sync has ended. An id that
    // was never set would differ too, so it is the shorter provider list below that shows the sync
    // ran.
    EXPECT_TRUE(callThread != std::this_thread::get_id()) << "the sync ran on the UI thread";
    EXPECT_EQ(Item(Provider)->GetChoices().GetCount(), 1u);

    std::vector<std::wstring> messages;
    m_dialog->SetMessageFunction([&](wxWindow*, const wxString& m, const wxString&, long) {
        messages.push_back(m.ToStdWstring());
        return wxOK;
    });
    m_dialog->SetSyncFunction([](const std::wstring&) { return ApiResult(7); });
    m_dialog->Refresh();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Item(Provider)->GetChoices().GetCount(), 1u) << "the grid keeps what it had";
}

TEST_F(ExpressTemplateManageDlgTest, PrinterItemsTakeTheChosenNameAndCancelChangesNothing)
{
    auto* item = static_cast<CPrinterPropertyGridItem*>(Item(Printer));
    // An empty optional means that the user cancelled. The chooser captures it by reference, so
    // resetting it later changes the answer to the next press.
    std::optional<wxString> answer = wxString(L"菜鸟打印机");
    item->SetChooser([&](wxWindow*) { return answer; });
    wxPropertyGrid* grid = m_dialog->Grid()->Manager()->GetGrid();
    int changes = 0;
    // The manager, not its grid, is the source of the grid's events.
    m_dialog->Grid()->Manager()->Bind(wxEVT_PG_CHANGED, [&](wxPropertyGridEvent& e) {
        // Counts the printer row's changes alone. Skip passes the event on; without it the
        // handling would end here and the handlers behind this one, which save the name, would not
        // run.
        changes += CExpressTemplagePropertyGrid::ItemIdOf(e.GetProperty()) == Printer;
        e.Skip();
    });
    // The item's button, as a click sends it.
    grid->EnsureVisible(item);
    grid->SelectProperty(item, true);
    Pump();
    auto press = [&] {
        wxWindow* button = grid->GetEditorControlSecondary();
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        Pump();
    };
    press();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stored(m_second).printer_name, L"菜鸟打印机");
    answer.reset();
    press();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stored(m_second).printer_name, L"菜鸟打印机");
}

TEST(XTPPropertyGridItemRectTest, SidesStayOnTheirSideOfTheOppositeOne)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rect");
    auto* grid = new wxPropertyGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300));
    // With no flags set, a refused value neither beeps, shows a message nor holds the cell in
    // edit, so the refusals below run straight through.
    grid->SetValidationFailureBehavior(0);
    auto* rect = new CXTPPropertyGridItemRect(L"位置", "rect");
    grid->Append(rect);
    rect->SetRect(10, 10, 200, 50);
    frame->Show();
    std::vector<wxString> changed;
    grid->Bind(wxEVT_PG_CHANGED,
               [&](wxPropertyGridEvent& e) { changed.push_back(e.GetProperty()->GetName()); });
    // The sides are numbered left 0, top 1, right 2 and bottom 3, and each case starts from the
    // rectangle the one before it left. Left must be smaller than right, and equal is refused:
    // left 200 against right 200 fails and 150 passes, then right 150 fails and 151 passes. Top
    // and bottom follow the same rule, so with top 10 a bottom of 10 fails and 11 passes.
    const struct {
        int side;
        long value;
        bool accepted;
        const wchar_t* text;
    } cases[] = {
        {0, 300, false, L"10, 10, 200, 50"}, {0, 200, false, L"10, 10, 200, 50"},
        {0, 150, true, L"150, 10, 200, 50"}, {2, 150, false, L"150, 10, 200, 50"},
        {2, 151, true, L"150, 10, 151, 50"}, {1, 50, false, L"150, 10, 151, 50"},
        {3, 10, false, L"150, 10, 151, 50"}, {3, 11, true, L"150, 10, 151, 11"},
    };
    size_t accepted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(grid->ChangePropertyValue(rect->Side(c.side), c.value), c.accepted);
        accepted += c.accepted;
        EXPECT_EQ(rect->GetValueAsString(), c.text);
        // After a refusal the side's own row must show the kept value again.
        EXPECT_EQ(rect->Side(0)->GetValue().GetLong(), rect->Left());
    }
    // Refused values raise no event and accepted ones raise one each, 3 in this table.
    EXPECT_EQ(changed.size(), accepted);
    frame->Destroy();
}
