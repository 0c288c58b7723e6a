/*
 * Runs a print component session: Connect opens the connection and starts the receive thread,
 * whose listener waits, polls and passes each message to the callback. Teardown goes through
 * Release, which starts the close, joins the thread and only then drops the connection. The mutex
 * covers the callback pair and the destroying flag but not the connection pointer, so calls that
 * replace it must not overlap with other calls. They must not come from the callback either, as
 * the receive thread cannot join itself.
 */
#include "printing/PrinterManager.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "printing/PrinterManagerConnection.h"

#include <cstdio>
#include <vector>

namespace {

using State = PrinterManagerConnection::State;

// The receive loop's round: bounds how late it sees a close it did not
// start. Input and wake-ups end a round at once.
constexpr auto kPollTime = std::chrono::milliseconds(100);

} // namespace

PrinterManager::PrinterManager() : PrinterManager(kDefaultUrl) {}

PrinterManager::PrinterManager(std::string url, const ManualResetEvent* cancel)
    : m_url(std::move(url))
{
    initWSA();
    Connect(cancel);
}

PrinterManager::~PrinterManager()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the close starts, so messages that arrive during it are dropped. A callback
        // already running finishes first, because Release joins its thread.
        m_destroying = true;
    }
    Release();
}

void PrinterManager::initWSA()
{
    // Sockets need no start-up here.
}

void PrinterManager::Connect(const ManualResetEvent* cancel)
{
    // The event may still be set from the previous session and would end a wait for an answer at
    // once.
    m_closed.Reset();
    m_connection = PrinterManagerConnection::Open(m_url, kConnectTimeout, kMaxMessageBytes, cancel);
    if (m_connection)
        initThread();
    // Without a receive thread nobody else would set the event, and a waiter would hang. This
    // covers a failed open as well as a thread that did not start.
    if (!m_thread.joinable())
        m_closed.Set();
}

void PrinterManager::initThread()
{
    if (m_connection->GetState() == State::kClosed) {
        std::fputs("ERROR: easywebsocket initialize failed\n", stderr);
        return;
    }
    try {
        m_thread = std::thread(&PrinterManager::RecvThread, this);
    } catch (const std::system_error&) {
        std::fputs("ERROR: Create Thread failed !\n", stderr);
    }
}

void PrinterManager::Release(const ManualResetEvent* cancel)
{
    if (m_connection)
        m_connection->StartClose();
    // The thread reads the connection until it ends, so it is always joined
    // before the connection goes; the close time bounds the wait, a cancel
    // cuts it short.
    if (cancel && m_connection && m_thread.joinable()) {
        // Waiting in slices of 50 ms lets a cancel be seen soon; the listener sets the event as
        // its last step.
        while (!m_closed.Wait(std::chrono::milliseconds(50)))
            if (cancel->IsSet()) {
                m_connection->Abort();
                break;
            }
    }
    if (m_thread.joinable())
        m_thread.join();
    m_connection.reset();
}

void PrinterManager::closeAndWait(const ManualResetEvent& cancel)
{
    Release(&cancel);
}

int PrinterManager::getPrinterManagerStatus() const
{
    return m_connection ? 1 : -1;
}

// The callback and its user pointer survive the reset and serve the new session.
int PrinterManager::resetPrinterManager()
{
    Release();
    Connect();
    return m_connection ? 1 : -1;
}

int PrinterManager::sendMessage(const std::string& message, const std::string& encoding)
{
    if (!m_connection)
        return -1;
    const State state = m_connection->GetState();
    if (state == State::kClosed || state == State::kClosing) {
        std::fputs("ERROR: sendMessage failed due to websocket's state is closed!\n", stderr);
        return -1;
    }
    if (message.empty())
        return -1;
    const bool sent = encoding == "UTF8" ? m_connection->SendText(GBKToUTF8(message))
                                         : m_connection->SendText(message);
    return sent ? 0 : -1;
}

int PrinterManager::setRecvDataCallback(RecvDataCallback callback, void* user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_user = user;
    return 0;
}

int PrinterManager::close()
{
    if (!m_connection)
        return -1;
    m_connection->StartClose();
    return 0;
}

std::string PrinterManager::GBKToUTF8(const std::string& text)
{
    std::string utf8 = WideToUtf8A(AnsiToWide(text.c_str()));
    // Cuts at the first NUL. Without one, find gives npos and min keeps the full size.
    utf8.resize(std::min(utf8.size(), utf8.find('\0')));
    return utf8;
}

unsigned PrinterManager::RecvThread(void* instance)
{
    static_cast<PrinterManager*>(instance)->listener();
    return 0;
}

// The state is tested before each round, so messages read in the round that closes the connection
// are still delivered.
int PrinterManager::listener()
{
    if (!m_connection)
        return -1;
    std::vector<std::string> messages;
    while (m_connection->GetState() != State::kClosed) {
        // Waits outside the mutex, otherwise setting a callback could block for a whole round.
        m_connection->Wait(kPollTime);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connection->Poll(messages);
        }
        for (const std::string& message : messages)
            handle_message(message, this);
        messages.clear();
    }
    m_closed.Set();
    return 0;
}

void PrinterManager::handle_message(const std::string& message, void* instance)
{
    static_cast<PrinterManager*>(instance)->handleMessage(message);
}

void PrinterManager::handleMessage(const std::string& message)
{
    if (message.empty())
        return;
    RecvDataCallback callback;
    void* user;
    {
        // Both values are copied under one lock so that they belong together. The call then runs
        // unlocked, so a callback replaced meanwhile may still run once with its old user pointer,
        // which must stay valid until then.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_destroying)
            return;
        callback = m_callback;
        user = m_user;
    }
    if (callback)
        callback(message, user);
    else
        LogDebug("PrinterManager: a message came while no callback was set");
}
