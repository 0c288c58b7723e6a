// 1,000 exchange sheets made against the loopback relay (every receiver
// decrypted by OAID, the template's sender, running numbers), next to the
// same 1,000 decryptions made alone through OaidDecrypt, the two taking
// turns. The ratio alone / built shows what the sheet builder costs beyond
// the platform calls.

#include "bench/BenchFolder.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/TradeLevelCalls.h"
#include "packages/ExchangeSheetBuild.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/TradeCallRelayAnswers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <log4cpp/Priority.hh>

namespace {

// The credential entry, the packages' seller and the lone decryptions all use this one name.
constexpr const wchar_t* kShop = L"店铺";
constexpr int kSheets = 1000;

struct World {
    // The members are set up from the outside in: the relay learns the key pairs, the credential
    // list gets the same pairs, the clients get the relay's addresses, and last the context ties
    // them together.
    World() : folder(daxbench::ProcessTempFolder("dax-exchange-bench"))
    {
        relay.AddApp("shop-key", "shop-secret");
        relay.AddApp("main-key", "main-secret");
        list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        list.AddCredentialEntry(kShop, L"shop-key", L"shop-secret", L"", L"shop-session", L"99",
                                L"r", kCredentialTradeShop);
        top.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        dax.SetServerUrls(relay.Url("/dax/rest"), relay.Url("/dax/rest"));
        // The answer is made from each call as it comes in, so every order asked for gets the same
        // receiver under its own number.
        relay.Respond("taobao.top.oaid.decrypt", [](const daxfake::RelayCall& call) {
            return daxfake::RelayAnswer{daxfake::OaidDecryptAnswer({daxfake::ForQueriedOrder(
                {"张三", "13800001111", "", "浙江省杭州市西湖区文三路90号东部软件园", ""}, call)})};
        });
        // The root folder has to be set before Open, which is given only a name and a number.
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        // Row 1 is the template that BuildSheets chooses, and it holds the sender for the sheets.
        db.ExecDML("insert into custom_exchange_print_templates(id,state,name,sender_name,"
                   "sender_mobile,sender_provice,sender_city,sender_address) values(1,1,'顺丰',"
                   "'王五','13900009999','浙江省','杭州市','文一路1号');");
        context.top = &top;
        context.dax = &dax;
        context.credentials = &list;
        // This holds a pointer to the object, as do the three pointers above to its members, so a
        // World must stay where it was built. SharedWorld makes it on the heap and never moves it.
        context.tradeDB = [this] { return static_cast<CUserDB*>(&db); };
        // Keeps messages below warning level out of the log and so out of the timings.
        g_Logger.setPriority(log4cpp::Priority::WARN);
    }
    ~World() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    daxfake::FakePlatformRelay relay;
    CCredentialList list;
    CTaobaoClient top;
    CDaxHttpClient dax;
    CUserTradeDB db;
    PlatformCallContext context;
};

void Decrypt(World& world, const std::wstring& tid, std::vector<std::wstring>& texts)
{
    // An empty list is the sign of failure: DecryptAlone tests for it, while the warm-up ignores
    // the outcome.
    if (OaidDecrypt(kShop, tid, L"OAID" + tid, nullptr, L"", nullptr, texts, world.context) !=
        kApiOk)
        texts.clear();
}

World& SharedWorld()
{
    static World* world = [] {
        auto* made = new World; // queued reports may outlive the run
        // Connections and the relay's threads are warm before either run, so
        // the first benchmark does not pay for them.
        std::vector<std::wstring> texts;
        // The warm-up asks for orders 0 to 199, far from the numbers FillPackages hands out, so no
        // measured order has been queried here.
        for (int i = 0; i < 200; ++i)
            Decrypt(*made, std::to_wstring(i), texts);
        return made;
    }();
    return *world;
}

// Adds 1,000 packages of one sub-order each, numbered 4000000000000 to 4000000000999. The numbers
// are the same on every call, so both sides decrypt the same orders. The receiver's name, address
// and mobile are masked, so the readable ones have to come from the decryption.
void FillPackages(CPackageInfoList& list)
{
    for (int i = 0; i < kSheets; ++i) {
        CPackageInfo& p = list.AddNew();
        p.tid = std::to_wstring(4000000000000LL + i);
        p.oidcount = 1;
        p.goods_num = 1;
        p.tidcount = 1;
        p.titles = L"纯棉T恤 白色";
        p.outer_iids = L"HH-1";
        p.sku_property_names = L"颜色:白色";
        p.seller_nick = kShop;
        p.receiver_name = L"张*";
        p.receiver_state = L"浙江省";
        p.receiver_city = L"杭州市";
        p.receiver_district = L"西湖区";
        p.receiver_address = L"文三路**号";
        p.receiver_mobile = L"138****1111";
        // The same form of OAID that Decrypt builds from an order number, so the two sides send
        // matching values.
        p.encrypt_receiver_address = L"OAID" + p.tid;
    }
}

// Accepts every row and drops all status, progress and report calls, so the build is timed without
// any window work.
class NullSink : public IExchangeBuildSink {
public:
    bool AddRow(CPackageInfo&, const ExchangeRowState&) override { return true; }
    void UpdateRow(size_t, const ExchangeRowState&) override {}
    void SetStatus(const std::wstring&) override {}
    void ShowReport(const std::wstring&) override {}
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void HideProgress() override {}
    void LoadFinished(PackageLoadOutcome, const std::wstring&) override {}
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool BuildSheets(World& world)
{
    // The list is filled inside the timed part here and in DecryptAlone, so this cost weighs
    // equally on both sides.
    CPackageInfoList list;
    FillPackages(list);
    CExchangeSheetBuild build(list, world.db, world.context);
    // Template and start number are set before the rows are loaded, and the rows are loaded before
    // the slips are built.
    build.SetTemplate(1, L"顺丰");
    build.SetStartNumber(L"SF000001");
    NullSink sink;
    CStopEvent stop;
    build.LoadRows(sink, stop);
    // A run that made fewer than 1,000 sheets counts as failed, since its time would stand for
    // less work.
    return build.BuildSlips(sink, stop) && build.Sheets().size() == kSheets;
}

bool DecryptAlone(World& world)
{
    CPackageInfoList list;
    FillPackages(list);
    // One call after another on this thread, stopping at the first failure.
    for (const auto& package : list) {
        std::vector<std::wstring> texts;
        Decrypt(world, package->tid, texts);
        if (texts.empty())
            return false;
    }
    return true;
}

// Averages in seconds, carried from the benchmark to main. They stay 0 when a filter leaves the
// benchmark out, and main then prints no ratio.
double g_buildSeconds = 0;
double g_decryptSeconds = 0;

// The loopback's speed drifts with the machine's other work, so the two
// sides take turns: six rounds each, every other round the decryptions first.
void BM_BuildBesideDecryptionsOf1000(benchmark::State& state)
{
    constexpr int kRounds = 6;
    World& world = SharedWorld();
    for (auto _ : state) {
        double build = 0;
        double decrypt = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto buildOnce = [&] {
                const auto start = Clock::now();
                if (!BuildSheets(world))
                    state.SkipWithError("the sheets were not built");
                build += SecondsSince(start);
            };
            const auto decryptOnce = [&] {
                const auto start = Clock::now();
                if (!DecryptAlone(world))
                    state.SkipWithError("a decryption failed");
                decrypt += SecondsSince(start);
            };
            // Rounds 0, 2 and 4 build first, rounds 1, 3 and 5 decrypt first, so each side leads
            // three times.
            if (round % 2 == 0) {
                buildOnce();
                decryptOnce();
            } else {
                decryptOnce();
                buildOnce();
            }
        }
        // Average per round: builds that took 7.2 s over six rounds give 1.2 s here and 1200 in
        // build_ms.
        g_buildSeconds = build / kRounds;
        g_decryptSeconds = decrypt / kRounds;
        state.counters["build_ms"] = 1000 * g_buildSeconds;
        state.counters["decrypt_ms"] = 1000 * g_decryptSeconds;
    }
}
// One iteration already holds six rounds of both sides. The time the library reports for it covers
// the two together, so the counters and main's ratio are the figures to read.
BENCHMARK(BM_BuildBesideDecryptionsOf1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both must be above zero, which also keeps the division valid. Decryptions of 0.9 s beside
    // builds of 1.0 s print 0.90; 1.00 would mean the builder adds nothing to the calls.
    if (g_buildSeconds > 0 && g_decryptSeconds > 0)
        std::printf("decryptions alone / sheets built = %.2f (target >= 0.8)\n",
                    g_decryptSeconds / g_buildSeconds);
    return 0;
}
