// The authorisation-code import: splitting a file of 10,000 codes, the
// import's own cost per code (reading, conversion from the ANSI code page,
// the log line) with an instant exchange, and one code exchanged against the
// loopback relay, which is what each line of a real import pays before the
// platform's own time.

#include "net/AccountCalls.h"
#include "net/AuthCodeFileImport.h"
#include "net/CredentialList.h"
#include "net/TaobaoClient.h"
#include "tests/fakes/FakeShopAuthorization.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Sizes the code file and also scales the item counts, so the first two benchmarks report codes
// per second rather than files per second.
constexpr int kLines = 10000;

// Counting from 1000000 gives every code the same width: "TOP-code-1000000" to "TOP-code-1009999",
// 16 characters plus the line ending, so 180,000 bytes in all.
std::string CodeFileBytes()
{
    std::string bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += "TOP-code-" + std::to_string(1000000 + i) + "\r\n";
    return bytes;
}

// The text is still built and handed over, so the cost of making each log line stays in the
// measurement while no output is paid for.
struct NullSink : IJobSink {
    void Log(LogSeverity, std::wstring text) override { benchmark::DoNotOptimize(text); }
    void SetStatus(int, std::wstring) override {}
};

void BM_SplitTenThousandCodeLines(benchmark::State& state)
{
    const std::string bytes = CodeFileBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitAuthCodeLines(bytes));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitTenThousandCodeLines)->Unit(benchmark::kMillisecond);

void BM_ImportTenThousandCodesInstantExchange(benchmark::State& state)
{
    // The process id keeps two runs on one machine from overwriting or removing each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("dax-codes-bench-" + std::to_string(getpid()) + ".txt");
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the first import opens it.
    std::ofstream(file, std::ios::binary) << CodeFileBytes();
    NullSink sink;
    CStopEvent stop;
    for (auto _ : state) {
        ImportAuthCodeFile(file, sink, stop,
                           [](const std::wstring&, AppUserSession& login) {
                               login.nick = L"店";
                               return kApiOk;
                           },
                           {});
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportTenThousandCodesInstantExchange)->Unit(benchmark::kMillisecond);

void BM_ExchangeOneCodeAtTheLoopbackRelay(benchmark::State& state)
{
    daxfake::FakePlatformRelay relay;
    relay.AddApp("main-key", "main-secret");
    // Declared after the relay it is built on, and so destroyed before it.
    daxfake::FakeShopAuthorization platform(relay);
    // Each iteration exchanges this same code, so the run relies on its being accepted repeatedly.
    platform.AddCode("TOP-code-bench", {"店", "1", "token"});
    CCredentialList list;
    AppCredentialSettings settings;
    settings.main = {L"main-key", L"main-secret", L"r"};
    list.BuildAppCredentialList(settings);
    CTaobaoClient client;
    client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
    for (auto _ : state) {
        AppUserSession login;
        if (CreateAuthToken(1, L"TOP-code-bench", login, client, list) != kApiOk)
            state.SkipWithError("exchange failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExchangeOneCodeAtTheLoopbackRelay)->Unit(benchmark::kMicrosecond);

} // namespace
