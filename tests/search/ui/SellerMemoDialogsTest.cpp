/*
 * Drives the seller memo dialogs from their input to their output window against a relay that
 * answers memo calls as changed. The commands and ShowModal return only when the dialogs are
 * closed, so such tests queue their steps in a CStepDriver first. A step returns false until its
 * window is ready and is then tried again. The last step of a run keeps the title and lines in
 * m_title and m_lines and closes the window, and the test body then compares these with m_messages
 * and the calls the relay received.
 */
#include "search/ui/ImportUpdateSellerMemoOutputDlg.h"
#include "search/ui/ImportUpdateSellerMemoParamDlg.h"
#include "search/ui/InputUpdateSellerMemoOutputDlg.h"
#include "search/ui/InputUpdateSellerMemoParamDlg.h"
#include "search/ui/InputUpdateTBHistorySellerMemoOutputDlg.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"
#include "ui/WorkspaceFrame.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using daxtest::CStepDriver;
using daxtest::kShop;
using daxtest::PostClick;
using daxtest::SearchFixture;
using daxtest::ShownWindow;

class SellerMemoDialogsTest : public daxtest::TradeOperationDialogTest {
protected:
    void SetUp() override
    {
        TradeOperationDialogTest::SetUp();
        // Changing and appending are two different calls, so both need an answer. A test that
        // needs other behaviour registers its own answer afterwards, as the stop test does.
        for (const char* method : {"taobao.trade.memo.update", "taobao.trade.memo.add"})
            m_relay.Respond(method, [](const daxfake::RelayCall& call) {
                return daxfake::RelayAnswer{daxfake::MemoChangedAnswer(call)};
            });
    }
    /// The step that fills the import dialog with the file and starts it.
    std::function<bool()> ChooseFile(const char* file, bool append = false, int flagEntry = 0)
    {
        // The step runs later, inside the modal loop, when ChooseFile has long returned, so the
        // arguments are copied. The file name is copied only as a pointer, so pass a literal or
        // something that outlives the driver.
        return [=, this] {
            auto* dialog = ShownWindow<CImportUpdateSellerMemoParamDlg>();
            if (!dialog)
                return false;
            // The path goes in before the start: its change event reads the title row and
            // preselects the matching columns, so the step chooses no column itself.
            TypePath(dialog->PathEdit(), SearchFixture(file));
            dialog->AppendBox()->SetValue(append);
            // This is a position in the list, not a flag value: entry 0 means no flag, 2 is 黄旗 and
            // 11 is 灰旗.
            dialog->FlagList()->SetSelection(flagEntry);
            ClickTaskPanelButton(dialog->StartButton());
            return true;
        };
    }
    // Serves the typed change and the history append alike, since both commands open the same
    // parameter dialog.
    std::function<bool()> TypeOrders(const wchar_t* orders, const wchar_t* memo, int flagEntry)
    {
        return [=] {
            auto* dialog = ShownWindow<CInputUpdateSellerMemoParamDlg>();
            if (!dialog)
                return false;
            dialog->OrderNumbersEdit()->SetValue(orders);
            dialog->MemoEdit()->SetValue(memo);
            dialog->FlagList()->SetSelection(flagEntry);
            PostClick(dialog->StartButton());
            return true;
        };
    }
    // Gives each call as "tid|memo", such as "11|加急", in the order sent. A call without one of the
    // two parameters makes at() throw, which fails the test.
    std::vector<std::string> Tids(const char* method)
    {
        std::vector<std::string> tids;
        for (const auto& params : Sent(method))
            tids.push_back(params.at("tid") + "|" + params.at("memo"));
        return tids;
    }
};

TEST_F(SellerMemoDialogsTest, TheFileFillsBothColumnListsWithItsTitles)
{
    // Shown without a modal loop, so the test can call the dialog directly and needs no driver.
    CImportUpdateSellerMemoParamDlg dialog(m_frame, {kShop});
    dialog.SetMessageFunction(Context().message);
    dialog.Show();
    EXPECT_EQ(dialog.GetSize(), wxSize(480, 480));
    EXPECT_EQ(dialog.GetTitle(), L"选择导入的备注文件，并匹配导入内容");
    EXPECT_EQ(dialog.GetMaxSize().y, 480) << "it can only be made wider";
    EXPECT_EQ(dialog.ShopList()->GetStringSelection(), kShop);
    // Entry 0 for no flag, then the eleven flags.
    EXPECT_EQ(dialog.FlagList()->GetCount(), 12u);
    EXPECT_EQ(dialog.FlagList()->GetSelection(), 0);

    TypePath(dialog.PathEdit(), SearchFixture("memo.csv"));
    // The file has three titles. The memo list holds one entry more, because the memo may be left
    // unchanged while the order number is required and has no such entry.
    EXPECT_EQ(dialog.OrderColumnList()->GetCount(), 3u);
    EXPECT_EQ(dialog.OrderColumnList()->GetStringSelection(), L"订单号");
    EXPECT_EQ(dialog.MemoColumnList()->GetCount(), 4u) << "\"不选(不修改)\" first";
    EXPECT_EQ(dialog.MemoColumnList()->GetStringSelection(), L"备注");

    // Without a matching title the order column stays unselected rather than falling back to the
    // first one, so the start is refused until the user picks it.
    TypePath(dialog.PathEdit(), SearchFixture("no_order_title.csv"));
    EXPECT_EQ(dialog.OrderColumnList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog.MemoColumnList()->GetStringSelection(), L"备注");
    ClickTaskPanelButton(dialog.StartButton());
    // The click is only queued, so the box appears once events are pumped.
    daxtest::PumpUntil([&] { return !m_messages.empty(); });
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"请选择正确的订单号映射字段"});

    // A path being typed raises no box; a blank title row does.
    TypePath(dialog.PathEdit(), SearchFixture("memo.cs"));
    EXPECT_EQ(dialog.OrderColumnList()->GetCount(), 0u);
    TypePath(dialog.PathEdit(), SearchFixture("empty_title.csv"));
    EXPECT_EQ(m_messages.back(), L"请检查你的CSV文件是否合法，文件第一行是导入字段标题");
    // One box from the refused start and one from the blank title row, which proves that the
    // half-typed path raised none.
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_F(SellerMemoDialogsTest, AFileWithoutRowsIsToldOnceAndCannotStart)
{
    const auto dir = daxtest::MakeTempDir("memo rows");
    CImportUpdateSellerMemoParamDlg dialog(m_frame, {kShop});
    dialog.SetMessageFunction(Context().message);
    dialog.Show();
    // A file of no bytes, and one with a byte order mark and a title row but no data row. Both
    // count as having no data.
    for (const char* bytes : {"", "\xEF\xBB\xBF订单号,备注\r\n"}) {
        SCOPED_TRACE(bytes);
        m_messages.clear();
        // The length keeps the two names apart: 0, and 21 for 3 bytes of mark, 9 of 订单号, the
        // comma, 6 of 备注 and 2 of line end. The blank and the apostrophe put an awkward path to
        // the test as well.
        const auto path = dir / (std::to_string(std::strlen(bytes)) + " it's.csv");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the dialog reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        TypePath(dialog.PathEdit(), Utf8ToWide(path.string()));
        EXPECT_EQ(m_messages,
                  std::vector<std::wstring>{L"导入CSV文件没有数据，请检查你的CSV文件是否合法"});
        EXPECT_EQ(dialog.OrderColumnList()->GetCount(), 0u);
        ClickTaskPanelButton(dialog.StartButton());
        // The first message came from the path. A second one shows that the click was handled, and
        // only then does it mean something that the dialog is still shown.
        daxtest::PumpUntil([&] { return m_messages.size() > 1; });
        EXPECT_TRUE(dialog.IsShown()) << "no job starts";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SellerMemoDialogsTest, ACsvImportRunsFromTheCommandToTheOutputLines)
{
    CStepDriver driver(
        {ChooseFile("memo.csv"), KeepOutputAndClose<CImportUpdateSellerMemoOutputDlg>()});
    RunImportSellerMemoCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(m_title, L"修改订单备注");
    // Five rows between the opening and closing line: two are changed, two have neither memo nor
    // flag, and one has no order number. A skipped row does not end the import, and it sends no
    // call, hence two calls below.
    EXPECT_TRUE(
        LinesAre({L"开始修改订单备注", L"店铺：店铺 订单号：1001 备注修改成功",
                  L"店铺：店铺 订单号：1002 备注修改成功",
                  L"订单1003，备注为空，旗帜未选择，则跳过修改", L"读取订单号为空，跳过一行",
                  L"订单1004，备注为空，旗帜未选择，则跳过修改", L"完成修改订单备注"}));
    EXPECT_EQ(Tids("taobao.trade.memo.update").size(), 2u);
}

TEST_F(SellerMemoDialogsTest, AWorkbookAppendCarriesTheShopsUserIdAsOperator)
{
    // The append box makes the job send taobao.trade.memo.add instead of the update call.
    CStepDriver driver({ChooseFile("memo.xlsx", true, 11 /* 灰旗 */),
                        KeepOutputAndClose<CImportUpdateSellerMemoOutputDlg>()});
    RunImportSellerMemoCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    const auto sent = Sent("taobao.trade.memo.add");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("tid"), "4001");
    // The dialog chose entry 11, 灰旗, yet the call carries flag 1 with 红旗, so the entry picked in
    // the dialog does not decide the flag of this row.
    EXPECT_EQ(sent[0].at("flag"), "1");
    EXPECT_EQ(sent[0].at("flag_tag"), "红旗");
    EXPECT_EQ(sent[0].at("operator"), "99");
}

TEST_F(SellerMemoDialogsTest, TheTypedChangeChecksItsInputThenRunsEveryNumber)
{
    CInputUpdateSellerMemoParamDlg dialog(m_frame, {kShop});
    dialog.SetMessageFunction(Context().message);
    dialog.Show();
    PostClick(dialog.StartButton());
    daxtest::PumpUntil([&] { return !m_messages.empty(); });
    // With an order number present the first check passes, and the second one refuses because the
    // memo is empty and the flag list is still at entry 0.
    dialog.OrderNumbersEdit()->SetValue(L"1");
    PostClick(dialog.StartButton());
    daxtest::PumpUntil([&] { return m_messages.size() == 2; });
    EXPECT_EQ(m_messages, (std::vector<std::wstring>{
                              L"请输入订单号", L"备注信息和旗帜，不能同时为空，必须选择一样修改"}));
    // The command below opens a dialog of the same type, and the step looks for a shown window by
    // type. Left visible, this one could be filled in its place.
    dialog.Hide();

    // The full-width comma and the line break both separate numbers, giving 11, 12 and 13. The log
    // then has five lines: the opening, three results and the closing.
    CStepDriver driver({TypeOrders(L"11，12\r\n13", L"加急", 0),
                        KeepOutputAndClose<CInputUpdateSellerMemoOutputDlg>()});
    RunTypedSellerMemoCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(Tids("taobao.trade.memo.update"),
              (std::vector<std::string>{"11|加急", "12|加急", "13|加急"}));
    EXPECT_EQ(m_lines.size(), 5u);
}

TEST_F(SellerMemoDialogsTest, TheHistoryAppendRefusesGrayAndNoFlag)
{
    for (int entry : {0, 11}) {
        SCOPED_TRACE(entry);
        m_messages.clear();
        // No step closes an output window here, so the command has to return by itself after the
        // refusal.
        CStepDriver driver({TypeOrders(L"21", L"补", entry)});
        RunHistorySellerMemoCommand(m_frame, Context());
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(m_messages, std::vector<std::wstring>{L"旗子必选，并且不能为灰旗!!!"});
    }
    CStepDriver driver({TypeOrders(L"21,22", L"补", 2 /* 黄旗 */),
                        KeepOutputAndClose<CInputUpdateTBHistorySellerMemoOutputDlg>()});
    RunHistorySellerMemoCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(m_title, L"追加历史订单备注");
    const auto sent = Sent("taobao.trade.memo.add");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at("flag_tag"), "黄旗");
    EXPECT_EQ(sent[1].at("operator"), "99");
}

} // namespace

namespace {

using daxtest::CTestWorkspace;

TEST_F(SellerMemoDialogsTest, TheWorkspaceCommandsOpenTheDialogs)
{
    // The fourth argument 0 marks the shop as not logged in. The list leaves it out for that, and
    // leaves out 货号店 from the base fixture because of its account type.
    m_users.AddAppUser(L"暂停店", L"55", kAppTypeTradeShop, 0, L"");
    EXPECT_EQ(ActiveTradeShopNicks(m_users), std::vector<std::wstring>{kShop})
        << "only logged-in trade shops are offered";
    // The frame owns its child windows, so the workspace goes when TearDown destroys m_frame and
    // must not be deleted here.
    auto* workspace = new CTestWorkspace(m_frame);
    SetTradeOperationCommands(*workspace, Context());
    for (int command : {32881, 32883, 32965, 32893})
        EXPECT_TRUE(workspace->HasCommand(command)) << command;

    CStepDriver driver(
        {TypeOrders(L"31", L"经命令", 0), KeepOutputAndClose<CInputUpdateSellerMemoOutputDlg>()});
    EXPECT_TRUE(workspace->RunCommand(32883));
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(Tids("taobao.trade.memo.update"), std::vector<std::string>{"31|经命令"});
}

TEST_F(SellerMemoDialogsTest, TheImportersMessagesFromTheWorkerShowAsBoxes)
{
    // The job is filled by hand instead of through the parameter dialog, so that a path that
    // cannot be opened reaches the import itself.
    SellerMemoImportJob job;
    job.shopNick = kShop;
    job.filePath = SearchFixture("gone.csv");
    job.orderColumn = 0;
    CImportUpdateSellerMemoOutputDlg dialog(m_frame, job, m_users, m_context);
    dialog.SetMessageFunction(Context().message);
    CStepDriver driver({KeepOutputAndClose<CImportUpdateSellerMemoOutputDlg>()});
    dialog.ShowModal();
    ASSERT_TRUE(driver.Finished());
    ASSERT_EQ(m_messages.size(), 2u) << "the file cannot be opened, nor imported";
    EXPECT_EQ(m_messages.back(), kCsvImportErrorMessage);
    // The closing line 完成修改订单备注 is absent: a file that cannot be read ends the job right after the
    // failure.
    EXPECT_TRUE(LinesAre({L"开始修改订单备注", L"解析csv文件失败"}));
}

} // namespace

namespace {

TEST_F(SellerMemoDialogsTest, StopEndsTheImportBeforeTheNextRow)
{
    // Replaces the answer from SetUp. The 300 ms per call leave time for the stop click while the
    // job is still running.
    m_relay.Respond("taobao.trade.memo.update", [](const daxfake::RelayCall& call) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return daxfake::RelayAnswer{daxfake::MemoChangedAnswer(call)};
    });
    CStepDriver driver({ChooseFile("memo.csv"),
                        [] {
                            auto* dialog = ShownWindow<CImportUpdateSellerMemoOutputDlg>();
                            // Two lines are the opening and the first row's result, so the stop
                            // arrives after real work has begun.
                            if (!dialog || dialog->LogList()->GetItemCount() < 2)
                                return false;
                            PostClick(dialog->StopButton());
                            return true;
                        },
                        KeepOutputAndClose<CImportUpdateSellerMemoOutputDlg>()});
    RunImportSellerMemoCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    ASSERT_GE(m_lines.size(), 4u);
    // A stopped job ends with two lines of its own, the cancellation as an error and then the exit
    // as information, in place of the usual 完成 line.
    EXPECT_EQ(m_lines[m_lines.size() - 2], LogLineMarkup(L"取消任务", LogSeverity::Error));
    EXPECT_EQ(m_lines.back(), LogLineMarkup(L"退出修改订单备注", LogSeverity::Info));
    EXPECT_LE(Sent("taobao.trade.memo.update").size(), 2u) << "no row after the stop";
}

} // namespace

namespace {

TEST_F(SellerMemoDialogsTest, TheTypedDialogGrowsItsOrderNumbersAndKeepsTheButtonBottomRight)
{
    CInputUpdateSellerMemoParamDlg dialog(m_frame, {kShop});
    dialog.SetTitleText(L"输入参数，修改订单备注和旗帜");
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), L"输入参数，修改订单备注和旗帜");
    // The distance from the button's right and bottom edges to those of the client area. If it is
    // equal before and after resizing, the button follows the corner.
    auto corner = [&] {
        const wxRect button = dialog.StartButton()->GetRect();
        return wxSize(dialog.GetClientSize().x - button.GetRight(),
                      dialog.GetClientSize().y - button.GetBottom());
    };
    const wxSize before = dialog.OrderNumbersEdit()->GetSize();
    const wxSize gap = corner();
    const int memoWidth = dialog.MemoEdit()->GetSize().x;
    dialog.SetSize(dialog.GetSize() + wxSize(200, 150));
    // The new layout may come only with a later size event, so events are pumped until the edit
    // changes, for at most two seconds.
    daxtest::PumpUntil([&] { return dialog.OrderNumbersEdit()->GetSize() != before; },
                       std::chrono::seconds(2));
    EXPECT_GT(dialog.OrderNumbersEdit()->GetSize().x, before.x);
    EXPECT_GT(dialog.OrderNumbersEdit()->GetSize().y, before.y);
    EXPECT_GT(dialog.MemoEdit()->GetSize().x, memoWidth);
    EXPECT_EQ(corner(), gap);
}

} // namespace
