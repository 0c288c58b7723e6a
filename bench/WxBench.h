#pragma once

// Window benchmarks: a started wx application without a main loop, and the
// dispatch loop that waits for a window's work while it measures how long
// one round kept the UI thread busy.

#include "platform/MemoryAllocator.h"
#include "ui/WindowCall.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>

namespace daxbench {

/// Dispatches the loop's events until done(); the longest round.
inline std::chrono::steady_clock::duration DispatchUntil(wxGUIEventLoop& loop,
                                                         const std::function<bool()>& done)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    while (!done()) {
        const auto start = Clock::now();
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(1);
        longest = std::max(longest, Clock::now() - start);
    }
    return longest;
}

/// A list frame filling a shown top window of the size the workspaces give
/// it; destroying `top` ends both.
template <class Frame> Frame* ShowInTopWindow(wxFrame*& top)
{
    top = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
    auto* frame = new Frame;
    frame->CreateFrame(top, wxID_ANY);
    top->SetSizer(new wxBoxSizer(wxVERTICAL));
    top->GetSizer()->Add(frame, 1, wxEXPAND);
    top->Show();
    top->Layout();
    return frame;
}

/// wx started for a window benchmark's main: an application object that does
/// nothing on its own, no event loop (the benchmarks pump), and wx stopped
/// again when the session ends.
class WxBenchSession {
public:
    WxBenchSession(int& argc, char** argv)
    {
        // As the application does at start: its list loads are what is measured.
        TuneMemoryAllocator();
        wxApp::SetInstance(new BenchApp);
        m_started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (m_started)
            InstallUiStopPump();
    }
    ~WxBenchSession()
    {
        if (m_started)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    WxBenchSession(const WxBenchSession&) = delete;
    WxBenchSession& operator=(const WxBenchSession&) = delete;

    bool Started() const { return m_started; }

private:
    class BenchApp : public wxApp {
    public:
        bool OnInit() override { return true; }
    };
    bool m_started = false;
};

/// The body of a window benchmark's main: runs the benchmarks inside a
/// started application, then `cleanUp`, then ends the application.
inline int RunBenchmarksInWxApp(int argc, char** argv, const std::function<void()>& cleanUp = {})
{
    benchmark::Initialize(&argc, argv);
    WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp)
        cleanUp();
    return 0;
}

} // namespace daxbench
