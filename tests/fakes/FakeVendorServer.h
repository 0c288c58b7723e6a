#pragma once

// A loopback stand-in for the vendor's two REST servers: one signature-
// checking relay per port, each serving "/dax/rest" in the platform's
// envelope and recording its own calls, so a test sees which server a
// request reached.

#include "tests/fakes/FakePlatformRelay.h"

#include <string>

namespace daxfake {

class FakeVendorServer {
public:
    /// Requests under this application key must be signed with this secret (both ports).
    void AddApp(const std::string& appKey, const std::string& secret)
    {
        m_first.AddApp(appKey, secret);
        m_second.AddApp(appKey, secret);
    }
    FakePlatformRelay& First() { return m_first; }
    FakePlatformRelay& Second() { return m_second; }
    std::string FirstUrl() const { return m_first.Url("/dax/rest"); }
    std::string SecondUrl() const { return m_second.Url("/dax/rest"); }

private:
    FakePlatformRelay m_first;
    FakePlatformRelay m_second;
};

} // namespace daxfake
