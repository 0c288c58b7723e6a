// Importing a 100 MB CSV file (UTF-8, Chinese and ASCII, quoted cells)
// against reading the same file line by line with std::getline, alternately
// in one run. The counter "ratio" is the import's throughput over getline's
// (target: >= 0.5). The file is written once to the temporary folder.
//
// Freeing the row list leaves millions of chunks in the allocator's free
// lists; they are merged (malloc_trim) inside the timed free, or the next
// allocation, the getline stream's buffer, would pay for it.

#include "common/CsvSplitter.h"
#include "common/FileMap.h"
#include "common/ImportCSVFileManage.h"
#include "common/TextConversion.h"
#include "common/TextFileDecoder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr size_t kFileBytes = 100u * 1024 * 1024;

const std::filesystem::path& CsvFile()
{
    static const std::filesystem::path path = [] {
        auto file = std::filesystem::temp_directory_path() / "dax_csv_import_bench.csv";
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF"
               "\xE8\xAE\xA2\xE5\x8D\x95\xE5\x8F\xB7,buyer,address,phone,memo,amount\r\n";
        size_t written = 0;
        for (unsigned row = 0; written < kFileBytes; ++row) {
            const std::string line =
                "TB" + std::to_string(100000000 + row) + ",\xE5\xBC\xA0\xE4\xB8\x89" +
                std::to_string(row % 97) +
                ",\xE6\xB5\x99\xE6\xB1\x9F\xE7\x9C\x81\xE6\x9D\xAD\xE5\xB7\x9E"
                "\xE5\xB8\x82 Road " +
                std::to_string(row % 1000) + ",138" + std::to_string(10000000 + row % 9000000) +
                ",\"gift, \"\"red\"\" box\"," + std::to_string(row % 500) + ".50\r\n";
            out << line;
            written += line.size();
        }
        return file;
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The reference: the file read line by line with std::getline.
double GetlineSeconds(const std::filesystem::path& file)
{
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(file, std::ios::binary);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line))
        ++lines;
    benchmark::DoNotOptimize(lines);
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_CsvImportVersusGetline(benchmark::State& state)
{
    const std::filesystem::path& file = CsvFile();
    const std::wstring path = Utf8ToWide(file.string());
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    double importSeconds = 0;
    double getlineSeconds = 0;
    double freeSeconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        auto importer = std::make_unique<CImportCSVFileManage>([](const std::wstring&) {});
        const auto start = std::chrono::steady_clock::now();
        importer->ImportFile(path);
        const auto imported = std::chrono::steady_clock::now();
        rows = importer->TextRows().size();
        // Freeing the rows is the caller's business, when its dialog closes;
        // it is measured on its own.
        importer.reset();
        malloc_trim(0);
        const auto freed = std::chrono::steady_clock::now();
        freeSeconds += Seconds(freed - imported);
        importSeconds += Seconds(imported - start);
        getlineSeconds += GetlineSeconds(file);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["free_ms"] = freeSeconds * 1e3 / runs;
    state.counters["ours_MBps"] = megabytes * runs / importSeconds;
    state.counters["ref_MBps"] = megabytes * runs / getlineSeconds;
    state.counters["ratio"] = getlineSeconds / importSeconds;
}

// The same file through the decoder and the CSV grammar, each row handed to a
// sink that only counts it: the import's own work without the memory of the
// whole row list (about seven times the file as UTF-32 cells).
void BM_CsvStreamVersusGetline(benchmark::State& state)
{
    const std::filesystem::path& file = CsvFile();
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    double streamSeconds = 0;
    double getlineSeconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CFileMap map;
        map.Open(Utf8ToWide(file.string()).c_str());
        const TextFileEncoding encoding = DetectTextEncoding(map.View(), map.Size());
        const size_t mark = ByteOrderMarkLength(encoding);
        rows = 0;
        CCsvSplitter splitter([&rows](const CsvRow&) { ++rows; });
        DecodeTextPieces(map.View() + mark, map.Size() - mark, encoding,
                         [&](std::wstring_view piece) {
                             splitter.Feed(piece);
                             return true;
                         });
        splitter.Finish();
        const auto streamed = std::chrono::steady_clock::now();
        streamSeconds += Seconds(streamed - start);
        getlineSeconds += GetlineSeconds(file);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ours_MBps"] = megabytes * runs / streamSeconds;
    state.counters["ref_MBps"] = megabytes * runs / getlineSeconds;
    state.counters["ratio"] = getlineSeconds / streamSeconds;
}

// What building a row list of the same shape costs with no file at all: one
// fixed row copied as many times as the file has rows. The import cannot be
// faster than this; "ratio" is its bound.
void BM_RowListBuildVersusGetline(benchmark::State& state)
{
    const std::filesystem::path& file = CsvFile();
    const CsvRow row = {
        L"TB100012345", L"\u5F20\u4E0912",    L"\u6D59\u6C5F\u7701\u676D\u5DDE\u5E02 Road 123",
        L"13812345678", L"gift, \"red\" box", L"123.50"};
    constexpr size_t kRows = 1183938; // as many as the file has
    double buildSeconds = 0;
    double getlineSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto rows = std::make_unique<CsvRowList>();
        for (size_t i = 0; i < kRows; ++i)
            rows->push_back(row);
        benchmark::DoNotOptimize(rows->data());
        const auto built = std::chrono::steady_clock::now();
        rows.reset();
        malloc_trim(0);
        buildSeconds += Seconds(built - start);
        getlineSeconds += GetlineSeconds(file);
    }
    state.counters["ratio"] = getlineSeconds / buildSeconds;
}

BENCHMARK(BM_CsvImportVersusGetline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CsvStreamVersusGetline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowListBuildVersusGetline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
