// The trade list's commands in a real list window against the relay's trade
// world: the task panel and the multi-function menu, each command's prompt
// without ticked trades, the dialog each opens, the hidden mark and the
// custom fields written to the trade database, and the memo histories put
// into the list's cells.

#include "common/CommandIds.h"
#include "goods/ui/ExportCSVDlg.h"
#include "search/ui/UpdateTradeDBDataDlg.h"
#include "search/ui/UpdateTradeFlagDlg.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "shipping/ui/TradeSendParamDlgs.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/trades/TradeDownloadFixture.h"
#include "tests/trades/ui/ListGridProbe.h"
#include "trades/GivenTradeDownloadJob.h"
#include "trades/TradeReportRecord.h"
#include "trades/ui/DelayReceiveTimeOutputDlg.h"
#include "trades/ui/DelayReceiveTimeParamDlg.h"
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/SellerMemoHistoryDlg.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskDialog.h"
#include "ui/TaskPanelLinkItem.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

namespace daxtest {
namespace {

using Texts = std::vector<std::wstring>;

// Runs the list's commands in a real window whose platform calls go to a fake relay. Store puts a
// trade into the fake trade world and downloads it into the local database, ListAndTick shows and
// ticks what is stored, and Give sends a command by the way a seller would use. Message boxes and
// summaries are only recorded, and dialogs are handled by steps of a CStepDriver that is created
// before the command is given.
class TradeListCommandsTest : public TradeOperationDialogTest {
protected:
    void SetUp() override
    {
        TradeOperationDialogTest::SetUp();
        m_world = std::make_unique<daxfake::FakeTradeWorld>(m_relay, WideToUtf8A(kShop));
        ListWindowServices services = ListWindowServicesOn(m_db);
        // Prompts are collected in place of modal boxes, so a test can compare the exact texts and
        // is never stopped by one.
        services.messageBox = [this](wxWindow&, const wxString& text, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        };
        // Keeps the two statements a summary command would open a window with; the tests read the
        // SQL itself.
        services.openSummary = [this](const std::wstring& detail, const std::wstring& totals) {
            m_summaries.push_back({detail, totals});
        };
        services.platform = &m_context;
        SetListWindowServices(std::move(services));
        // The preview database is static on the record class, so it is set to none before this
        // list is created.
        CTradeReportRecord::SetPreviewDatabase(nullptr);
        m_list = new CTradeReportFrame;
        ASSERT_TRUE(m_list->CreateFrame(m_frame, wxID_ANY));
        m_list->SetSize(m_frame->GetClientSize());
    }
    void TearDown() override
    {
        m_list = nullptr;
        TradeOperationDialogTest::TearDown();
        // The recording lambdas capture this fixture, so the services must not keep them after the
        // test.
        SetListWindowServices(DefaultListWindowServices());
        m_db.close();
    }
    void Store(const std::string& tid)
    {
        daxfake::WorldTrade trade;
        trade.tid = tid;
        trade.created = trade.modified = "2024-03-01 09:00:00";
        trade.status = "WAIT_BUYER_CONFIRM_GOODS";
        // The trade must be in the relay's world before the download asks for it. The world keeps
        // it, so commands that call the platform later find the same trade.
        m_world->Put(trade);
        RecordingDownloadSink sink;
        CStopEvent stop;
        // Uses the real download, so the row looks as it would in use. It also costs one full-info
        // call for each trade, which tests counting relay calls have to include.
        ASSERT_EQ(DownloadOneTrade(kShop, Utf8ToWide(tid), GivenTradeMode::InsertOrUpdate,
                                   {sink, sink, stop, nullptr, m_context}),
                  1);
    }
    /// Lists the stored trades (hidden ones left out) and ticks them all.
    void ListAndTick(size_t rows)
    {
        TradeSearchParam search;
        search.pageSize = 500;
        m_list->LoadRows(search);
        // All rows must be in before ticking, or trades read later would stay unticked.
        ASSERT_TRUE(ListLoaded(m_list, rows));
        ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::TickAll));
    }
    CDReportCtrlBase& Grid() { return ListGrid(m_list); }
    /// Runs a command as the seller gives it: a task-panel click, a choice of
    /// the multi-function menu or the hide button.
    void Give(int command)
    {
        // Ids below 100 are items of the task panel, here 8, 10 and 13. The others belong to the
        // menu, apart from the hide command, which goes to the frame.
        if (command < 100) {
            // The flag lets only the first item with the id be clicked, and shows afterwards
            // whether there was one.
            bool clicked = false;
            for (const auto& group : m_list->GetTaskPanel()->Groups())
                for (const auto& item : group->Items())
                    if (item->GetID() == command && !clicked) {
                        m_list->GetTaskPanel()->NotifyItemClicked(item.get());
                        clicked = true;
                    }
            ASSERT_TRUE(clicked) << command;
            PumpUntil([] { return false; }, std::chrono::milliseconds(30));
            return;
        }
        // Hide is sent under its own number, while a menu command has to be turned into the id its
        // menu item was created with.
        wxCommandEvent event(
            wxEVT_MENU, command == ReportFrameCommand::Hide ? command : WxIdOfCommand(command));
        if (command == ReportFrameCommand::Hide) {
            m_list->GetEventHandler()->ProcessEvent(event);
            return;
        }
        // The menu is set as the event's source and handles the event itself, as it does when an
        // entry is chosen.
        event.SetEventObject(m_list->GetCommandMenu());
        m_list->GetCommandMenu()->ProcessEvent(event);
    }
    /// A step that waits for the dialog, keeps its title and cancels it.
    template <class Dialog> std::function<bool()> SeeAndCancel()
    {
        return [this] {
            auto* dialog = ShownWindow<Dialog>();
            // EndModal needs a running modal loop, so a dialog that is shown but not yet modal is
            // left for the next try.
            if (dialog == nullptr || !dialog->IsModal())
                return false;
            m_seen.push_back(dialog->GetTitle().ToStdWstring());
            dialog->EndModal(wxID_CANCEL);
            return true;
        };
    }
    /// A step that waits for the output window and lets it finish by itself.
    template <class Dialog> std::function<bool()> See()
    {
        return [this] {
            auto* dialog = ShownWindow<Dialog>();
            // Does not ask for a modal window and does not close it; the test has to wait for it
            // to go.
            if (dialog == nullptr)
                return false;
            m_seen.push_back(dialog->GetTitle().ToStdWstring());
            return true;
        };
    }

    std::unique_ptr<daxfake::FakeTradeWorld> m_world;
    CTradeReportFrame* m_list = nullptr;
    // The detail statement comes first and the totals statement second, one pair for each summary
    // command.
    std::vector<std::pair<std::wstring, std::wstring>> m_summaries;
    Texts m_seen;
};

TEST_F(TradeListCommandsTest, TheTaskPanelAndTheMenuHoldTheCommands)
{
    const auto& groups = m_list->GetTaskPanel()->Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Caption(), wxString(L"订单操作同步到网上"));
    EXPECT_EQ(groups[1]->Caption(), wxString(L"导出操作"));
    std::vector<int> ids;
    for (const auto& group : groups)
        for (const auto& item : group->Items())
            if (item->GetID() != 0)
                ids.push_back(item->GetID());
    EXPECT_EQ(ids, (std::vector<int>{8, 10, 13}));
    auto* link = dynamic_cast<CTaskPanelLinkItem*>(groups[1]->Items().back().get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetCaption(), wxString(L"导出订单"));
    EXPECT_EQ(link->Tooltip(), wxString(L"导出勾选的订单记录到CSV文件"));

    wxToolBarToolBase* multi =
        m_list->GetListToolBar()->FindById(ReportFrameCommand::MultiFunction);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->GetLabel(), wxString(L"订单多功能操作菜单"));
    ASSERT_NE(m_list->GetCommandMenu(), nullptr);
    Texts captions;
    for (wxMenuItem* item : m_list->GetCommandMenu()->GetMenuItems())
        captions.push_back(item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
    EXPECT_EQ(captions, (Texts{L"获取订单备注信息", L"-", L"下载订单详情", L"虚拟发货(没有物流)",
                               L"-", L"商家配送发货", L"-", L"延长收货时间", L"-", L"取消隐藏标记",
                               L"-", L"修改自定义内容", L"-", L"按商品ID汇总",
                               L"按商品外部编码汇总", L"按SKU汇总", L"按SKU外部编码汇总"}));
    wxMenuItem* first = m_list->GetCommandMenu()->FindItem(WxIdOfCommand(32909));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHelp(), wxString(L"批量勾选处理，从网上下载勾选订单的备注信息"));
    // Runs the update handlers now, so the state read in the next line is the current one and not
    // that from the toolbar's creation.
    m_list->GetListToolBar()->UpdateWindowUI();
    EXPECT_TRUE(m_list->GetListToolBar()->GetToolEnabled(ReportFrameCommand::Hide));
}

TEST_F(TradeListCommandsTest, WithNothingTickedEachCommandOnlyPrompts)
{
    // No trade is stored or ticked, so each command has to stop at its own prompt. The two summary
    // ids share one text.
    const std::vector<std::pair<int, std::wstring>> cases = {
        {8, L"请勾选要批量修改卖家备注的记录"},
        {10, L"请勾选要批量修改旗标的记录"},
        {13, L"请勾选要导出到CSV的记录"},
        {ReportFrameCommand::Hide, L"请勾选要标记隐藏的记录"},
        {32910, L"请勾选要批量下载订单详情的记录"},
        {32911, L"请勾选要批量虚拟发货的记录"},
        {32912, L"请勾选要批量商家发货的记录"},
        {32913, L"请勾选要批量延长收货时间的记录"},
        {32914, L"请勾选要取消隐藏标记的记录"},
        {32915, L"请勾选要批量修改自定义字段内容的记录"},
        {32916, L"请勾选要汇总的记录"},
        {32919, L"请勾选要汇总的记录"},
    };
    for (const auto& [command, prompt] : cases) {
        SCOPED_TRACE(command);
        m_messages.clear();
        Give(command);
        // Compares the whole list, so a second message from the same command would fail as well.
        EXPECT_EQ(m_messages, Texts{prompt});
    }
    // The memo history asks nothing and still turns the multi-line view on.
    m_messages.clear();
    EXPECT_FALSE(Grid().GetCore().IsMultilineView());
    Give(32909);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(Grid().GetCore().IsMultilineView());
    // Checked after all the commands: none of them may have reached the platform with nothing
    // ticked.
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_TRUE(m_summaries.empty());
}

TEST_F(TradeListCommandsTest, EachCommandOnTickedTradesOpensItsDialog)
{
    Store("5001");
    Store("5002");
    ListAndTick(2);
    struct Case {
        int command;
        std::function<bool()> step;
        std::wstring title;
    };
    // An empty title means that it is not compared; such a case still has to show a dialog of the
    // given type exactly once.
    const std::vector<Case> cases = {
        {8, SeeAndCancel<CUpdateTradeMemoDlg>(), L"批量修改订单备注"},
        {10, SeeAndCancel<CUpdateTradeFlagDlg>(), L""},
        {13, SeeAndCancel<CExportTradeCSVDlg>(), L""},
        {32910, See<CDownloadTBTradeItemFromTidsDlg>(), kGivenTradesTitle},
        {32912, SeeAndCancel<CLogisticsSellerSendParamDlg>(), L""},
        {32913, SeeAndCancel<CDelayReceiveTimeParamDlg>(), L"选择延长收货的天数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_seen.clear();
        // Created before the command is given, because a modal dialog would keep Give from
        // returning until a step closes it.
        CStepDriver driver({c.step});
        Give(c.command);
        PumpUntil(
            [&] {
                // The download window is not cancelled by its step and works on after it, so the
                // loop waits until it has gone before the next command.
                return driver.Finished() && !wxTheApp->GetTopWindow()->IsBeingDeleted() &&
                       ShownWindow<CDownloadTBTradeItemFromTidsDlg>() == nullptr;
            },
            std::chrono::seconds(10));
        ASSERT_TRUE(driver.Finished());
        ASSERT_EQ(m_seen.size(), 1u);
        if (!c.title.empty())
            EXPECT_EQ(m_seen[0], c.title);
    }
    // Two calls come from the two Store lines and two from command 32910, one for each ticked
    // trade.
    EXPECT_EQ(m_relay.CallCount("taobao.trade.fullinfo.get"), 2 + 2)
        << "the details were downloaded again";
    EXPECT_TRUE(m_messages.empty());

    for (int command = 32916; command <= 32919; ++command)
        Give(command);
    // The four commands run in order, so index 0 belongs to 32916 and index 3 to 32919.
    ASSERT_EQ(m_summaries.size(), 4u);
    EXPECT_NE(m_summaries[0].first.find(L"where tid in ('5001','5002') group by num_iid;"),
              std::wstring::npos);
    EXPECT_NE(m_summaries[3].first.find(L"group by outer_sku_id;"), std::wstring::npos);
    EXPECT_NE(m_summaries[1].second.find(L"where tid in ('5001','5002');"), std::wstring::npos);
}

TEST_F(TradeListCommandsTest, TheMemoDialogsNameHowManyTickedTradesTheyChange)
{
    Store("5301");
    Store("5302");
    Store("5303");
    ListAndTick(3);
    for (const int command : {8, 32915}) {
        SCOPED_TRACE(command);
        // Stays empty when the dialog has no scope label, so the comparison at the end fails in
        // that case too.
        std::wstring scope;
        auto seeMemoDialog = [&] {
            auto* input = ShownWindow<CUpdateTradeMemoDlg>();
            if (input == nullptr || !input->IsModal())
                return false;
            if (input->ScopeLabel())
                scope = input->ScopeLabel()->GetLabel().ToStdWstring();
            input->EndModal(wxID_CANCEL);
            return true;
        };
        // The custom fields ask which field first.
        auto chooseField = [&] {
            auto* question = ShownWindow<CTaskDialog>();
            if (question == nullptr || question->FindLink(257) == nullptr)
                return false;
            PostClick(question->FindLink(257));
            return true;
        };
        // Command 8 opens the memo dialog directly. Command 32915 first asks for the field, so it
        // needs a step more, and the steps must be in that order.
        CStepDriver driver(command == 8
                               ? std::vector<std::function<bool()>>{seeMemoDialog}
                               : std::vector<std::function<bool()>>{chooseField, seeMemoDialog});
        Give(command);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(scope, L"将修改勾选的 3 个订单");
    }
}

TEST_F(TradeListCommandsTest, HidingMarksTheTradesAndTheListReadsThemAgain)
{
    Store("5101");
    Store("5102");
    ListAndTick(2);
    Give(ReportFrameCommand::Hide);
    // Read from the database and not from the grid, to show that the mark was stored for both
    // trades.
    EXPECT_EQ(Rows("select tid,dbflag from trade order by tid;"),
              (std::vector<std::string>{"5101|1", "5102|1"}));
    EXPECT_TRUE(ListLoaded(m_list, 0)) << "hidden trades leave the list";

    m_messages.clear();
    // The hidden trades have left the list and nothing can be ticked, so the command only prompts.
    // The count of 2 below shows that the marks remain.
    Give(32914);
    EXPECT_EQ(m_messages, Texts{L"请勾选要取消隐藏标记的记录"});
    EXPECT_EQ(Rows("select count(*) from trade where dbflag=1;"), std::vector<std::string>{"2"});
}

TEST_F(TradeListCommandsTest, TicksHeldByARefreshStillCountForTheCommands)
{
    // Long enough that the list is seen emptied while it is read again.
    constexpr int kTrades = 20000;
    // One transaction around all the inserts; otherwise SQLite would commit each of the 20000 rows
    // on its own and the set-up would take far longer.
    m_db.ExecDML("begin;");
    for (int i = 0; i < kTrades; ++i)
        daxtest::StoreListTrade(
            m_db, {std::to_wstring(600000 + i), L"WAIT_SELLER_SEND_GOODS", L"2024-03-01 09:00:00"});
    m_db.ExecDML("commit;");
    TradeSearchParam search;
    // The page must hold all the trades, so that the first and the last record ticked below are
    // the ends of the whole set.
    search.pageSize = kTrades;
    m_list->LoadRows(search);
    ASSERT_TRUE(ListLoaded(m_list, kTrades));
    const auto& records = Grid().GetCore().GetRecords();
    records.front()->m_tick.SetChecked(true);
    records.back()->m_tick.SetChecked(true);
    const std::vector<std::wstring> ticked = m_list->CheckedTids();
    ASSERT_EQ(ticked.size(), 2u);

    // A command given while the list is read again works on the ticks the
    // refresh holds, not on the emptied grid.
    ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::Reload));
    // Proves that the ticks are asked for while the grid is empty. If the refresh were over too
    // soon, the test would stop here and not pass by chance.
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRecords().empty(); }));
    // Vectors are compared, so the refresh must keep the order of the ticked ids as well as the
    // ids.
    EXPECT_EQ(m_list->CheckedTids(), ticked);
    ASSERT_TRUE(ListLoaded(m_list, kTrades));
    EXPECT_EQ(m_list->CheckedTids(), ticked);
}

TEST_F(TradeListCommandsTest, AFailedLocalWriteIsToldAndTheListIsNotReadAgain)
{
    Store("5111");
    Store("5112");
    ListAndTick(2);
    // Stored after the listing: a reload would show it.
    Store("5113");
    // Refuses the update of 5112 only. Trade 5111 could be written, so the count of 0 further down
    // shows that a partly failed write leaves no mark at all.
    ASSERT_GE(m_db.ExecDML("create trigger busy before update on trade when new.tid='5112' "
                           "begin select raise(abort,'database is locked'); end;"),
              0);
    m_messages.clear();
    CStepDriver driver({[&] {
        auto* dialog = ShownWindow<CUpdateTradeDBDataDlg>();
        // Waits until the work has ended and its message has been given; before that, the bar and
        // the close button would be read too early.
        if (dialog == nullptr || dialog->IsBusy() || m_messages.empty())
            return false;
        EXPECT_EQ(dialog->ProgressBar()->GetValue(), 0);
        PostClick(dialog->CloseButton());
        return true;
    }});
    Give(ReportFrameCommand::Hide);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(L"失败"), std::wstring::npos) << m_messages[0];
    EXPECT_EQ(Rows("select count(*) from trade where dbflag<>0;"), std::vector<std::string>{"0"});
    // Gives a reload time to happen, because its absence could not be seen straight after the
    // command.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    // Three trades are stored by now, so a list read again would have three rows, not two.
    EXPECT_EQ(ListKeys(m_list).size(), 2u) << "the list was not read again";
}

TEST_F(TradeListCommandsTest, ACustomFieldKeepsItsApostrophesAndCancelChangesNothing)
{
    Store("5201");
    Store("5202");
    ListAndTick(2);
    {
        // The block ends this driver before the second one below is created for the cancelled run.
        CStepDriver driver({[&] {
                                auto* question = ShownWindow<CTaskDialog>();
                                if (question == nullptr || question->FindLink(258) == nullptr)
                                    return false;
                                EXPECT_EQ(question->GetTitle(),
                                          wxString(L"批量修改订单自定义内容"));
                                EXPECT_NE(question->FindLink(257), nullptr);
                                EXPECT_NE(question->FindLink(259), nullptr);
                                // Link 258 stands for the second custom field, as the query on
                                // custom2 below shows; 257 and 259 are only checked to be offered.
                                PostClick(question->FindLink(258));
                                return true;
                            },
                            [&] {
                                auto* input = ShownWindow<CUpdateTradeMemoDlg>();
                                if (input == nullptr)
                                    return false;
                                EXPECT_EQ(input->GetTitle(), wxString(L"输入新的自定义内容"));
                                // With two apostrophes, the text would end an SQL string too early
                                // if it were put into the statement as it is.
                                input->MemoEdit()->SetValue(L"O'Neil's");
                                PostClick(input->OkButton());
                                return true;
                            }});
        Give(32915);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(Rows("select tid,custom2 from trade order by tid;"),
              (std::vector<std::string>{"5201|O'Neil's", "5202|O'Neil's"}));

    CStepDriver cancel({[&] {
        auto* question = ShownWindow<CTaskDialog>();
        if (question == nullptr || !question->IsModal())
            return false;
        // Leaves the question without choosing a field, so the input dialog must not follow.
        question->EndModal(TaskDialogText::kCancel);
        return true;
    }});
    Give(32915);
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(ShownWindow<CUpdateTradeMemoDlg>(), nullptr);
    EXPECT_EQ(Rows("select count(*) from trade where custom1 is not null and custom1<>'';"),
              std::vector<std::string>{"0"});
}

TEST_F(TradeListCommandsTest, MemoHistoriesGoIntoTheMemoCellsAndNotIntoTheDatabase)
{
    Store("5301");
    Store("5302");
    ListAndTick(2);
    m_relay.Respond(
        "taobao.trade.sellermemos.get", [](const daxfake::RelayCall& call) -> daxfake::RelayAnswer {
            // One trade fails and the other gets two memos, so the test covers both outcomes
            // within a single run.
            if (call.params.at("tid") == "5302")
                return {daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote error")};
            return {
                daxfake::SellerMemosAnswer({{"1700000000000", "第一"}, {"1700003600000", "第二"}})};
        });
    CStepDriver driver({See<CSellerMemoHistoryDlg>()});
    Give(32909);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_seen, Texts{L"获取订单备注信息"});
    std::vector<std::string> nicks;
    for (const auto& params : Sent("taobao.trade.sellermemos.get"))
        nicks.push_back(params.at("tid"));
    // One request for each ticked trade, in list order. The error for 5302 comes on the last one,
    // and no request is repeated.
    EXPECT_EQ(nicks, (std::vector<std::string>{"5301", "5302"}));
    const int memoCell = 10;
    for (const CReportRow& row : Grid().GetCore().GetRows()) {
        const auto* trade = static_cast<const CTradeReportRecord*>(row.record);
        SCOPED_TRACE(trade->m_key);
        if (trade->m_key == L"5301") {
            // Position 0 means that the cell begins with the time of the first entry. The next
            // check finds the second entry on a new line after the first memo.
            EXPECT_EQ(trade->CellText(memoCell).find(L"操作时间:"), 0u);
            EXPECT_NE(trade->CellText(memoCell).find(L"第一\r\n操作时间:"), std::wstring::npos);
        } else {
            // The failed trade keeps an empty cell, with no error text in it.
            EXPECT_EQ(trade->CellText(memoCell), L"");
        }
    }
    EXPECT_TRUE(Grid().GetCore().IsMultilineView());
    // The histories are only for display, so the stored memo must not contain the text that the
    // cells now show.
    EXPECT_EQ(Rows("select count(*) from trade where seller_memo like '%操作时间%';"),
              std::vector<std::string>{"0"});
}

} // namespace
} // namespace daxtest
