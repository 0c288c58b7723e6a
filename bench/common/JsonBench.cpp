// Finding the last key of a large answer against parsing that answer.

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

// An answer shaped like a trade list: elements trades with a few members
// each, and the key searched for after all of them. The ids are bare numbers
// from firstTid on.
std::string MakeAnswer(int elements, long long firstTid = 1000000000)
{
    std::string text = R"({"trades_sold_get_response":{"trades":{"trade":[)";
    for (int i = 0; i < elements; ++i) {
        if (i > 0)
            text += ',';
        text += R"({"tid":)" + std::to_string(firstTid + i) +
                R"(,"status":"WAIT_SELLER_SEND_GOODS","buyer_nick":"nick)" + std::to_string(i) +
                R"(","payment":"12.50"})";
    }
    text += R"(]},"total_results":)" + std::to_string(elements) + "}}";
    return text;
}

// Sizes for the linear fit (BigO) of the parse and of the lookup.
void AnswerSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int elements : {12500, 25000, 50000, 100000})
        benchmark->Arg(elements);
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

struct Measured {
    const char* counter;
    double seconds;
};

// Two steps timed in the same iterations: milliseconds of each per iteration
// and the second's time over the first's.
void ReportPair(benchmark::State& state, Measured first, Measured second, const char* ratio)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters[first.counter] = first.seconds * 1e3 / iterations;
    state.counters[second.counter] = second.seconds * 1e3 / iterations;
    state.counters[ratio] = second.seconds / first.seconds;
}

void BM_JsonCjsonParse(benchmark::State& state)
{
    const std::string answer = MakeAnswer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cJSON* root = cJSON_ParseWithLength(answer.data(), answer.size());
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        cJSON_Delete(root);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JsonCjsonParse)->Apply(AnswerSizes)->Complexity(benchmark::oN);

void BM_JsonFindLastKey(benchmark::State& state)
{
    const std::string answer = MakeAnswer(static_cast<int>(state.range(0)));
    const JsonItemRef root(cJSON_ParseWithLength(answer.data(), answer.size()), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonGetString(root, "total_results"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JsonFindLastKey)->Apply(AnswerSizes)->Complexity(benchmark::oN);

// Both measured in the same iteration on the 100,000-element answer; the
// counter find_to_parse must stay below 3.
void BM_JsonFindLastKeyAgainstParse(benchmark::State& state)
{
    const std::string answer = MakeAnswer(100000);
    double parseSeconds = 0;
    double findSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        JsonItemRef root(cJSON_ParseWithLength(answer.data(), answer.size()), true);
        const auto parsed = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(JsonGetString(root, "total_results"));
        const auto found = std::chrono::steady_clock::now();
        parseSeconds += Seconds(parsed - start);
        findSeconds += Seconds(found - parsed);
    }
    ReportPair(state, {"parse_ms", parseSeconds}, {"find_ms", findSeconds}, "find_to_parse");
}
BENCHMARK(BM_JsonFindLastKeyAgainstParse)->Unit(benchmark::kMillisecond);

// The parser that keeps long integers exact against cJSON alone, both in the
// same iteration, on the 100,000-element answer with 10-digit ids (argument
// 0: nothing to keep) and 19-digit ones (1: every id kept as its digits).
void BM_JsonParseAgainstCjson(benchmark::State& state)
{
    const std::string answer =
        MakeAnswer(100000, state.range(0) != 0 ? 3456789012345000000 : 1000000000);
    double cjsonSeconds = 0;
    double exactSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cJSON* plain = cJSON_ParseWithLength(answer.data(), answer.size());
        const auto parsed = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plain);
        const JsonItemRef exact = JsonParse(answer);
        const auto exactParsed = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(exact.Get());
        cJSON_Delete(plain);
        cjsonSeconds += Seconds(parsed - start);
        exactSeconds += Seconds(exactParsed - parsed);
    }
    ReportPair(state, {"cjson_ms", cjsonSeconds}, {"exact_ms", exactSeconds}, "exact_to_cjson");
}
BENCHMARK(BM_JsonParseAgainstCjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
