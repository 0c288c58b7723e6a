#pragma once

// One WebSocket session over libcurl in connect-only mode: libcurl opens the
// TCP (and for wss, TLS with certificate and host checks) connection; the
// opening handshake and the frames are ours (WebSocketFrame.h). Used by one
// thread at a time.

#include "net/WebSocketFrame.h"

#include <chrono>
#include <curl/curl.h>
#include <string>
#include <string_view>

class WebSocketConnection {
public:
    explicit WebSocketConnection(size_t maxMessageBytes) : m_reader(maxMessageBytes) {}
    ~WebSocketConnection();
    WebSocketConnection(const WebSocketConnection&) = delete;
    WebSocketConnection& operator=(const WebSocketConnection&) = delete;

    /// Connects to a ws:// or wss:// URL and completes the opening handshake.
    /// caFile empty: the default CA store.
    bool Connect(const std::string& url, const std::string& userAgent, const std::string& caFile,
                 std::chrono::milliseconds timeout);
    bool Send(WsOpcode opcode, std::string_view payload);
    bool SendClose(uint16_t closeCode);
    /// The next event within the time: kNeedMore when nothing complete came,
    /// kError with closeCode 0 when the connection failed or the peer left.
    WebSocketEvent Receive(std::chrono::milliseconds timeout);

private:
    bool SendAll(std::string_view bytes);
    /// Reads what is there; false when the connection failed or closed.
    bool ReadSome(std::chrono::milliseconds timeout);
    bool WaitSocket(bool forWrite, std::chrono::milliseconds timeout);

    CURL* m_easy = nullptr;
    curl_socket_t m_socket = CURL_SOCKET_BAD;
    WebSocketReader m_reader;
};
