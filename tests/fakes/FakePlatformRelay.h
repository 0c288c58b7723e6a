#pragma once

// A loopback stand-in for the platform's API relay (and the vendor's REST
// path, which checks the same signature), on cpp-httplib. It reads the form
// body, checks the MD5 signature as the platform does (keys in UTF-16 order,
// secret + key value pairs + secret, upper-case hex), dispatches on "method"
// and answers in the platform's envelope:
//   {"<method without 'taobao.', dots as underscores>_response": {...}}
//   {"error_response": {"code": N, "msg": "...", "sub_code": "...", "sub_msg": "..."}}
// On "/doudian/router" it is the vendor's Doudian relay instead, answering
// in Doudian's envelope:
//   {"code": 10000, "msg": "success", "data": {...}}
//   {"code": N, "msg": "...", "sub_code": "...", "sub_msg": "..."}
// Each method may be given a script of answers used one per call, then a
// responder that answers from the call's parameters, before the default
// answer. Every call is recorded.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace daxfake {

struct RelayAnswer {
    std::string body;
    int status = 200;
    int delayMs = 0; ///< the answer is sent this much later (outside the relay's lock)
    /// Runs before the answer is sent, outside the relay's lock: a test holds
    /// answers back until something it waits for has happened.
    std::function<void()> hold = {};
};

struct RelayCall {
    std::string path;
    std::string rawBody;
    std::map<std::string, std::string> params; ///< decoded
    bool signatureValid = false;
};

class FakePlatformRelay {
public:
    FakePlatformRelay();
    ~FakePlatformRelay();
    FakePlatformRelay(const FakePlatformRelay&) = delete;
    FakePlatformRelay& operator=(const FakePlatformRelay&) = delete;

    /// Requests under this application key must be signed with this secret.
    void AddApp(const std::string& appKey, const std::string& secret);
    /// Answers for the next calls of a method, in order (appended to any left).
    void Script(const std::string& method, std::vector<RelayAnswer> answers);
    /// Answers the method's calls once its script is used up (on the relay's
    /// thread, under its lock).
    void Respond(const std::string& method, std::function<RelayAnswer(const RelayCall&)> responder);
    /// The same, for a responder that guards its own state: it runs outside
    /// the relay's lock, side by side with other calls, as a real server's
    /// handlers do.
    void RespondConcurrently(const std::string& method,
                             std::function<RelayAnswer(const RelayCall&)> responder);
    /// "http://127.0.0.1:PORT" + path; the relay serves "/top/rest", "/dax/rest"
    /// and "/doudian/router".
    std::string Url(const std::string& path = "/top/rest") const;

    std::vector<RelayCall> Calls() const;
    int CallCount(const std::string& method) const;

    /// The platform's error envelope.
    static std::string ErrorAnswer(int code, const std::string& msg,
                                   const std::string& subCode = "", const std::string& subMsg = "");
    /// The default success answer of a method.
    static std::string SuccessAnswer(const std::string& method);
    /// Doudian's envelopes.
    static std::string DoudianErrorAnswer(int code, const std::string& msg,
                                          const std::string& subCode = "",
                                          const std::string& subMsg = "");
    static std::string DoudianSuccessAnswer(const std::string& data = "{}");
    /// The platform's signature of decoded parameters ("sign" left out).
    static std::string SignatureOf(const std::map<std::string, std::string>& params,
                                   const std::string& secret);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace daxfake
