// The API clients' own cost around a transfer: building and signing a
// request, one synchronous call of each client against a loopback relay
// (sign, post, check the signature, parse), and counting platform calls from
// several threads while every 200th call queues a usage report.

#include "bench/net/BenchCredentials.h"
#include "common/Log.h"
#include "net/DaxRequests.h"
#include "net/DoudianExpress.h"
#include "net/TaobaoClient.h"
#include "net/TopApiUse.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/FakeVendorServer.h"

#include <benchmark/benchmark.h>
#include <log4cpp/Priority.hh>

namespace {

using daxbench::Credentials;
using daxbench::kShop;
using daxbench::TradeRequest;

// One relay for the platform and Doudian paths, one vendor server pair.
struct Peers {
    Peers()
    {
        for (auto* server : {&relay, &vendor.First(), &vendor.Second()}) {
            server->AddApp("main-key", "main-secret");
            server->AddApp("shop-key", "shop-secret");
            server->AddApp("dd-key", "dd-secret");
        }
        taobao.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        dax.SetServerUrls(vendor.FirstUrl(), vendor.SecondUrl());
        doudian.SetUrl(relay.Url("/doudian/router"));
        // Exchanges are logged at info level only when it is enabled, as in
        // the program's default set-up.
        g_Logger.setPriority(log4cpp::Priority::WARN);
    }
    daxfake::FakePlatformRelay relay;
    daxfake::FakeVendorServer vendor;
    CTaobaoClient taobao;
    CDaxHttpClient dax;
    CDoudianClient doudian;
};

// Never destroyed, like the program's clients: usage reports still queued on
// the HTTP pool when the run ends must find their client alive.
Peers& LoopbackPeers()
{
    static Peers* peers = new Peers;
    return *peers;
}

DoudianExpressQuery ExpressQuery()
{
    DoudianExpressQuery query;
    query.senderAddress = {L"杭州市", L"文三路 1 号", L"西湖区", L"浙江省", L""};
    query.orderIds = {L"6920000000001"};
    return query;
}

void BM_BuildSignedPlatformRequest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TradeRequest());
}
BENCHMARK(BM_BuildSignedPlatformRequest);

void BM_BuildUsageReport(benchmark::State& state)
{
    const TopApiCounterValues counters = {200, 3, 40, 5, 6, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildDaxTopApiUseAddRequest(L"99", counters, Credentials()));
}
BENCHMARK(BM_BuildUsageReport);

void BM_PlatformCallLoopback(benchmark::State& state)
{
    Peers& peers = LoopbackPeers();
    const std::wstring text = TradeRequest();
    CCallErrorText errorText;
    for (auto _ : state) {
        JsonItemRef json;
        if (ExecuteTopRequest(errorText, kShop, text, nullptr, json, peers.taobao) != kApiOk)
            state.SkipWithError("platform call failed");
    }
}
BENCHMARK(BM_PlatformCallLoopback)->UseRealTime();

void BM_VendorAddressParseLoopback(benchmark::State& state)
{
    Peers& peers = LoopbackPeers();
    const std::wstring text = BuildDaxAddressParseRequest(
        L"张三 13800000000 浙江省杭州市西湖区文三路 1 号", Credentials());
    CCallErrorText errorText;
    for (auto _ : state) {
        JsonItemRef json;
        if (ExecuteDaxRequest(errorText, kDaxKindMain, L"", text, nullptr, json, peers.dax) !=
            kApiOk)
            state.SkipWithError("vendor call failed");
    }
}
BENCHMARK(BM_VendorAddressParseLoopback)->UseRealTime();

void BM_DoudianExpressLoopback(benchmark::State& state)
{
    Peers& peers = LoopbackPeers();
    const DoudianExpressQuery query = ExpressQuery();
    for (auto _ : state) {
        JsonItemRef json;
        if (LogisticsGetRecommendedExpress(kShop, query, nullptr, json, peers.doudian,
                                           Credentials()) != kApiOk)
            state.SkipWithError("Doudian call failed");
    }
}
BENCHMARK(BM_DoudianExpressLoopback)->UseRealTime();

// Each thread counts calls of its own account; every 200th queues a report.
void BM_CountTopApiCalls(benchmark::State& state)
{
    Peers& peers = LoopbackPeers();
    const auto counters = std::make_shared<TopApiUseCounters>();
    const std::wstring userId = L"99" + std::to_wstring(state.thread_index());
    for (auto _ : state)
        CountTopApiCall(userId, counters, TopApiCounter::Picture, nullptr, peers.dax,
                        Credentials());
}
BENCHMARK(BM_CountTopApiCalls)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

// All threads count calls of one account: the counters' atomics under contention.
void BM_CountTopApiCallsOneAccount(benchmark::State& state)
{
    Peers& peers = LoopbackPeers();
    static const auto shared = std::make_shared<TopApiUseCounters>();
    for (auto _ : state)
        CountTopApiCall(L"99", shared, TopApiCounter::Picture, nullptr, peers.dax, Credentials());
}
BENCHMARK(BM_CountTopApiCallsOneAccount)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

} // namespace
