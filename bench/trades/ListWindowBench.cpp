// The list windows of the trade and waybill-printing workspaces loading a
// waiting-to-ship search of 50,000 rows from the encrypted trade database,
// from the load request to the final populate (the grouped list grouping
// all along), on a real display:
//   xvfb-run -a build/bench/trades/dax_trades_ui_bench
// Counter: the longest time one dispatch round kept the UI thread busy.

#include "bench/WxBench.h"
#include "bench/trades/ListBenchDB.h"
#include "trades/ui/GroupOrderReportFrame.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderReportFrame.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/DReportDBViewBase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

using Clock = std::chrono::steady_clock;
using daxbench::kListTrades;

// The load has ended once this many records are in and the empty text
// says nothing more was found; rows counts the rows the grid then shows
// (0: any number).
template <class Frame, class Search>
void LoadList(benchmark::State& state, const Search& search, size_t rows)
{
    CUserTradeDB& db = daxbench::ListBenchDB();
    SetListWindowServices(ListWindowServicesOn(db));
    const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDReportDBViewBase::SharedRowCounter() = 0;
        wxFrame* top = nullptr;
        auto* frame = daxbench::ShowInTopWindow<Frame>(top);
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        // The detail view's browser engine settles before the load starts.
        const auto settled = Clock::now() + std::chrono::milliseconds(500);
        daxbench::DispatchUntil(loop, [&] { return Clock::now() >= settled; });
        CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
        state.ResumeTiming();

        const auto start = Clock::now();
        frame->LoadRows(search);
        const Clock::duration request = Clock::now() - start;
        const Clock::duration longest =
            std::max(request, daxbench::DispatchUntil(loop, [&] {
                         const auto& core = grid.GetCore();
                         return core.GetRecords().size() == size_t(kListTrades) &&
                                (rows == 0 || core.GetRows().size() == rows) &&
                                !core.GetRows().empty() && grid.GetEmptyGridText() == nothingFound;
                     }));

        state.PauseTiming();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        top->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    SetListWindowServices(DefaultListWindowServices());
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kListTrades);
}

void BM_TradeListLoad(benchmark::State& state)
{
    LoadList<CTradeReportFrame>(state, daxbench::WaitingToShipSearch(0), kListTrades);
}
BENCHMARK(BM_TradeListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OrderListLoad(benchmark::State& state)
{
    LoadList<COrderReportFrame>(state, daxbench::WaitingToShipSearch(1), kListTrades);
}
BENCHMARK(BM_OrderListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GroupOrderListLoad(benchmark::State& state)
{
    LoadList<CGroupOrderReportFrame>(state, daxbench::WaitingToPrintSearch(), 0);
}
BENCHMARK(BM_GroupOrderListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        daxbench::ListBenchDB().close();
        std::filesystem::remove_all(DatabaseRootFolder());
    });
}
