/*
 * The constructor sets up a complete fake platform: it gives the relay two app keys, fills the
 * credential list with the same keys and secrets, points both clients at the relay's URLs and
 * registers three canned answers. The context is then filled with pointers to the struct's own
 * members, and the waybill answer uses the struct's regex and counter. An instance therefore has
 * to stay where it was built while its context or relay is in use.
 */
#pragma once

// The loopback relay and the clients the package benches build, apply for
// e-waybills and ship against: reachability always true, every waybill
// application answered with the next "YT<n>", every offline send accepted.

#include "common/Log.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/PlatformCallContext.h"
#include "net/TaobaoClient.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <log4cpp/Priority.hh>
#include <regex>
#include <string>

namespace daxbench {

struct WaybillRelayPeers {
    explicit WaybillRelayPeers(const std::wstring& shop)
    {
        relay.AddApp("shop-key", "shop-secret");
        relay.AddApp("main-key", "main-secret");
        list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        list.AddCredentialEntry(shop.c_str(), L"shop-key", L"shop-secret", L"", L"shop-session",
                                L"99", L"r", kCredentialTradeShop);
        top.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        dax.SetServerUrls(relay.Url("/dax/rest"), relay.Url("/dax/rest"));
        relay.Respond("cainiao.reachable.batchjudge", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{
                R"({"cainiao_reachable_batchjudge_response":{"reachable_service_waybill_response_dto":[{"success":"true"}]}})"};
        });
        // Echoes the first object_id of the request JSON. If none is found, match[1] is empty and
        // so is the echoed id; a missing parameter makes at() throw. The counter is raised before
        // use, so the answers carry YT1, YT2 and so on.
        relay.Respond("cainiao.waybill.ii.get", [this](const daxfake::RelayCall& call) {
            std::smatch match;
            const std::string& json = call.params.at("param_waybill_cloud_print_apply_new_request");
            std::regex_search(json, match, objectId);
            return daxfake::RelayAnswer{
                R"({"cainiao_waybill_ii_get_response":{"modules":{"waybill_cloud_print_response":[{"object_id":")" +
                std::string(match[1]) + R"(","waybill_code":"YT)" + std::to_string(++waybills) +
                R"(","print_data":"{\"encryptedData\":\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\",\"signature\":\"x\",\"templateURL\":\"http://t\",\"ver\":\"1\"}","parent_waybill_code":""}]}}})"};
        });
        relay.Respond("alibaba.ascp.logistics.offline.send", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{
                R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})"};
        });
        context.top = &top;
        context.dax = &dax;
        context.credentials = &list;
        context.programName = L"bench";
        // The logger is global, so the level stays at WARN for the whole process after this object
        // is gone.
        g_Logger.setPriority(log4cpp::Priority::WARN);
    }

    daxfake::FakePlatformRelay relay;
    CCredentialList list;
    CTaobaoClient top;
    CDaxHttpClient dax;
    PlatformCallContext context;
    std::regex objectId{"\"object_id\":\"([^\"]*)\""};
    int waybills = 0;
};

} // namespace daxbench
