/*
 * Plays the user in the windows that send trades, against a fake relay. A test sets the relay's
 * answers, then gives DriveModal a list of steps and the call that opens the windows; a step
 * returns false while its dialog is not up yet. Parameter dialogs are filled in and started, the
 * task window's title and log are kept, and the checks afterwards cover boxes, log lines, stored
 * rows and the requests sent. Two commands work on trade numbers passed in, while two runs fetch
 * the waiting trades from the relay themselves.
 */
#include "common/AppUserList.h"
#include "common/OutputJob.h"
#include "shipping/SellerSendSettings.h"
#include "shipping/ui/TradeSendCommands.h"
#include "shipping/ui/TradeSendOutputDlgs.h"
#include "shipping/ui/TradeSendParamDlgs.h"
#include "tests/fakes/FakeTradeAnswers.h"
#include "tests/shipping/ConsignmentTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"

#include <filesystem>

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";
constexpr const char* kDummySend = "taobao.logistics.dummy.send";
constexpr const char* kSellerSend = "alibaba.ascp.logistics.seller.send";
constexpr const char* kSoldGet = "taobao.trades.sold.get";

class TradeSendWindowsGuiTest : public ConsignmentTest {
protected:
    void SetUp() override
    {
        ConsignmentTest::SetUp();
        // The answer functions are called long after this loop has ended, so each copies the
        // method pointer; a capture by reference would dangle.
        for (const char* method : {kDummySend, kSellerSend})
            m_relay.Respond(method,
                            [method](const daxfake::RelayCall&) { return Confirmed(method); });
        // Only the two runs that fetch their own trades are passed m_users; the commands given
        // trade numbers do without it.
        m_users.AddAppUser(kShop, L"99", kAppTypeTradeShop, kAppUserActive, L"");
    }
    // Stands in for the message box: it notes text and style and answers wxOK at once, so nothing
    // waits for a click. Parent and caption are dropped and cannot be checked. The function holds
    // this, so it must not be called after the fixture is gone.
    DialogMessageFunction Recorder()
    {
        return [this](wxWindow*, const wxString& text, const wxString&, long style) {
            m_boxes.push_back({text.ToStdWstring(), style});
            return wxOK;
        };
    }
    /// Waits for the task window's end, keeps its title and log texts, closes it.
    template <class Task> std::function<bool()> KeepLogAndClose()
    {
        return KeepTaskLogAndClose<Task>(m_title, m_log, 2);
    }
    bool LogHas(const std::wstring& text, LogSeverity severity = LogSeverity::Info) const
    {
        return KeptLogHas(m_log, text, severity);
    }

    CAppUserList m_users;
    // Boxes in the order they came up. Comparing the whole vector also proves that no further box
    // appeared; comparing back() does not.
    std::vector<Box> m_boxes;
    // Title and log are filled while DriveModal runs, so read them only after it returns.
    std::wstring m_title;
    std::vector<std::wstring> m_log;
};

} // namespace

TEST_F(TradeSendWindowsGuiTest, DummySendClosesItselfWhenEveryTradeWentAndAsksForTicks)
{
    // A list holding one empty number counts as nothing ticked, just like the empty list passed
    // below.
    EXPECT_FALSE(RunDummySendCommand(nullptr, {L""}, m_context, Recorder()));
    EXPECT_EQ(m_boxes, (std::vector<Box>{{L"请勾选要批量虚拟发货的记录", wxOK}}));
    EXPECT_FALSE(RunSellerDeliveryCommand(nullptr, {}, m_context, Recorder()));
    EXPECT_EQ(m_boxes.back(), (Box{L"请勾选要批量商家发货的记录", wxOK}));

    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    AddTrade("2", "店铺", {{kWaiting, "NO_REFUND"}});
    // The step only looks at the title and leaves the window open, so a true result has to come
    // from the window closing itself after both trades went.
    bool closedItself = false;
    DriveModal({[&] {
                   auto* task = ShownDialog<CLogisticsDummySendOutputDlg>();
                   if (!task)
                       return false;
                   EXPECT_EQ(task->GetTitle(), wxString(L"虚拟发货"));
                   return true;
               }},
               [&] {
                   closedItself = RunDummySendCommand(nullptr, {L"1", L"2"}, m_context);
               });
    EXPECT_TRUE(closedItself);
    // Success also moves the local status on, from WAIT_SELLER_SEND_GOODS to
    // WAIT_BUYER_CONFIRM_GOODS.
    EXPECT_EQ(Rows("select tid from trade where status='WAIT_BUYER_CONFIRM_GOODS' order by tid"),
              (std::vector<std::string>{"1", "2"}));

    // One trade missing locally: the window stays open with the red line.
    DriveModal({KeepLogAndClose<CLogisticsDummySendOutputDlg>()},
               [&] { RunDummySendCommand(nullptr, {L"9"}, m_context); });
    EXPECT_TRUE(LogHas(L"订单号：9  本地数据不存在", LogSeverity::Error));
    // The failed trade does not cut the run short: the finishing line still follows the error.
    EXPECT_TRUE(LogHas(L"完成虚拟发货"));
}

TEST_F(TradeSendWindowsGuiTest, SellerDeliveryAsksForTheCourierAndSendsNoEmptyFeature)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    DriveModal(
        {[&] {
             auto* dialog = ShownDialog<CLogisticsSellerSendParamDlg>();
             if (!dialog)
                 return false;
             EXPECT_EQ(dialog->GetTitle(), wxString(L"填写商家配送发货信息"));
             EXPECT_EQ(dialog->GetSize().GetWidth(), 480);
             // Blanks alone count as a missing name. A refused start leaves the dialog open, so
             // the same pointer serves for the next tries.
             static_cast<wxTextCtrl*>(dialog->FindWindow(CLogisticsSellerSendParamDlg::kNameId))
                 ->SetValue(L"  ");
             dialog->OnStart();
             EXPECT_EQ(m_boxes, (std::vector<Box>{{L"派送员姓名必填", wxOK | wxICON_ERROR}}));
             static_cast<wxTextCtrl*>(dialog->FindWindow(CLogisticsSellerSendParamDlg::kNameId))
                 ->SetValue(L" 王五 ");
             dialog->OnStart();
             EXPECT_EQ(m_boxes.back(), (Box{L"派送员手机号码必填", wxOK | wxICON_ERROR}));
             static_cast<wxTextCtrl*>(dialog->FindWindow(CLogisticsSellerSendParamDlg::kMobileId))
                 ->SetValue(L"13900000000");
             // Both fields are filled now, so this start is accepted and the next step finds the
             // task window.
             dialog->OnStart();
             return true;
         },
         KeepLogAndClose<CCLogisticsSellerSendOutputDlg>()},
        [&] { EXPECT_TRUE(RunSellerDeliveryCommand(nullptr, {L"1"}, m_context, Recorder())); });
    EXPECT_EQ(m_title, L"配送发货");
    EXPECT_TRUE(LogHas(L"开始配送发货"));
    EXPECT_TRUE(LogHas(L"店铺：店铺 订单号：1 配送发货成功"));
    EXPECT_TRUE(LogHas(L"完成配送发货"));
    const auto sent = Sent(kSellerSend);
    // An assertion that stops the test, because sent[0] is read right after it.
    ASSERT_EQ(sent.size(), 1u);
    // The parameter is left out altogether, not sent with an empty value.
    EXPECT_EQ(sent[0].count("feature"), 0u);
    // The name was typed as " 王五 " and goes out without the blanks.
    EXPECT_EQ(sent[0].at("delivery_name"), "王五");
}

TEST_F(TradeSendWindowsGuiTest, NumberedRunRefusesBadInputThenConsignsTheWaitingTrades)
{
    // A request with page size 1 only asks for the total, so it gets no trades but the count "2";
    // other sizes bring both trades. Their amounts, 99.99 and 100.01, lie just either side of the
    // limit of 100 used below.
    m_relay.Respond(kSoldGet, [](const daxfake::RelayCall& call) -> daxfake::RelayAnswer {
        if (call.params.at("page_size") == "1")
            return {daxfake::TradeListAnswer(kSoldGet, {}, "2", "false")};
        return {daxfake::TradeListAnswer(
            kSoldGet,
            {{"T1", kWaiting, "", "", "", "", "99.99"}, {"T2", kWaiting, "", "", "", "", "100.01"}},
            "2", "false")};
    });
    DriveModal({[&] {
                    auto* dialog = ShownDialog<CSpecialConsigmentParamDlg>();
                    if (!dialog)
                        return false;
                    // RunSpecialConsignment takes no message function, so the recorder goes in
                    // here, before the first start that can raise a box.
                    dialog->SetMessageFunction(Recorder());
                    EXPECT_EQ(dialog->GetTitle(), wxString(L"选择物流，并填写起始快递单号"));
                    // The cast is unchecked and FindWindow returns null for an unknown id, so the
                    // id must be that of a text box in this dialog.
                    auto* first = static_cast<wxTextCtrl*>(
                        dialog->FindWindow(CSpecialConsigmentParamDlg::kFirstWaybillId));
                    auto* amount = static_cast<wxTextCtrl*>(
                        dialog->FindWindow(CSpecialConsigmentParamDlg::kAmountId));
                    EXPECT_EQ(amount->GetValue(), wxString(L"100"));
                    // The waybill box is still untouched here; it gets the same answer as the
                    // blanks that follow.
                    dialog->OnStart();
                    first->SetValue(L"   ");
                    dialog->OnStart();
                    // Twenty nines exceed even the largest unsigned 64-bit number,
                    // 18446744073709551615, which gives a text of its own instead of the one for a
                    // missing number.
                    first->SetValue(L"99999999999999999999");
                    dialog->OnStart();
                    // With a usable waybill number in place, the amount is the only thing left to
                    // refuse.
                    first->SetValue(L"YT0099");
                    amount->SetValue(L"abc");
                    dialog->OnStart();
                    EXPECT_EQ(m_boxes,
                              (std::vector<Box>{{L"输入起始快递单号", wxOK | wxICON_WARNING},
                                                {L"输入起始快递单号", wxOK | wxICON_WARNING},
                                                {kWaybillOutOfRangeText, wxOK | wxICON_WARNING},
                                                {kInvalidAmountText, wxOK | wxICON_WARNING}}));
                    // Text after the number is tolerated: "100元" works as a limit of 100.
                    amount->SetValue(L"100元");
                    dialog->OnStart();
                    return true;
                },
                KeepLogAndClose<CSpecialConsignmentOutputDlg>()},
               [&] { RunSpecialConsignment(nullptr, m_users, m_context); });
    EXPECT_EQ(m_title, L"自定义发货");
    EXPECT_TRUE(LogHas(L"开始自定义发货"));
    // The number typed in is counted up before its first use: YT0099 makes T1 go out as YT0100,
    // with the prefix and the four digits kept.
    EXPECT_TRUE(LogHas(L"店铺：店铺 订单T1 面单号YT0100 发货成功\r\n"));
    EXPECT_TRUE(LogHas(L"店铺：店铺 订单T2 金额100.01 不执行发货\r\n"));
    EXPECT_TRUE(LogHas(L"完成发货"));
    const auto sent = Sent(kOfflineSend);
    // One request for two trades: T2 costs 100.01, over the limit, and is logged without being
    // sent.
    ASSERT_EQ(sent.size(), 1u);
    // No courier was picked in the dialog, so EMS is what goes out when that choice is left alone.
    EXPECT_NE(sent[0].at("consign_pkgs").find("\"company_code\":\"EMS\""), std::string::npos);
}

TEST_F(TradeSendWindowsGuiTest, SellerRunKeepsItsCourierInTheSettingsFile)
{
    m_relay.Respond(kSoldGet, [](const daxfake::RelayCall& call) -> daxfake::RelayAnswer {
        // As in the test above, page size 1 asks for the count alone.
        const bool count = call.params.at("page_size") == "1";
        return {daxfake::TradeListAnswer(
            kSoldGet,
            count ? std::vector<daxfake::SoldTrade>{}
                  : std::vector<daxfake::SoldTrade>{{"T1", kWaiting, "", "", "", "", "5.00"}},
            "1", "false")};
    });
    const std::filesystem::path file = m_dir / "sellersend.ini";
    // The mobile is stored empty on purpose: name and amount come back filled in, and the first
    // start has just the mobile to complain about.
    ASSERT_TRUE(SaveSellerSendSettings({L"李四", L"", L"50"}, file));
    DriveModal(
        {[&] {
             auto* dialog = ShownDialog<CSpecialSellerSendParamDlg>();
             if (!dialog)
                 return false;
             dialog->SetMessageFunction(Recorder());
             auto box = [&](int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); };
             EXPECT_EQ(box(CSpecialSellerSendParamDlg::kNameId)->GetValue(), wxString(L"李四"));
             EXPECT_EQ(box(CSpecialSellerSendParamDlg::kAmountId)->GetValue(), wxString(L"50"));
             dialog->OnStart();
             EXPECT_EQ(m_boxes, (std::vector<Box>{{L"输入派送员手机号码", wxOK | wxICON_WARNING}}));
             box(CSpecialSellerSendParamDlg::kMobileId)->SetValue(L" 139 ");
             // An emptied amount is refused; it does not mean "no limit".
             box(CSpecialSellerSendParamDlg::kAmountId)->SetValue(L"");
             dialog->OnStart();
             EXPECT_EQ(m_boxes.back(), (Box{kInvalidAmountText, wxOK | wxICON_WARNING}));
             box(CSpecialSellerSendParamDlg::kAmountId)->SetValue(L"20.5");
             dialog->OnStart();
             return true;
         },
         KeepLogAndClose<CSpecialSellerSendOutputDlg>()},
        [&] { RunSpecialSellerSend(nullptr, file, m_users, m_context); });
    EXPECT_EQ(m_title, L"商家配送发货");
    EXPECT_TRUE(LogHas(L"店铺：店铺 订单T1 发货成功\r\n"));
    EXPECT_TRUE(LogHas(L"完成商家配送发货"));
    // Read back from disk after the run: the trimmed mobile and the new amount 20.5 have replaced
    // the empty text and 50.
    const SellerSendSettings stored = LoadSellerSendSettings(file);
    EXPECT_EQ(stored.name, L"李四");
    EXPECT_EQ(stored.mobile, L"139");
    EXPECT_EQ(stored.amount, L"20.5");

    // A settings file that cannot be written: the dialog still ends with OK.
    const std::filesystem::path blocked = m_dir / "blocked" / "sellersend.ini";
    // The folder "blocked" is never created, so the file can be neither read nor written.
    CSpecialSellerSendParamDlg dialog(nullptr, blocked);
    DriveModal({[&] {
                   if (!dialog.IsShown())
                       return false;
                   static_cast<wxTextCtrl*>(dialog.FindWindow(CSpecialSellerSendParamDlg::kNameId))
                       ->SetValue(L"王五");
                   static_cast<wxTextCtrl*>(
                       dialog.FindWindow(CSpecialSellerSendParamDlg::kMobileId))
                       ->SetValue(L"1");
                   dialog.OnStart();
                   return true;
               }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    // With nothing to load and the amount box untouched, the limit is the preset 100 yuan, which
    // is 10000 fen.
    EXPECT_EQ(dialog.AmountLimitFen(), 10000);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}
