// The delivery-note template manager under Xvfb with 500 templates in the
// encrypted trade database: opening the window until the first template is
// shown in the grid (target < 200 ms), and one grid edit with its save on
// the UI thread (target < 50 ms). Each iteration is timed by hand; the
// "longest_ms" counter is the slowest one.
// Run: xvfb-run -a build/bench/printing/dax_invoice_template_bench
#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/ui/InvoiceTemplateManageDlg.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

constexpr int kTemplates = 500;
using Clock = std::chrono::steady_clock;

// Opens and fills the database on the first call, with the inserts in one transaction, and aborts
// if it can't be opened. Both benchmarks call it before their timing loop, so this isn't measured.
CUserTradeDB& Database()
{
    static CUserTradeDB db;
    static const bool ready = [] {
        SetDatabaseRootFolder(daxbench::ProcessTempFolder("dax-invoice-template-bench"));
        if (db.Open(L"tbtrade", 1) != 1)
            return false;
        db.ExecDML("begin transaction;");
        for (int i = 0; i < kTemplates; ++i)
            InsertInvoiceTemplate(db, L"发货单模板_" + std::to_wstring(i), i + 1);
        db.ExecDML("commit;");
        return true;
    }();
    if (!ready)
        std::abort();
    return db;
}

void Report(benchmark::State& state, double longest)
{
    state.counters["longest_ms"] = longest * 1000;
}

void BM_OpenToFirstTemplate(benchmark::State& state)
{
    CUserTradeDB& db = Database();
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* dialog = new CInvoiceTemplateManageDlg(nullptr, db);
        dialog->Show();
        // Waits until the grid's record is the selected one. The test for a positive id is needed
        // as well: two ids that are both still 0 would match before anything was loaded.
        while (dialog->CurrentId() <= 0 || dialog->Shown().id != dialog->CurrentId())
            wxTheApp->ProcessPendingEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        // Destroy only schedules the deletion. Processing the pending events carries it out, after
        // the time has been taken and before the next window opens.
        dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    Report(state, longest);
}

void BM_GridEditSave(benchmark::State& state)
{
    auto* dialog = new CInvoiceTemplateManageDlg(nullptr, Database());
    dialog->Show();
    // The edit needs a selected template to be saved to, so the loop below starts only once there
    // is one.
    while (dialog->CurrentId() <= 0)
        wxTheApp->ProcessPendingEvents();
    wxPropertyGrid* grid = dialog->Grid()->GetGrid();
    double longest = 0;
    int round = 0;
    for (auto _ : state) {
        // The number changes in each round, from 0 to 99, so each edit really changes the value.
        const wxString printer = wxString::Format(L"打印机 %d", round++);
        const auto start = Clock::now();
        // Unlike a plain value assignment, this goes through validation and sends the change event
        // as if the user had typed, which is what sets off the save.
        grid->ChangePropertyValue(dialog->Item(InvoiceTemplateItem::Printer), printer);
        wxTheApp->ProcessPendingEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
    }
    Report(state, longest);
    dialog->Destroy();
    wxTheApp->ProcessPendingEvents();
}

BENCHMARK(BM_OpenToFirstTemplate)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridEditSave)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The clean-up closes the database before deleting its folder. The error_code overload reports
    // a failed removal through its argument instead of throwing.
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        Database().close();
        std::error_code ignored;
        std::filesystem::remove_all(daxbench::ProcessTempFolder("dax-invoice-template-bench"),
                                    ignored);
    });
}
