// How long the UI thread is kept busy at a time (the longest dispatch round)
// while CGiftExportSVDlg exports 50,000 gift parcels of the encrypted gift
// database with the default template, from opening until it closes itself.
// On a real display (Xvfb); own main(): wx must run before the benchmarks.
//   xvfb-run -a build/bench/goods/dax_giftexport_ui_bench
// Target: longest_ui_block_ms below 100.

#include "bench/WxBench.h"
#include "bench/goods/GiftParcelFixture.h"
#include "common/TextConversion.h"
#include "goods/ui/GiftExportSVDlg.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <wx/evtloop.h>

namespace {

using Clock = std::chrono::steady_clock;

daxbench::GiftParcelFixture& Data()
{
    static daxbench::GiftParcelFixture fixture("dax-gift-export-ui-bench");
    return fixture;
}

void BM_GiftExportDialogUiBlock(benchmark::State& state)
{
    auto& data = Data();
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new CGiftExportSVDlg(
            nullptr, L"导出信息", Utf8ToWide((data.folder / "export.csv").string()), data.ids);
        dialog->SetDatabase(&data.db);
        dialog->SetTemplatePath(data.folder / "giftexportcsv.xml");
        bool told = false;
        dialog->SetMessageFunction([&](const wxString&, const wxString&, long) { told = true; });
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        state.ResumeTiming();

        const auto start = Clock::now();
        dialog->Show(); // loads the template and starts the job
        Clock::duration longest = Clock::now() - start;
        longest = std::max(longest, daxbench::DispatchUntil(loop, [&] {
                               return told || (!dialog->IsBusy() && !dialog->IsShown());
                           }));

        state.PauseTiming();
        if (told)
            state.SkipWithError("the export failed");
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        dialog->Destroy();
        for (int i = 0; i < 20; ++i) {
            wxTheApp->ProcessPendingEvents();
            loop.DispatchTimeout(1);
        }
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * daxbench::kGiftParcels);
}
BENCHMARK(BM_GiftExportDialogUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv);
}
