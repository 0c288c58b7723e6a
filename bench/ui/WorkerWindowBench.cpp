// Worker-to-window hand-offs and a flooded output dialog, measured on a real
// display (Xvfb). Own main(): wx must be running before the benchmarks.

#include "bench/WxBenchSession.h"
#include "ui/ProgressOutputDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/weakref.h>

namespace {

using Clock = std::chrono::steady_clock;

// Dispatches events until done(); returns the longest time one dispatch round
// kept the UI thread busy once measuring() holds.
Clock::duration PumpUntil(
    const std::function<bool()>& done, const std::function<bool()>& measuring = [] { return true; })
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activator(&loop);
    Clock::duration longest{};
    while (!done()) {
        auto start = Clock::now();
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(1);
        if (measuring())
            longest = std::max(longest, Clock::now() - start);
    }
    return longest;
}

void BM_SynchronousHandOffs(benchmark::State& state)
{
    const int calls = static_cast<int>(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    WindowLinkPtr link = CWindowLink::Create(frame);
    for (auto _ : state) {
        std::atomic<bool> finished{false};
        long sum = 0;
        std::thread worker([&] {
            for (int i = 0; i < calls; ++i)
                sum += SendToWindow(
                           link, [](wxWindow&) { return 1L; }, nullptr)
                           .value_or(0);
            finished = true;
            wxWakeUpIdle();
        });
        PumpUntil([&] { return finished.load(); });
        worker.join();
        if (sum != calls)
            state.SkipWithError("lost hand-offs");
    }
    state.SetItemsProcessed(state.iterations() * calls);
    frame->Destroy();
}
BENCHMARK(BM_SynchronousHandOffs)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

class FloodDialog : public CProgressOutputDialog {
public:
    // The usual 200 ms start delay: the window is on screen before lines come.
    FloodDialog(int lines, bool appendAtEnd)
        : CProgressOutputDialog(nullptr, appendAtEnd), m_lines(lines)
    {
    }
    ~FloodDialog() override { Stop(); }
    std::atomic<bool> done{false};

protected:
    int RunJob() override
    {
        AppendLog(L"开始");
        for (int i = 0; i < m_lines; ++i)
            AppendLog(L"第" + std::to_wstring(i) + L"项 订单已更新");
        AppendLog(L"完成");
        SetStatusText(0, L"完成");
        done = true;
        return 0; // stay open, so the list is still drawn after the flood
    }

private:
    int m_lines;
};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Arguments: lines, append at end (0: newest on top). The longest block is
// taken while the lines arrive; closing the dialog (freeing every parsed
// line) is counted apart.
void BM_OutputDialogFlood(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    double longestMs = 0;
    double closeMs = 0;
    for (auto _ : state) {
        auto* dialog = new FloodDialog(lines, state.range(1) != 0);
        dialog->Show();
        auto longest = PumpUntil(
            [&] { return dialog->done && dialog->LogList()->GetItemCount() == size_t(lines) + 2; });
        longestMs = std::max(longestMs, Milliseconds(longest));
        state.PauseTiming();
        wxWeakRef<wxWindow> open(dialog);
        dialog->Destroy();
        closeMs = std::max(closeMs, Milliseconds(PumpUntil([&] { return !open; })));
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.counters["close_ui_block_ms"] = closeMs;
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_OutputDialogFlood)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    InstallUiStopPump();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
