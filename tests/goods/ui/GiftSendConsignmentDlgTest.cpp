/*
 * Runs the consignment window modally against the fixture's scripted gift site and database, then
 * checks what it left behind: the exit code, status bar text, log lines and trade rows. Each case
 * adds its orders first, then hands the ShowModal helper the order numbers and a list of steps
 * that act on the open window. The helper copies the last status text into the fixture, because
 * the window is gone once the call returns. The exit code tells the two endings apart: wxID_OK
 * when the window closed by itself, wxID_CANCEL when a step had to close it.
 */
#include "goods/ui/GiftSendConsignmentDlg.h"

#include "tests/goods/GiftConsignmentTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"
#include "ui/DStatusBar.h"

using namespace daxtest;

namespace {

class GiftSendConsignmentDlgTest : public GiftConsignmentTest {
protected:
    /// Shows the window with the panel's values and the fixture's peers.
    int ShowModal(std::vector<std::wstring> tids, const std::vector<std::function<bool()>>& steps)
    {
        m_params.tids = std::move(tids);
        // Stays -1 if the window never ran, which matches neither wxID_OK nor wxID_CANCEL, so the
        // caller's expectation fails.
        int code = -1;
        DriveModal(steps, [&] {
            CGiftSendConsignmentDlg dialog(nullptr, m_params, Peers());
            dialog.SetStartDelay(0);
            code = dialog.ShowModal();
            // Must be read here: the dialog is local to this lambda and its status bar goes with
            // it.
            m_status = dialog.StatusBar()->GetStatusText(0).ToStdWstring();
        });
        return code;
    }

    // Text of the first status bar field after the last ShowModal, to be checked once the window
    // is destroyed.
    std::wstring m_status;
};

} // namespace

TEST_F(GiftSendConsignmentDlgTest, KeepsWhatThePanelPasses)
{
    const GiftExpressInfo express{L"YTO-E", L"圆通礼品", L"纸巾", L"G1", L"说明", 300, 150};
    const SenderInfo sender{L"浙江省",    L"杭州市", L"西湖区", L"",
                            L"文三路1号", L"王五",   L"139",    L""};
    for (const bool verify : {true, false}) {
        // The empty entry in the middle and the descending numbers would reveal any filtering or
        // sorting of the ticked rows.
        CGiftSendConsignmentDlg dialog(nullptr, {L"3", L"", L"1"}, express, sender, verify);
        EXPECT_EQ(dialog.Params().tids, (std::vector<std::wstring>{L"3", L"", L"1"}))
            << "the ticked rows' order";
        EXPECT_EQ(dialog.Params().express, express);
        EXPECT_EQ(dialog.Params().sender, sender);
        EXPECT_EQ(dialog.Params().verifyReceiver, verify);
    }
}

TEST_F(GiftSendConsignmentDlgTest, ClosesItselfWhenEveryOrderWasSent)
{
    AddGiftTrade({"1"});
    AddGiftTrade({"2"});
    wxString title;
    // The only step reads the title and clicks nothing, so wxID_OK can come only from the window
    // ending its own modal loop.
    EXPECT_EQ(ShowModal({L"1", L"2"}, {[&] {
                            auto* dialog = ShownDialog<CGiftSendConsignmentDlg>();
                            // A step that returns false is tried again later, so this waits until
                            // the window is on screen.
                            if (!dialog)
                                return false;
                            title = dialog->GetTitle();
                            return true;
                        }}),
              wxID_OK);
    EXPECT_EQ(title, wxString(L"代发货"));
    EXPECT_EQ(m_status, L"完成代发货");
    EXPECT_EQ(Rows("select count(*) from trade where status='WAIT_BUYER_CONFIRM_GOODS'"),
              (std::vector<std::string>{"2"}));
}

TEST_F(GiftSendConsignmentDlgTest, StaysOpenWithTheRedLineOfARefusal)
{
    AddGiftTrade({"1"});
    // This order already carries a waybill, so it is refused as a repeated request while order 1
    // still goes out.
    AddGiftTrade({.tid = "2", .tradeExpand = "YTO:GW2"});
    std::wstring title;
    std::vector<std::wstring> log;
    // The 4 equals the number of log lines expected below: start, one success, one refusal,
    // finish.
    EXPECT_EQ(
        ShowModal({L"1", L"2"}, {KeepTaskLogAndClose<CGiftSendConsignmentDlg>(title, log, 4)}),
        wxID_CANCEL);
    EXPECT_EQ(log, (std::vector<std::wstring>{
                       LogLineMarkup(L"开始代发货", LogSeverity::Info),
                       LogLineMarkup(L"发货成功，订单号：1 收件人：张三", LogSeverity::Info),
                       LogLineMarkup(L"重复申请面单，移步历史清单里查看。订单号：2 面单号：YTO:GW2",
                                     LogSeverity::Error),
                       LogLineMarkup(L"完成代发货", LogSeverity::Info)}));
}

TEST_F(GiftSendConsignmentDlgTest, StopDropsTheStalledWaybillAndEndsTheRun)
{
    AddGiftTrade({"1"});
    AddGiftTrade({"2"});
    // "停止" comes while the site stalls; the cancel event it also sets ends
    // the waybill call as cancelled, so no waybill is recorded.
    m_site.Relay().Script(
        daxfake::FakeGiftSite::kWaybill,
        {{daxfake::FakeGiftSite::Answer(daxfake::FakeGiftSite::kWaybill,
                                        R"({"cp_code":"YTO","waybill_code":"GW1"})"),
          200, 3000}});
    std::wstring title;
    std::vector<std::wstring> log;
    EXPECT_EQ(
        ShowModal({L"1", L"2"}, {[&] {
                                     auto* dialog = ShownDialog<CGiftSendConsignmentDlg>();
                                     // Waiting for a recorded call puts the stop inside the first
                                     // waybill request; an earlier click could end the run before
                                     // anything was asked.
                                     if (!dialog || m_site.Relay().Calls().empty())
                                         return false;
                                     Click(dialog->StopButton());
                                     return true;
                                 },
                                 KeepTaskLogAndClose<CGiftSendConsignmentDlg>(title, log, 4)}),
        wxID_CANCEL);
    // An assertion rather than an expectation, since log[1] to log[3] are indexed next.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[1].find(L"获取面单失败，订单号：1"), std::wstring::npos) << log[1];
    EXPECT_EQ(log[2], LogLineMarkup(L"取消代发货任务", LogSeverity::Error));
    EXPECT_EQ(log[3], LogLineMarkup(L"退出代发货", LogSeverity::Info));
    EXPECT_EQ(m_status, L"退出代发货");
    // Covers both orders: the first lost its answer to the stop, and the second must not have been
    // given a waybill either.
    EXPECT_EQ(Rows("select count(*) from trade where trade_expand<>''"),
              (std::vector<std::string>{"0"}));
}
