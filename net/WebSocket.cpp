/*
 * Runs WebSocket clients that each own a worker thread, and keeps a shared list of the started
 * ones. A worker repeats connect, receive and wait until the stop event is set. Within a session
 * it passes messages to the handler, answers pings, and sends its own when the line is quiet. The
 * handler is read without a lock, which is why it has to be set before the worker starts. One
 * mutex guards both the list and the stored endpoint.
 */
#include "net/WebSocket.h"

#include "common/TextConversion.h"
#include "net/WebSocketConnection.h"

#include <list>
#include <memory>
#include <mutex>

namespace {

// Caps one Receive call, so an idle session looks at the stop event about every 50 ms even when
// the wait is 5000 ms.
constexpr std::chrono::milliseconds kSlice{50};

std::mutex s_clientsMutex;
std::list<std::unique_ptr<CWebSocket>> s_clients;
WebSocketEndpoint s_endpoint;

} // namespace

std::string BuildWebSocketUrl(const WebSocketEndpoint& endpoint, const std::wstring& userName)
{
    return endpoint.scheme + "://" + endpoint.host + ":" + std::to_string(endpoint.port) +
           endpoint.path + WideToUtf8A(userName);
}

CWebSocket::CWebSocket(std::string url, Options options)
    : m_url(std::move(url)), m_options(std::move(options))
{
}

CWebSocket::~CWebSocket()
{
    Stop();
}

void CWebSocket::Start()
{
    // Clears the signal of an earlier Stop; otherwise the new worker would quit after one attempt.
    // An earlier worker must already be joined, since assigning to a joinable std::thread
    // terminates the program.
    m_stop.Reset();
    m_worker = std::thread([this] { WorkerLoop(); });
}

void CWebSocket::Stop()
{
    m_stop.Set();
    if (m_worker.joinable())
        m_worker.join();
}

void CWebSocket::WorkerLoop()
{
    do {
        Run();
    } while (!m_stop.Wait(m_options.wait));
}

void CWebSocket::Run()
{
    ++m_attempts;
    // A new session starts with no missed pongs; a count left over from a
    // dropped session would close the next one after its first quiet period.
    m_misses = 0;
    WebSocketConnection connection(m_options.maxMessageBytes);
    if (!connection.Connect(m_url, kUserAgent, m_options.caFile, m_options.wait))
        return;

    bool closeSent = false;
    auto quietSince = std::chrono::steady_clock::now();
    while (!m_stop.IsSet()) {
        const WebSocketEvent event = connection.Receive(std::min(kSlice, m_options.wait));
        if (event.kind == WebSocketEvent::kNeedMore) {
            if (std::chrono::steady_clock::now() - quietSince < m_options.wait)
                continue;
            // Within a session only a pong clears the count; other traffic just postpones the next
            // ping. With a 5000 ms wait and a silent server, pings go out at about 5, 10, ... 50 s
            // and this check ends the session at about 55 s.
            if (m_misses >= kMaxMisses)
                break;
            ++m_misses;
            if (!connection.Send(WsOpcode::kPing, kPingPayload))
                break;
            quietSince = std::chrono::steady_clock::now();
            continue;
        }
        quietSince = std::chrono::steady_clock::now();
        if (event.kind == WebSocketEvent::kPong) {
            m_misses = 0;
        } else if (event.kind == WebSocketEvent::kPing) {
            if (!connection.Send(WsOpcode::kPong, event.payload))
                break;
        } else if (event.kind == WebSocketEvent::kMessage) {
            if (m_onMessage)
                m_onMessage(event.messageType, Utf8ToWide(event.payload));
        } else {
            // The server closes (echo its code) or broke the protocol (answer
            // with ours); a lost connection gets nothing.
            const uint16_t code = event.kind == WebSocketEvent::kClose && event.closeCode == 0
                                      ? kWsCloseNormal
                                      : event.closeCode;
            if (code != 0)
                connection.SendClose(code);
            closeSent = true;
            break;
        }
    }
    if (!closeSent)
        connection.SendClose(0);
}

void SetMessageServerEndpoint(const WebSocketEndpoint& endpoint)
{
    std::lock_guard lock(s_clientsMutex);
    s_endpoint = endpoint;
}

WebSocketEndpoint GetMessageServerEndpoint()
{
    std::lock_guard lock(s_clientsMutex);
    return s_endpoint;
}

CWebSocket* StartWebSocketClient()
{
    return StartWebSocketClient(GetMessageServerEndpoint(), CWebSocket::Options());
}

CWebSocket* StartWebSocketClient(const WebSocketEndpoint& endpoint,
                                 const CWebSocket::Options& options)
{
    const std::string url = BuildWebSocketUrl(endpoint, L"username");
    // Held from search to insertion, so two threads cannot both start a client for one URL. A
    // client found here keeps its own options; those passed in are ignored.
    std::lock_guard lock(s_clientsMutex);
    for (const auto& client : s_clients)
        if (client->Url() == url)
            return client.get();
    auto client = std::make_unique<CWebSocket>(url, options);
    client->Start();
    s_clients.push_back(std::move(client));
    return s_clients.back().get();
}

void StopWebSocketClients()
{
    // Emptied under the lock but destroyed outside it: each destructor joins its worker, and a
    // handler running there that asks for the endpoint would otherwise deadlock on the same mutex.
    std::list<std::unique_ptr<CWebSocket>> clients;
    {
        std::lock_guard lock(s_clientsMutex);
        clients.swap(s_clients);
    }
    clients.clear();
}
