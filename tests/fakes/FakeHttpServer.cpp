/*
 * Runs a cpp-httplib server on a loopback port and keeps a copy of what clients sent, so that a
 * test can check both ends of an exchange. The constructor builds a plain or TLS server, installs
 * the routes and then starts listening; handlers run on server threads while the test reads the
 * records from its own. One mutex in Impl guards the records and the stop flag, and a condition
 * variable wakes handlers that are sleeping. The destructor raises that flag before it stops the
 * server, because a handler still waiting would hold up the shutdown.
 */
#include "tests/fakes/FakeHttpServer.h"

#include "tests/fakes/LoopbackListen.h"
#include "tests/fakes/TestCertificates.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace daxfake {

// Names are matched by exact case, because the records sit in a plain multimap and not in the
// library's case-insensitive one. An absent header and one sent empty both give an empty string.
std::string RecordedRequest::Header(const std::string& name) const
{
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

struct FakeHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = 0;
    std::thread thread;

    // Guards stopped, requests and clientPorts; mutable because the const readers lock it too.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<RecordedRequest> requests;
    std::set<int> clientPorts; ///< one per connection: the client's end of it

    void Record(const httplib::Request& request)
    {
        // The copy is built before the lock is taken, so concurrent handlers wait for no more than
        // the append.
        RecordedRequest recorded{request.method, request.path, {}, request.body};
        for (const auto& [name, value] : request.headers)
            recorded.headers.emplace(name, value);
        std::lock_guard lock(mutex);
        requests.push_back(std::move(recorded));
        // Requests on a kept-alive connection come from the same client port: three requests over
        // one connection leave three records but one port.
        clientPorts.insert(request.remote_port);
    }

    // Sleeps for the time or until the server stops, whichever comes first.
    void Sleep(std::chrono::milliseconds time)
    {
        std::unique_lock lock(mutex);
        // The wait gives up the mutex, so other requests are still recorded meanwhile. The
        // predicate also covers a stop raised before the wait began.
        stopping.wait_for(lock, time, [this] { return stopped; });
    }

    bool Stopped()
    {
        std::lock_guard lock(mutex);
        return stopped;
    }

    void Routes();
};

void FakeHttpServer::Impl::Routes()
{
    httplib::Server& s = *server;
    // Recorded after routing, when the body has been read and before the answer goes out.
    s.set_post_routing_handler(
        [this](const httplib::Request& request, httplib::Response&) { Record(request); });
    s.Get("/ok", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
    s.Get("/empty", [](const auto&, auto& res) { res.status = 200; });
    s.Get("/missing", [](const auto&, auto& res) { res.status = 404; });
    auto boom = [](const auto&, auto& res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    };
    s.Get("/error", boom);
    s.Post("/error", boom);
    s.Get("/kb",
          [](const auto&, auto& res) { res.set_content(std::string(1024, 'k'), "text/plain"); });
    auto octets = [](const auto&, auto& res) {
        res.set_content(std::string(1024, 'o'), "application/octet-stream");
    };
    s.Get("/octets", octets);
    s.Post("/octets", octets);
    s.Get("/notutf8", [](const auto&, auto& res) {
        res.set_content(std::string("\xFF\xFE\x80", 3), "application/octet-stream");
    });
    auto redirect = [](const auto&, auto& res) { res.set_redirect("/ok"); };
    s.Get("/redirect", redirect);
    s.Post("/redirect", redirect);
    s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
    s.Get("/redirect-to",
          [](const auto& req, auto& res) { res.set_redirect(req.get_param_value("to")); });
    auto slow = [this](const httplib::Request& req, httplib::Response& res) {
        // std::stoi throws when ms is missing or not a number, so the query must carry it.
        Sleep(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
        res.set_content("slow", "text/plain");
    };
    s.Get("/slow", slow);
    s.Post("/slow", slow);
    s.Get("/silent", [this](const auto&, auto& res) {
        // Without a stop the 204 goes out after 30 seconds, so a client timeout tested here has to
        // be shorter than that.
        Sleep(std::chrono::seconds(30));
        res.status = 204;
    });
    s.Get("/bytes", [](const auto& req, auto& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'b'), "text/plain");
    });
    s.Get("/endless", [this](const auto&, auto& res) {
        res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'e');
            // The flag is read before each 64 KiB chunk, which lets the server stop while a client
            // is still reading; a failed write ends the body when the client has gone.
            return !Stopped() && sink.write(chunk.data(), chunk.size());
        });
    });
    s.Get("/cut", [](const auto&, auto& res) {
        res.set_content_provider(1000, "text/plain",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call comes with offset 0 and writes 10 of the
                                     // 1000 declared bytes. The next comes with offset 10, and
                                     // returning false makes the library abandon the answer.
                                     if (offset > 0)
                                         return false;
                                     sink.write("0123456789", 10);
                                     return true;
                                 });
    });
    s.Get("/setcookie", [](const auto&, auto& res) {
        res.set_header("Set-Cookie", "visit=v1; Path=/");
        res.set_content("set", "text/plain");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        std::string text = req.method + "\n";
        for (const auto& [name, value] : req.headers)
            text += name + ": " + value + "\n";
        text += "\n" + req.body;
        res.set_content(text, "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
}

FakeHttpServer::FakeHttpServer(Tls tls, int serverThreads) : m_impl(std::make_unique<Impl>())
{
    if (tls == Tls::kNone) {
        m_impl->server = std::make_unique<httplib::Server>();
    } else {
        const TestCertificates& certs = GetTestCertificates();
        const bool wrong = tls == Tls::kWrongHost;
        m_impl->server = std::make_unique<httplib::SSLServer>(
            (wrong ? certs.wrongHostCertFile : certs.serverCertFile).c_str(),
            (wrong ? certs.wrongHostKeyFile : certs.serverKeyFile).c_str());
        m_impl->tls = true;
    }
    // A TLS server that could not load its certificate or key shows up here, before a thread has
    // been started.
    if (!m_impl->server->is_valid())
        throw std::runtime_error("fake HTTP server: invalid set-up");
    // The handlers must be in place before listening starts, as a request may arrive at once.
    m_impl->Routes();
    m_impl->port =
        ListenOnLoopback(*m_impl->server, m_impl->thread, "fake HTTP server: cannot bind",
                         static_cast<size_t>(serverThreads));
}

FakeHttpServer::~FakeHttpServer()
{
    {
        // Changing the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and starting to wait.
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopped = true;
    }
    m_impl->stopping.notify_all();
    StopListening(*m_impl->server, m_impl->thread, m_impl->port);
}

int FakeHttpServer::Port() const
{
    return m_impl->port;
}

std::string FakeHttpServer::Url(const std::string& path) const
{
    return std::string(m_impl->tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_impl->port) + path;
}

int FakeHttpServer::RequestCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->requests.size());
}

RecordedRequest FakeHttpServer::LastRequest() const
{
    std::lock_guard lock(m_impl->mutex);
    // Returned as a copy, since a later request may reallocate the vector. Before the first
    // request this is an empty record.
    return m_impl->requests.empty() ? RecordedRequest{} : m_impl->requests.back();
}

int FakeHttpServer::HitsOf(const std::string& path) const
{
    std::lock_guard lock(m_impl->mutex);
    int hits = 0;
    // The recorded path has no query string, so /slow?ms=5 and /slow?ms=9 both count for /slow.
    for (const auto& request : m_impl->requests)
        hits += request.path == path;
    return hits;
}

int FakeHttpServer::ConnectionCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->clientPorts.size());
}

} // namespace daxfake
