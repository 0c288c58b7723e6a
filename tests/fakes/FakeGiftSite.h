#pragma once

// A loopback stand-in for the gift site: the platform relay's signed form API
// (same MD5 check, same envelope {"<method, dots as underscores>_response":
// {...}}) answering the site's three methods. The token test is signed with
// the account's own pair, every other method with the program's gift app
// key; each pair must be added. Unscripted calls get the site's usual
// answers below; calls are recorded by the relay.

#include "tests/fakes/FakePlatformRelay.h"

#include <string>

namespace daxfake {

class FakeGiftSite {
public:
    static constexpr const char* kTokenTest = "gift.user.token.test";
    static constexpr const char* kExpressList = "gift.express.list.get";
    static constexpr const char* kWaybill = "gift.waybill.get";

    FakeGiftSite()
    {
        m_relay.Respond(kTokenTest, [](const RelayCall&) {
            return RelayAnswer{Answer(kTokenTest, R"({"batchsupplement":"1"})")};
        });
        m_relay.Respond(kExpressList, [](const RelayCall&) {
            return RelayAnswer{Answer(kExpressList, R"({"express_grade_price_info_list":[]})")};
        });
        m_relay.Respond(kWaybill, [](const RelayCall& call) {
            const auto tids = call.params.find("tids");
            const std::string waybill =
                "GW" + (tids == call.params.end() ? std::string("0") : tids->second);
            return RelayAnswer{Answer(kWaybill, R"({"cp_code":"YTO","waybill_code":")" + waybill +
                                                    R"(","note":"ignored"})")};
        });
    }

    /// The site's success envelope around the members of the method's answer.
    static std::string Answer(const std::string& method, const std::string& members)
    {
        std::string name = method;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return "{\"" + name + "_response\":" + members + "}";
    }

    /// The vendor server's answer to "dax.gift.serverurl.get".
    static std::string ServerUrlAnswer(const std::string& apiurl, const std::string& code = "S1")
    {
        return R"({"gift_serverurl_get_response":{"apiurl":")" + apiurl +
               R"(","weburl":"https://gift.example/web","name":"礼品站","code":")" + code +
               R"("}})";
    }

    void AddApp(const std::string& appKey, const std::string& secret)
    {
        m_relay.AddApp(appKey, secret);
    }
    FakePlatformRelay& Relay() { return m_relay; }
    std::string ApiUrl() const { return m_relay.Url("/top/rest"); }

private:
    FakePlatformRelay m_relay;
};

} // namespace daxfake
