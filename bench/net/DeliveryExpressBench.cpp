// The express reachability check of 1,000 stored orders against the loopback
// relay's Doudian path, next to the same 1,000 calls alone: the job's own
// share (the trade lookup per order, the answer's lines) is the difference.

#include "bench/BenchFolder.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/DoudianClient.h"
#include "net/DoudianDeliveryExpressJob.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

constexpr int kOrders = 1000;
// Each order gets this same answer, one express deliverable and one refused with a reason, so the
// work per order doesn't vary between iterations.
constexpr const char* kAnswer =
    R"({"express_info_list":[{"express":"yuantong","is_deliverable":true,"is_shop_eBill":true,)"
    R"("is_recommended":true},{"express":"zhongtong","is_deliverable":false,)"
    R"("is_shop_eBill":false,"undeliverable_reason":"超区"}]})";

// Each benchmark builds its own set before its timed loop, so filling the database isn't measured.
// The relay is declared ahead of the client that calls it and therefore outlives it.
struct CheckPeers {
    CheckPeers()
    {
        relay.AddApp("dd-key", "dd-secret");
        relay.Respond("logistics.getRecommendedAndDeliveryExpressByOrder",
                      [](const daxfake::RelayCall&) {
                          return daxfake::RelayAnswer{
                              daxfake::FakePlatformRelay::DoudianSuccessAnswer(kAnswer)};
                      });
        list.AddCredentialEntry(L"抖店", L"dd-key", L"dd-secret", L"", L"dd-token", L"7", L"",
                                kCredentialDoudian);
        client.SetUrl(relay.Url("/doudian/router"));
        // The root folder is set before the database is opened, so that the trades land in this
        // process's temporary folder, which the destructor deletes.
        folder = daxbench::ProcessTempFolder("deliveryexpress");
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        // One transaction around the 1,000 inserts spares a commit for each of them.
        db.ExecDML("begin;");
        for (int i = 0; i < kOrders; ++i) {
            // The ids run from D0 to D999; the same string goes into the table and the list, so
            // the job's lookup finds a row for each order.
            tids.push_back(L"D" + std::to_wstring(i));
            db.ExecDMLWide(L"insert into trade(tid,seller_nick) values('" + tids.back() +
                           L"','抖店');");
        }
        db.ExecDML("commit;");
    }
    // The database is closed first, since its files lie in the folder removed last.
    ~CheckPeers()
    {
        db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(folder);
    }
    daxfake::FakePlatformRelay relay;
    CCredentialList list;
    CDoudianClient client;
    std::filesystem::path folder;
    CUserTradeDB db;
    std::vector<std::wstring> tids;
};

struct CountingSink : IJobSink {
    void Log(LogSeverity, std::wstring) override { ++lines; }
    void SetStatus(int, std::wstring) override {}
    int lines = 0;
};

void BM_DoudianCallsAlone(benchmark::State& state)
{
    CheckPeers peers;
    // Address and express equal those of the job below; otherwise the difference of the two times
    // would not be the job's share alone.
    DoudianExpressQuery query{{L"杭州市", L"文三路", L"西湖区", L"浙江省", L""}, L"YTO", {}};
    for (auto _ : state)
        for (const std::wstring& tid : peers.tids) {
            // Replaces the previous id, so a request carries exactly one order.
            query.orderIds = {tid};
            JsonItemRef json;
            benchmark::DoNotOptimize(LogisticsGetRecommendedExpress(L"抖店", query, nullptr, json,
                                                                    peers.client, peers.list));
        }
}

void BM_DeliveryExpressJob(benchmark::State& state)
{
    CheckPeers peers;
    DeliveryExpressPeers calls;
    // The lookup yields the shop stored with the trade, which is the nick the credential was added
    // under.
    calls.findShop = [&](const std::wstring& tid) { return FindStoredTradeShop(peers.db, tid); };
    calls.call = [&](const std::wstring& nick, const DoudianExpressQuery& query,
                     ManualResetEvent* cancel, JsonItemRef& json) {
        return LogisticsGetRecommendedExpress(nick, query, cancel, json, peers.client, peers.list);
    };
    calls.lastError = [] { return g_DoudianCallError.Get(); };
    const DoudianDeliveryExpressJob job{
        peers.tids, {L"杭州市", L"文三路", L"西湖区", L"浙江省", L""}, L"YTO"};
    CStopEvent stop;
    for (auto _ : state) {
        // A new sink per iteration starts its line count at zero.
        CountingSink sink;
        RunDoudianDeliveryExpressJob(job, calls, sink, stop, nullptr);
        benchmark::DoNotOptimize(sink.lines);
    }
}

BENCHMARK(BM_DoudianCallsAlone)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DeliveryExpressJob)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
