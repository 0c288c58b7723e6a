/*
 * Serves three signed form routes on a loopback port and lets a test decide the answers. A request
 * body is parsed into parameters, its signature is recomputed with the secret added for its app
 * key, and the answer then comes from a script, a responder or a default. The call is recorded
 * before its answer is held, delayed or sent. One mutex guards the secrets, scripts, responders
 * and records; it is released for the signature work and for concurrent responders. Static helpers
 * build the answer bodies, with a separate shape for the /doudian/router path.
 */
#include "tests/fakes/FakePlatformRelay.h"

#include "tests/fakes/JsonText.h"
#include "tests/fakes/LoopbackListen.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <openssl/evp.h>
#include <optional>
#include <thread>

namespace daxfake {

namespace {

// Takes both cases of letter; -1 marks a character that is no hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%E7" becomes the byte 14 * 16 + 7 = 231. An incomplete or invalid escape, such as a
        // closing "%4", is kept as it stands, and so is a plus sign.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::map<std::string, std::string> ParseForm(const std::string& body)
{
    std::map<std::string, std::string> params;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        // The body is split before it is decoded, so an encoded "&" or "=" stays inside its value:
        // "a=1&b=%26" gives a = "1" and b = "&". Pieces without "=" are dropped, and a repeated
        // name keeps its last value.
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            params[PercentDecode(pair.substr(0, equals))] = PercentDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return params;
}

// UTF-8 to UTF-16 code units, the order the platform sorts keys in.
std::u16string Utf16Of(const std::string& text)
{
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask below keeps its payload bits:
        // for 0xF0 that is 3 more bytes and the mask 0x07.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00. Such keys therefore sort before one starting at 0xFF01, the
        // reverse of their UTF-8 byte order.
        if (code >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

} // namespace

struct FakePlatformRelay::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::map<std::string, std::string> secrets;
    std::map<std::string, std::deque<RelayAnswer>> scripts;
    std::map<std::string, std::function<RelayAnswer(const RelayCall&)>> responders;
    std::map<std::string, std::function<RelayAnswer(const RelayCall&)>> concurrentResponders;
    std::vector<RelayCall> calls;
    /// Per method: counted as calls are kept, so that a wait for calls does
    /// not walk them all (a bench keeps tens of thousands).
    std::map<std::string, int> callCounts;

    // Runs on the server's threads, possibly several at once. Refused calls are recorded as well,
    // with signatureValid left false.
    RelayAnswer Answer(const std::string& path, const std::string& body)
    {
        RelayCall call{path, body, ParseForm(body), false};
        // A form without a method gets an empty one here, which then also enters the signed text.
        const std::string method = call.params["method"];
        const bool doudian = path == "/doudian/router";
        std::optional<std::string> secret;
        {
            std::lock_guard lock(mutex);
            // The secret is copied out, so the signature can be computed after the lock is
            // released.
            if (const auto app = secrets.find(call.params["app_key"]); app != secrets.end())
                secret = app->second;
        }
        // A real platform checks and answers calls side by side: the
        // signature is computed outside the lock.
        RelayAnswer answer;
        if (!secret) {
            answer.body = doudian ? DoudianErrorAnswer(30001, "app_key不存在")
                                  : ErrorAnswer(29, "Invalid app Key");
        } else if (SignatureOf(call.params, *secret) != call.params["sign"]) {
            answer.body = doudian ? DoudianErrorAnswer(30005, "签名不正确")
                                  : ErrorAnswer(25, "Invalid signature");
        } else {
            call.signatureValid = true;
            std::unique_lock lock(mutex);
            // Scripted answers come first and are used up one per call, in order; the responders
            // and the default take over when the queue is empty.
            auto& script = scripts[method];
            if (!script.empty()) {
                answer = script.front();
                script.pop_front();
            } else if (const auto side = concurrentResponders.find(method);
                       side != concurrentResponders.end()) {
                // Copied before unlocking, since the test may replace the map entry while the
                // responder runs. Without the lock, several calls can be inside it together, and
                // it may use the relay itself.
                const auto responder = side->second;
                lock.unlock();
                answer = responder(call);
            } else if (const auto responder = responders.find(method);
                       responder != responders.end()) {
                // Runs with the mutex held, so these responders never overlap. One that called
                // Calls, Script or another locking method of this relay would deadlock.
                answer = responder->second(call);
            } else {
                answer.body = doudian ? DoudianSuccessAnswer() : SuccessAnswer(method);
            }
        }
        // Kept once answered: a call counted has had its effect.
        std::lock_guard lock(mutex);
        ++callCounts[method];
        calls.push_back(std::move(call));
        return answer;
    }
};

FakePlatformRelay::FakePlatformRelay() : m_impl(std::make_unique<Impl>())
{
    // The body is read through a content reader: cpp-httplib's own reading
    // refuses form bodies above 8 KiB, which the platform takes (event batches).
    auto handler = [this](const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& reader) {
        std::string body;
        reader([&body](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        // The lock is free again by now, so a held or delayed answer does not block other calls,
        // and the call already shows in CallCount.
        const RelayAnswer answer = m_impl->Answer(request.path, body);
        if (answer.hold)
            answer.hold();
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        response.status = answer.status;
        response.set_content(answer.body, "application/json;charset=UTF-8");
    };
    m_impl->server.Post("/top/rest", handler);
    m_impl->server.Post("/dax/rest", handler);
    m_impl->server.Post("/doudian/router", handler);
    m_impl->port = ListenOnLoopback(m_impl->server, m_impl->thread, "fake relay cannot bind");
}

FakePlatformRelay::~FakePlatformRelay()
{
    StopListening(m_impl->server, m_impl->thread, m_impl->port);
}

void FakePlatformRelay::AddApp(const std::string& appKey, const std::string& secret)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->secrets[appKey] = secret;
}

void FakePlatformRelay::Script(const std::string& method, std::vector<RelayAnswer> answers)
{
    std::lock_guard lock(m_impl->mutex);
    // Appends, so answers scripted earlier and not yet used still come first.
    auto& script = m_impl->scripts[method];
    script.insert(script.end(), answers.begin(), answers.end());
}

void FakePlatformRelay::Respond(const std::string& method,
                                std::function<RelayAnswer(const RelayCall&)> responder)
{
    std::lock_guard lock(m_impl->mutex);
    // A method has one responder of either kind. Without this erase an older concurrent one would
    // win, as Answer looks there first.
    m_impl->concurrentResponders.erase(method);
    m_impl->responders[method] = std::move(responder);
}

void FakePlatformRelay::RespondConcurrently(const std::string& method,
                                            std::function<RelayAnswer(const RelayCall&)> responder)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->responders.erase(method);
    m_impl->concurrentResponders[method] = std::move(responder);
}

std::string FakePlatformRelay::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + path;
}

std::vector<RelayCall> FakePlatformRelay::Calls() const
{
    std::lock_guard lock(m_impl->mutex);
    // Copies the whole list under the lock; to wait for a number of calls, CallCount is much
    // cheaper.
    return m_impl->calls;
}

int FakePlatformRelay::CallCount(const std::string& method) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto found = m_impl->callCounts.find(method);
    return found != m_impl->callCounts.end() ? found->second : 0;
}

std::string FakePlatformRelay::ErrorAnswer(int code, const std::string& msg,
                                           const std::string& subCode, const std::string& subMsg)
{
    std::string body =
        "{\"error_response\":{\"code\":" + std::to_string(code) + ",\"msg\":" + JsonText(msg);
    // Empty sub fields are left out here, whereas DoudianErrorAnswer writes them as empty strings.
    if (!subCode.empty())
        body += ",\"sub_code\":" + JsonText(subCode);
    if (!subMsg.empty())
        body += ",\"sub_msg\":" + JsonText(subMsg);
    return body + ",\"request_id\":\"fake\"}}";
}

std::string FakePlatformRelay::DoudianErrorAnswer(int code, const std::string& msg,
                                                  const std::string& subCode,
                                                  const std::string& subMsg)
{
    return "{\"code\":" + std::to_string(code) + ",\"msg\":" + JsonText(msg) +
           ",\"sub_code\":" + JsonText(subCode) + ",\"sub_msg\":" + JsonText(subMsg) +
           ",\"log_id\":\"fake\"}";
}

std::string FakePlatformRelay::DoudianSuccessAnswer(const std::string& data)
{
    // The data goes in as raw JSON, so the caller has to pass a complete value, with quotes if it
    // is a string.
    return "{\"code\":10000,\"msg\":\"success\",\"data\":" + data + ",\"log_id\":\"fake\"}";
}

std::string FakePlatformRelay::SuccessAnswer(const std::string& method)
{
    // 7 is the length of "taobao.": "taobao.trade.get" is answered under "trade_get_response",
    // while the method member keeps the full name.
    std::string name = method.rfind("taobao.", 0) == 0 ? method.substr(7) : method;
    std::replace(name.begin(), name.end(), '.', '_');
    return "{\"" + name + "_response\":{\"method\":" + JsonText(method) +
           ",\"request_id\":\"fake\"}}";
}

std::string FakePlatformRelay::SignatureOf(const std::map<std::string, std::string>& params,
                                           const std::string& secret)
{
    // Holds pointers into params, which outlives the list, so that the sort moves no strings but
    // the converted keys.
    std::vector<std::pair<std::u16string, const std::pair<const std::string, std::string>*>> sorted;
    for (const auto& param : params)
        if (param.first != "sign")
            sorted.emplace_back(Utf16Of(param.first), &param);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The secret stands at both ends: secret "s" with b = "2" and a = "1" gives "sa1b2s". The sign
    // itself is left out, as it cannot be part of its own input.
    std::string text = secret;
    for (const auto& [units, param] : sorted)
        text += param->first + param->second;
    text += secret;

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* kHex = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, in upper case: the byte 0xAF gives "A" and then "F". Answer compares
        // the text exactly, so a lower-case sign is refused.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

} // namespace daxfake
