// The download of given trades in real windows against the relay's trade
// world: the input dialog's checks and choices, and the output dialog as
// the trade lists run it (no shop, stored ids), closing by itself when all
// were stored and staying open with "关闭" after a failure.

#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/trades/TradeDownloadFixture.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"
#include "trades/ui/InputTradeTidsDlg.h"

namespace daxtest {
namespace {

using namespace std::chrono_literals;

class GivenTradeDownloadDialogsTest : public TradeDownloadTest {
protected:
    /// Runs the output dialog modally; a dialog that stays open is closed
    /// through "关闭" and reported in stayed.
    int RunOutput(GivenTradeDownloadJob job, bool& stayed, std::wstring& topLine)
    {
        CDownloadTBTradeItemFromTidsDlg dialog(nullptr, std::move(job), m_context);
        dialog.SetStartDelay(1);
        stayed = false;
        CStepDriver driver({[&] {
            auto* shown = ShownWindow<CDownloadTBTradeItemFromTidsDlg>();
            if (!shown || shown->StopButton()->GetLabel() != wxString(L"关闭"))
                return false;
            stayed = true;
            PostClick(shown->StopButton());
            return true;
        }});
        const int code = dialog.ShowModal();
        EXPECT_EQ(dialog.GetTitle(), wxString(kGivenTradesTitle));
        if (dialog.LogList()->GetCount() > 0)
            topLine = dialog.LogList()->GetItemPlainText(0);
        return code;
    }
};

TEST_F(GivenTradeDownloadDialogsTest, TheInputDialogChecksItsTextsAndChoosesTheLastShop)
{
    std::vector<std::wstring> messages;
    CInputTradeTidsDlg dialog(nullptr, {L"一店", kShop});
    dialog.SetTitleText(kGivenTradesInputTitle);
    dialog.SetMessageFunction([&](wxWindow*, const wxString& text, const wxString& caption, long) {
        EXPECT_EQ(caption, wxString(L"提示"));
        messages.push_back(text.ToStdWstring());
        return wxID_OK;
    });
    CStepDriver driver({
        [&] {
            if (!dialog.IsShown())
                return false;
            EXPECT_EQ(dialog.GetTitle(), wxString(kGivenTradesInputTitle));
            EXPECT_EQ(dialog.ShopList()->GetStringSelection(), wxString(kShop));
            EXPECT_EQ(dialog.TidsEdit()->GetId(), CInputTradeTidsDlg::kTidsId);
            PostClick(dialog.OkButton());
            return true;
        },
        [&] {
            if (messages.empty())
                return false;
            dialog.TidsEdit()->SetValue(L"1001\n1002");
            PostClick(dialog.OkButton());
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"请输入订单号"});
    EXPECT_EQ(dialog.ShopNick(), kShop);
    EXPECT_EQ(dialog.TidText(), L"1001\n1002");
}

TEST_F(GivenTradeDownloadDialogsTest, ListIdsOfStoredTradesAreUpdatedAndTheDialogClosesItself)
{
    m_world->Put(Trade("1001", "2024-03-01 09:00:00", 2));
    m_world->Put(Trade("1002", "2024-03-01 09:00:00", 2));
    bool stayed = false;
    std::wstring top;
    ASSERT_EQ(RunOutput({kShop, {L"1001", L"1002"}}, stayed, top), wxID_OK);
    m_world->Change("1002", "WAIT_BUYER_CONFIRM_GOODS", "2024-03-02 10:00:00");

    // As the lists run it: no shop, one id not stored.
    EXPECT_EQ(RunOutput({L"", {L"1002", L"7777"}}, stayed, top), wxID_OK);

    EXPECT_FALSE(stayed);
    EXPECT_EQ(top.rfind(L"完成指定订单信息下载", 0), 0u) << "newest line on top";
    EXPECT_EQ(Rows("select status from trade where tid='1002';"),
              std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"});
    EXPECT_EQ(OrderRows(), 4);
}

TEST_F(GivenTradeDownloadDialogsTest, AFailedTradeKeepsTheDialogOpenWithItsLog)
{
    m_world->Put(Trade("2001", "2024-03-01 09:00:00"));
    daxfake::WorldTrade bad = Trade("2002", "2024-03-01 09:00:00");
    bad.detail = daxfake::RelayAnswer{
        daxfake::FakePlatformRelay::ErrorAnswer(40, "Missing required arguments:tid")};
    m_world->Put(bad);
    bool stayed = false;
    std::wstring top;

    EXPECT_EQ(RunOutput({kShop, {L"2001", L"2002"}}, stayed, top), wxID_CANCEL);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(StoredTids(), std::vector<std::string>{"2001"});
    EXPECT_TRUE(m_sink.Lines().empty()); // lines go to the window, not the fixture's sink
}

} // namespace
} // namespace daxtest
