#pragma once

// One WebSocket client session to a ws:// address over a socket of our own,
// framed by net/WebSocketFrame.h. Unlike WebSocketConnection it lets one
// thread send while another waits for and reads input: sends are serialised
// by their own lock and write straight to the socket, so a send never waits
// for the reader's next round.
//
// Threads: SendText and StartClose from any thread; Wait and Poll from one
// reading thread only; State from any thread.

#include "common/ManualResetEvent.h"
#include "net/WebSocketFrame.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class PrinterManagerConnection {
public:
    enum class State { kConnecting, kOpen, kClosing, kClosed };

    /// Connects and completes the opening handshake (no Origin header); null
    /// when the address is not ws://, nothing listens, the answer is no
    /// WebSocket upgrade, or cancel was set meanwhile (seen within 50 ms).
    static std::unique_ptr<PrinterManagerConnection> Open(const std::string& url,
                                                          std::chrono::milliseconds timeout,
                                                          size_t maxMessageBytes,
                                                          const ManualResetEvent* cancel = nullptr);
    ~PrinterManagerConnection();
    PrinterManagerConnection(const PrinterManagerConnection&) = delete;
    PrinterManagerConnection& operator=(const PrinterManagerConnection&) = delete;

    State GetState() const { return m_state.load(); }

    /// Writes one text frame; false when the socket failed (the session is
    /// then closed).
    bool SendText(std::string_view payload);
    /// Sends the close frame once and wakes the reader; the session is closed
    /// when the peer answers, leaves, or the close time has passed.
    void StartClose();
    /// Ends the session at once without waiting for the peer; any thread.
    void Abort() { Shut(); }

    /// Waits until input arrived, a wake-up came or the time passed.
    void Wait(std::chrono::milliseconds timeout);
    /// Reads what has arrived, answers pings and close requests, and appends
    /// every complete message to messages.
    void Poll(std::vector<std::string>& messages);

private:
    PrinterManagerConnection(int socket, size_t maxMessageBytes);
    bool SendFrame(const std::string& frame);
    void Shut();

    int m_socket;
    int m_wake[2] = {-1, -1};
    WebSocketReader m_reader;
    std::mutex m_sendLock;
    std::atomic<State> m_state{State::kOpen};
    bool m_closeSent = false; ///< under m_sendLock
    std::chrono::steady_clock::time_point m_closeDeadline{};
};
