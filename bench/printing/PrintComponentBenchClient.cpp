/*
 * Runs a websocketpp client on its own thread and offers callers a blocking exchange on top of it.
 * The constructor registers the handlers, starts the connection and waits until it has opened or
 * ended. The handlers run on the client's thread and hand state and messages to the caller through
 * fields under one mutex, with a condition variable to wake the waiting side. An answer is simply
 * the oldest queued message, so pairing it with its request relies on one exchange at a time.
 */
#include "bench/printing/PrintComponentBenchClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

using Client = websocketpp::client<websocketpp::config::asio_client>;

// The mutex guards messages, open and ended, which both threads use. The handle is set before the
// thread starts and isn't changed afterwards.
struct PrintComponentBenchClient::Impl {
    Client client;
    websocketpp::connection_hdl hdl;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> messages;
    bool open = false;
    bool ended = false;
};

PrintComponentBenchClient::PrintComponentBenchClient(const std::string& url) : m_impl(new Impl)
{
    Impl& d = *m_impl;
    d.client.clear_access_channels(websocketpp::log::alevel::all);
    d.client.clear_error_channels(websocketpp::log::elevel::all);
    d.client.init_asio();
    d.client.set_max_message_size(64u << 20);
    d.client.set_open_handler([&d](websocketpp::connection_hdl) {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.open = true;
        d.changed.notify_all();
    });
    // Serves both a closed and a failed connection, since either one must release a waiting
    // caller.
    auto end = [&d](websocketpp::connection_hdl) {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.ended = true;
        d.changed.notify_all();
    };
    d.client.set_close_handler(end);
    d.client.set_fail_handler(end);
    d.client.set_message_handler([&d](websocketpp::connection_hdl, Client::message_ptr message) {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.messages.push_back(message->get_payload());
        d.changed.notify_all();
    });
    websocketpp::lib::error_code ec;
    // A URL that can't be used sets ec, and the constructor returns before any thread exists.
    Client::connection_ptr connection = d.client.get_connection(url, ec);
    if (ec)
        return;
    d.hdl = connection->get_handle();
    d.client.connect(connection);
    // Run blocks while it serves the connection, so it needs this thread. The reference to Impl
    // stays valid because the destructor joins before freeing it.
    d.thread = std::thread([&d] { d.client.run(); });
    std::unique_lock<std::mutex> lock(d.mutex);
    d.changed.wait(lock, [&d] { return d.open || d.ended; });
}

PrintComponentBenchClient::~PrintComponentBenchClient()
{
    // Stopping makes run return, and without it the join below would wait for the connection to
    // end.
    m_impl->client.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

bool PrintComponentBenchClient::Open() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->open && !m_impl->ended;
}

void PrintComponentBenchClient::Send(const std::string& text)
{
    websocketpp::lib::error_code ignored;
    m_impl->client.send(m_impl->hdl, text, websocketpp::frame::opcode::text, ignored);
}

std::string PrintComponentBenchClient::Exchange(const std::string& text)
{
    Send(text);
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // Waking on the end of the connection as well keeps a lost session from blocking the caller. A
    // message that is already queued is still returned; with none the result is an empty string.
    m_impl->changed.wait(lock, [this] { return !m_impl->messages.empty() || m_impl->ended; });
    if (m_impl->messages.empty())
        return {};
    std::string message = std::move(m_impl->messages.front());
    m_impl->messages.pop_front();
    return message;
}
