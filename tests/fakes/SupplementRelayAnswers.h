#pragma once

// What the peers answer for supplementary orders, in their wire formats:
// the vendor's address parser ("dax.address.parse", reading a
// "|"-separated receiver text "name|mobile|phone|province|city|area|detail",
// an empty field answered as "null", and refusing texts that start with
// "down") and the Cainiao waybill service (every destination served; each
// package answered under its object id with a waybill "SW1", "SW2", ... of
// its own, the same again for a package code seen before; cancellations
// accepted).

#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/FakeWaybillService.h"
#include "tests/fakes/JsonText.h"

#include <string>
#include <vector>

namespace daxfake {

inline RelayAnswer AddressParseAnswer(const RelayCall& call)
{
    const auto found = call.params.find("context");
    const std::string text = found == call.params.end() ? "" : found->second;
    if (text.rfind("down", 0) == 0)
        return {FakePlatformRelay::ErrorAnswer(41, "parser down")};
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    fields.resize(7);
    const char* keys[] = {"name", "mobile", "phone", "province", "city", "area", "detail"};
    std::string content;
    for (size_t i = 0; i < 7; ++i)
        content += std::string(i ? "," : "") + "\"" + keys[i] +
                   "\":" + JsonText(fields[i].empty() ? "null" : fields[i]);
    return {R"({"address_parse_response":{"content":{)" + content + R"(,"type":"1"}}})"};
}

/// Serves the parser and the waybill service on the relay.
inline void ServeSupplementOrders(FakePlatformRelay& relay)
{
    relay.Respond("dax.address.parse", AddressParseAnswer);
    relay.Respond("cainiao.reachable.batchjudge", [](const RelayCall&) {
        return RelayAnswer{R"({"cainiao_reachable_batchjudge_response":)"
                           R"({"reachable_service_waybill_response_dto":[{"success":"true"}]}})"};
    });
    FakeWaybillService("SW").Serve(relay); // its ledger lives on with the relay's responders
}

} // namespace daxfake
