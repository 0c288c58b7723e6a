// The e-waybill template manager's UI-thread work under Xvfb: showing a
// template and each change along the chain (account, provider, branch,
// address, cloud-print template), each followed by refilling the grid, with
// 40 subscriptions of 20 branches x 10 addresses and 2,000 cloud-print
// templates. The "longest" counter is the slowest single step (target
// < 100 ms). Run: xvfb-run -a build/bench/printing/dax_express_template_bench
#include "bench/BenchFolder.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/ExpressTemplateChain.h"
#include "printing/ExpressTemplateList.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "tests/printing/ExpressTemplateFixture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <wx/app.h>
#include <wx/frame.h>

namespace {

// Step indices and template rows wrap by this count. The templates are dealt out as t % 40, so
// each code gets 2000 / 40 = 50 of them. Since 40 is even, t and t % 40 have the same parity: C0
// receives just rows written with 1 and C1 just rows written with 2.
constexpr int kProviders = 40;
constexpr int kTemplates = 2000;

struct Fixture {
    CUserTradeDB db;
    int id = 0;
    wxFrame* frame = nullptr;
    CExpressTemplagePropertyGrid* grid = nullptr;
};

// Built on the first call and shared by the benchmarks after that. That first call has to come
// once wxWidgets is running, because it creates a frame, and a failed setup aborts the process
// instead of timing an empty window.
Fixture& Bench()
{
    static Fixture fixture;
    // The initialiser of this static runs once and fills the fixture declared above it, so the two
    // declarations must stay in this order.
    static bool ready = [] {
        SetDatabaseRootFolder(daxbench::ProcessTempFolder("dax-express-template-bench"));
        if (fixture.db.Open(L"tbtrade", 1) != 1)
            return false;
        // One transaction around the 2,000 and more inserts avoids a separate commit for each row.
        fixture.db.ExecDML("begin transaction;");
        for (int p = 0; p < kProviders; ++p) {
            const std::string code = "C" + std::to_string(p);
            daxtest::AddCompany(fixture.db, code, "快递" + code);
            daxtest::AddSubscriptionRow(
                fixture.db, "店铺", code,
                daxtest::StoredSubscription(daxtest::SubscriptionJson(code, 20, 10)));
        }
        for (int t = 0; t < kTemplates; ++t)
            daxtest::AddCloudTemplate(fixture.db, 1 + t % 2, "店铺",
                                      "C" + std::to_string(t % kProviders), "T" + std::to_string(t),
                                      "模板" + std::to_string(t));
        fixture.db.ExecDML("commit;");
        fixture.id = InsertExpressTemplate(fixture.db, L"基准", 1);
        // The frame is the grid's parent, so destroying the frame deletes the grid too. That is
        // why the fixture holds plain pointers.
        fixture.frame =
            new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(700, 600));
        fixture.grid = new CExpressTemplagePropertyGrid(fixture.frame, 1225, wxSize(480, 580));
        fixture.frame->Show();
        return fixture.id > 0;
    }();
    if (!ready)
        std::abort();
    return fixture;
}

// Times step + refilling the grid, one manual iteration each.
void RunStep(benchmark::State& state, const std::function<void(CExpressTemplateChain&, int)>& step)
{
    // Everything down to the loop is preparation outside the measured time: the stored template is
    // shown and account 0 is chosen, so each step starts from a filled chain.
    Fixture& f = Bench();
    CExpressTemplateChain chain(f.db, {{L"店铺", L"1"}});
    _tag_ExpressPrintTemplate record;
    LoadExpressPrintTemplate(f.db, f.id, record);
    chain.Show(record);
    chain.ChooseAccount(0);
    double longest = 0;
    int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(chain, round++);
        f.grid->ShowChain(chain);
        // Runs the handlers queued by the step and the refill, so deferred work counts towards
        // this step and doesn't spill into the next.
        wxTheApp->ProcessPendingEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, seconds);
        // The benchmarks are registered with UseManualTime, so this value is what gets reported.
        state.SetIterationTime(seconds);
    }
    state.counters["longest_ms"] = longest * 1000;
}

void BM_ShowTemplate(benchmark::State& state)
{
    // Reads the record again in each round, so the database load is part of the measured time.
    RunStep(state, [](CExpressTemplateChain& chain, int) {
        _tag_ExpressPrintTemplate record;
        LoadExpressPrintTemplate(Bench().db, Bench().id, record);
        chain.Show(record);
    });
}
void BM_ChooseAccount(benchmark::State& state)
{
    RunStep(state, [](CExpressTemplateChain& chain, int) { chain.ChooseAccount(0); });
}
void BM_ChooseProvider(benchmark::State& state)
{
    // With 40 iterations and 40 providers, i runs from 0 to 39 and each provider is chosen once.
    RunStep(state,
            [](CExpressTemplateChain& chain, int i) { chain.ChooseProvider(i % kProviders); });
}
void BM_ChooseBranch(benchmark::State& state)
{
    // The modulus matches the 20 branches given to SubscriptionJson, so 40 rounds go through the
    // indices 0 to 19 twice.
    RunStep(state, [](CExpressTemplateChain& chain, int i) { chain.ChooseBranch(i % 20); });
}
void BM_ChooseAddress(benchmark::State& state)
{
    RunStep(state, [](CExpressTemplateChain& chain, int i) { chain.ChooseAddress(i % 10); });
}
void BM_ChooseCloudTemplate(benchmark::State& state)
{
    RunStep(state, [](CExpressTemplateChain& chain, int i) {
        // The list length is known only at run time. Taking at least 1 avoids a division by zero
        // when the list is empty, in which case index 0 is passed.
        chain.ChooseCloudTemplate(i % std::max<int>(1, chain.CloudTemplates().size()));
    });
}

BENCHMARK(BM_ShowTemplate)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAccount)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseProvider)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseBranch)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAddress)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseCloudTemplate)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp {
public:
    // Replaces the base version, which would parse the command line itself.
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    // Comes before wxWidgets starts, so the benchmark flags are taken out of argv before the
    // toolkit sees it.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The frame must go while the toolkit is still up, hence before OnExit and wxEntryCleanup.
    Bench().frame->Destroy();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
