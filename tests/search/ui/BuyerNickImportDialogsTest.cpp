/*
 * Tests the import of buyer nicks with order numbers, first as a dialog alone and then as the
 * whole command. The dialog test checks how column titles are mapped and which message stops a
 * start with incomplete input. The command test answers the relay calls with fixed uids, lets a
 * step driver operate the dialogs, and then compares the log lines and the nicks stored in the
 * trade table.
 */
#include "search/ui/ImportBuyernickAnTidParamDlg.h"
#include "search/ui/ImportBuyernickAndTidBuildUidOutputDlg.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"

namespace {

using daxfake::RelayAnswer;
using daxfake::RelayCall;
using daxtest::CStepDriver;
using daxtest::SearchFixture;
using daxtest::ShownWindow;

class BuyerNickImportDialogsTest : public daxtest::TradeOperationDialogTest {};

TEST_F(BuyerNickImportDialogsTest, TheDialogMapsTheNickAndOrderTitles)
{
    CImportBuyernickAnTidParamDlg dialog(m_frame);
    dialog.SetMessageFunction(Context().message);
    dialog.Show();
    EXPECT_EQ(dialog.GetSize(), wxSize(480, 380));
    EXPECT_EQ(dialog.GetMaxSize().y, 380);
    ClickTaskPanelButton(dialog.StartButton());
    daxtest::PumpUntil([&] { return !m_messages.empty(); });
    EXPECT_EQ(m_messages.back(), L"请选择导入文件，并配置映射字段");

    TypePath(dialog.PathEdit(), SearchFixture("nicks.xlsx"));
    EXPECT_EQ(dialog.NickColumnList()->GetStringSelection(), L"买家旺旺");
    EXPECT_EQ(dialog.OrderColumnList()->GetStringSelection(), L"订单号");
    // No column of this file is taken as the nick column, so the list has no selection and the
    // start is refused with a message about the mapping.
    TypePath(dialog.PathEdit(), SearchFixture("memo.csv"));
    EXPECT_EQ(dialog.NickColumnList()->GetSelection(), wxNOT_FOUND);
    ClickTaskPanelButton(dialog.StartButton());
    daxtest::PumpUntil([&] { return m_messages.size() == 2; });
    EXPECT_EQ(m_messages.back(), L"请选择正确的买家旺旺映射字段");
}

TEST_F(BuyerNickImportDialogsTest, TheImportRunsFromTheCommandAndWritesTheNicks)
{
    m_relay.Respond("taobao.user.openuid.getbyorder", [](const RelayCall&) {
        return RelayAnswer{
            R"({"user_openuid_getbyorder_response":{"open_uids":[{"buyer_open_uid":"AAa"}]}})"};
    });
    m_relay.Respond("taobao.user.openuid.getbynick", [](const RelayCall&) {
        return RelayAnswer{
            R"({"user_openuid_getbynick_response":{"open_uids":[{"buyer_open_uid":"AAb"}]}})"};
    });
    // AAbb begins with the uid AAb without being equal to it. Trade 7 must therefore keep its nick
    // when AAb is renamed.
    ASSERT_GE(m_db.ExecDML("insert into trade(tid,buyer_nick) values('5001','x[AAa]'),"
                           "('6','y[AAb]'),('7','z[AAbb]');"),
              0);
    // The driver has to exist before the command runs, because its steps act on dialogs which the
    // command itself opens. The first step reports false for as long as the parameter dialog is
    // not shown.
    CStepDriver driver({
        [this] {
            auto* dialog = ShownWindow<CImportBuyernickAnTidParamDlg>();
            if (!dialog)
                return false;
            TypePath(dialog->PathEdit(), SearchFixture("nicks.csv"));
            ClickTaskPanelButton(dialog->StartButton());
            return true;
        },
        KeepOutputAndClose<CImportBuyernickAndTidBuildUidOutputDlg>(),
    });
    RunBuyerNickImportCommand(m_frame, Context());
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(m_title, L"导入买家旺旺+订单号检测订单");
    EXPECT_TRUE(
        LinesAre({L"开始导入买家旺旺+订单号检测订单", L"订单:5001 买家旺旺:买家'甲 旺旺ID:AAa\r\n",
                  L"买家旺旺:买家乙 旺旺ID:AAb\r\n", L"读取买家旺旺为空，跳过一行", L"完成检测"}));
    // The log line for AAb carries no order number, so trade 6 is found through the uid at the end
    // of its nick.
    EXPECT_EQ(Rows("select tid,buyer_nick from trade order by id"),
              (std::vector<std::string>{"5001|买家'甲", "6|买家乙", "7|z[AAbb]"}));
}

} // namespace
