/*
 * Runs a batch-print dialog with scripted hooks and checks when a job closes the window, when it
 * stays open and which buttons it leaves enabled. CScriptedBatchPrint stands in for Prepare,
 * LoadRows and RunPrintJob, and takes its results from fields that each test sets before
 * ShowModal. ShowModal blocks, so a CSteps made beforehand does the clicking from inside the modal
 * loop, each step waiting for the state it needs. What the steps record is compared after
 * ShowModal has returned.
 */
#include "printing/ui/BatchPrintDialog.h"

#include "tests/ui/UiTestPump.h"
#include "ui/DReportCtrl.h"
#include "ui/DStatusBar.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <wx/button.h>

using daxtest::CModalDriver;

namespace {

/// A batch print whose job the test scripts: each job returns the next
/// result (1 when the script ran out), -1 throws, and a held job waits until
/// the test lets it go.
class CScriptedBatchPrint : public CBatchPrintDialog {
public:
    // 0 refuses: ShowModal then returns wxID_CANCEL with no grid made and LoadRows not called.
    int m_prepare = 1;
    // 1 lets the first job start by itself; 0 leaves the window open with no job run.
    int m_loadRows = 1;
    std::vector<int> m_results;
    // Atomic because the test clears it on the UI thread while the worker polls it.
    std::atomic<bool> m_hold{false};
    std::vector<int> m_resumeFlags; ///< worker writes, test reads after the job
    bool m_rowsLoaded = false;

protected:
    int Prepare() override { return m_prepare; }
    int LoadRows() override
    {
        m_rowsLoaded = true;
        return m_loadRows;
    }
    // Records the flag first, so the size of m_resumeFlags less one is this job's index in the
    // script.
    int RunPrintJob(int resume) override
    {
        m_resumeFlags.push_back(resume);
        // A pause request does not end the wait, so the test decides when a paused job returns.
        // The closing event does end it, or closing the window would leave the worker waiting
        // here.
        while (m_hold.load() && !ClosingEvent().IsSet())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const size_t job = m_resumeFlags.size() - 1;
        // With {0, 1, 1}, job 0 returns 0 and jobs 1 and 2 return 1; a job 3 would be past the end
        // and return 1 too.
        const int result = job < m_results.size() ? m_results[job] : 1;
        if (result < 0)
            throw std::runtime_error("printer on fire");
        return result;
    }
};

// Handles the click before returning, so the caller can check its effect on the next line. A
// failed ASSERT leaves only this function; the calling step goes on.
void Click(CBatchPrintDialog& dialog, int id)
{
    wxButton* button = dialog.GetButton(id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// Pause, Reprint, Resume enabled.
std::vector<bool> ButtonStates(const CBatchPrintDialog& dialog)
{
    // Steps index this order: [1] is Reprint and [2] is Resume.
    return {dialog.GetButton(CBatchPrintDialog::kPauseId)->IsEnabled(),
            dialog.GetButton(CBatchPrintDialog::kReprintId)->IsEnabled(),
            dialog.GetButton(CBatchPrintDialog::kResumeId)->IsEnabled()};
}

/// A job runs and the worker has switched the buttons for it.
bool IsRunning(const CBatchPrintDialog& dialog)
{
    // The state alone is not enough: a step that clicked Pause before the button was enabled would
    // fail in Click.
    return dialog.GetJobState() == CBatchPrintDialog::Running &&
           dialog.GetButton(CBatchPrintDialog::kPauseId)->IsEnabled();
}

/// Steps of a modal run, taken in order once each one's condition holds.
class CSteps {
public:
    using Step = std::pair<std::function<bool()>, std::function<void()>>;
    explicit CSteps(std::vector<Step> steps)
        : m_steps(std::move(steps)), m_driver([this] {
              while (m_next < m_steps.size() && m_steps[m_next].first()) {
                  // The index moves on before the action runs, so a poll that arrives while the
                  // action handles events cannot take the same step twice.
                  m_steps[m_next++].second();
              }
              return m_next == m_steps.size();
          })
    {
    }
    size_t Taken() const { return m_next; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    // Declared last: its callback reads m_steps and m_next through this, so they must be built
    // before it and destroyed after it.
    CModalDriver m_driver;
};

TEST(BatchPrintDialogTest, ASuccessfulJobClosesWithOkAfterTheRowsLoaded)
{
    CScriptedBatchPrint dialog;
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(dialog.m_rowsLoaded);
    EXPECT_EQ(dialog.m_resumeFlags, (std::vector<int>{0}));
    EXPECT_EQ(dialog.GetJobState(), CBatchPrintDialog::Finished);
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("打印任务栏"));
    EXPECT_EQ(dialog.GetId(), 332);
    EXPECT_NE(dialog.FindWindow(CBatchPrintDialog::kGridId), nullptr);
}

TEST(BatchPrintDialogTest, ARefusedPrepareCancelsWithoutRows)
{
    CScriptedBatchPrint dialog;
    dialog.m_prepare = 0;
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.GetGrid(), nullptr);
    EXPECT_FALSE(dialog.m_rowsLoaded);
    EXPECT_TRUE(dialog.m_resumeFlags.empty());
}

TEST(BatchPrintDialogTest, CloseDuringAJobPausesThenResumeRunsAgainAndEndsWithOk)
{
    CScriptedBatchPrint dialog;
    // Keeps the first job running until Close has been clicked; otherwise it could succeed and end
    // the dialog first.
    dialog.m_hold = true;
    std::vector<bool> running, paused;
    CSteps steps({
        {[&] { return IsRunning(dialog); },
         [&] {
             running = ButtonStates(dialog);
             Click(dialog, CBatchPrintDialog::kCloseId);
             EXPECT_TRUE(dialog.IsModal()) << "Close only pauses a running job";
             EXPECT_TRUE(dialog.IsPauseRequested());
             // The job now returns 1, a success, so only the earlier pause keeps the window open.
             dialog.m_hold = false;
         }},
        {[&] { return dialog.GetJobsFinished() == 1 && ButtonStates(dialog)[2]; },
         [&] {
             paused = ButtonStates(dialog);
             EXPECT_TRUE(dialog.IsModal()) << "a paused job keeps the dialog open";
             Click(dialog, CBatchPrintDialog::kResumeId);
         }},
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(steps.Taken(), 2u);
    EXPECT_EQ(running, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(paused, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(dialog.m_resumeFlags, (std::vector<int>{0, 1}))
        << "the resumed job is not stopped by the earlier pause";
}

TEST(BatchPrintDialogTest, AFailedJobStaysOpenReprintStartsOverPauseKeepsItOpen)
{
    CScriptedBatchPrint dialog;
    // Job 0 fails, job 1 succeeds after a pause, and job 2 succeeds without one and closes the
    // window.
    dialog.m_results = {0, 1, 1};
    CSteps steps({
        {[&] { return dialog.GetJobsFinished() == 1 && ButtonStates(dialog)[1]; },
         [&] {
             EXPECT_TRUE(dialog.IsModal());
             // Set before the click, so the new job cannot finish before the next step sees it
             // running.
             dialog.m_hold = true;
             Click(dialog, CBatchPrintDialog::kReprintId);
         }},
        {[&] { return IsRunning(dialog); },
         [&] {
             Click(dialog, CBatchPrintDialog::kPauseId);
             dialog.m_hold = false;
         }},
        {[&] { return dialog.GetJobsFinished() == 2 && ButtonStates(dialog)[1]; },
         [&] {
             EXPECT_TRUE(dialog.IsModal()) << "success after a pause does not close";
             Click(dialog, CBatchPrintDialog::kReprintId);
         }},
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // Reprint passes 0 even after a paused job; only Resume passes 1.
    EXPECT_EQ(dialog.m_resumeFlags, (std::vector<int>{0, 0, 0}));
}

TEST(BatchPrintDialogTest, AnExceptionCountsAsFailureShownInTheStatusBar)
{
    CScriptedBatchPrint dialog;
    dialog.m_results = {-1};
    wxString status;
    CSteps steps({
        {[&] { return dialog.GetJobsFinished() == 1 && ButtonStates(dialog)[1]; },
         [&] {
             // Read while the window is still open, before Close ends the modal run.
             status = dialog.GetStatusBar()->GetStatusText(0);
             EXPECT_TRUE(dialog.IsModal());
             dialog.Close();
         }},
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(status, wxString::FromUTF8("打印出错：printer on fire"));
}

TEST(BatchPrintDialogTest, RowsThatStartNoJobLeaveReprintAndEscapeDoesNotClose)
{
    CScriptedBatchPrint dialog;
    dialog.m_loadRows = 0;
    std::vector<bool> states;
    CSteps steps({
        {[&] { return dialog.m_rowsLoaded; },
         [&] {
             states = ButtonStates(dialog);
             wxKeyEvent escape(wxEVT_CHAR_HOOK);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(dialog.GetGrid());
             // The key goes to the grid, as if it had the focus, and travels up to the dialog,
             // where wxWidgets would normally turn Esc into a cancel.
             dialog.GetGrid()->GetEventHandler()->ProcessEvent(escape);
             EXPECT_TRUE(dialog.IsModal()) << "Esc does not close the dialog";
             Click(dialog, CBatchPrintDialog::kCloseId);
         }},
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(dialog.m_resumeFlags.empty());
}

} // namespace
