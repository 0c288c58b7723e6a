#pragma once

// A loopback stand-in for the platform's security-event gateway and for the
// two public-address services, on cpp-httplib. The gateway records every
// form POST under "/event/..." (the platform answers {"success":true} and the
// program never reads it); "/dyndns/getip" (the IP echo) and "/getip" (the
// vendor's server) answer what the test set, optionally after a delay.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace daxfake {

struct EventPost {
    std::string path;
    std::string body;
    std::map<std::string, std::string> params; ///< decoded
    std::string contentType;
    std::string userAgent;
    std::string accept;
};

struct IpAnswer {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
};

class FakeSecurityGateway {
public:
    FakeSecurityGateway();
    ~FakeSecurityGateway();
    FakeSecurityGateway(const FakeSecurityGateway&) = delete;
    FakeSecurityGateway& operator=(const FakeSecurityGateway&) = delete;

    /// "http://127.0.0.1:PORT" (no path): the gateway's base address.
    std::string Base() const;
    std::string Url(const std::string& path) const { return Base() + path; }

    /// What "/dyndns/getip" or "/getip" answers; by default 404.
    void SetIpAnswer(const std::string& path, IpAnswer answer);
    int HitsOf(const std::string& path) const;

    /// Waits up to five seconds for at least count posts; all posts so far.
    std::vector<EventPost> WaitForPosts(size_t count) const;
    std::vector<EventPost> Posts() const;

    /// The form body's decoded parameters.
    static std::map<std::string, std::string> ParseForm(const std::string& body);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace daxfake
