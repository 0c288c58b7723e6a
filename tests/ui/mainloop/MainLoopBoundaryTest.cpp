/*
 * Runs the real main loop and throws out of event handlers, timers and queued calls, to check that
 * each exception ends at the application object as a log entry and, unless a box is already open,
 * one failure box. The box is replaced by a callback, so no test waits for a user. Every loop also
 * has a deadline timer. The file brings its own main, because the application object must exist
 * before the first test.
 */
#include "db/CppSQLite3.h"
#include "tests/support/LogCapture.h"
#include "ui/GuardedApp.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <stdexcept>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

namespace {

// The cast holds because main installs a CGuardedApp before any test runs.
CGuardedApp& App()
{
    return *static_cast<CGuardedApp*>(wxTheApp);
}

// A frame whose button, timer and CallAfter throw, as a faulty handler of a
// real window does.
TEST(MainLoopBoundaryTest, ThrowsFromAHandlerATimerAndACallAfterAreToldAndTheLoopGoesOn)
{
    daxtest::LogCapture log;
    std::vector<wxString> boxes;
    App().SetFailureBox([&](const wxString& text) { boxes.push_back(text); });

    auto* frame = new wxFrame(nullptr, wxID_ANY, "boundary");
    auto* button = new wxButton(frame, wxID_ANY, wxString::FromUTF8("保存"));
    button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { throw std::runtime_error("button broke"); });
    wxTimer failing(frame);
    frame->Bind(wxEVT_TIMER, [](wxTimerEvent&) { throw std::runtime_error("timer broke"); });
    frame->Show();

    bool answered = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Four failures are due: two queued calls, the button click and the timer. Until all have
        // been told, the watch just ticks again.
        if (boxes.size() < 4)
            return;
        // Stopped first, so that the closing call is queued only once.
        watch.Stop();
        // The loop still runs queued calls after the three failures.
        frame->CallAfter([&] {
            answered = true;
            wxTheApp->ExitMainLoop();
        });
    });
    // If a failure gets lost, this ends the loop after 20 seconds with answered still false, and
    // the test fails instead of hanging.
    wxTimer deadline;
    deadline.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });

    frame->CallAfter([] { throw std::logic_error("later broke"); });
    frame->CallAfter([] { throw CppSQLite3Exception(SQLITE_BUSY, "database is locked"); });
    frame->CallAfter([button] {
        // The toolkit's own click signal, as a seller's click arrives.
        g_signal_emit_by_name(button->GetHandle(), "clicked");
    });
    failing.StartOnce(20);
    watch.Start(10);
    deadline.StartOnce(20000);
    wxTheApp->MainLoop();

    EXPECT_TRUE(answered);
    // Timers and queued calls have no fixed order between them, so the texts are sorted before
    // comparing.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<wxString>{wxString::FromUTF8("操作失败：button broke"),
                                            wxString::FromUTF8("操作失败：database is locked"),
                                            wxString::FromUTF8("操作失败：later broke"),
                                            wxString::FromUTF8("操作失败：timer broke")}));
    EXPECT_TRUE(log.Contains("while handling wxCommandEvent"));
    EXPECT_TRUE(log.Contains("from wxButton: button broke"));
    EXPECT_TRUE(log.Contains("while handling wxTimerEvent"));
    EXPECT_TRUE(log.Contains(": timer broke"));
    EXPECT_TRUE(log.Contains(": later broke"));
    frame->Destroy();
}

TEST(MainLoopBoundaryTest, AThrowWhileItsBoxIsOpenIsLoggedWithoutASecondBox)
{
    daxtest::LogCapture log;
    int boxes = 0;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "boundary");
    App().SetFailureBox([&](const wxString&) {
        ++boxes;
        // The box's own loop meets the next failure.
        wxGUIEventLoop nested;
        // An int has no message to show, hence "unknown exception" in the log. It is queued ahead
        // of the Exit call, so it is thrown while the nested loop still runs and the first box
        // counts as open.
        frame->CallAfter([] { throw 7; });
        frame->CallAfter([&nested] { nested.Exit(); });
        nested.Run();
        // Queued only after the nested loop has ended, so it is the main loop that runs it and
        // stops.
        frame->CallAfter([] { wxTheApp->ExitMainLoop(); });
    });
    wxTimer deadline;
    deadline.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    deadline.StartOnce(20000);
    frame->CallAfter([] { throw std::runtime_error("first"); });
    wxTheApp->MainLoop();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(log.Contains(": first"));
    EXPECT_TRUE(log.Contains(": unknown exception"));
    frame->Destroy();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it is answered before wx starts.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Set before wxEntryStart, which uses an existing instance instead of creating its own.
    wxApp::SetInstance(new CGuardedApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start wx (no display?)\n");
        return 1;
    }
    // Kept in a variable, because wx has to be shut down before the result is returned.
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
