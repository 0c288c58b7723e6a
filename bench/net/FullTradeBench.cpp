// Full trade details into records, against cJSON parsing the same answers.
//
// A bulk download parses every changed trade's full-details answer on the
// HTTP pool, so the conversion into TradeRecord and CTBOrderItem (about 90
// member lookups, five protected values, three sub-orders with their
// aggregates) should cost no more than the parse itself: it must keep at
// least half of cJSON's throughput. Both benchmarks walk the same 10,000
// answers, alternating a trade whose receiver is protected (decrypted with
// the shop's cached secret) and one with an OAID.

#include "net/FullTradeParser.h"
#include "net/SecretRecord.h"
#include "net/TopSecurityClient.h"
#include "tests/fakes/FakeTradeAnswers.h"

#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <string>
#include <vector>

namespace {

constexpr int kAnswers = 10000;
constexpr const wchar_t* kShop = L"丹青旗舰店";

const std::vector<std::string>& Answers()
{
    static const std::vector<std::string> answers = [] {
        SecretRecord secret;
        secret.nick = kShop;
        secret.secretVersion = 3;
        secret.secret = "0123456789abcdef";
        g_SecretCache.Add(secret);
        const std::string texts[] = {daxfake::FixtureText("trade_fullinfo_get.json"),
                                     daxfake::FixtureText("trade_fullinfo_get_oaid.json")};
        std::vector<std::string> all;
        for (int i = 0; i < kAnswers; ++i)
            all.push_back(texts[i % 2]);
        return all;
    }();
    return answers;
}

void BM_CjsonParseOnly(benchmark::State& state)
{
    const auto& answers = Answers();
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
    const auto& answers = Answers();
    for (auto _ : state) {
        for (const std::string& text : answers) {
            const JsonItemRef root(cJSON_ParseWithLength(text.data(), text.size()), true);
            const JsonItemRef trade(cJSON_GetObjectItem(root.Get()->child, "trade"), false);
            TradeRecord record;
            OrderItemList orders;
            ParseFullTrade(kShop, trade, L"", L"", record, orders);
            benchmark::DoNotOptimize(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

BENCHMARK(BM_CjsonParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFullTradeIntoRecords)->Unit(benchmark::kMillisecond);

} // namespace
