// The operations on ticked trades and on the shops in real windows against
// the relay's trade world: the days dialog, the memo and delay output
// dialogs closing by themselves only when every trade succeeded, the refund
// command asking first, and the relay download's dialog.

#include "search/ui/UpdateTradeFlagDlg.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"
#include "tests/trades/TradeDownloadFixture.h"
#include "trades/GivenTradeDownloadJob.h"
#include "trades/RelayTradeDownloader.h"
#include "trades/ui/DelayReceiveTimeOutputDlg.h"
#include "trades/ui/DelayReceiveTimeParamDlg.h"
#include "trades/ui/DownloadRDSTradeItemDlg.h"
#include "trades/ui/SpecialRefundCommand.h"
#include "trades/ui/SpecialRefundOutputDlg.h"
#include "trades/ui/TickedTradeCommands.h"
#include "trades/ui/TradeUpdateSellerMemoOutputDlg.h"
#include "ui/WorkspaceFrame.h"

namespace daxtest {
namespace {

// Works on the pairing of a relay-side trade world and the local database. Operations look a trade
// up in the local table first and then call the relay, so Store fills both, and a tid that was
// never stored counts as missing data.
class TradeOperationDialogsTest : public TradeOperationDialogTest {
protected:
    void SetUp() override
    {
        TradeOperationDialogTest::SetUp();
        // The world answers through the base's m_relay, so it is made only after the base has set
        // itself up.
        m_world = std::make_unique<daxfake::FakeTradeWorld>(m_relay, WideToUtf8A(kShop));
    }
    void TearDown() override
    {
        // The database is closed before the base cleans up. m_world is a member, so it lasts
        // through both steps and goes only with the fixture object.
        m_db.close();
        TradeOperationDialogTest::TearDown();
    }
    // Puts the trade into the relay's world and then runs the real single-trade download, so the
    // local row is written by product code and not by hand-made SQL.
    void Store(const std::string& tid, const std::string& memo = "")
    {
        daxfake::WorldTrade trade;
        trade.tid = tid;
        trade.created = trade.modified = "2024-03-01 09:00:00";
        trade.status = "WAIT_BUYER_CONFIRM_GOODS";
        trade.sellerMemo = memo;
        m_world->Put(trade);
        RecordingDownloadSink sink;
        CStopEvent stop;
        // Exactly one trade must arrive. A failed ASSERT leaves only Store, so the calling test
        // carries on and its own checks fail as well.
        ASSERT_EQ(DownloadOneTrade(kShop, Utf8ToWide(tid), GivenTradeMode::InsertOrUpdate,
                                   {sink, sink, stop, nullptr, m_context}),
                  1);
    }
    /// Runs the output dialog; one that stays open is read and closed (stayed).
    template <class Dialog> int RunOutput(Dialog& dialog, bool& stayed)
    {
        // Set before ShowModal, because the work begins by itself once the modal loop runs; no
        // button is pressed here.
        dialog.SetStartDelay(1);
        stayed = false;
        // The step is tried again while it returns false. If the dialog closes itself, the step
        // never completes and stayed remains false; if the dialog waits for the user, the step
        // reads it, closes it and sets the flag.
        CStepDriver driver({[&] {
            if (!KeepOutputAndClose<Dialog>()())
                return false;
            stayed = true;
            return true;
        }});
        // The driver's step runs inside this modal loop, so stayed is final once ShowModal
        // returns. The title of a dialog that closed itself is read afterwards, which works
        // because the caller still holds the dialog object.
        const int code = dialog.ShowModal();
        if (!stayed)
            m_title = dialog.GetTitle().ToStdWstring();
        return code;
    }

    std::unique_ptr<daxfake::FakeTradeWorld> m_world;
};

// Uses two steps because the dialog has to survive the first press: starting with no choice only
// gives a warning, and the second press, with index 0 chosen, ends the dialog with wxID_OK and 3
// days.
TEST_F(TradeOperationDialogsTest, TheDaysDialogOffersFourChoicesAndStartsWithThreeAtOnce)
{
    CDelayReceiveTimeParamDlg dialog(m_frame);
    dialog.SetMessageFunction(Context().message);
    CStepDriver driver({
        [&] {
            if (!dialog.IsShown() || dialog.StartButton() == nullptr)
                return false;
            EXPECT_EQ(dialog.GetTitle(), wxString(L"选择延长收货的天数"));
            EXPECT_EQ(dialog.GetSize(), wxSize(320, 180));
            EXPECT_EQ(dialog.GetMinSize(), wxSize(320, 180));
            EXPECT_EQ(dialog.GetMaxSize().y, 180) << "it can only be made wider";
            wxChoice* list = dialog.DaysList();
            EXPECT_EQ(list->GetId(), CDelayReceiveTimeParamDlg::kDaysListId);
            EXPECT_EQ(list->GetCount(), 4u);
            // The days are tied to the list position: index 0 must read 3 and index 2 must read 7,
            // so reordering the entries fails here.
            for (unsigned i = 0; i < list->GetCount(); ++i)
                EXPECT_EQ(list->GetString(i), wxString(std::to_wstring((int[]){3, 5, 7, 10}[i])));
            EXPECT_EQ(list->GetSelection(), 0);
            EXPECT_EQ(dialog.TaskPanel()->Groups().front()->Caption(),
                      wxString(L"选择延长收货的天数"));
            // Nothing chosen: a warning, and the dialog stays.
            list->SetSelection(wxNOT_FOUND);
            ClickTaskPanelButton(dialog.StartButton());
            return true;
        },
        [&] {
            // The recorded message shows that the first press was handled. Choosing an entry
            // earlier could let that press succeed and skip the warning.
            if (m_messages.empty())
                return false;
            dialog.DaysList()->SetSelection(0);
            ClickTaskPanelButton(dialog.StartButton());
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"请选择延长收货的天数"});
    EXPECT_EQ(dialog.Days(), 3);
}

TEST_F(TradeOperationDialogsTest, TheMemoDialogClosesItselfWhenEveryTradeSucceeded)
{
    Store("1001", "旧");
    Store("1002");
    CTradeUpdateSellerMemoOutputDlg dialog(
        m_frame, {TradeMemoMode::Append, L"新", 0, {L"1001", L"1002"}}, m_context);
    // Starts as the opposite of the expected result, so the later check proves that RunOutput set
    // it.
    bool stayed = true;

    EXPECT_EQ(RunOutput(dialog, stayed), wxID_OK);

    EXPECT_FALSE(stayed);
    EXPECT_EQ(m_title, L"追加卖家备注");
    // Append joins old and new text without a separator: 旧 plus 新 gives 旧新, and an empty memo
    // becomes just 新.
    EXPECT_EQ(Rows("select tid,seller_memo from trade order by tid;"),
              (std::vector<std::string>{"1001|旧新", "1002|新"}));
}

TEST_F(TradeOperationDialogsTest, TheDelayDialogStaysOpenAfterAMissingTrade)
{
    Store("2001");
    // 2999 was never stored, so its local lookup fails. One failure is enough to keep the dialog
    // open, and closing it by hand gives wxID_CANCEL instead of wxID_OK.
    CDelayReceiveTimeOutputDlg dialog(m_frame, {3, {L"2001", L"2999"}}, m_context);
    bool stayed = false;

    EXPECT_EQ(RunOutput(dialog, stayed), wxID_CANCEL);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_title, L"延长交易收货时间");
    EXPECT_TRUE(LinesAre({L"开始延长交易收货", L"订单号：2001延长交易收货时间成功",
                          L"订单号：2999  本地数据不存在", L"完成延长交易收货"}));
    // The failure of 2999 does not undo or prevent the work on 2001, which still gets its 3 days.
    EXPECT_EQ(m_world->Get("2001").delayedDays, 3);
}

TEST_F(TradeOperationDialogsTest, StopEndsACallWaitingOutThePlatformsRetries)
{
    Store("2101");
    Store("2102");
    // Each delay call is answered with the call limit error, so the client goes into its wait
    // before a retry and the test has a moment at which to press Stop.
    m_relay.Respond("taobao.trade.receivetime.delay", [](const daxfake::RelayCall&) {
        return daxfake::RelayAnswer{daxfake::FakePlatformRelay::ErrorAnswer(7, "App Call Limited")};
    });
    // Declared before the client that keeps a pointer to it, so it is destroyed after the client.
    CancelWaiter waiter;
    CTaobaoClient slowClient{nullptr, &Shared().scheduler, &waiter};
    slowClient.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
    // Only the copy gets the waiting client; m_context keeps the one used by Store.
    PlatformCallContext context = m_context;
    context.top = &slowClient;
    CDelayReceiveTimeOutputDlg dialog(m_frame, {3, {L"2101", L"2102"}}, context);
    dialog.SetStartDelay(1);
    CStepDriver driver({
        [&] {
            // Stop is pressed only once the client is really waiting. An earlier press would test
            // a stop between trades and not a stop during a retry wait.
            if (!waiter.Waiting())
                return false;
            PostClick(dialog.StopButton());
            return true;
        },
        KeepOutputAndClose<CDelayReceiveTimeOutputDlg>(),
    });

    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);

    EXPECT_TRUE(driver.Finished());
    // A single call shows two things: the wait ended without a retry for 2101, and 2102 was not
    // sent at all.
    EXPECT_EQ(m_relay.CallCount("taobao.trade.receivetime.delay"), 1);
    // An ASSERT, because the next lines index into the vector. The stop itself is logged as an
    // error, while the closing line is plain information.
    ASSERT_EQ(m_lines.size(), 4u);
    EXPECT_EQ(m_lines[2], LogLineMarkup(L"取消延长交易收货任务", LogSeverity::Error));
    EXPECT_EQ(m_lines[3], LogLineMarkup(L"退出延长交易收货", LogSeverity::Info));
}

// The three commands share one signature, so a table of function pointers checks them alike. Such
// a pointer carries no default arguments, which is why the message function is passed here.
TEST_F(TradeOperationDialogsTest, TheTickedTradeCommandsPromptWhenNothingIsTicked)
{
    using Command = bool (*)(wxWindow*, std::vector<std::wstring>, const PlatformCallContext&,
                             const DialogMessageFunction&);
    const std::vector<std::pair<Command, std::wstring>> cases = {
        {RunTickedTradeMemoCommand, L"请勾选要批量修改卖家备注的记录"},
        {RunTickedTradeFlagCommand, L"请勾选要批量修改旗标的记录"},
        {RunTickedTradeDelayCommand, L"请勾选要批量延长收货时间的记录"},
    };
    for (const auto& [command, prompt] : cases) {
        m_messages.clear();
        EXPECT_FALSE(command(m_frame, {}, m_context, Context().message));
        EXPECT_EQ(m_messages, std::vector<std::wstring>{prompt});
    }
    // With an empty list the commands return false after the prompt, before anything reaches the
    // relay.
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(TradeOperationDialogsTest, TheTickedTradeCommandsRunFromTheirInputToTheirOutput)
{
    Store("2201", "旧");
    Store("2202");
    // The driver is made before the command, because the command blocks in its modal input dialog.
    // The output dialog needs no step: every trade succeeds, so it closes itself.
    CStepDriver memo({[&] {
        auto* input = ShownWindow<CUpdateTradeMemoDlg>();
        if (input == nullptr)
            return false;
        EXPECT_EQ(input->GetTitle(), wxString(L"批量修改订单备注"));
        input->AppendRadio()->SetValue(true);
        input->MemoEdit()->SetValue(L"加");
        PostClick(input->OkButton());
        return true;
    }});
    EXPECT_TRUE(RunTickedTradeMemoCommand(m_frame, {L"2201", L"2202"}, m_context));
    EXPECT_TRUE(memo.Finished());
    EXPECT_EQ(Rows("select seller_memo from trade order by tid;"),
              (std::vector<std::string>{"旧加", "加"}));

    CStepDriver flag({[&] {
        auto* input = ShownWindow<CUpdateTradeFlagDlg>();
        if (input == nullptr)
            return false;
        // The radio index is the flag value that gets stored: radio 4 leads to seller_flag 4.
        input->Radio(4)->SetValue(true);
        PostClick(input->OkButton());
        return true;
    }});
    EXPECT_TRUE(RunTickedTradeFlagCommand(m_frame, {L"2202"}, m_context));
    EXPECT_EQ(Rows("select seller_flag from trade where tid='2202';"),
              std::vector<std::string>{"4"});

    CStepDriver delay({[&] {
        auto* input = ShownWindow<CDelayReceiveTimeParamDlg>();
        // The start button can still be null when the window is first found, so the step waits for
        // it. The days are left alone, so the preset 3 reaches the relay.
        if (input == nullptr || input->StartButton() == nullptr)
            return false;
        ClickTaskPanelButton(input->StartButton());
        return true;
    }});
    EXPECT_TRUE(RunTickedTradeDelayCommand(m_frame, {L"2201"}, m_context));
    EXPECT_EQ(m_world->Get("2201").delayedDays, 3);
}

TEST_F(TradeOperationDialogsTest, TheRefundCommandAsksFirstAndANoRunsNothing)
{
    m_world->PutRefund({"31", "3001"});
    m_world->PutRefund({"32", "3002"});
    auto* workspace = new CTestWorkspace(m_frame);
    TradeOperationContext context = Context();
    std::vector<long> styles;
    // Captured by reference, so the answer can be switched from no to yes after the command has
    // been registered.
    bool agree = false;
    context.message = [&](wxWindow*, const wxString& text, const wxString& caption, long style) {
        m_messages.push_back(text.ToStdWstring());
        styles.push_back(style);
        EXPECT_EQ(caption, wxString(L"自动退款"));
        return agree ? wxYES : wxNO;
    };
    SetSpecialRefundCommand(*workspace, context);

    // RunCommand returns true although the answer is no: the command was handled, and the call
    // count shows that no refund was even looked up.
    EXPECT_TRUE(workspace->RunCommand(32879));
    EXPECT_EQ(m_relay.CallCount("taobao.refunds.apply.get"), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(L"1个已登录店铺"), std::wstring::npos) << "only the trade shop";
    EXPECT_TRUE(styles[0] & wxYES_NO);

    agree = true;
    CStepDriver driver({KeepOutputAndClose<CSpecialRefundOutputDlg>()});
    EXPECT_TRUE(workspace->RunCommand(32879));

    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_title, L"自动退款");
    EXPECT_TRUE(LinesAre({L"开始自动退款", L"下载店铺：店铺退款单记录  共2个记录\r\n",
                          L"店铺：店铺 退款单：31 退款成功\r\n",
                          L"店铺：店铺 退款单：32 退款成功\r\n", L"完成自动退款"}));
    // Both refunds have left the waiting list, so the log lines reflect a change in the relay's
    // world.
    EXPECT_TRUE(m_world->WaitingRefunds().empty());
    // The workspace was made with new as a child of m_frame, so it is given back with Destroy and
    // not with delete.
    workspace->Destroy();
}

TEST_F(TradeOperationDialogsTest, TheRelayDownloadStaysOpenWithTheNewestLineOnTop)
{
    daxfake::WorldTrade trade;
    trade.tid = "4001";
    trade.created = trade.modified = "2024-03-01 09:00:00";
    trade.status = "WAIT_BUYER_CONFIRM_GOODS";
    // Put only into the relay's world, without Store, so the row found in the database later can
    // come only from this dialog.
    m_world->Put(trade);
    // The start time lies before the trade's 2024-03-01, which puts the trade inside the
    // downloaded range. Afterwards the stored time has moved forward to the trade's own modified
    // time.
    m_db.SetUserConfig(kShop, kRelayDownloadTimeKey, L"2024-01-01 00:00:00", 2);
    CDownloadRDSTradeItemDlg dialog(nullptr, {kShop}, m_context);
    bool stayed = false;

    EXPECT_EQ(RunOutput(dialog, stayed), wxID_CANCEL);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_title, L"下载RDS订单信息");
    ASSERT_FALSE(m_lines.empty());
    // The last line written is found at the front, so this dialog adds lines at the top. It also
    // stays open after a full success, unlike the memo dialog.
    EXPECT_EQ(m_lines.front(), LogLineMarkup(L"完成下载店铺订单", LogSeverity::Info));
    EXPECT_EQ(Rows("select tid from trade;"), std::vector<std::string>{"4001"});
    EXPECT_EQ(m_db.GetLastRdsDownloadTime(kShop), L"2024-03-01 09:00:00");
}

} // namespace
} // namespace daxtest
