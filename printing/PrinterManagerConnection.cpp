/*
 * Implements the client side of a WebSocket on a TCP socket. Open connects, performs the handshake
 * and returns a connection only if the answer is accepted. After that a single thread must
 * alternate Wait and Poll, since the frame reader has no lock, while SendText and StartClose may
 * come from other threads. The send lock keeps frames from mixing and lets no frame follow the
 * close frame. Each ending passes through Shut, and a pipe wakes the waiting thread on a state
 * change.
 */
#include "printing/PrinterManagerConnection.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr auto kCloseTime = std::chrono::milliseconds(1000);
constexpr time_t kSendTimeoutSeconds = 30;
constexpr const char* kUserAgent = "DaxClient";

// The defaults hold when the URL names no port or path. The host is stored without IPv6 brackets
// for the name lookup, while hostAndPort keeps the URL's spelling for the handshake.
struct WsAddress {
    std::string host;
    std::string port = "80";
    std::string target = "/";
    std::string hostAndPort;
};

// Accepts only the exact lower-case scheme. An authority "host:8080" gives host and port 8080,
// "host" keeps port 80, and "host:" fails because its port is empty.
bool ParseWsAddress(const std::string& url, WsAddress& address)
{
    constexpr std::string_view kScheme = "ws://";
    if (url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    const std::string rest = url.substr(kScheme.size());
    const size_t slash = rest.find('/');
    address.hostAndPort = rest.substr(0, slash);
    if (slash != std::string::npos)
        address.target = rest.substr(slash);
    std::string_view authority = address.hostAndPort;
    if (!authority.empty() && authority.front() == '[') { // [::1]:port
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        address.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() == ':')
            address.port = std::string(authority.substr(1));
    } else {
        const size_t colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            address.port = std::string(authority.substr(colon + 1));
    }
    return !address.host.empty() && !address.port.empty();
}

// How soon a cancel is seen while connecting.
constexpr std::chrono::milliseconds kCancelRound{50};

// True means that poll reported something, which may be an error or a hang-up, so the caller must
// still check the socket. With a cancel event, 120 ms are waited in rounds of 50, 50 and about 20.
bool WaitFor(int socket, short events, std::chrono::milliseconds timeout,
             const ManualResetEvent* cancel)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto round = cancel ? std::min(left, kCancelRound) : left;
        pollfd entry{socket, events, 0};
        // Clamped to 0 because poll takes a negative timeout as endless.
        if (::poll(&entry, 1, static_cast<int>(std::max<int64_t>(round.count(), 0))) > 0)
            return true;
        // The round covered all the time left, so the deadline is reached.
        if (left <= round || (cancel && cancel->IsSet()))
            return false;
    }
}

// Tries the resolved addresses in turn and returns the first connected socket, which the caller
// then owns, or -1. The timeout counts for each address, so several dead ones add up. A cancel
// does not interrupt the name lookup itself.
int ConnectSocket(const WsAddress& address, std::chrono::milliseconds timeout,
                  const ManualResetEvent* cancel)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0)
        return -1;
    int result = -1;
    for (addrinfo* entry = found; entry && result < 0 && !(cancel && cancel->IsSet());
         entry = entry->ai_next) {
        // Non-blocking, so that connect returns at once and the wait for it can be limited and
        // cancelled.
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                entry->ai_protocol);
        if (fd < 0)
            continue;
        bool connected = ::connect(fd, entry->ai_addr, entry->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeout, cancel)) {
            // A socket also turns writable when connecting failed; only SO_ERROR tells the two
            // apart.
            int error = 0;
            socklen_t size = sizeof error;
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (connected)
            result = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (result >= 0) {
        // Back to blocking, so that SendAll waits for buffer space; the reads ask for MSG_DONTWAIT
        // themselves.
        fcntl(result, F_SETFL, fcntl(result, F_GETFL) & ~O_NONBLOCK);
        const int on = 1;
        setsockopt(result, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A component that stops reading must not hold a sender (or the
        // close of the destructor) for ever: the write fails and the session ends.
        timeval sendLimit{kSendTimeoutSeconds, 0};
        setsockopt(result, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    }
    return result;
}

// One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken connection
// into an error instead of a SIGPIPE. After false a frame may be half written, so the stream
// cannot be used further.
bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

} // namespace

std::unique_ptr<PrinterManagerConnection>
PrinterManagerConnection::Open(const std::string& url, std::chrono::milliseconds timeout,
                               size_t maxMessageBytes, const ManualResetEvent* cancel)
{
    WsAddress address;
    if (!ParseWsAddress(url, address))
        return nullptr;
    const int socket = ConnectSocket(address, timeout, cancel);
    if (socket < 0)
        return nullptr;
    // From here the object owns the socket, so each early return closes it.
    std::unique_ptr<PrinterManagerConnection> connection(
        new PrinterManagerConnection(socket, maxMessageBytes));
    const std::string key = NewWebSocketKey();
    if (connection->m_wake[0] < 0 ||
        !SendAll(socket,
                 BuildWebSocketHandshake(address.hostAndPort, address.target, key, kUserAgent)))
        return nullptr;
    std::string answer;
    // The handshake gets a fresh deadline on top of the time spent connecting.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const size_t end = answer.find("\r\n\r\n");
        if (end != std::string::npos) {
            // Passing end + 2 characters keeps the line break of the last header line; the frames
            // begin at end + 4, behind the blank line.
            if (!CheckWebSocketHandshake(std::string_view(answer).substr(0, end + 2), key))
                return nullptr;
            // Frames the component sent right behind its answer.
            connection->m_reader.Feed(std::string_view(answer).substr(end + 4));
            return connection;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The size limit stops a peer that sends on without ever ending its header.
        if (answer.size() > 16384 || left.count() <= 0 || !WaitFor(socket, POLLIN, left, cancel))
            return nullptr;
        char buffer[1024];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR)))
            return nullptr;
        if (got > 0)
            answer.append(buffer, static_cast<size_t>(got));
    }
}

PrinterManagerConnection::PrinterManagerConnection(int socket, size_t maxMessageBytes)
    : m_socket(socket), m_reader(maxMessageBytes)
{
    // Non-blocking at both ends: a wake-up never stalls on a full pipe, and draining stops when it
    // is empty.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

// The reading thread and all senders must be done by now, as the descriptors are released here.
PrinterManagerConnection::~PrinterManagerConnection()
{
    ::close(m_socket);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

void PrinterManagerConnection::Shut()
{
    // The descriptor stays open until destruction, so a sender still
    // holding it can never write into a socket that reused its number.
    ::shutdown(m_socket, SHUT_RDWR);
    // Set before the wake byte, so the woken thread already finds the closed state.
    m_state = State::kClosed;
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &wake, 1);
}

// The caller must hold the send lock. A failed write ends the session, since the peer could no
// longer find the next frame's start.
bool PrinterManagerConnection::SendFrame(const std::string& frame)
{
    if (SendAll(m_socket, frame))
        return true;
    Shut();
    return false;
}

bool PrinterManagerConnection::SendText(std::string_view payload)
{
    // Encoded before locking, so a long text does not hold up other senders; the state is tested
    // under the lock because a close may have come first.
    const std::string frame = EncodeWebSocketFrame(WsOpcode::kText, payload, NewWebSocketMask());
    std::lock_guard<std::mutex> lock(m_sendLock);
    return m_state == State::kOpen && SendFrame(frame);
}

void PrinterManagerConnection::StartClose()
{
    {
        std::lock_guard<std::mutex> lock(m_sendLock);
        // A repeated call returns here and does not extend the deadline.
        if (m_closeSent || m_state == State::kClosed)
            return;
        m_closeSent = true;
        m_closeDeadline = std::chrono::steady_clock::now() + kCloseTime;
        // Must precede the send: if that fails, Shut sets kClosed, which a later assignment would
        // overwrite.
        m_state = State::kClosing;
        SendFrame(EncodeWebSocketClose(kWsCloseNormal, NewWebSocketMask()));
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &wake, 1);
}

void PrinterManagerConnection::Wait(std::chrono::milliseconds timeout)
{
    pollfd entries[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (::poll(entries, 2, static_cast<int>(timeout.count())) > 0 && entries[1].revents) {
        char drain[64];
        // Empties the pipe, otherwise each later poll would return at once. Several wake-ups merge
        // into one.
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
    }
}

// Reads all that is waiting, then decodes it. Messages are appended, so the caller clears the
// vector between rounds.
void PrinterManagerConnection::Poll(std::vector<std::string>& messages)
{
    if (m_state == State::kClosed)
        return;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            m_reader.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        Shut(); // the component left
        // Leaves just the read loop, so messages received before the end are still decoded below.
        break;
    }
    for (WebSocketEvent event = m_reader.Next(); event.kind != WebSocketEvent::kNeedMore;
         event = m_reader.Next()) {
        if (event.kind == WebSocketEvent::kMessage) {
            messages.push_back(std::move(event.payload));
            continue;
        }
        std::lock_guard<std::mutex> lock(m_sendLock);
        // No pong once closing has begun, since nothing may follow the close frame.
        if (event.kind == WebSocketEvent::kPing && m_state == State::kOpen) {
            SendFrame(EncodeWebSocketFrame(WsOpcode::kPong, event.payload, NewWebSocketMask()));
        } else if (event.kind == WebSocketEvent::kClose || event.kind == WebSocketEvent::kError) {
            // If this side began the close, the component's frame is the answer to it and gets no
            // second one.
            if (!m_closeSent && m_state != State::kClosed) {
                m_closeSent = true;
                const uint16_t code =
                    event.kind == WebSocketEvent::kError ? event.closeCode : kWsCloseNormal;
                SendFrame(EncodeWebSocketClose(code, NewWebSocketMask()));
            }
            Shut();
            return;
        }
    }
    // The close deadline is checked only here, so Poll must keep being called while closing. With
    // a close time of 1000 ms, a silent component is cut off in the first round after that.
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (m_state == State::kClosing && std::chrono::steady_clock::now() > m_closeDeadline)
        Shut();
}
