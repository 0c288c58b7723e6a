// The template choosers' opening under Xvfb, with 500 enabled templates in
// each table of the encrypted trade database (and a stored default in the
// middle): from constructing the chooser to its first template shown (the
// list filled with one entry selected, and mapped on the screen). Target
// < 200 ms; "longest_ms" is the slowest opening.
// Run: xvfb-run -a build/bench/printing/dax_template_chooser_bench
#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/ui/SelectExchangeTemplateDialog.h"
#include "printing/ui/SelectExpressTemplateDialog.h"
#include "tests/printing/PrintTemplateChoiceFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <wx/frame.h>

namespace {

constexpr int kTemplates = 500;

struct Fixture {
    CUserTradeDB db;
    wxFrame* frame = nullptr;
};

Fixture& Bench()
{
    static Fixture fixture;
    static bool ready = [] {
        SetDatabaseRootFolder(daxbench::ProcessTempFolder("dax-template-chooser-bench"));
        if (fixture.db.Open(L"tbtrade", 1) != 1)
            return false;
        fixture.db.ExecDML("begin transaction;");
        int middle = 0;
        for (int t = 0; t < kTemplates; ++t) {
            const std::wstring name = L"模板" + std::to_wstring(t);
            const int id =
                daxtest::AddChoiceTemplate(fixture.db, PrintTemplateTable::Express, name, t, 1);
            daxtest::AddChoiceTemplate(fixture.db, PrintTemplateTable::Exchange, name, t, 1);
            if (t == kTemplates / 2)
                middle = id;
        }
        fixture.db.ExecDML("commit;");
        StoreDefaultExpressTemplateId(fixture.db, middle);
        fixture.frame =
            new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 700));
        fixture.frame->Show();
        return CountEnabledPrintTemplates(fixture.db, PrintTemplateTable::Exchange) == kTemplates;
    }();
    if (!ready)
        std::abort();
    return fixture;
}

template <class Dialog> void OpenChooser(benchmark::State& state)
{
    Fixture& f = Bench();
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* dialog = new Dialog(f.frame, f.db);
        dialog->Show();
        // Up on the screen: the toolkit has mapped the list.
        daxbench::DispatchUntil(loop, [&] { return dialog->TemplateList()->IsShownOnScreen(); });
        if (dialog->TemplateList()->GetCount() != kTemplates ||
            dialog->TemplateList()->GetSelection() < 0)
            state.SkipWithError("the chooser shows no template");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
        dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    state.counters["longest_ms"] = longest * 1000;
}

void BM_OpenExpressChooser(benchmark::State& state)
{
    OpenChooser<CSelectExpressTemplateDialog>(state);
}
void BM_OpenExchangeChooser(benchmark::State& state)
{
    OpenChooser<CSelectExchangeTemplateDialog>(state);
}

// The database's share of an opening: the count, the rows and the default.
void BM_LoadRows(benchmark::State& state)
{
    Fixture& f = Bench();
    for (auto _ : state) {
        std::vector<PrintTemplateChoiceRow> rows;
        CountEnabledPrintTemplates(f.db, PrintTemplateTable::Express);
        LoadEnabledPrintTemplates(f.db, PrintTemplateTable::Express, rows);
        LoadDefaultExpressTemplateId(f.db);
    }
}
BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExpressChooser)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExchangeChooser)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        Bench().frame->Destroy();
        std::filesystem::remove_all(daxbench::ProcessTempFolder("dax-template-chooser-bench"));
    });
}
