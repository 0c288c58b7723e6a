// The print component's transport and client against a websocketpp client
// talking to the same loopback component: getPrinters exchanges back to back,
// and one 8 MB message until the component holds it.

#include "bench/RatioReporter.h"
#include "bench/printing/PrintComponentBenchClient.h"
#include "printing/TBCaiNiaoPrinterManage.h"
#include "tests/fakes/FakePrintComponent.h"
#include "tests/fakes/FakeWebSocketServer.h"

#include <cstdio>

namespace {

// 8 shifted left by 20 bits is 8,388,608 bytes.
constexpr size_t kBigMessage = 8u << 20;

// One component serves all four benchmarks. Its two printers are set once, on the first call, and
// the checks in the getPrinters benchmarks depend on them.
daxfake::FakePrintComponent& Component()
{
    static daxfake::FakePrintComponent component;
    static const bool once = [] {
        component.SetPrinters({{"KM-118", "enable", "local"}, {"面单机", "", "net"}});
        return true;
    }();
    (void)once;
    return component;
}

void BM_GetPrintersClient(benchmark::State& state)
{
    // Connecting happens before the loop, so the handshake isn't part of the exchange time.
    CTBCaiNiaoPrinterManage client;
    if (client.Connect(Component().Url().c_str()) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    for (auto _ : state) {
        // Emptied in each round so that the vector doesn't carry entries over from the round
        // before.
        printers.clear();
        if (client.GetPrinters(printers) != 2)
            state.SkipWithError("no printers");
    }
}
BENCHMARK(BM_GetPrintersClient)->Iterations(1000)->UseRealTime();

void BM_GetPrintersWebsocketpp(benchmark::State& state)
{
    PrintComponentBenchClient client(Component().Url());
    int id = 0;
    for (auto _ : state) {
        // The growing counter gives each request its own id, 17660000001 for the first.
        const std::string answer =
            client.Exchange("{\"cmd\":\"getPrinters\",\"requestID\":\"1766000000" +
                            std::to_string(++id) + "\",\"version\":\"1.0\"}\n");
        // Looks for the name of one of the configured printers, which shows that the answer really
        // carries the list.
        if (answer.find("KM-118") == std::string::npos)
            state.SkipWithError("no printers");
    }
}
BENCHMARK(BM_GetPrintersWebsocketpp)->Iterations(1000)->UseRealTime();

// Takes the sender as a template parameter, so both clients run through the same loop and the same
// waiting without a std::function call in between.
template <class Sender> void SendBig(benchmark::State& state, Sender& send)
{
    const std::string message(kBigMessage, 'x');
    for (auto _ : state) {
        // The counter covers what the component has received since it started, including earlier
        // benchmarks, so the arrival is measured as a difference from this value.
        const size_t before = Component().BytesReceived();
        send(message);
        // The round ends when the component has the whole message, not when the send call returns.
        // Without this wait a client that merely queues the data would look faster than it is.
        if (!daxfake::WaitUntil(
                [&] { return Component().BytesReceived() == before + message.size(); },
                std::chrono::seconds(30)))
            state.SkipWithError("the component did not get the message");
    }
}

void BM_SendBigPrinterManager(benchmark::State& state)
{
    PrinterManager manager(Component().Url());
    auto send = [&](const std::string& message) { manager.sendMessage(message, "UTF-8"); };
    SendBig(state, send);
}
BENCHMARK(BM_SendBigPrinterManager)->Iterations(20)->UseRealTime();

void BM_SendBigWebsocketpp(benchmark::State& state)
{
    PrintComponentBenchClient client(Component().Url());
    auto send = [&](const std::string& message) { client.Send(message); };
    SendBig(state, send);
}
BENCHMARK(BM_SendBigWebsocketpp)->Iterations(20)->UseRealTime();

// Divides the reference time by ours, so higher is better: 10 ms for websocketpp against 20 ms for
// ours prints 0.50. The check for positive times avoids a division by zero.
void PrintRatio(const daxbench::RatioReporter& reporter, const char* what, const char* ours,
                const char* reference)
{
    const double mine = reporter.Seconds(ours);
    const double theirs = reporter.Seconds(reference);
    if (mine > 0 && theirs > 0)
        std::printf("%s: websocketpp time / our time = %.2f (at least 0.50)\n", what,
                    theirs / mine);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names include the iteration count and the real_time suffix from the registrations above
    // and must change with them.
    PrintRatio(reporter, "getPrinters exchange", "BM_GetPrintersClient/iterations:1000/real_time",
               "BM_GetPrintersWebsocketpp/iterations:1000/real_time");
    PrintRatio(reporter, "8 MB message", "BM_SendBigPrinterManager/iterations:20/real_time",
               "BM_SendBigWebsocketpp/iterations:20/real_time");
    return 0;
}
