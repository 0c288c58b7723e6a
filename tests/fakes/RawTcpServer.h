#pragma once

// A loopback TCP server on plain POSIX sockets for peers that misbehave below
// what an HTTP or WebSocket library will produce: unparsable status lines,
// connections dropped mid-answer or mid-handshake, hand-made frames. Each
// accepted connection is handed to the script on the server's own thread,
// one connection at a time, and closed when the script returns.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace daxfake {

class RawConnection {
public:
    explicit RawConnection(int socket) : m_socket(socket) {}

    /// Reads until the delimiter was seen (returned with it), the peer closed,
    /// or the time ran out (whatever arrived is returned).
    std::string ReadUntil(std::string_view delimiter, std::chrono::milliseconds timeout);
    /// Reads until the peer closes or the time runs out.
    std::string ReadAll(std::chrono::milliseconds timeout);
    bool Write(std::string_view bytes);

private:
    int m_socket;
    std::string m_pending;
};

class RawTcpServer {
public:
    using Script = std::function<void(RawConnection&)>;

    explicit RawTcpServer(Script script);
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int Port() const { return m_port; }
    int Connections() const { return m_connections; }

private:
    void AcceptLoop();

    Script m_script;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// The Sec-WebSocket-Accept value for a key, computed with OpenSSL (RFC 6455 4.2.2).
std::string WebSocketAcceptFor(const std::string& key);
/// A 101 answer for the handshake request in `request`.
std::string WebSocketHandshakeAnswer(const std::string& request);

} // namespace daxfake
