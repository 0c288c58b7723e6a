#pragma once

// A loopback WebSocket server on websocketpp (standalone asio) for the client
// tests. This header uses only the standard library, so C++20 tests include
// it while the server itself is compiled as C++17.

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace daxfake {

class FakeWebSocketServer {
public:
    /// answerPings false: pings are counted but never answered.
    explicit FakeWebSocketServer(bool answerPings = true);
    ~FakeWebSocketServer();
    FakeWebSocketServer(const FakeWebSocketServer&) = delete;
    FakeWebSocketServer& operator=(const FakeWebSocketServer&) = delete;

    int Port() const;
    int Opened() const;
    /// Pings received on the n-th session (0-based).
    int PingsOn(int session) const;
    std::vector<std::string> Resources() const;
    /// Close codes the client sent, one per closed session.
    std::vector<int> ClientCloseCodes() const;
    std::vector<std::string> PongPayloads() const;

    /// Sent on the newest session.
    void SendPing(const std::string& payload);
    void SendText(const std::string& text);
    void Close(int code);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Polls the condition every millisecond until it holds or the time ran out.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

} // namespace daxfake
