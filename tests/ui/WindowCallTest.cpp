/*
 * Tests calls that worker threads make into a window, which have to run on the UI thread. Each
 * test holds the window through a link, which turns empty when the window dies, and the worker
 * side either posts a call or sends one and waits for an optional result. The test thread is the
 * UI thread, so it has to pump events before it may block on a worker's result, unless something
 * else ends the worker's wait. The status bar test uses the same route for pane texts.
 */
#include "ui/WindowCall.h"

#include "common/WindowMessages.h"
#include "common/WorkThread.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DStatusBar.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <wx/frame.h>

namespace {

using namespace std::chrono_literals;

class WindowCall : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to be in place before a worker is stopped, because Stop can then dispatch events
        // while it waits for the thread.
        InstallUiStopPump();
        m_frame = new wxFrame(nullptr, wxID_ANY, "calls");
        m_link = CWindowLink::Create(m_frame);
    }
    void TearDown() override
    {
        // A test may have deleted the frame itself. The link tells whether it still exists, so it
        // is not destroyed twice.
        if (m_link->Get())
            m_frame->Destroy();
        daxtest::PumpUntil([] { return false; }, 1ms);
    }
    wxFrame* m_frame = nullptr;
    WindowLinkPtr m_link;
};

TEST_F(WindowCall, SendFromAWorkerRunsOnTheUiThreadAndReturnsTheResult)
{
    std::thread::id ranOn;
    // The explicit policy forces a real thread. A deferred task would run on the test thread and
    // never cross threads.
    auto result = std::async(std::launch::async, [&] {
        return SendToWindow(
            m_link,
            [&](wxWindow& window) {
                ranOn = std::this_thread::get_id();
                return &window == m_frame ? 42L : 0L;
            },
            nullptr);
    });
    // Pumps until the result is ready; calling get first would block the very thread that has to
    // run the call.
    ASSERT_TRUE(
        daxtest::PumpUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }));
    EXPECT_EQ(result.get(), 42L);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WindowCall, OnTheUiThreadSendRunsAtOnce)
{
    // Nothing pumps events here, so a call that was queued and waited for would never return.
    EXPECT_EQ(SendToWindow(
                  m_link, [](wxWindow&) { return 5L; }, nullptr),
              5L);
}

TEST_F(WindowCall, CallsQueuedForADestroyedWindowAreDropped)
{
    bool ran = false;
    std::promise<std::optional<long>> sent;
    std::thread worker([&] {
        PostToWindow(m_link, [&](wxWindow&) { ran = true; });
        sent.set_value(SendToWindow(
            m_link,
            [&](wxWindow&) {
                ran = true;
                return 1L;
            },
            nullptr));
    });
    auto future = sent.get_future();
    // Destroy the window while both calls wait in the queue.
    while (!wxTheApp->HasPendingEvents())
        std::this_thread::sleep_for(1ms);
    // Deletes the window immediately, where Destroy would put the deletion off until events are
    // processed and the queued call could still run first.
    delete m_frame;
    ASSERT_TRUE(
        daxtest::PumpUntil([&] { return future.wait_for(0ms) == std::future_status::ready; }));
    worker.join();
    // The waiting sender is released with an empty result, which differs from a call that ran and
    // returned 0.
    EXPECT_FALSE(future.get().has_value()) << "the window is gone";
    EXPECT_FALSE(ran);
    m_frame = nullptr;
}

TEST_F(WindowCall, SendWaitEndsWhenStopIsSetAndTheCallStillRunsLater)
{
    CStopEvent stop;
    bool ran = false;
    auto result = std::async(std::launch::async, [&] {
        return SendToWindow(
            m_link,
            [&ran](wxWindow&) {
                ran = true;
                return 1L;
            },
            &stop);
    });
    // Events are deliberately not pumped, so the call cannot have run and the sender must still be
    // waiting.
    EXPECT_EQ(result.wait_for(20ms), std::future_status::timeout) << "waits for the UI thread";
    stop.Set();
    EXPECT_FALSE(result.get().has_value());
    // The call writes to a local variable of this test, so it has to run before the test returns.
    daxtest::PumpUntil([&] { return ran; });
    EXPECT_TRUE(ran) << "the posted call owns its data and may still run";
}

// A worker blocked in a synchronous call to the window while the UI thread
// stops it: Stop keeps dispatching, so the call runs and the join ends.
TEST_F(WindowCall, StopWhileTheWorkerWaitsInACallToTheWindowDoesNotDeadlock)
{
    struct Sender : CWorkThread {
        WindowLinkPtr link;
        std::promise<void> sending;
        std::optional<long> answer;
        // Stops the thread in the derived destructor, before the link, promise and answer that
        // DoWork uses are destroyed.
        ~Sender() override { Stop(); }
        void DoWork(std::uintptr_t, std::uint32_t, void*) override
        {
            sending.set_value();
            // No stop event: only the pumping Stop can get this through.
            answer = SendToWindow(
                link, [](wxWindow&) { return 9L; }, nullptr);
        }
    } worker;
    worker.link = m_link;
    ASSERT_TRUE(worker.StartThread());
    worker.PostJob(WorkKey::Start);
    // Waits until DoWork has started, so that Stop meets a worker at or just before its call and
    // not an unstarted job.
    worker.sending.get_future().wait();
    worker.Stop();
    EXPECT_FALSE(worker.HasThread());
    // Read only after Stop has joined the thread, so there is no race on the value.
    EXPECT_EQ(worker.answer, 9L);
    worker.Stop();
}

TEST_F(WindowCall, StatusBarPaneTextFromAWorker)
{
    auto* bar = new CDStatusBar(m_frame);
    bar->SetFieldsCount(2);
    CStopEvent stop;
    auto done = std::async(std::launch::async, [&] {
        bar->SetPaneTextFromAnyThread(1, L"完成 3 条", &stop);
        // The bar has two panes, so index 7 names none. The send still has to finish, otherwise
        // the worker would never become ready.
        SendWindowMessage(bar->Link(), WindowMessage::SetStatusPaneText, 7, 0, L"no such pane",
                          &stop);
    });
    ASSERT_TRUE(
        daxtest::PumpUntil([&] { return done.wait_for(0ms) == std::future_status::ready; }));
    EXPECT_EQ(bar->GetStatusText(1), wxString(L"完成 3 条"));

    bar->SetStatusText("old", 0);
    // The first number is the pane index. Delivered directly, the message takes effect before the
    // call returns, so no pumping is needed.
    CWindowMessageEvent clear(WindowMessage::SetStatusPaneText, 0, 0, L"");
    EXPECT_EQ(DeliverWindowMessage(*bar, clear), 0);
    EXPECT_TRUE(bar->GetStatusText(0).empty()) << "an empty text clears the pane";
}

} // namespace
