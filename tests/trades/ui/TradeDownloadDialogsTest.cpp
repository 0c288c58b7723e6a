// The two download dialogs in real windows against the relay's trade world:
// the incremental download for two shops, and the range download through
// start, stop, "所有状态", a preset and a custom range. A probe timer records
// the longest time the UI thread went without handling its events.

#include "tests/trades/TradeDownloadFixture.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ui/DownloadTBTradeShortItemDlg.h"
#include "trades/ui/DownloadTradesDlg.h"
#include "ui/DStatusBar.h"

#include <chrono>
#include <cstdio>
#include <wx/timer.h>

namespace daxtest {
namespace {

using namespace std::chrono_literals;
const std::wstring kSecondShop = L"二店";

// The longest gap between two ticks of a 10 ms timer while it runs.
class UiBlockProbe {
public:
    // The timer ticks only while the UI thread processes events, so a long handler shows up as a
    // long gap. The interval itself is part of each gap, so an idle thread measures about 10 ms,
    // not 0.
    UiBlockProbe()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = std::chrono::steady_clock::now();
            // A zero m_last means that no tick has happened yet; the first tick just sets the
            // starting point.
            if (m_last.time_since_epoch().count() != 0)
                m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.Start(10);
    }
    ~UiBlockProbe() { m_timer.Stop(); }
    // A block counts once the tick after it has arrived, so one that is still going on is not
    // included.
    long LongestMs() const
    {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_longest).count());
    }

private:
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_last{};
    std::chrono::steady_clock::duration m_longest{};
};

void Click(wxButton* button)
{
    // The handler has finished when ProcessEvent returns, so a test can check the dialog's state
    // directly after the click.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

std::wstring LogText(const CDownloadTradesDlg& dialog)
{
    return dialog.LogText()->GetValue().ToStdWstring();
}

class TradeDownloadDialogsTest : public TradeDownloadTest {
protected:
    void SetUp() override
    {
        TradeDownloadTest::SetUp();
        // Gives the second shop an entry of its own, so that a download for two shops has
        // credentials for both.
        m_list.AddCredentialEntry(kSecondShop.c_str(), L"12345", L"relay-secret", L"r", L"sess-2",
                                  L"98", L"rt", kCredentialTradeShop);
        // Spreads 300 trades over 5 to 7 March, between 01:00 and 05:59. For i = 299 the day is 5
        // + 2 = 7, the hour 1 + 4 = 5 and the minute 59. The format has room for one digit of the
        // day, so the day must stay below 10.
        for (int i = 0; i < 300; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "2024-03-0%d %02d:%02d:00", 5 + i % 3, 1 + i / 60,
                          i % 60);
            m_world->Put(Trade(std::to_string(70000 + i), time, 2));
        }
    }
};

TEST_F(TradeDownloadDialogsTest, IncrementalDownloadOfTwoShops)
{
    // Lies before the earliest trade, so the incremental download has to bring in all 300.
    StoreDownloadTime(L"2024-03-05 00:00:00");
    UiBlockProbe probe;
    CDownloadTBTradeShortItemDlg dialog(nullptr, m_context, [this] { return m_now; });
    // The dialog starts the download by itself after a delay, and the test presses no start
    // button. The delay is cut down to keep the test short.
    dialog.SetStartDelay(1);
    dialog.ShopList() = {kShop, kSecondShop};
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.State() == OutputJobState::Finished; }, 60s));
    // The finished state and the button's final label are awaited separately, because the window
    // may update after the state has changed.
    PumpUntil([&] { return dialog.StopButton()->GetLabel() == wxString(L"关闭"); }, 5s);

    EXPECT_EQ(dialog.GetTitle(), wxString(L"下载订单信息"));
    // Both shops are served the same trades, yet each trade is stored once. Each has two
    // sub-orders, which gives 600.
    EXPECT_EQ(TradeRows(), 300);
    EXPECT_EQ(OrderRows(), 600);
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 14:58:00");
    // The second shop's copy of the same trades is current: nothing fetched.
    EXPECT_EQ(m_db.GetLastTopDownloadTime(kSecondShop), L"2024-03-07 14:58:00");
    EXPECT_EQ(m_relay.CallCount("taobao.trade.fullinfo.get"), 300);
    // Newest line on top.
    ASSERT_GT(dialog.LogList()->GetCount(), 600u);
    // rfind with position 0 tries a match at the start only, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(dialog.LogList()->GetItemPlainText(0).rfind(L"完成下载店铺订单", 0), 0u);
    EXPECT_EQ(dialog.LogList()
                  ->GetItemPlainText(dialog.LogList()->GetCount() - 1)
                  .rfind(L"开始执行下载订单，店铺个数：2", 0),
              0u);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(L"完成下载店铺订单"));
    // The bar went determinate for the last window and ended full.
    EXPECT_EQ(dialog.Progress().Upper(), 100);
    EXPECT_EQ(dialog.ProgressBar()->GetValue(), dialog.ProgressBar()->GetRange());
    // The time is recorded and printed for information; no limit is checked, so a slow machine
    // does not fail the test.
    RecordProperty("longest_ui_block_ms", std::to_string(probe.LongestMs()));
    std::printf("longest UI-thread block: %ld ms\n", probe.LongestMs());
    dialog.Destroy();
}

TEST_F(TradeDownloadDialogsTest, RangeDialogStartsStopsAndReadsItsChoices)
{
    CDownloadTradesDlg dialog(
        nullptr, m_context, [this] { return m_now; },
        [] {
            return std::vector<std::wstring>{kShop, kSecondShop};
        });
    dialog.Show();
    // Waits for the dialog's worker thread before anything is pressed.
    PumpUntil([&] { return dialog.HasThread(); }, 2s);

    // Opening: "全部" first, the paid status, the custom range.
    ASSERT_EQ(dialog.ShopBox()->GetCount(), 3u);
    EXPECT_EQ(dialog.ShopBox()->GetString(0), wxString(L"全部"));
    // Entry 2 is the paid status, sent as WAIT_SELLER_SEND_GOODS further down. Entry 0 stands for
    // every status.
    EXPECT_EQ(dialog.StatusBox()->GetSelection(), 2);
    EXPECT_TRUE(dialog.PresetRadio(RangePreset::Custom)->GetValue());
    EXPECT_FALSE(dialog.ProgressBar()->IsShown());

    // "所有状态" with the preset of the last three days, one shop.
    dialog.ShopBox()->SetSelection(1);
    dialog.StatusBox()->SetSelection(0);
    dialog.PresetRadio(RangePreset::LastThreeDays)->SetValue(true);
    UiBlockProbe probe;
    // The button stays under the pointer while the bar comes and goes.
    const wxRect buttonPlace = dialog.StartStopButton()->GetRect();
    Click(dialog.StartStopButton());
    // The states seen in this test are 0 for idle, 1 for running and 2 for stopping.
    EXPECT_EQ(dialog.RunningState(), 1);
    EXPECT_EQ(dialog.StartStopButton()->GetLabel(), wxString(L"停止下载"));
    EXPECT_TRUE(dialog.ProgressBar()->IsShown());
    EXPECT_EQ(dialog.StartStopButton()->GetRect(), buttonPlace);
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunningState() == 0; }, 60s));
    EXPECT_NE(LogText(dialog).find(L"完成订单下载"), std::wstring::npos);
    EXPECT_EQ(LogText(dialog).rfind(L"开始下载订单\n", 0), 0u);
    EXPECT_EQ(dialog.StartStopButton()->GetLabel(), wxString(L"开始下载"));
    EXPECT_FALSE(dialog.ProgressBar()->IsShown());
    EXPECT_EQ(dialog.StartStopButton()->GetRect(), buttonPlace);
    EXPECT_EQ(TradeRows(), 300);
    // With "所有状态" the request must leave the status parameter out altogether.
    for (const auto& params : Sent("taobao.trades.sold.get"))
        EXPECT_EQ(params.count("status"), 0u);
    // The preset reaches back exactly three days from the end, 4 March 15:00 to 7 March 15:00. The
    // requests go from the oldest part of the range to the newest, so the first holds the start
    // and the last the end.
    EXPECT_EQ(Sent("taobao.trades.sold.get").back().at("end_created"), "2024-03-07 15:00:00");
    EXPECT_EQ(Sent("taobao.trades.sold.get").front().at("start_created"), "2024-03-04 15:00:00");
    EXPECT_EQ(StoredDownloadTime(), L""); // the range download stores no time
    RecordProperty("longest_ui_block_ms", std::to_string(probe.LongestMs()));
    std::printf("longest UI-thread block: %ld ms\n", probe.LongestMs());

    // A custom range for both shops, stopped while it runs; a third press
    // changes nothing.
    m_db.execDML("delete from trade; delete from tradeorder;");
    // Index of the first list request that the second run will send.
    const size_t soldBefore = Sent("taobao.trades.sold.get").size();
    // Slows the list replies down, so the run is still busy when the stop is pressed.
    m_world->SetListDelay(100);
    dialog.ShopBox()->SetSelection(0);
    dialog.StatusBox()->SetSelection(2);
    dialog.PresetRadio(RangePreset::Custom)->SetValue(true);
    dialog.StartDate()->SetValue(wxDateTime(5, wxDateTime::Mar, 2024));
    dialog.StartTime()->SetTime(6, 30, 0);
    dialog.EndDate()->SetValue(wxDateTime(6, wxDateTime::Mar, 2024));
    dialog.EndTime()->SetTime(12, 0, 0);
    Click(dialog.StartStopButton());
    // Stopping before the first request went out would leave nothing to check at sent[soldBefore].
    ASSERT_TRUE(WaitForCalls("taobao.trades.sold.get", static_cast<int>(soldBefore) + 1));
    Click(dialog.StartStopButton());
    EXPECT_EQ(dialog.RunningState(), 2);
    // A press while the run is stopping must neither start a new run nor change the state.
    Click(dialog.StartStopButton());
    EXPECT_EQ(dialog.RunningState(), 2);
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunningState() == 0; }, 30s));
    EXPECT_NE(LogText(dialog).find(L"订单下载任务被取消"), std::wstring::npos);
    const auto sent = Sent("taobao.trades.sold.get");
    ASSERT_GT(sent.size(), soldBefore);
    // The range from 5 March 06:30 to 6 March 12:00 is requested in parts that end at midnight, so
    // the first one ends on 6 March 00:00.
    EXPECT_EQ(sent[soldBefore].at("start_created"), "2024-03-05 06:30:00");
    EXPECT_EQ(sent[soldBefore].at("status"), "WAIT_SELLER_SEND_GOODS");
    EXPECT_EQ(sent[soldBefore].at("end_created"), "2024-03-06 00:00:00");
    dialog.Destroy();
}

TEST_F(TradeDownloadDialogsTest, RangeDialogWithoutShopSaysSo)
{
    CDownloadTradesDlg dialog(
        nullptr, m_context, [this] { return m_now; }, [] { return std::vector<std::wstring>{}; });
    dialog.Show();
    PumpUntil([&] { return dialog.HasThread(); }, 2s);
    // With no shop the press must end back in the idle state with a message in the log.
    Click(dialog.StartStopButton());
    ASSERT_TRUE(PumpUntil([&] { return dialog.RunningState() == 0; }, 10s));
    EXPECT_NE(LogText(dialog).find(L"请选择要下载的店铺信息"), std::wstring::npos);
    // The run must not report a completed download as well.
    EXPECT_EQ(LogText(dialog).find(L"完成订单下载"), std::wstring::npos);
    dialog.Destroy();
}

} // namespace
} // namespace daxtest
