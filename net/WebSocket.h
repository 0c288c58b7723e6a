#pragma once

// CWebSocket keeps one WebSocket session to the message server alive on its
// own worker thread: it pings when the line has been quiet for the wait time,
// answers the server's pings, and connects again one wait time after a
// session ends, until it is stopped. Ten pings in a row without a pong end a
// session; the count starts afresh with every session.
//
// The owner thread calls Start and Stop; everything else runs on the worker.

#include "common/ManualResetEvent.h"
#include "net/WebSocketFrame.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

/// Where the message server listens; a setting (the host has no default).
struct WebSocketEndpoint {
    std::string scheme = "ws";
    std::string host;
    int port = 8086;
    std::string path = "/socketServer/";
};

/// scheme://host:port + path + the user name in UTF-8.
std::string BuildWebSocketUrl(const WebSocketEndpoint& endpoint, const std::wstring& userName);

class CWebSocket {
public:
    struct Options {
        std::chrono::milliseconds wait{5000}; ///< quiet time before a ping; reconnect delay
        size_t maxMessageBytes = 1u << 20;
        std::string caFile; ///< for wss; empty: the default CA store
    };
    using MessageHandler = std::function<void(WsOpcode type, const std::wstring& text)>;

    static constexpr int kMaxMisses = 10;
    static constexpr const char* kUserAgent = "ws-orvane";
    static constexpr const char* kPingPayload = "hello";

    CWebSocket(std::string url, Options options);
    ~CWebSocket();
    CWebSocket(const CWebSocket&) = delete;
    CWebSocket& operator=(const CWebSocket&) = delete;

    /// Received messages are dropped unless a handler is set (before Start).
    void SetMessageHandler(MessageHandler handler) { m_onMessage = std::move(handler); }
    void Start();
    /// Signals the stop event and waits for the worker (at most a short slice).
    void Stop();

    const std::string& Url() const { return m_url; }
    int Misses() const { return m_misses; }
    int Attempts() const { return m_attempts; }

private:
    void WorkerLoop();
    /// One connection attempt and its message loop.
    void Run();

    std::string m_url;
    Options m_options;
    MessageHandler m_onMessage;
    std::atomic<int> m_misses{0};
    std::atomic<int> m_attempts{0};
    ManualResetEvent m_stop;
    std::thread m_worker;
};

/// The message server's address for StartWebSocketClient (safe from any thread).
void SetMessageServerEndpoint(const WebSocketEndpoint& endpoint);
WebSocketEndpoint GetMessageServerEndpoint();

/// Starts a client for the user "username" at the message server, or returns
/// the one already running for that URL: one client per server.
CWebSocket* StartWebSocketClient();
CWebSocket* StartWebSocketClient(const WebSocketEndpoint& endpoint,
                                 const CWebSocket::Options& options);
/// Stops and frees every started client.
void StopWebSocketClients();
