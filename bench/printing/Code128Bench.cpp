// Code 128 encoding of a million waybill-like texts, against a loop that
// appends each byte's pattern without any check.
#include "bench/RatioReporter.h"
#include "printing/Code128.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTexts = 1000000;

// Built on the first call and kept, so both benchmarks encode the same list; each calls this
// before its timed loop, which leaves the generation out of the measurement.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list;
        list.reserve(kTexts);
        const char* prefixes[] = {"SF", "YT", "JD00", "75", "ZTO"};
        unsigned long long n = 1234567890123ULL;
        for (int i = 0; i < kTexts; ++i) {
            // Unsigned overflow wraps, so the sequence is well defined and the same on every run.
            n = n * 6364136223846793005ULL + 1442695040888963407ULL;
            std::string text = prefixes[i % 5] + std::to_string(n % 10000000000000ULL);
            // Remainder 2 is the "JD00" prefix, so only those texts get the suffix and its
            // hyphens.
            if (i % 5 == 2)
                text += "-1-1";
            list.push_back(std::move(text));
        }
        return list;
    }();
    return texts;
}

struct Symbol {
    uint8_t modules[13];
    int count;
};

std::array<Symbol, 107> ExpandTable()
{
    // The zeroed counts matter: the loop below uses count as the write index.
    std::array<Symbol, 107> table{};
    for (int value = 0; value < 107; ++value) {
        uint8_t module = 1;
        // Each digit is a run's width and the runs alternate, bar first: "212222" becomes
        // 11011001100, 11 modules. The stop pattern, value 106, needs all 13.
        for (const char width : Code128Pattern(value)) {
            for (int i = 0; i < width - '0'; ++i)
                table[value].modules[table[value].count++] = module;
            module ^= 1;
        }
    }
    return table;
}

void BM_Code128Encode(benchmark::State& state)
{
    const auto& texts = Texts();
    Code128Modules buffer;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(Code128Encode(text, buffer));
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_Code128Encode)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AppendPatternsUnchecked(benchmark::State& state)
{
    const auto& texts = Texts();
    static const auto table = ExpandTable();
    Code128Modules buffer;
    // Checks nothing: value must be 0 to 106, and count must be reset before each text.
    const auto append = [&](int value) {
        std::memcpy(buffer.modules.data() + buffer.count, table[value].modules, table[value].count);
        buffer.count += table[value].count;
    };
    for (auto _ : state) {
        for (const std::string& text : texts) {
            buffer.count = 0;
            append(104);
            int check = 104, i = 0;
            for (const char c : text) {
                // Code set B maps a character to its code minus 32. For "SF" the values are 51 and
                // 38, so check is 104 + 51*1 + 38*2 = 231, and 231 % 103 appends 25.
                const int value = static_cast<unsigned char>(c) - 32;
                check += value * ++i;
                append(value);
            }
            append(check % 103);
            append(106);
            benchmark::DoNotOptimize(buffer.count);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_AppendPatternsUnchecked)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // The library adds "/iterations:5" to the names because of Iterations(5), so change both
    // together.
    daxbench::PrintRatio(reporter, "Code128Encode / unchecked pattern loop throughput",
                         "BM_AppendPatternsUnchecked/iterations:5", "BM_Code128Encode/iterations:5",
                         "at least 0.50");
    return 0;
}
