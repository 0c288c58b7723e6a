#pragma once

// The platform's side of shop authorisation on the loopback relay: codes
// exchanged for tokens ("taobao.top.auth.token.create") and sessions named
// by their seller ("taobao.user.seller.get"), as the platform writes them.
// A code or session it does not know is refused with the platform's error;
// Refuse makes a known code fail too. Thread-safe: the relay answers on its
// own thread.

#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace daxfake {

struct FakeShop {
    std::string nick; ///< UTF-8
    std::string userId;
    std::string accessToken;
    long long expireTime = 1700000000;
};

class FakeShopAuthorization {
public:
    explicit FakeShopAuthorization(FakePlatformRelay& relay) : m_state(std::make_shared<State>())
    {
        auto state = m_state;
        relay.Respond("taobao.top.auth.token.create", [state](const RelayCall& call) {
            std::lock_guard lock(state->mutex);
            const auto code = call.params.find("code");
            const auto shop =
                code == call.params.end() ? state->codes.end() : state->codes.find(code->second);
            if (shop == state->codes.end() || state->refused.count(code->second))
                return RelayAnswer{FakePlatformRelay::ErrorAnswer(
                    15, "Remote service error", "isv.invalid-parameter", "授权码无效或已过期")};
            return RelayAnswer{TokenCreateAnswer(TokenJson(shop->second))};
        });
        relay.Respond("taobao.user.seller.get", [state](const RelayCall& call) {
            std::lock_guard lock(state->mutex);
            const auto session = call.params.find("session");
            const auto shop = session == call.params.end() ? state->sessions.end()
                                                           : state->sessions.find(session->second);
            if (shop == state->sessions.end())
                return RelayAnswer{
                    FakePlatformRelay::ErrorAnswer(27, "Invalid session", "invalid-sessionkey")};
            return RelayAnswer{"{\"user_seller_get_response\":{\"user\":{\"nick\":" +
                               JsonText(shop->second.nick) + ",\"user_id\":" + shop->second.userId +
                               ",\"seller_credit\":{\"level\":3}},\"request_id\":\"u1\"}}"};
        });
    }

    /// The code gives the shop's token.
    void AddCode(const std::string& code, const FakeShop& shop)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->codes[code] = shop;
    }
    /// The session belongs to the shop.
    void AddSession(const std::string& session, const FakeShop& shop)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->sessions[session] = shop;
    }
    /// The code is refused from now on.
    void Refuse(const std::string& code)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->refused.insert(code);
    }

    /// The token's JSON text; the nick percent-encoded as the platform sends it.
    static std::string TokenJson(const FakeShop& shop)
    {
        std::string nick;
        static const char* kHex = "0123456789ABCDEF";
        for (unsigned char c : shop.nick) {
            if (std::isalnum(c)) {
                nick += static_cast<char>(c);
            } else {
                nick += '%';
                nick += kHex[c >> 4];
                nick += kHex[c & 15];
            }
        }
        return "{\"taobao_user_nick\":\"" + nick + "\",\"taobao_user_id\":\"" + shop.userId +
               "\",\"access_token\":\"" + shop.accessToken + "\",\"refresh_token\":\"r-" +
               shop.accessToken + "\",\"expire_time\":" + std::to_string(shop.expireTime) +
               "000,\"token_type\":\"Bearer\"}";
    }

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, FakeShop> codes;
        std::map<std::string, FakeShop> sessions;
        std::set<std::string> refused;
    };
    std::shared_ptr<State> m_state;
};

} // namespace daxfake
