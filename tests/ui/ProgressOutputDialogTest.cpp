#include "ui/ProgressOutputDialog.h"

#include "common/ManualResetEvent.h"
#include "common/WindowMessages.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DStatusBar.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// An output dialog whose job is given by the test; starts at once.
class TestOutputDialog : public CProgressOutputDialog {
public:
    TestOutputDialog(bool appendAtEnd, std::function<int(TestOutputDialog&)> job)
        : CProgressOutputDialog(nullptr, appendAtEnd), m_jobBody(std::move(job))
    {
        SetStartDelay(1);
    }
    ~TestOutputDialog() override { Stop(); }
    bool prepared = false;

protected:
    void OnPrepare() override
    {
        prepared = true;
        SetTitle(L"配送发货");
    }
    int RunJob() override { return m_jobBody(*this); }

private:
    std::function<int(TestOutputDialog&)> m_jobBody;
};

// The job of the program's batch dialogs: first line, items, last line.
int ItemsJob(TestOutputDialog& dialog, int items, int result)
{
    dialog.AppendLog(L"开始处理");
    for (int i = 0; i < items; ++i) {
        if (dialog.StopEvent().Wait(0ms))
            break;
        if (i % 2)
            dialog.AppendErrorLog(L"第" + std::to_wstring(i) + L"项失败");
        else
            dialog.AppendLog(L"第" + std::to_wstring(i) + L"项成功");
    }
    std::wstring last = dialog.StopEvent().Wait(0ms) ? L"退出处理" : L"完成处理";
    dialog.AppendLog(last);
    dialog.SetStatusText(0, last);
    return result;
}

void Click(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The list item a log line becomes.
std::wstring Line(const std::wstring& text)
{
    return LogLineMarkup(text, LogSeverity::Info);
}
std::wstring ErrorLine(const std::wstring& text)
{
    return LogLineMarkup(text, LogSeverity::Error);
}

bool WaitsForClose(CProgressOutputDialog& dialog)
{
    return dialog.State() == OutputJobState::Finished &&
           dialog.StopButton()->GetLabel() == wxString(L"关闭");
}

TEST(ProgressOutputDialog, AFinishedJobClosesItselfWithOk)
{
    TestOutputDialog dialog(true, [](TestOutputDialog& d) { return ItemsJob(d, 4, 1); });
    EXPECT_EQ(dialog.GetTitle(), wxString(L"下载进度"));
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.prepared);
    EXPECT_EQ(dialog.GetTitle(), wxString(L"配送发货"));
    EXPECT_FALSE(dialog.HasThread()) << "the worker is joined when the dialog ends";
    CMarkupListCtrl* log = dialog.LogList();
    ASSERT_EQ(log->GetItemCount(), 6u);
    EXPECT_EQ(log->GetItemMarkup(0), Line(L"开始处理"));
    EXPECT_EQ(log->GetItemMarkup(2), ErrorLine(L"第1项失败"));
    EXPECT_EQ(log->GetItemMarkup(5), Line(L"完成处理"));
    EXPECT_GT(log->GetItemHeight(2), log->GetItemHeight(0)) << "error lines in the larger font";
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(L"完成处理"));
    EXPECT_EQ(dialog.ProgressBarState(), ProgressState::Normal) << "the bar is left running";
}

// Every way a job can end without closing the dialog: it waits with "关闭"
// and the button then ends it with wxID_CANCEL.
TEST(ProgressOutputDialog, JobsThatDoNotFinishLeaveTheDialogOpenForClose)
{
    struct Case {
        const char* note;
        int result;
        bool throws;
        int barState;
        const wchar_t* lastLine;
    };
    const Case cases[] = {
        {"returned 0", 0, false, ProgressState::Error, L"完成处理"},
        {"threw", 1, true, ProgressState::Error, kJobFailedLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        TestOutputDialog dialog(true, [&](TestOutputDialog& d) {
            int result = ItemsJob(d, 2, c.result);
            if (c.throws)
                throw std::runtime_error("database gone");
            return result;
        });
        daxtest::CModalDriver driver([&] {
            if (!WaitsForClose(dialog))
                return false;
            Click(dialog.StopButton());
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dialog.ProgressBarState(), c.barState);
        EXPECT_FALSE(dialog.ProgressBar()->IsShown());
        CMarkupListCtrl* log = dialog.LogList();
        const std::wstring& last = log->GetItemMarkup(log->GetItemCount() - 1);
        EXPECT_EQ(last, c.throws ? ErrorLine(c.lastLine) : Line(c.lastLine));
        if (c.throws) {
            EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(kJobFailedLine));
        }
    }
}

// Stop twice and the close box while the job runs only set the stop event;
// the job still ends by itself, and a stopped job never closes the dialog.
// "关闭" then stands where "停止" stood, though the bar beside it is gone.
TEST(ProgressOutputDialog, StopAndCloseWhileRunningOnlyAskTheJobToStop)
{
    std::atomic<bool> release{false};
    TestOutputDialog dialog(true, [&](TestOutputDialog& d) {
        d.AppendLog(L"开始");
        while (!release)
            std::this_thread::sleep_for(1ms);
        d.AppendLog(d.StopEvent().Wait(0ms) ? L"退出" : L"完成");
        return 1;
    });
    int phase = 0;
    wxRect stopPlace;
    daxtest::CModalDriver driver([&] {
        if (phase == 0 && dialog.State() == OutputJobState::Running) {
            stopPlace = dialog.StopButton()->GetRect();
            Click(dialog.StopButton());
            Click(dialog.StopButton());
            dialog.Close();
            EXPECT_TRUE(dialog.StopRequested());
            EXPECT_TRUE(dialog.IsModal()) << "the dialog stays while the job runs";
            EXPECT_EQ(dialog.StopButton()->GetLabel(), wxString(L"停止"));
            release = true;
            phase = 1;
        } else if (phase == 1 && WaitsForClose(dialog)) {
            EXPECT_EQ(dialog.StopButton()->GetRect(), stopPlace);
            Click(dialog.StopButton());
            return true;
        }
        return false;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.ProgressBarState(), ProgressState::Paused);
    EXPECT_FALSE(dialog.ProgressBar()->IsShown());
    EXPECT_EQ(dialog.LogList()->GetItemMarkup(1), Line(L"退出"));
}

// Waits, blocking the UI thread, until the worker has left the job: the
// window cannot have taken the job's end yet.
void WaitForTheWorkerToLeaveTheJob(CProgressOutputDialog& dialog)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (dialog.State() != OutputJobState::Finished && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(dialog.State(), OutputJobState::Finished);
}

// A stop or close box that arrives after the job's last line but before the
// window has shown the end (a busy machine) still only asks the job to stop:
// the window shows every line and then closes itself or waits for "关闭".
TEST(ProgressOutputDialog, AStopAtTheJobsEndNeverClosesTheWindowBeforeItShowsTheEnd)
{
    struct Case {
        const char* note;
        int result;
        bool closeBox;
        int code;
    };
    const Case cases[] = {
        {"ran to its end, stop", 1, false, wxID_OK},
        {"ran to its end, close box", 1, true, wxID_OK},
        {"returned 0, stop", 0, false, wxID_CANCEL},
        {"returned 0, close box", 0, true, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::atomic<bool> release{false};
        TestOutputDialog dialog(true, [&](TestOutputDialog& d) {
            d.AppendLog(L"开始处理");
            while (!release)
                std::this_thread::sleep_for(1ms);
            d.AppendLog(L"完成处理");
            return c.result;
        });
        bool pressed = false;
        size_t linesAtClose = 0;
        daxtest::CModalDriver driver([&] {
            if (!pressed) {
                if (dialog.State() != OutputJobState::Running)
                    return false;
                release = true;
                WaitForTheWorkerToLeaveTheJob(dialog);
                if (c.closeBox)
                    dialog.Close();
                else
                    Click(dialog.StopButton());
                pressed = true;
                return false;
            }
            if (!WaitsForClose(dialog))
                return false;
            linesAtClose = dialog.LogList()->GetItemCount();
            Click(dialog.StopButton());
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), c.code);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(driver.Done(), c.result == 0) << "the window waited for \"关闭\"";
        if (c.result == 0) {
            EXPECT_EQ(linesAtClose, 2u);
        }
        ASSERT_EQ(dialog.LogList()->GetItemCount(), 2u);
        EXPECT_EQ(dialog.LogList()->GetItemMarkup(1), Line(L"完成处理"));
    }
}

// The calls' cancel event passed on by stop or the close box is never set
// while the job is not yet asked to stop: a call it ends returns at once,
// and its job must then end, not start the next item. Seen both from the
// worker the cancel wakes and from a handler of the window's own that runs
// after the window's handlers have seen the press.
TEST(ProgressOutputDialog, TheCancelPassedOnIsSetOnlyAfterTheStop)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "stop");
        ManualResetEvent cancel;
        std::atomic<bool> stopSeenWhenWoken{false};
        TestOutputDialog dialog(true, [&](TestOutputDialog& d) {
            d.AppendLog(L"开始处理");
            if (cancel.Wait(20s))
                stopSeenWhenWoken = d.StopRequested();
            d.AppendLog(L"退出处理");
            return 1;
        });
        bool cancelledWithoutStop = false;
        auto watch = [&](wxEvent& event) {
            cancelledWithoutStop =
                cancelledWithoutStop || (cancel.IsSet() && !dialog.StopRequested());
            event.Skip();
        };
        dialog.Bind(wxEVT_CLOSE_WINDOW, watch);
        dialog.StopButton()->Bind(wxEVT_BUTTON, watch);
        dialog.AlsoSetOnStop(cancel);
        daxtest::CModalDriver driver([&] {
            if (dialog.State() != OutputJobState::Running)
                return false;
            if (closeBox)
                dialog.Close();
            else
                Click(dialog.StopButton());
            return true;
        });
        daxtest::CModalDriver closer([&] {
            if (!WaitsForClose(dialog))
                return false;
            Click(dialog.StopButton());
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_FALSE(cancelledWithoutStop);
        EXPECT_TRUE(stopSeenWhenWoken);
        EXPECT_EQ(dialog.ProgressBarState(), ProgressState::Paused);
    }
}

TEST(ProgressOutputDialog, EscapeDoesNothing)
{
    std::atomic<bool> release{false};
    TestOutputDialog dialog(true, [&](TestOutputDialog&) {
        while (!release)
            std::this_thread::sleep_for(1ms);
        return 1;
    });
    daxtest::CModalDriver driver([&] {
        if (dialog.State() != OutputJobState::Running)
            return false;
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(escape);
        EXPECT_FALSE(dialog.StopRequested());
        EXPECT_TRUE(dialog.IsModal());
        release = true;
        return true;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

TEST(ProgressOutputDialog, LogLinesShowLiterallyInWritingOrderOrNewestFirst)
{
    const std::wstring longLine(10000, L'长');
    const std::vector<std::wstring> written = {L"a < b & c > d", longLine, L"&amp;"};
    for (bool appendAtEnd : {true, false}) {
        SCOPED_TRACE(appendAtEnd ? "append at end" : "newest on top");
        TestOutputDialog dialog(appendAtEnd, [&](TestOutputDialog& d) {
            for (const auto& text : written)
                d.AppendLog(text);
            return 1;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        CMarkupListCtrl* log = dialog.LogList();
        ASSERT_EQ(log->GetItemCount(), written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            size_t item = appendAtEnd ? i : written.size() - 1 - i;
            EXPECT_EQ(log->GetItemMarkup(item), Line(written[i]));
            EXPECT_EQ(log->GetItemPlainText(item).rfind(written[i], 0), 0u) << "shown as written";
        }
        size_t first = appendAtEnd ? 0 : 2;
        EXPECT_NE(log->GetItemMarkup(first).find(L"a &lt; b &amp; c &gt; d"), std::wstring::npos);
        // The long line wraps into many rows instead of one endless row.
        size_t longItem = 1;
        EXPECT_GT(log->GetItemHeight(longItem), 4 * log->GetItemHeight(first));
        EXPECT_LT(log->GetItemHeight(first), 2 * log->GetDefaultItemHeight()) << "one row";
    }
}

// The list takes a flood a slice at a time; every line arrives, in writing
// order or newest first, across the slices.
TEST(ProgressOutputDialog, AHundredThousandLinesAllArrive)
{
    constexpr size_t kLines = 100000;
    for (bool appendAtEnd : {true, false}) {
        SCOPED_TRACE(appendAtEnd ? "append at end" : "newest on top");
        TestOutputDialog dialog(appendAtEnd, [&](TestOutputDialog& d) {
            for (size_t i = 0; i < kLines; ++i)
                d.AppendLog(std::to_wstring(i));
            return 0; // stays open for the reader
        });
        CMarkupListCtrl* log = dialog.LogList();
        daxtest::CModalDriver driver([&] {
            if (!WaitsForClose(dialog))
                return false;
            if (log->GetItemCount() < kLines) {
                EXPECT_FALSE(dialog.ShowsEveryLine());
                return false;
            }
            EXPECT_TRUE(dialog.ShowsEveryLine());
            Click(dialog.StopButton());
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        ASSERT_EQ(log->GetItemCount(), kLines);
        for (size_t item = 0; item < kLines; item += 997) {
            size_t written = appendAtEnd ? item : kLines - 1 - item;
            ASSERT_EQ(log->GetItemMarkup(item), Line(std::to_wstring(written))) << item;
        }
        EXPECT_EQ(log->GetItemMarkup(kLines - 1),
                  Line(std::to_wstring(appendAtEnd ? kLines - 1 : 0)));
    }
}

// A dialog destroyed while its job runs stops and joins the worker; the
// calls the worker queued for it are dropped.
TEST(ProgressOutputDialog, DestroyWhileRunningStopsTheJob)
{
    std::atomic<int> linesWritten{0};
    auto* dialog = new TestOutputDialog(true, [&](TestOutputDialog& d) {
        while (!d.StopEvent().Wait(0ms)) {
            d.AppendLog(L"item");
            d.SetStatusText(0, L"item");
            ++linesWritten;
        }
        return 1;
    });
    dialog->Show();
    ASSERT_TRUE(daxtest::PumpUntil([&] { return linesWritten > 50; }));
    dialog->Destroy();
    EXPECT_FALSE(dialog->HasThread());
    daxtest::PumpUntil([] { return false; }, 20ms);
}

} // namespace

namespace {

// The bar is a marquee until the job sets a range, then follows the job's
// position and steps, never leaving the range, whichever thread moves it.
TEST(ProgressOutputDialog, BarTurnsDeterminateAtTheJobsRangeAndStaysInIt)
{
    bool marqueeAtStart = false;
    TestOutputDialog dialog(false, [&](TestOutputDialog& d) {
        marqueeAtStart = !d.Progress().HasRange();
        d.SetProgressRange(10);
        d.SetProgressPos(4);
        for (int i = 0; i < 12; ++i)
            d.StepProgress();
        d.SetProgressPos(-3);
        d.SetProgressPos(25);
        return 0;
    });
    dialog.Show();
    ASSERT_TRUE(daxtest::PumpUntil([&] { return WaitsForClose(dialog); }));
    daxtest::PumpUntil([&] { return dialog.ProgressBar()->GetValue() == 10; }, 2s);
    EXPECT_TRUE(marqueeAtStart);
    EXPECT_EQ(dialog.Progress().Upper(), 10);
    EXPECT_EQ(dialog.Progress().Position(), 10);
    EXPECT_EQ(dialog.ProgressBar()->GetRange(), 10);
    EXPECT_EQ(dialog.ProgressBar()->GetValue(), 10);
    dialog.Destroy();
}

} // namespace
