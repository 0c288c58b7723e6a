/*
 * Runs a WebSocket server on loopback in its own thread and records what clients do: connections,
 * pings, pongs and close codes. Handlers write these records on the server thread and tests read
 * copies under the same mutex. What a test sends takes the other way: it is posted to the server
 * thread and goes to the connection opened last.
 */
#include "tests/fakes/FakeWebSocketServer.h"

#include <map>
#include <mutex>
#include <thread>
#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

namespace daxfake {

using Server = websocketpp::server<websocketpp::config::asio>;

struct FakeWebSocketServer::Impl {
    Server server;
    bool answerPings = true;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    // sessions, pings and resources grow together, so one index means the same connection in all
    // three. Entries stay after a close, which keeps the indexes stable.
    std::vector<websocketpp::connection_hdl> sessions;
    std::vector<int> pings;
    std::vector<std::string> resources;
    // Kept in the order of closing, so an index here is not a session index.
    std::vector<int> closeCodes;
    std::vector<std::string> pongs;

    // Handles are weak pointers without an equality operator; two are the same connection when
    // neither is ordered before the other. An unknown handle gives -1.
    int SessionOf(websocketpp::connection_hdl hdl)
    {
        for (size_t i = 0; i < sessions.size(); ++i)
            if (!sessions[i].owner_before(hdl) && !hdl.owner_before(sessions[i]))
                return static_cast<int>(i);
        return -1;
    }

    // Does nothing when no client has connected yet. The lock covers only the copy of the handle,
    // and the action runs later, so returning does not mean that anything was sent.
    template <class Action> void OnNewest(Action action)
    {
        websocketpp::connection_hdl hdl;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (sessions.empty())
                return;
            hdl = sessions.back();
        }
        asio::post(server.get_io_service(), [this, hdl, action] {
            // Taking an error code keeps a connection that has meanwhile closed from throwing on
            // the server thread.
            websocketpp::lib::error_code ignored;
            action(hdl, ignored);
        });
    }
};

FakeWebSocketServer::FakeWebSocketServer(bool answerPings) : m_impl(new Impl)
{
    Impl& d = *m_impl;
    d.answerPings = answerPings;
    d.server.clear_access_channels(websocketpp::log::alevel::all);
    d.server.clear_error_channels(websocketpp::log::elevel::all);
    d.server.init_asio();
    d.server.set_reuse_addr(true);
    d.server.set_open_handler([&d](websocketpp::connection_hdl hdl) {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.sessions.push_back(hdl);
        d.pings.push_back(0);
        d.resources.push_back(d.server.get_con_from_hdl(hdl)->get_resource());
    });
    d.server.set_close_handler([&d](websocketpp::connection_hdl hdl) {
        const int code = d.server.get_con_from_hdl(hdl)->get_remote_close_code();
        std::lock_guard<std::mutex> lock(d.mutex);
        d.closeCodes.push_back(code);
    });
    d.server.set_ping_handler([&d](websocketpp::connection_hdl hdl, std::string) {
        std::lock_guard<std::mutex> lock(d.mutex);
        const int session = d.SessionOf(hdl);
        if (session >= 0)
            ++d.pings[static_cast<size_t>(session)];
        // Returning false keeps websocketpp from sending the pong, so a client sees its ping
        // unanswered although it is counted.
        return d.answerPings;
    });
    d.server.set_pong_handler([&d](websocketpp::connection_hdl, std::string payload) {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.pongs.push_back(payload);
    });
    // Port 0 lets the system choose a free port, so the real number can be read only after listen.
    d.server.listen(asio::ip::tcp::endpoint(asio::ip::address::from_string("127.0.0.1"), 0));
    websocketpp::lib::error_code ec;
    d.port = d.server.get_local_endpoint(ec).port();
    d.server.start_accept();
    // Started last, so that handlers and port are in place before any connection is handled.
    d.thread = std::thread([&d] { d.server.run(); });
}

// stop() makes run() return so the join can end; the thread must be finished before Impl goes,
// since its handlers refer to it.
FakeWebSocketServer::~FakeWebSocketServer()
{
    m_impl->server.stop();
    m_impl->thread.join();
}

int FakeWebSocketServer::Port() const
{
    return m_impl->port;
}

// Counts every connection ever opened, including those closed since.
int FakeWebSocketServer::Opened() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return static_cast<int>(m_impl->sessions.size());
}

// A session that has not opened yet reads as 0, so a test can poll before the client connects. The
// index starts at 0 and must not be negative.
int FakeWebSocketServer::PingsOn(int session) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return session < static_cast<int>(m_impl->pings.size()) ? m_impl->pings[session] : 0;
}

std::vector<std::string> FakeWebSocketServer::Resources() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->resources;
}

std::vector<int> FakeWebSocketServer::ClientCloseCodes() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->closeCodes;
}

std::vector<std::string> FakeWebSocketServer::PongPayloads() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->pongs;
}

void FakeWebSocketServer::SendPing(const std::string& payload)
{
    m_impl->OnNewest([this, payload](websocketpp::connection_hdl hdl, std::error_code& ec) {
        m_impl->server.ping(hdl, payload, ec);
    });
}

void FakeWebSocketServer::SendText(const std::string& text)
{
    m_impl->OnNewest([this, text](websocketpp::connection_hdl hdl, std::error_code& ec) {
        m_impl->server.send(hdl, text, websocketpp::frame::opcode::text, ec);
    });
}

void FakeWebSocketServer::Close(int code)
{
    m_impl->OnNewest([this, code](websocketpp::connection_hdl hdl, std::error_code& ec) {
        m_impl->server.close(hdl, static_cast<websocketpp::close::status::value>(code), "bye", ec);
    });
}

} // namespace daxfake
