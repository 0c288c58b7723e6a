// Exporting 50,000 gift parcels with the default template (18 columns) from
// the encrypted gift database, beside the sqlite3 shell writing the same 19
// columns as CSV from an unencrypted copy, in one run; prints shell time /
// export time.
//   build/bench/goods/dax_giftexport_bench   (needs the sqlite3 shell on PATH)

#include "bench/RatioReporter.h"
#include "bench/SqliteShellCsv.h"
#include "bench/goods/GiftParcelFixture.h"
#include "goods/GiftExportJob.h"

#include <benchmark/benchmark.h>

namespace {

daxbench::GiftParcelFixture& Data()
{
    static daxbench::GiftParcelFixture fixture("dax-gift-export-bench");
    return fixture;
}

void BM_ExportGiftParcels(benchmark::State& state)
{
    auto& data = Data();
    GiftExportRequest request;
    request.path = data.folder / "export.csv";
    request.fields = DefaultGiftExportFields();
    request.ids = data.ids;
    CStopEvent stop;
    for (auto _ : state) {
        if (RunGiftExport(request, data.db, stop, {}) != CsvExportResult::Done)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * daxbench::kGiftParcels);
}
BENCHMARK(BM_ExportGiftParcels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SqliteShellCsv(benchmark::State& state)
{
    auto& data = Data();
    daxbench::RunSqliteShellCsv(state, data.plain,
                                std::string("select ") + daxbench::kGiftExportColumns +
                                    " from package order by rowid;",
                                data.folder / "shell.csv", daxbench::kGiftParcels);
}
BENCHMARK(BM_SqliteShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    daxbench::PrintRatio(reporter, "shell time / export time",
                         "BM_SqliteShellCsv/iterations:3/real_time",
                         "BM_ExportGiftParcels/iterations:3/real_time", "at least 0.50");
    return 0;
}
