// dax_fake_relay <app key> <secret> [<code> <nick> <user id> <token>]...:
// the platform's relay on 127.0.0.1 for scenarios that drive the program from
// outside. It knows the application and exchanges the given codes for their
// shops' tokens. It prints its address ("http://127.0.0.1:PORT") on the first
// line, then one line per call ("<method>" and its "code" or "tid" where it has
// one), and ends when its input ends. With DAX_FAKE_TRADES set ("<seller nick>
// <tid> <tid>..."), it also holds those trades of that shop and answers their
// list, detail and consignment calls. With DAX_FAKE_SUPPLEMENT set, it also
// answers the vendor's address parser and the Cainiao waybill service for
// supplementary orders (tests/fakes/SupplementRelayAnswers.h). With
// DAX_FAKE_OAID set, every receiver decryption answers one plain receiver.

#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/FakeShopAuthorization.h"
#include "tests/fakes/FakeTradeWorld.h"
#include "tests/fakes/SupplementRelayAnswers.h"
#include "tests/fakes/TradeCallRelayAnswers.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 3) % 4 != 0) {
        std::fprintf(stderr, "usage: dax_fake_relay <app key> <secret> "
                             "[<code> <nick> <user id> <token>]...\n");
        return 1;
    }
    daxfake::FakePlatformRelay relay;
    daxfake::FakeShopAuthorization platform(relay);
    relay.AddApp(argv[1], argv[2]);
    for (int i = 3; i + 3 < argc; i += 4)
        platform.AddCode(argv[i], {argv[i + 1], argv[i + 2], argv[i + 3]});
    std::unique_ptr<daxfake::FakeTradeWorld> world;
    if (const char* trades = std::getenv("DAX_FAKE_TRADES")) {
        std::istringstream words(trades);
        std::string nick, tid;
        words >> nick;
        world = std::make_unique<daxfake::FakeTradeWorld>(relay, nick);
        while (words >> tid) {
            daxfake::WorldTrade trade;
            trade.tid = tid;
            trade.created = trade.modified = "2024-03-01 09:00:00";
            trade.orders = 2;
            world->Put(trade);
        }
    }
    if (std::getenv("DAX_FAKE_SUPPLEMENT"))
        daxfake::ServeSupplementOrders(relay);
    // Every receiver reads in plain as the same person.
    if (std::getenv("DAX_FAKE_OAID"))
        relay.Respond("taobao.top.oaid.decrypt", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{daxfake::OaidDecryptAnswer(
                {{"明文收件人", "13800000000", "", "明文路8号", "false"}})};
        });
    std::printf("%s\n", relay.Url("").c_str());
    std::fflush(stdout);

    size_t reported = 0;
    std::string line;
    // The scenario asks for the calls so far with an empty line.
    while (std::getline(std::cin, line)) {
        const auto calls = relay.Calls();
        for (; reported < calls.size(); ++reported) {
            const auto& params = calls[reported].params;
            const auto method = params.find("method");
            auto code = params.find("code");
            if (code == params.end())
                code = params.find("tid");
            std::printf("%s %s\n", method == params.end() ? "-" : method->second.c_str(),
                        code == params.end() ? "" : code->second.c_str());
        }
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}
