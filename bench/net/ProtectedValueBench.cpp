// Protected buyer fields and the area rebuild.
//
// Every downloaded trade brings five protected values (nick, receiver name,
// address, mobile, phone), so the cost of one value with the shop's secret
// cached is what a bulk download pays per field; a plain value is only
// looked at. A shop whose secret the platform refuses costs one call, then
// a lookup per value for the next minute instead of a platform call with
// its retry schedule. Four threads share one cache as the download workers
// and the HTTP pool do. The area rebuild writes the platform's list (about
// 3,500 areas) into the system database in transactions of 200.

#include "bench/BenchFolder.h"
#include "common/TextConversion.h"
#include "db/SystemDB.h"
#include "net/CredentialList.h"
#include "net/ProtectedValue.h"
#include "net/SecretCache.h"
#include "net/SecurityClient.h"
#include "net/TaobaoClient.h"
#include "net/TimeAndAreaCalls.h"
#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/ProtectedCipherText.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

const std::string kSecret = "0123456789abcdef";
constexpr int kVersion = 5;

// Knows the secret of one version; every other version is refused.
class BenchSecrets : public CSecurityClient {
public:
    std::atomic<int> calls{0};
    ApiResult GetSecret(const std::wstring& nick, int version, ManualResetEvent*,
                        SecretRecord& record) override
    {
        ++calls;
        if (version != kVersion)
            return kApiCallLimit;
        record.nick = nick;
        record.secretVersion = version;
        record.secret = kSecret;
        return kApiOk;
    }
};

std::wstring AddressValue(int version)
{
    const std::wstring cipher = daxtest::CipherTextOf(
        "\xe8\xa5\xbf\xe6\xb9\x96\xe5\x8c\xba\xe6\x96\x87\xe4\xb8\x89\xe8\xb7\xaf 398 "
        "\xe5\x8f\xb7 5 \xe5\xb9\xa2 1203 \xe5\xae\xa4",
        kSecret); // 西湖区文三路 398 号 5 幢 1203 室
    return L"$浙江省杭州市$" + cipher + L"$" + std::to_wstring(version) + L"$";
}

std::wstring MobileValue()
{
    return L"~" + daxtest::CipherTextOf("13800138000", kSecret) + L"~" + std::to_wstring(kVersion) +
           L"~";
}

void Decrypt(benchmark::State& state, const std::wstring& value)
{
    BenchSecrets provider;
    SecretCache cache;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DecryptProtectedValue(value, L"小店", cache, provider, daxtest::kTestChainValue));
    state.SetItemsProcessed(state.iterations());
    state.counters["secret_calls"] = provider.calls.load();
}

void BM_ProtectedAddress(benchmark::State& state)
{
    Decrypt(state, AddressValue(kVersion));
}
BENCHMARK(BM_ProtectedAddress);

void BM_ProtectedMobile(benchmark::State& state)
{
    Decrypt(state, MobileValue());
}
BENCHMARK(BM_ProtectedMobile);

void BM_PlainValuePassesThrough(benchmark::State& state)
{
    Decrypt(state, L"浙江省杭州市西湖区文三路 398 号");
}
BENCHMARK(BM_PlainValuePassesThrough);

void BM_RefusedSecretIsRemembered(benchmark::State& state)
{
    Decrypt(state, AddressValue(kVersion + 1));
}
BENCHMARK(BM_RefusedSecretIsRemembered);

void BM_SharedCacheAcrossThreads(benchmark::State& state)
{
    static BenchSecrets provider;
    static SecretCache cache;
    const std::wstring value = AddressValue(kVersion);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DecryptProtectedValue(value, L"小店", cache, provider, daxtest::kTestChainValue));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedCacheAcrossThreads)->Threads(1)->Threads(4)->UseRealTime();

void BM_AreaRebuild(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<daxfake::FakeArea> areas;
    for (int id = 1; id <= count; ++id)
        areas.push_back({id, id == 1 ? 1 : 2, "区域" + std::to_string(id),
                         id == 1 ? 0 : 1 + id / 40, std::to_string(100000 + id)});
    const std::string answer = daxfake::AreasGetAnswer(areas);

    daxfake::FakePlatformRelay relay;
    relay.AddApp("main-key", "main-secret");
    CCredentialList list;
    AppCredentialSettings settings;
    settings.main = {L"main-key", L"main-secret", L"main-random"};
    list.BuildAppCredentialList(settings);
    CTaobaoClient client;
    client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});

    const std::filesystem::path folder = daxbench::ProcessTempFolder("dax-area-bench");
    CSystemDB db;
    if (OpenSystemDatabase(db, Utf8ToWide((folder / "daxsystem.db").string())) != 1) {
        state.SkipWithError("system database could not be opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        db.ExecDML("delete from areas;");
        relay.Script("taobao.areas.get", {{answer}});
        state.ResumeTiming();
        if (SyncAreas(client, db, list) != kApiOk)
            state.SkipWithError("area rebuild failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
    db.close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AreaRebuild)->Arg(450)->Arg(3500)->Unit(benchmark::kMillisecond);

} // namespace
