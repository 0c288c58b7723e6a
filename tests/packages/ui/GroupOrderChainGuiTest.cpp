/*
 * Presses the build button of a real list window and follows the chain through template choice,
 * build, print and consignment, then compares the database and the list with what the settings ask
 * for. SetUp installs global hooks before the workspace is created, and TearDown takes them back
 * once the frame is gone. A modal driver writes each window of the chain to m_windows while
 * message boxes go to m_messages, so a test can compare both sequences. Rows are checked only
 * after the list has been read again.
 */
#include "common/AppUserList.h"
#include "common/ShortcutLinkSource.h"
#include "packages/ui/BuildPackageDlg.h"
#include "packages/ui/GroupOrderChainDialogs.h"
#include "platform/SystemSettings.h"
#include "printing/PrintComponentSettings.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "printing/ui/SelectExpressTemplateDialog.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "tests/printing/WaybillPrintFixture.h"
#include "tests/shipping/PackageJobFixture.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/ui/NavigationClick.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ui/GroupOrderDialogs.h"
#include "trades/ui/GroupOrderReportFrame.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeListWindows.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

using namespace std::chrono_literals;
using daxtest::CModalDriver;
using daxtest::PumpUntil;
using Texts = std::vector<std::wstring>;

// Gives one row for type 100 and an empty list for other types. It is installed by address as a
// plain function, so it cannot use fixture state.
std::vector<ShortcutLinkRow> WaitingLink(int cmdType)
{
    if (cmdType == 100)
        return {{1, L"等待打印面单的宝贝", L""}};
    return {};
}

// Takes the first top-level window of type T that is both shown and modal, so one that is built
// but not yet running is passed over. With wxDialog as T it tells whether any modal dialog of that
// kind is up; null means none.
template <class T> T* ShownModal()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown() && found->IsModal())
            return found;
    return nullptr;
}

// The waybill-printing workspace's grouped list over the print fixture's
// trade database (relay, print component, e-waybill template 7 of shop
// 店铺), with the program's own dialogs behind its commands. Two waiting
// trades of two receivers; message boxes are answered Yes and kept.
class GroupOrderChainGuiTest : public daxtest::WaybillPrintTest {
protected:
    // The order counts: the base fixture provides the relay and the print component, the trades
    // and hooks come next, then the workspace that uses them, and the navigation click that fills
    // the list comes last.
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        InstallUiStopPump();
        PrintComponentSettings component;
        component.address = m_component.Url();
        SetPrintComponentSettings(component);
        StoreTrade(L"C1", L"张三");
        StoreTrade(L"C2", L"李四");
        m_relay.Respond(daxtest::kOfflineSend,
                        [](const daxfake::RelayCall&) { return daxtest::SendConfirmed(); });
        // The tests overwrite these two global settings, so their values are kept for TearDown.
        m_saved = {g_Settings.m_buildThenPrint, g_Settings.m_printThenConsign};

        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&WaitingLink);
        g_AppUserList.Clear();
        g_AppUserList.AddAppUser(daxtest::kShop, L"99", 1, 1, L"");
        WorkspaceServices workspace;
        workspace.pageSize = [] { return 500; };
        workspace.showHidden = [] { return 0; };
        workspace.syncQuickSearchRows = [](int) {};
        SetWorkspaceServices(std::move(workspace));
        ListWindowServices services = ListWindowServicesOn(m_db);
        // The text is stored before the answer, so m_messages keeps the order of asking. wxYES_NO
        // joins the wxYES and wxNO bits: a box with either gets Yes, and a plain one gets OK.
        services.messageBox = [this](wxWindow&, const wxString& message, long style) {
            m_messages.push_back(message.ToStdWstring());
            return (style & wxYES_NO) ? wxYES : wxOK;
        };
        SetListWindowServices(std::move(services));
        InstallTradeListWindows();
        // The maker captures the fixture, so TearDown has to replace it before the fixture goes.
        // Each call builds new dialogs on the test's own database and context.
        SetGroupOrderDialogsMaker([this](wxWindow& owner) -> std::unique_ptr<IGroupOrderDialogs> {
            return std::make_unique<CGroupOrderChainDialogs>(owner, m_db, m_context);
        });

        m_frame = new wxFrame(nullptr, wxID_ANY, "waybills", wxDefaultPosition, wxSize(1400, 900));
        m_workspace = new CPrintExpressFrame(m_frame);
        m_workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        // The cast gives null when the pane holds another frame class; the assertion then stops
        // the setup before m_list is used.
        m_list = dynamic_cast<CGroupOrderReportFrame*>(m_workspace->Splitter()->PaneFrame());
        ASSERT_NE(m_list, nullptr);
        daxtest::ClickNavigationLink(*m_workspace->Navigation(), 1);
        ASSERT_TRUE(Loaded());
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only schedules the deletion. Pumping for 20 ms with a
        // condition that stays false lets the event loop carry it out while the hooks below are
        // still in place.
        m_frame->Destroy();
        PumpUntil([] { return false; }, 20ms);
        g_Settings.m_buildThenPrint = m_saved.first;
        g_Settings.m_printThenConsign = m_saved.second;
        SetGroupOrderDialogsMaker({});
        SetListWindowServices(DefaultListWindowServices());
        for (WorkspaceList list :
             {WorkspaceList::Trade, WorkspaceList::Order, WorkspaceList::GroupOrder})
            SetWorkspaceListClass(list, nullptr);
        SetWorkspaceServices({});
        SetShortcutLinkSource(nullptr);
        g_AppUserList.Clear();
        SetPrintComponentSettings(PrintComponentSettings());
        WaybillPrintTest::TearDown();
    }

    // Stores a trade with one sub-order, whose id is the trade id plus "-1": C1 gets C1-1. Name,
    // address and encrypted nick differ between the two trades, which keeps their receivers apart
    // although mobile and city are the same.
    void StoreTrade(const std::wstring& tid, const std::wstring& receiver)
    {
        TradeRecord trade = daxtest::ListTradeRecord(
            {tid, L"WAIT_SELLER_SEND_GOODS", L"2024-03-01 10:00:00", 1, 0, daxtest::kShop});
        trade.receiver_name = receiver;
        trade.receiver_mobile = L"13900000000";
        trade.receiver_city = L"杭州市";
        trade.receiver_address = receiver + L"路1号";
        trade.encrypt_buyer_nick = L"uid-" + tid;
        ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
        CTBOrderItem order;
        order.tid = tid;
        order.oid = tid + L"-1";
        order.title = L"宝贝" + tid;
        order.num = 1;
        order.seller_nick = daxtest::kShop;
        order.buyer_nick = trade.buyer_nick;
        order.status = L"WAIT_SELLER_SEND_GOODS";
        order.refund_status = L"NO_REFUND";
        // Joins nick, mobile, receiver and address with commas; for C1 the part after the nick is
        // 13900000000,张三,张三路1号. It has to agree with the trade's fields above.
        order.tradeinfo =
            trade.buyer_nick + L",13900000000," + receiver + L"," + trade.receiver_address;
        ASSERT_EQ(InsertOrder(m_db, L"", order), 1);
    }

    CDReportCtrlBase& Grid() { return m_list->GetView()->GetReportCtrl(); }
    // Two is the number of trades SetUp stores. Records alone are not enough: the rows must have
    // been built and their window thawed before a test works with the list.
    bool Loaded()
    {
        return PumpUntil([&] {
            return Grid().GetCore().GetRecords().size() == 2 &&
                   !Grid().GetRowsWindow()->IsFrozen() && !Grid().GetCore().GetRows().empty();
        });
    }
    // Sets the ticks on the records themselves, so it makes no difference which rows are visible.
    void TickAll()
    {
        for (const auto& record : Grid().GetCore().GetRecords())
            record->m_tick.SetChecked(true);
    }
    // The 1093 button as the mouse presses it.
    void PressBuildButton()
    {
        for (wxWindow* child : m_list->GetTaskPanel()->GetChildren())
            if (auto* button = dynamic_cast<CTaskPanelButtonItem*>(child);
                button && button->GetId() == GroupOrderItem::BuildAndPrint) {
                EXPECT_EQ(button->GetLabel(), wxString(L"生成包裹(面单)/打印"));
                wxMouseEvent down(wxEVT_LEFT_DOWN);
                // ProcessEvent() runs the handler before it returns. The driver must therefore
                // exist before the press, or a dialog opened by the handler would have nobody to
                // answer it.
                button->GetEventHandler()->ProcessEvent(down);
                return;
            }
        // Reached only when no child had the id, so a missing button fails the test here instead
        // of in a long wait.
        ADD_FAILURE() << "no build button";
    }
    // Answers the chooser with template 7 and starts the build at once;
    // the print and the consignment close themselves. Notes each window.
    std::unique_ptr<CModalDriver> DriveChain()
    {
        // The callback returns false on every poll, which keeps the driver at work for the whole
        // chain instead of one dialog. Note() stands last in the conditions, so a window is
        // written down only when it is ready to be acted on, and is acted on once.
        return std::make_unique<CModalDriver>([this] {
            if (auto* chooser = ShownModal<CSelectExpressTemplateDialog>();
                chooser && chooser->OkButton() && Note(L"chooser")) {
                const auto& rows = chooser->Rows();
                // The list shows the templates in the order of Rows(), so the index of the row
                // with the wanted id is also the selection.
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].id == daxtest::kTemplateId)
                        chooser->TemplateList()->SetSelection(int(i));
                // Queued, not processed, so the click is handled after this callback has returned
                // and not in the middle of the poll.
                chooser->OkButton()->GetEventHandler()->QueueEvent(
                    new wxMouseEvent(wxEVT_LEFT_DOWN));
            }
            // Until the builder reaches Loaded and shows its button, polls pass it by and leave no
            // note, so a later poll still starts it.
            if (auto* builder = ShownModal<CBuildPackageDlg>();
                builder && builder->GetState() == CBuildPackageDlg::Loaded &&
                builder->GetButton() && builder->GetButton()->IsShown() && Note(L"builder"))
                builder->OnBnClickedOk();
            if (ShownModal<CCaiNiaoBatchPrintDlg>())
                Note(L"print");
            if (ShownModal<CPackageConsignmentOutputDlg>())
                Note(L"consign");
            return false;
        });
    }
    // True the first time a window is seen.
    bool Note(const std::wstring& window)
    {
        // Looks at the last entry only. Repeated polls of one window give one entry, while a
        // window that returns after another is added again: chooser, builder, chooser makes three.
        if (!m_windows.empty() && m_windows.back() == window)
            return false;
        m_windows.push_back(window);
        return true;
    }
    // The chain's windows came and went, and the list was read again: the
    // packed trades have left it (a list still showing them was not refreshed).
    bool ChainEnded(size_t windows)
    {
        // The exact count keeps a gap between two dialogs from passing as the end, and an
        // additional window makes the wait fail.
        return PumpUntil(
            [&] {
                return m_windows.size() == windows && !ShownModal<wxDialog>() &&
                       Grid().GetCore().GetRecords().empty() && !Grid().GetRowsWindow()->IsFrozen();
            },
            60s);
    }

    // First is m_buildThenPrint, second m_printThenConsign.
    std::pair<int, int> m_saved;
    // Parent of the workspace, so destroying it takes the child windows along; the pointers below
    // are not deleted on their own.
    wxFrame* m_frame = nullptr;
    CPrintExpressFrame* m_workspace = nullptr;
    CGroupOrderReportFrame* m_list = nullptr;
    Texts m_messages;
    Texts m_windows;
};

TEST_F(GroupOrderChainGuiTest, BuildPrintConsignThenTheListShowsTheWaybills)
{
    // Here 0 asks whether to print after the build, which the message hook answers Yes, and 2 goes
    // on to consignment without a question.
    g_Settings.m_buildThenPrint = 0;
    g_Settings.m_printThenConsign = 2;
    TickAll();
    auto driver = DriveChain();
    PressBuildButton();
    ASSERT_TRUE(ChainEnded(4));
    EXPECT_EQ(m_windows, (Texts{L"chooser", L"builder", L"print", L"consign"}));
    EXPECT_EQ(m_messages, (Texts{kPrintAfterBuildQuestion})) << "consignment without asking";
    // The three numbers come as one text: 2|2|2 means two packages, both flagged as printed and
    // both as consigned.
    EXPECT_EQ(Rows("select count(*)||'|'||sum(is_express_print)||'|'||sum(is_consign) from "
                   "packageinfo"),
              (std::vector<std::string>{"2|2|2"}));
    // A time such as 2024-03-01 10:00:00 has 19 characters. The single row also shows that both
    // packages share one batch.
    const auto stamped = Rows("select length(express_print_time) from batchpackage");
    EXPECT_EQ(stamped, (std::vector<std::string>{"19"}));
    // One print task carries both waybills, while the consignment is sent once for each trade.
    EXPECT_EQ(Tasks().size(), 1u);
    EXPECT_EQ(Sent(daxtest::kOfflineSend).size(), 2u);
    EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code like 'YT%'"),
              (std::vector<std::string>{"2"}));
}

TEST_F(GroupOrderChainGuiTest, NoPrintSettingBuildsAndRefreshesOnly)
{
    // With 1 the chain stops after the build and asks nothing. Consignment stays at 2 to show that
    // it follows a print, not a build.
    g_Settings.m_buildThenPrint = 1;
    g_Settings.m_printThenConsign = 2;
    TickAll();
    auto driver = DriveChain();
    PressBuildButton();
    ASSERT_TRUE(ChainEnded(2));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Rows("select count(*)||'|'||sum(is_express_print)||'|'||sum(is_consign) from "
                   "packageinfo"),
              (std::vector<std::string>{"2|0|0"}));
    // The batch row exists, but its print time is empty.
    EXPECT_EQ(Rows("select express_print_time from batchpackage"), (std::vector<std::string>{""}));
    EXPECT_TRUE(Tasks().empty());
}

TEST_F(GroupOrderChainGuiTest, TaskPanelAndMenuHoldTheCommands)
{
    std::vector<std::pair<int, std::wstring>> items;
    for (const auto& group : m_list->GetTaskPanel()->Groups())
        for (const auto& item : group->Items())
            if (item->GetID() > 0)
                items.emplace_back(item->GetID(), group->Caption().ToStdWstring());
    EXPECT_EQ(items, (std::vector<std::pair<int, std::wstring>>{{1093, L"生成包裹(面单)打印"},
                                                                {1, L"生成包裹(面单)打印"},
                                                                {6, L"订单拆/合操作"},
                                                                {7, L"订单拆/合操作"},
                                                                {13, L"传统面单打印"}}));
    wxMenu* menu = m_list->GetMultiFunctionMenu();
    ASSERT_NE(menu, nullptr);
    Texts captions;
    // Separators are noted as "-" to check their places too. GetItemLabelText() leaves out
    // mnemonics and shortcut texts, so plain captions can be compared.
    for (const wxMenuItem* item : menu->GetMenuItems())
        captions.push_back(item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
    EXPECT_EQ(captions,
              (Texts{L"修改备注", L"修改旗标", L"-", L"下载订单详情", L"-", L"一件一单生成包裹"}));
    EXPECT_EQ(m_list->GetListToolBar()->FindById(ReportFrameCommand::MultiFunction)->GetLabel(),
              wxString(L"多功能操作菜单"));

    // Nothing ticked: the prompts, and no dialog opens.
    for (const GroupOrderAction action :
         {GroupOrderAction::UpdateMemo, GroupOrderAction::UpdateFlag,
          GroupOrderAction::DownloadDetails})
        m_list->RunAction(action);
    EXPECT_EQ(m_messages, (Texts{L"请勾选要批量修改卖家备注的记录", L"请勾选要批量修改旗标的记录",
                                 L"请勾选要批量下载订单详情的记录"}));
}

} // namespace
