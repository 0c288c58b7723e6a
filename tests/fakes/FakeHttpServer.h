#pragma once

// A loopback HTTP(S) server on cpp-httplib for the transport tests. It binds
// 127.0.0.1 on a free port and serves fixed routes:
//   /ok           200 "hello"            /empty       200 with no body
//   /missing      404                    /error       500 "boom"
//   /kb           200 with 1024 bytes    /notutf8     200 with bytes FF FE 80
//   /redirect     302 to /ok             /loop        302 to itself
//   /redirect-to  302 to the "to" query parameter
//   /slow?ms=N    200 "slow" after N ms (GET, POST)  /silent      never answers (until stopped)
//   /bytes?n=N    200 with N bytes       /endless     a chunked body that never ends
//   /cut          declares 1000 bytes, sends 10, then drops the connection
//   /echo         200 with the request's method, headers and body (see LastRequest)
//   /setcookie    200 that sets the cookie visit=v1 for every path
//   /octets       200 with 1024 bytes of a type never compressed (GET, POST):
//                 the library answers text with brotli at its slowest level
// Every request is recorded.

#include <map>
#include <memory>
#include <string>

namespace daxfake {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string Header(const std::string& name) const;
};

class FakeHttpServer {
public:
    enum class Tls { kNone, kTestCa, kWrongHost };

    explicit FakeHttpServer(Tls tls = Tls::kNone, int serverThreads = 16);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int Port() const;
    /// "http://127.0.0.1:PORT" + path (https with TLS).
    std::string Url(const std::string& path) const;
    int RequestCount() const;
    RecordedRequest LastRequest() const;
    /// Requests served for one path.
    int HitsOf(const std::string& path) const;
    /// Connections that carried the requests served.
    int ConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace daxfake
