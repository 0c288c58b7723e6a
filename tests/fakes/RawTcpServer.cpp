/*
 * Runs a scripted peer over bare sockets, so a test decides every byte that is sent. The
 * constructor listens on a free loopback port and starts a thread in AcceptLoop, which wraps each
 * accepted socket in a RawConnection and runs the script on it. Reads on that connection share the
 * m_pending buffer, so bytes that arrive past a delimiter are kept for the next read. The two free
 * functions at the end let a script answer a WebSocket upgrade before it sends frames of its own.
 */
#include "tests/fakes/RawTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace daxfake {

namespace {

// Waits for the socket to become readable; false when the time ran out.
bool WaitReadable(int socket, std::chrono::steady_clock::time_point deadline)
{
    // Truncated to whole milliseconds, so less than 1 ms left counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd entry{socket, POLLIN, 0};
    // A hang-up or socket error also makes poll return a positive count; the caller's recv then
    // reports it.
    return ::poll(&entry, 1, static_cast<int>(left.count())) > 0;
}

} // namespace

std::string RawConnection::ReadUntil(std::string_view delimiter, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const size_t found = m_pending.find(delimiter);
        if (found != std::string::npos) {
            // With the delimiter "\r\n\r\n", a pending "A\r\n\r\nBC" returns "A\r\n\r\n" and
            // leaves "BC" for the next read.
            std::string head = m_pending.substr(0, found + delimiter.size());
            m_pending.erase(0, found + delimiter.size());
            return head;
        }
        char buffer[4096];
        const ssize_t got =
            WaitReadable(m_socket, deadline) ? ::recv(m_socket, buffer, sizeof buffer, 0) : -1;
        // Timeout, close and receive error all end here, so a caller tells them from success by
        // the missing delimiter.
        if (got <= 0)
            return std::exchange(m_pending, {});
        m_pending.append(buffer, static_cast<size_t>(got));
    }
}

std::string RawConnection::ReadAll(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string all = std::exchange(m_pending, {});
    char buffer[4096];
    while (WaitReadable(m_socket, deadline)) {
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        all.append(buffer, static_cast<size_t>(got));
    }
    return all;
}

bool RawConnection::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and end the
        // test process. send may also take only part of the bytes, hence the loop.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

RawTcpServer::RawTcpServer(Script script) : m_script(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still has port 0 at bind, so the kernel picks a free port, which getsockname
    // then writes back into it.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("raw server: cannot listen");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
}

RawTcpServer::~RawTcpServer()
{
    // The join waits for a running script to return, and the listener is closed only once the loop
    // has stopped polling it.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void RawTcpServer::AcceptLoop()
{
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // The 20 ms limit bounds how long an idle loop takes to notice m_stop.
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Counted before the script runs, so the total includes the connection being served. An
        // exception leaving the script would terminate the process, as nothing on this thread
        // catches it.
        ++m_connections;
        RawConnection connection(socket);
        m_script(connection);
        ::close(socket);
    }
}

std::string WebSocketAcceptFor(const std::string& key)
{
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    unsigned char encoded[64];
    // The 20-byte digest becomes 28 Base64 characters; the returned length leaves out the
    // terminating NUL.
    const int length = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(encoded), static_cast<size_t>(length));
}

std::string WebSocketHandshakeAnswer(const std::string& request)
{
    const std::string marker = "Sec-WebSocket-Key: ";
    const size_t start = request.find(marker);
    std::string key;
    if (start != std::string::npos) {
        const size_t end = request.find("\r\n", start);
        // With the 19-character marker found at 100 and the line end at 143, the key is the 143 -
        // 100 - 19 = 24 characters between them.
        key = request.substr(start + marker.size(), end - start - marker.size());
    }
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           WebSocketAcceptFor(key) + "\r\n\r\n";
}

} // namespace daxfake
