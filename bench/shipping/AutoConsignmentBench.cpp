// The automatic numbered-waybill run against its floor:
//   build/bench/shipping/dax_auto_consignment_bench
// Two shops with 2,000 waiting trades each at the loopback relay; the run
// counts each shop's trades, reads its pages of 80 from the last, announces
// each page on the QIMEN channel and sends every trade with the next waybill
// number. The floor is the same count, page and send calls made alone, one
// after the other. Prints run / floor (at most 1.30).

#include "bench/RatioReporter.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "common/ManualResetEvent.h"
#include "net/LogisticsCalls.h"
#include "net/TradeListCalls.h"
#include "shipping/AutoConsignment.h"
#include "tests/fakes/FakeTradeAnswers.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTradesPerShop = 2000;
constexpr const char* kSoldGet = "taobao.trades.sold.get";
const std::vector<std::wstring> kShops = {daxbench::kBenchShop, L"二店"};

// Drops the texts and keeps only a count of errors, by which the benchmark tells a run with failed
// trades from a valid one.
class NullSink : public IJobSink {
public:
    void Log(LogSeverity severity, std::wstring) override
    {
        if (severity == LogSeverity::Error)
            ++errors;
    }
    void SetStatus(int, std::wstring) override {}
    int errors = 0;
};

struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-auto-consign-bench")
    {
        // The session given here must equal the second key used for the pages below, since the
        // relay finds a shop's answers by session.
        list.AddCredentialEntry(L"二店", L"shop-key", L"shop-secret", L"", L"shop-session-2", L"98",
                                L"shop-refresh", kCredentialTradeShop);
        // Each shop's pages, built once: the relay's own work stays small.
        for (const std::string session : {"shop-session", "shop-session-2"}) {
            std::vector<daxfake::SoldTrade> trades;
            for (int i = 0; i < kTradesPerShop; ++i)
                trades.push_back({session + "-" + std::to_string(i), "WAIT_SELLER_SEND_GOODS", "",
                                  "", "", "", "10.00"});
            const std::string total = std::to_string(kTradesPerShop);
            // The count answer, without rows, takes index 0, so page n of a shop sits at index n.
            pages[session].push_back(daxfake::TradeListAnswer(kSoldGet, {}, total, "false"));
            // With 2,000 trades this makes 25 pages, starting at 0, 80 and so on up to 1920. The
            // min keeps the last page inside the list when the number is no multiple of 80.
            for (int first = 0; first < kTradesPerShop; first += 80)
                pages[session].push_back(daxfake::TradeListAnswer(
                    kSoldGet,
                    {trades.begin() + first, trades.begin() + std::min(first + 80, kTradesPerShop)},
                    total, "true"));
        }
        // A page size of 1 marks the count call; other calls are answered by page number. The
        // answers are fixed, so sent trades stay listed and each iteration sees the same work. An
        // unknown session or page makes at() throw.
        relay.Respond(kSoldGet, [this](const daxfake::RelayCall& call) {
            const auto& answers = pages.at(call.params.at("session"));
            const int page =
                call.params.at("page_size") == "1" ? 0 : std::stoi(call.params.at("page_no"));
            return daxfake::RelayAnswer{answers.at(page)};
        });
    }
    std::map<std::string, std::vector<std::string>> pages;
};

World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

void BM_AutomaticRun(benchmark::State& state)
{
    // Fetched before the loop, so building the world on first use is not timed.
    World& world = TheWorld();
    for (auto _ : state) {
        NullSink sink;
        // Nothing here sets this event, so the run is never asked to stop early.
        ManualResetEvent stop;
        AutoConsignmentParams params;
        params.firstWaybill = L"YT000000";
        params.companyCode = L"YTO";
        params.amountLimitFen = 100000;
        CAutoConsignmentRun(sink, nullptr, params, stop, world.context).Run(kShops);
        if (sink.errors != 0)
            state.SkipWithError("trades failed");
    }
}
BENCHMARK(BM_AutomaticRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration makes, per shop, one count call, 25 page calls and 2,000 sends: 4,052 calls for
// the two shops. The results are used only as far as the next call needs them.
void BM_SameCallsAlone(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        for (const std::wstring& nick : kShops) {
            TradeListQuery query;
            query.fields = L"tid";
            query.status = L"WAIT_SELLER_SEND_GOODS";
            query.page_size = 1;
            query.page_no = 1;
            int32_t total = 0;
            TradesSoldGetCount(nick, query, nullptr, total, world.context);
            query.fields = L"tid,modified,status,buyer_nick,payment";
            // The same query object is reused; left at 1, the relay would take the page calls for
            // count calls.
            query.page_size = 80;
            std::vector<std::wstring> tids;
            // Rounds up: 2,000 trades give 25 pages, 2,001 would give 26, and a total of 0 gives
            // 0, so the loop is skipped. All pages are read before the first send.
            for (int page = (total + 79) / 80; page >= 1; --page) {
                query.page_no = page;
                TradeListRows rows;
                int32_t last = 0;
                TradesSoldGetPage(nick, query, nullptr, rows, last, world.context);
                for (const auto& row : rows)
                    tids.push_back(row->tid);
            }
            int number = 0;
            // SkipWithError marks the benchmark as failed but does not leave these loops, so the
            // remaining sends are still made.
            for (const std::wstring& tid : tids)
                if (LogisticsOfflineSend(nick, tid, nullptr, L"YT" + std::to_wstring(++number),
                                         L"YTO", nullptr, world.context) != kLogisticsSent)
                    state.SkipWithError("send failed");
        }
    }
}
BENCHMARK(BM_SameCallsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The suffix comes from Iterations(3) at the registrations; the names must follow if that
    // number changes.
    const double run = reporter.Seconds("BM_AutomaticRun/iterations:3");
    const double floor = reporter.Seconds("BM_SameCallsAlone/iterations:3");
    // Printed only when both times are positive, which also rules out a division by zero. For
    // example, 2.6 s over 2.0 s prints 1.30.
    if (run > 0 && floor > 0)
        std::printf("automatic run / same calls alone = %.2f (at most 1.30)\n", run / floor);
    return 0;
}
