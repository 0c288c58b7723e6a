/*
 * Runs CProgressDlg modally with jobs supplied as lambdas and checks how each ending shows: closed
 * by itself with wxID_OK, or left open until a press of the close button ends it with wxID_CANCEL.
 * ShowModal blocks the test, so a CModalDriver callback watches from inside the modal loop,
 * returning false until the awaited state is reached and true once it has acted. Jobs run on a
 * worker thread, so the flags they share with the callback are atomic.
 */
#include "ui/ProgressDlg.h"

#include "common/WindowMessages.h"
#include "tests/ui/UiTestPump.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

class TestProgressDlg : public CProgressDlg {
public:
    TestProgressDlg(long long range, std::function<int(TestProgressDlg&)> job)
        : CProgressDlg(L"更新订单", range, nullptr), m_job(std::move(job))
    {
    }
    // Stops here, not only in the base: m_job and this RunJob override are gone once this
    // destructor ends, and a running worker still needs both.
    ~TestProgressDlg() override { Stop(); }
    using CProgressDlg::AllowStop;
    using CProgressDlg::StopRequest;

protected:
    int RunJob() override { return m_job(*this); }

private:
    std::function<int(TestProgressDlg&)> m_job;
};

void TryToClose(CProgressDlg& dialog)
{
    // ProcessEvent handles the click before returning, so callers can check its effect at once.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(dialog.CloseButton());
    dialog.CloseButton()->GetEventHandler()->ProcessEvent(click);
    dialog.Close();
}

TEST(ProgressDlg, CannotBeClosedWhileBusyAndClosesItselfOnSuccess)
{
    // Declared before the dialog and so destroyed after it, since the job reads it by reference.
    std::atomic<bool> release{false};
    TestProgressDlg dialog(10, [&](TestProgressDlg& d) {
        d.SetProgressPos(3);
        while (!release)
            std::this_thread::sleep_for(1ms);
        return 1;
    });
    daxtest::CModalDriver driver([&] {
        // A bar at 3 proves that the job is running and its position has reached the window.
        if (dialog.ProgressBar()->GetValue() != 3)
            return false;
        EXPECT_TRUE(dialog.IsBusy());
        TryToClose(dialog);
        EXPECT_TRUE(dialog.IsModal()) << "no button closes a busy dialog";
        release = true;
        return true;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_FALSE(dialog.HasThread());
}

TEST(ProgressDlg, AFailedJobLeavesItOpenForClose)
{
    struct Case {
        const char* note;
        bool throws;
        int barState;
    };
    // Both endings give wxID_CANCEL; only the exception turns the bar to Error.
    const Case cases[] = {
        {"returned 0", false, ProgressState::Normal},
        {"threw: a failure, not a success", true, ProgressState::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        TestProgressDlg dialog(0, [&](TestProgressDlg&) -> int {
            if (c.throws)
                throw std::runtime_error("disk full");
            return 0;
        });
        daxtest::CModalDriver driver([&] {
            if (dialog.IsBusy())
                return false;
            // Let the job's end notification arrive before closing.
            wxTheApp->ProcessPendingEvents();
            TryToClose(dialog);
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dialog.ProgressBarState(), c.barState);
    }
}

TEST(ProgressDlg, AStoppableJobIsStoppedByCloseAndEndsCancelled)
{
    struct Case {
        const char* note;
        int result; ///< what the stopped job returns
    };
    // Once stopped, even a job returning 1 ends with wxID_CANCEL.
    const Case cases[] = {{"returns success", 1}, {"returns failure", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::atomic<int> steps{0};
        TestProgressDlg dialog(10, [&](TestProgressDlg& d) {
            while (!d.StopRequest().IsSet()) {
                ++steps;
                std::this_thread::sleep_for(1ms);
            }
            return c.result;
        });
        dialog.AllowStop();
        EXPECT_EQ(dialog.CloseButton()->GetLabel(), wxString(L"取消"));
        daxtest::CModalDriver driver([&] {
            // One step first, so that the stop meets a running job.
            if (steps == 0)
                return false;
            TryToClose(dialog);
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(driver.Done());
        EXPECT_FALSE(dialog.IsBusy());
        EXPECT_EQ(dialog.CloseButton()->GetLabel(), wxString(L"关闭"));
    }
}

TEST(ProgressDlg, RangeIsClampedAndSetFromTheJob)
{
    // Zero and below become 0, a marquee; 200 is kept; 70000 is cut to 65535.
    const std::pair<long long, int> ranges[] = {{0, 0}, {-1, 0}, {200, 200}, {70000, 65535}};
    for (auto [asked, taken] : ranges) {
        SCOPED_TRACE(asked);
        TestProgressDlg dialog(asked, [](TestProgressDlg&) { return 1; });
        EXPECT_EQ(dialog.Range(), taken);
        EXPECT_EQ(dialog.IsMarquee(), taken == 0);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    }

    // The same limit applies when the job itself turns a marquee into a measured bar.
    TestProgressDlg dialog(0, [](TestProgressDlg& d) {
        d.SetProgressRange(70000);
        d.SetProgressPos(500);
        return 1;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Range(), 65535);
    EXPECT_EQ(dialog.ProgressBar()->GetRange(), 65535);
    EXPECT_EQ(dialog.ProgressBar()->GetValue(), 500);
}

} // namespace
