#pragma once

// Window benchmarks: a started wx application without a main loop, and the
// dispatch loop that waits for a window's work while it measures how long
// one round kept the UI thread busy.

#include "ui/WindowCall.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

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

/// The body of a window benchmark's main: runs the benchmarks inside a
/// started application, then `cleanUp`, then ends the application.
inline int RunBenchmarksInWxApp(int argc, char** argv, const std::function<void()>& cleanUp = {})
{
    class BenchApp : public wxApp {
    public:
        bool OnInit() override { return true; }
    };
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    InstallUiStopPump();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp)
        cleanUp();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

} // namespace daxbench
