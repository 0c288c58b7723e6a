// dax_fake_relay <app key> <secret> [<code> <nick> <user id> <token>]...:
// the platform's relay on 127.0.0.1 for scenarios that drive the program from
// outside. It knows the application and exchanges the given codes for their
// shops' tokens. It prints its address ("http://127.0.0.1:PORT") on the first
// line, then one line per call ("<method>" and its "code", "tid" or "waybill_code" where it has
// one, then " sub_tid=<list>" where it has one), and ends when its input ends. With DAX_FAKE_TRADES
// set ("<seller nick> <tid> <tid>..."), it also holds those trades of that shop and answers their
// list, detail and consignment calls, and confirms every e-waybill cancellation. With
// DAX_FAKE_SUPPLEMENT set, it also answers the vendor's address parser and the Cainiao waybill
// service for supplementary orders (tests/fakes/SupplementRelayAnswers.h). With
// DAX_FAKE_WAYBILL_ACCOUNTS set, it also answers what an e-waybill template is made of: the shops'
// waybill subscriptions, the standard templates and the logistics companies
// (tests/fakes/WaybillAccountRelayAnswers.h). With DAX_FAKE_OAID set,
// every receiver decryption answers one plain receiver. With DAX_FAKE_SECRET set (a shop secret of
// 16 characters), the secret query answers it, Base64, for the version asked. With DAX_FAKE_GIFT
// set ("<app key>:<secret>" of a gift account), it also runs the gift site
// (tests/fakes/FakeGiftSite.h) and, as the vendor server, names that site for every site code; the
// site offers one express with one gift goods, and its calls follow the relay's ("gift.waybill.get
// <tids>").

#include "tests/fakes/FakeGiftSite.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/FakeShopAuthorization.h"
#include "tests/fakes/FakeTradeWorld.h"
#include "tests/fakes/SupplementRelayAnswers.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/fakes/WaybillAccountRelayAnswers.h"
#include "tests/net/ProtectedCipherText.h"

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
        // The shop's packages carry numbers issued before the scenario began.
        relay.Respond("cainiao.waybill.ii.cancel", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{
                R"({"cainiao_waybill_ii_cancel_response":{"cancel_result":"true"}})"};
        });
    }
    if (std::getenv("DAX_FAKE_SUPPLEMENT"))
        daxfake::ServeSupplementOrders(relay);
    if (std::getenv("DAX_FAKE_WAYBILL_ACCOUNTS"))
        daxfake::ServeWaybillAccounts(relay);
    // Every receiver reads in plain as the same person.
    if (std::getenv("DAX_FAKE_OAID"))
        relay.Respond("taobao.top.oaid.decrypt", [](const daxfake::RelayCall& call) {
            return daxfake::RelayAnswer{daxfake::OaidDecryptAnswer({daxfake::ForQueriedOrder(
                {"明文收件人", "13800000000", "", "明文路8号", "false"}, call)})};
        });
    if (const char* secret = std::getenv("DAX_FAKE_SECRET"))
        relay.Respond("taobao.top.secret.get",
                      [secret = std::string(secret)](const daxfake::RelayCall& call) {
                          const auto version = call.params.find("secret_version");
                          return daxfake::RelayAnswer{daxfake::SecretGetAnswer(
                              daxtest::Base64Of(secret),
                              version == call.params.end() ? 1 : std::stoi(version->second))};
                      });
    std::unique_ptr<daxfake::FakeGiftSite> giftSite;
    if (const char* account = std::getenv("DAX_FAKE_GIFT")) {
        giftSite = std::make_unique<daxfake::FakeGiftSite>();
        const std::string pair = account;
        giftSite->AddApp(pair.substr(0, pair.find(':')), pair.substr(pair.find(':') + 1));
        // The program's built-in gift application.
        giftSite->AddApp("3", "9A4C2B7D0E3F9A4C2B7D0E3F1A5B6C8D");
        // One express with one gift goods to choose.
        giftSite->Relay().Respond(
            daxfake::FakeGiftSite::kExpressList, [](const daxfake::RelayCall&) {
                return daxfake::RelayAnswer{daxfake::FakeGiftSite::Answer(
                    daxfake::FakeGiftSite::kExpressList,
                    R"({"express_grade_price_info_list":[{"type":"TB","express_code":"YTO",)"
                    R"("express_name":"圆通快递","express_price":"300","desc":"",)"
                    R"("goods_grade_price_info_list":[{"goods_code":"G1","goods_name":"纸巾",)"
                    R"("goods_price":"150"}]}]})")};
            });
        relay.Respond("dax.gift.serverurl.get",
                      [api = giftSite->ApiUrl()](const daxfake::RelayCall&) {
                          return daxfake::RelayAnswer{daxfake::FakeGiftSite::ServerUrlAnswer(api)};
                      });
    }
    std::printf("%s\n", relay.Url("").c_str());
    std::fflush(stdout);

    size_t reported = 0;
    size_t reportedGift = 0;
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
            if (code == params.end())
                code = params.find("waybill_code");
            const auto sub = params.find("sub_tid");
            std::printf("%s %s%s%s\n", method == params.end() ? "-" : method->second.c_str(),
                        code == params.end() ? "" : code->second.c_str(),
                        sub == params.end() ? "" : " sub_tid=",
                        sub == params.end() ? "" : sub->second.c_str());
        }
        const auto giftCalls = giftSite ? giftSite->Relay().Calls() : decltype(relay.Calls()){};
        for (; reportedGift < giftCalls.size(); ++reportedGift) {
            const auto& params = giftCalls[reportedGift].params;
            const auto method = params.find("method");
            const auto tids = params.find("tids");
            std::printf("%s %s\n", method == params.end() ? "-" : method->second.c_str(),
                        tids == params.end() ? "" : tids->second.c_str());
        }
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}
