#pragma once

// PrinterManager: the WebSocket transport to the locally installed Cainiao
// print component. It owns one client connection, one receive thread and one
// mutex; it sends text messages (optionally converted from the ANSI code page
// to UTF-8) and hands every received message to a callback. It knows nothing
// of the component's JSON commands; CTBCaiNiaoPrinterManage speaks those.
//
// Threads: the owner's thread constructs, sends, sets the callback, closes,
// resets and destroys; the receive thread reads and runs the callback, never
// while it holds the mutex, and never once destruction has begun. The
// callback must do its own locking. Sending writes the frame at once (under
// a send lock of the connection), so it never waits for the receive thread.

#include "common/ManualResetEvent.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PrinterManagerConnection;

class __attribute__((visibility("default"))) PrinterManager {
public:
    using RecvDataCallback = void (*)(const std::string& message, void* user);

    static constexpr const char* kDefaultUrl = "ws://127.0.0.1:13528";
    /// How long connecting and the opening handshake may take.
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    /// Larger messages from the component end the session.
    static constexpr size_t kMaxMessageBytes = 64u << 20;

    PrinterManager();
    /// Connects at once; cancel (may be null) ends the connecting early.
    explicit PrinterManager(std::string url, const ManualResetEvent* cancel = nullptr);
    /// Closes the connection, always waits for the receive thread, then
    /// releases the connection.
    ~PrinterManager();
    // A copy would share the connection and the thread with its original.
    PrinterManager(const PrinterManager&) = delete;
    PrinterManager& operator=(const PrinterManager&) = delete;

    /// 1 when a connection object exists, else -1 (its state is not looked at).
    int getPrinterManagerStatus() const;
    /// Closes and releases the connection (waiting for the receive thread),
    /// then connects again to the stored URL: 1 when that worked, else -1.
    int resetPrinterManager();
    /// 0 sent, -1 not sent. encoding exactly "UTF8" converts the message from
    /// the ANSI code page to UTF-8 first; any other name sends the bytes as
    /// given.
    int sendMessage(const std::string& message, const std::string& encoding);
    /// Stores both under the mutex; always 0.
    int setRecvDataCallback(RecvDataCallback callback, void* user);
    /// Starts closing: 0, or -1 when there is no connection.
    int close();
    /// Closes and releases the connection as the destructor does; once
    /// cancel is set it stops waiting for the component's answer and ends
    /// the session at once.
    void closeAndWait(const ManualResetEvent& cancel);

    const std::string& Url() const { return m_url; }
    /// Set once the connection has closed (or never opened), so a thread
    /// waiting for an answer can stop waiting; reset by resetPrinterManager.
    ManualResetEvent* ClosedEvent() { return &m_closed; }

private:
    static std::string GBKToUTF8(const std::string& text);
    static unsigned RecvThread(void* instance);
    int listener();
    static void handle_message(const std::string& message, void* instance);
    void handleMessage(const std::string& message);
    void initThread();
    void initWSA();
    void Connect(const ManualResetEvent* cancel = nullptr);
    void Release(const ManualResetEvent* cancel = nullptr);

    std::unique_ptr<PrinterManagerConnection> m_connection;
    std::string m_url;
    RecvDataCallback m_callback = nullptr; ///< under m_mutex
    void* m_user = nullptr;                ///< under m_mutex
    bool m_destroying = false;             ///< under m_mutex
    std::mutex m_mutex;
    std::thread m_thread;
    ManualResetEvent m_closed;
};
