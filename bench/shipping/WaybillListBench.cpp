// The editable waybill list with 10,000 rows on a real display (Xvfb):
//   xvfb-run -a build/bench/shipping/dax_waybill_list_bench
// Loading the file, remapping a column, toggling the title row and sending
// every row at the loopback relay, each with the longest time one round of
// the UI thread's events took (at most 100 ms each). Own main(): wx must be
// running before the benchmarks.

#include "bench/WxBench.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "shipping/ui/LogisticsRecord.h"
#include "shipping/ui/LogisticsSendFromCSVDlg.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

using Clock = std::chrono::steady_clock;
using Dlg = CLogisticsSendFromCSVDlgBase;
// Sets the rows of the CSV file and the trades in the database together, so each line has a trade
// to send.
constexpr int kRows = 10000;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Writes the database rows and the CSV in one loop, so that line and trade cannot drift apart.
// Each trade has a single unsent sub-order without a refund.
struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-waybill-list-bench")
    {
        std::string sql = "begin transaction;";
        std::ofstream csv(folder / "rows.csv", std::ios::binary);
        // The title row fixes the column positions: 0 is the waybill number, 1 the order number
        // and 2 the sub-order number. The remapping below relies on them.
        csv << "快递单号,订单号,子订单号\r\n";
        for (int row = 0; row < kRows; ++row) {
            // 19 digits, still within a signed 64-bit integer. Row 12 gives 4000000000000000012,
            // and its sub-order is that text with a 0 appended.
            const std::string tid = std::to_string(4000000000000000000LL + row);
            sql += "insert into trade(tid,seller_nick,status) values('" + tid +
                   "','店铺','WAIT_SELLER_SEND_GOODS');insert into tradeorder(tid,oid,status,"
                   "refund_status) values('" +
                   tid + "','" + tid + "0','WAIT_SELLER_SEND_GOODS','NO_REFUND');";
            csv << "YT" << row << "," << tid << "," << tid << "0\r\n";
        }
        if (db.ExecDML(sql + "commit;") < 0)
            std::abort();
    }
};

World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

/// Times one call made on the UI thread: the whole call blocks it.
double TimedOnUi(const std::function<void()>& call)
{
    const auto start = Clock::now();
    call();
    return Milliseconds(Clock::now() - start);
}

// Takes one dialog through load, remap, title row and send, in that order, since each step works
// on the rows the previous one left. Steps that finish through events are measured by their
// longest round, direct calls by their whole duration.
void BM_WaybillList(benchmark::State& state)
{
    World& world = TheWorld();
    double loadMs = 0, remapMs = 0, titleRowMs = 0, sendMs = 0;
    for (auto _ : state) {
        auto* dialog = new CLogisticsSendFromCSVDlg(nullptr, {daxbench::kBenchShop}, world.context);
        int boxes = 0;
        dialog->SetMessageFunction([&](const std::wstring&, long) { ++boxes; });
        dialog->SetChooseFileFunction([&] { return (world.folder / "rows.csv").wstring(); });
        dialog->Show();
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        // Builds a condition that needs both the run state and the start button's label back at
        // 开始发货. The inner lambda copies its captures, because it outlives the call that creates
        // it.
        auto idle = [&](int runState) {
            return [dialog, runState] {
                return dialog->GetRunState() == runState &&
                       dialog->StartButton()->GetLabel() == wxString(L"开始发货");
            };
        };

        dialog->OnImportFile();
        loadMs = std::max(loadMs, Milliseconds(daxbench::DispatchUntil(loop, idle(Dlg::kLoaded))));
        if (dialog->Records().size() != size_t(kRows))
            state.SkipWithError("rows not loaded");
        // Two remaps are timed and halved to get the mean of one. The second returns to column 1,
        // so the send finds the order numbers where it expects them.
        remapMs = std::max(remapMs, TimedOnUi([&] {
                                        dialog->OrderColumnChoice()->SetSelection(2);
                                        dialog->OnOrderColumnChanged();
                                        dialog->OrderColumnChoice()->SetSelection(1);
                                        dialog->OnOrderColumnChanged();
                                    }) / 2);
        // Also two changes averaged. It ends with the box ticked again, so that the title row is
        // not sent as an order.
        titleRowMs = std::max(titleRowMs, TimedOnUi([&] {
                                              dialog->SkipHeaderBox()->SetValue(false);
                                              dialog->OnSkipHeaderClicked();
                                              dialog->SkipHeaderBox()->SetValue(true);
                                              dialog->OnSkipHeaderClicked();
                                          }) / 2);

        dialog->OnStartStop();
        sendMs = std::max(sendMs, Milliseconds(daxbench::DispatchUntil(loop, idle(Dlg::kIdle))));
        const std::vector<CLogisticsRecord*> records = dialog->Records();
        // Looks at the last record as a sign that the send got to the end of the list; a message
        // shown at any step fails the benchmark too.
        if (boxes != 0 || records.back()->send_state != kRowSent)
            state.SkipWithError("rows not sent");
        state.PauseTiming();
        dialog->Destroy();
        // Makes the sub-orders sendable again for a further iteration, outside the timing.
        world.db.ExecDML("update tradeorder set status='WAIT_SELLER_SEND_GOODS';");
        state.ResumeTiming();
    }
    state.counters["load_longest_ui_block_ms"] = loadMs;
    state.counters["remap_ui_block_ms"] = remapMs;
    state.counters["title_row_ui_block_ms"] = titleRowMs;
    state.counters["send_longest_ui_block_ms"] = sendMs;
}
BENCHMARK(BM_WaybillList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv);
}
