// Full trade details into records, against cJSON parsing the same answers.
//
// A bulk download parses every changed trade's full-details answer on the
// HTTP pool, so the conversion into TradeRecord and CTBOrderItem (about 90
// member lookups, five protected values, three sub-orders with their
// aggregates) should cost no more than the parse itself: it must keep at
// least half of cJSON's throughput. Both benchmarks walk the same 10,000
// answers, alternating a trade whose receiver is protected (decrypted with
// the shop's cached secret) and one with an OAID; the argument 1 sends their
// ids as bare 19- and 20-digit numbers, which the parser keeps exact.

#include "common/JsonParse.h"
#include "net/FullTradeParser.h"
#include "net/SecretRecord.h"
#include "net/TopSecurityClient.h"
#include "tests/fakes/FakeTradeAnswers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cjson/cJSON.h>
#include <string>
#include <vector>

namespace {

constexpr int kAnswers = 10000;
constexpr const wchar_t* kShop = L"丹青旗舰店";

void PrimeShopSecret()
{
    SecretRecord secret;
    secret.nick = kShop;
    secret.secretVersion = 3;
    secret.secret = "0123456789abcdef";
    g_SecretCache.Add(secret);
}

std::vector<std::string> MakeAnswers(bool numericIds)
{
    std::string texts[] = {daxfake::FixtureText("trade_fullinfo_get.json"),
                           daxfake::FixtureText("trade_fullinfo_get_oaid.json")};
    if (numericIds)
        for (std::string& text : texts)
            text = daxfake::WithNumericIds(text);
    std::vector<std::string> all;
    for (int i = 0; i < kAnswers; ++i)
        all.push_back(texts[i % 2]);
    return all;
}

const std::vector<std::string>& Answers(int64_t numericIds)
{
    static const bool primed = (PrimeShopSecret(), true);
    static const std::vector<std::string> quoted = MakeAnswers(false);
    static const std::vector<std::string> numeric = MakeAnswers(true);
    (void)primed;
    return numericIds != 0 ? numeric : quoted;
}

// One answer as the download handles it: parsed, then read into records.
TradeRecord ParseIntoRecords(const std::string& text)
{
    const JsonItemRef root = JsonParse(text);
    const JsonItemRef trade(cJSON_GetObjectItem(root.Get()->child, "trade"), false);
    TradeRecord record;
    OrderItemList orders;
    ParseFullTrade(kShop, trade, L"", L"", record, orders);
    return record;
}

void BM_CjsonParseOnly(benchmark::State& state)
{
    const auto& answers = Answers(state.range(0));
    for (auto _ : state) {
        for (const std::string& text : answers) {
            cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
            benchmark::DoNotOptimize(root);
            cJSON_Delete(root);
        }
    }
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_ParseFullTradeIntoRecords(benchmark::State& state)
{
    const auto& answers = Answers(state.range(0));
    for (auto _ : state) {
        for (const std::string& text : answers)
            benchmark::DoNotOptimize(ParseIntoRecords(text));
    }
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

// Both in the same iterations, so a machine busy with other work slows them
// alike: the counter records_to_cjson is the records' throughput over
// cJSON's and must stay at least 0.5.
void BM_FullTradeAgainstCjson(benchmark::State& state)
{
    const auto& answers = Answers(state.range(0));
    std::chrono::steady_clock::duration cjson{};
    std::chrono::steady_clock::duration records{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : answers) {
            cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
            benchmark::DoNotOptimize(root);
            cJSON_Delete(root);
        }
        const auto parsed = std::chrono::steady_clock::now();
        for (const std::string& text : answers)
            benchmark::DoNotOptimize(ParseIntoRecords(text));
        records += std::chrono::steady_clock::now() - parsed;
        cjson += parsed - start;
    }
    state.counters["records_to_cjson"] = std::chrono::duration<double>(cjson).count() /
                                         std::chrono::duration<double>(records).count();
}

BENCHMARK(BM_CjsonParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFullTradeIntoRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullTradeAgainstCjson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
