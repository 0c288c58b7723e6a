/*
 * Serves HTTP on a loopback port and keeps what arrives for the test to inspect. The handlers
 * share the recorded posts, hit counts and prepared answers with the test's thread under one
 * mutex. Each event post also signals a condition variable, on which WaitForPosts sleeps. The
 * constructor registers the routes before listening starts, and the destructor calls StopListening
 * while Impl still exists, because the handlers use it.
 */
#include "tests/fakes/FakeSecurityGateway.h"

#include "tests/fakes/LoopbackListen.h"

#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace daxfake {

struct FakeSecurityGateway::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable posted;
    std::vector<EventPost> posts;
    std::map<std::string, IpAnswer> ipAnswers;
    std::map<std::string, int> hits;
};

FakeSecurityGateway::FakeSecurityGateway() : m_impl(std::make_unique<Impl>())
{
    m_impl->server.Post(R"(/event/.*)",
                        [this](const httplib::Request& request, httplib::Response& response) {
                            EventPost post{request.path,
                                           request.body,
                                           ParseForm(request.body),
                                           request.get_header_value("Content-Type"),
                                           request.get_header_value("User-Agent"),
                                           request.get_header_value("Accept")};
                            {
                                std::lock_guard lock(m_impl->mutex);
                                m_impl->posts.push_back(std::move(post));
                            }
                            m_impl->posted.notify_all();
                            response.set_content("{\"success\":true}", "application/json");
                        });
    auto ip = [this](const httplib::Request& request, httplib::Response& response) {
        // A path with no answer set gives 404 with an empty body. The hit is counted all the same,
        // and before any delay.
        IpAnswer answer{404, "", std::chrono::milliseconds(0)};
        {
            std::lock_guard lock(m_impl->mutex);
            ++m_impl->hits[request.path];
            if (const auto found = m_impl->ipAnswers.find(request.path);
                found != m_impl->ipAnswers.end())
                answer = found->second;
        }
        // Sleeps with the mutex released, so a slow answer does not block other handlers or the
        // test's own calls on it.
        std::this_thread::sleep_for(answer.delay);
        response.status = answer.status;
        response.set_content(answer.body, "text/plain");
    };
    m_impl->server.Get("/dyndns/getip", ip);
    m_impl->server.Get("/getip", ip);
    m_impl->port = ListenOnLoopback(m_impl->server, m_impl->thread, "fake gateway cannot bind");
}

FakeSecurityGateway::~FakeSecurityGateway()
{
    StopListening(m_impl->server, m_impl->thread, m_impl->port);
}

std::string FakeSecurityGateway::Base() const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port);
}

void FakeSecurityGateway::SetIpAnswer(const std::string& path, IpAnswer answer)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->ipAnswers[path] = std::move(answer);
}

int FakeSecurityGateway::HitsOf(const std::string& path) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto found = m_impl->hits.find(path);
    return found == m_impl->hits.end() ? 0 : found->second;
}

std::vector<EventPost> FakeSecurityGateway::WaitForPosts(size_t count) const
{
    std::unique_lock lock(m_impl->mutex);
    // The wait gives up the mutex while it sleeps, so handlers can add posts. If five seconds pass
    // without enough posts, the caller gets what there is and must check the size.
    m_impl->posted.wait_for(lock, std::chrono::seconds(5),
                            [&] { return m_impl->posts.size() >= count; });
    return m_impl->posts;
}

std::vector<EventPost> FakeSecurityGateway::Posts() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->posts;
}

std::map<std::string, std::string> FakeSecurityGateway::ParseForm(const std::string& body)
{
    std::map<std::string, std::string> params;
    httplib::Params decoded;
    httplib::detail::parse_query_text(body, decoded);
    // A repeated key keeps its first value, as emplace on a map leaves an existing entry alone:
    // a=1&a=2 gives a = 1.
    for (const auto& [key, value] : decoded)
        params.emplace(key, value);
    return params;
}

} // namespace daxfake
