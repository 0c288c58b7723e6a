/*
 * Serves one version file over loopback HTTP from a background thread. Tests set the body or an
 * error status and read the hit count while that thread answers, so those three share a mutex.
 */
#include "tests/fakes/FakeVersionServer.h"

#include "tests/fakes/LoopbackListen.h"

#include <httplib.h>
#include <mutex>
#include <thread>

namespace daxfake {

struct FakeVersionServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::string body;
    int status = 0;
    int hits = 0;
};

FakeVersionServer::FakeVersionServer() : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    // The handler keeps a reference to Impl, which lives on the heap and stays in place until the
    // destructor has stopped the server.
    impl.server.Get(kPath, [&impl](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(impl.mutex);
        // Counted before the status check, so requests answered with an error status are hits too.
        ++impl.hits;
        if (impl.status != 0) {
            response.status = impl.status;
            return;
        }
        response.set_content(impl.body, "text/xml");
    });
    impl.port = ListenOnLoopback(impl.server, impl.thread, "FakeVersionServer cannot bind");
}

FakeVersionServer::~FakeVersionServer()
{
    StopListening(m_impl->server, m_impl->thread, m_impl->port);
}

// A new body also ends a status set earlier, so the next GET answers 200.
void FakeVersionServer::SetBody(std::string body)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->body = std::move(body);
    m_impl->status = 0;
}

void FakeVersionServer::SetStatus(int status)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->status = status;
}

std::string FakeVersionServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + kPath;
}

int FakeVersionServer::Hits() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->hits;
}

// The texts go in unescaped, so characters special to XML must be escaped by the caller. The
// updatermd5 element is left out entirely when its text is empty.
std::string FakeVersionServer::VersionFile(const std::string& state, const std::string& version,
                                           const std::string& content, const std::string& url,
                                           const std::string& updaterMd5)
{
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<update>\r\n<version>" +
                       version + "</version>\r\n<state>" + state + "</state>\r\n<url>" + url +
                       "</url>\r\n<content>" + content +
                       "</content>\r\n<md5file>0123456789abcdef0123456789abcdef</md5file>\r\n";
    if (!updaterMd5.empty())
        file += "<updatermd5>" + updaterMd5 + "</updatermd5>\r\n";
    return file + "</update>\r\n";
}

} // namespace daxfake
