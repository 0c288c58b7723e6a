// What the gift lookup pane does on the UI thread before the list loads:
// 10,000 pasted waybill numbers (Windows line breaks, every tenth line
// empty) made into the IN list of literals:
//   build/bench/goods/dax_gift_lookup_bench

#include "goods/GiftSearchForm.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::wstring PastedWaybills(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += L"YT" + std::to_wstring(7000000000000LL + i) + L"\r\n";
        if (i % 10 == 9)
            text += L"\r\n";
    }
    return text;
}

void BM_GiftLookupList(benchmark::State& state)
{
    const std::wstring text = PastedWaybills(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGiftLookupList(text));
}
BENCHMARK(BM_GiftLookupList)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
