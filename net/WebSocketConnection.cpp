/*
 * Carries one WebSocket session over a connection that libcurl opens. Connect splits the URL, lets
 * libcurl do TCP and TLS, then sends the handshake and checks the answer; it has to succeed before
 * frames can flow. Outgoing frames go through SendAll, which copes with partial sends. Incoming
 * bytes go through ReadSome into the frame reader, from which Receive takes events. The libcurl
 * socket is non-blocking, so both directions poll it when libcurl reports that it would block.
 */
#include "net/WebSocketConnection.h"

#include <poll.h>

namespace {

// Splits a ws or wss URL into the http(s) URL libcurl connects to, the Host
// header value and the request target.
bool SplitUrl(const std::string& url, std::string& connectUrl, std::string& hostAndPort,
              std::string& target)
{
    CURLU* parsed = curl_url();
    if (!parsed)
        return false;
    bool ok =
        curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    char* query = nullptr;
    ok = ok && curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
         curl_url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK;
    if (ok) {
        const std::string kind = scheme;
        const bool secure = kind == "wss";
        ok = secure || kind == "ws";
        // A URL without a port is valid: the Host value then has none either, and libcurl uses the
        // default of http or https.
        if (curl_url_get(parsed, CURLUPART_PORT, &port, 0) != CURLUE_OK)
            port = nullptr;
        curl_url_get(parsed, CURLUPART_QUERY, &query, 0);
        hostAndPort = std::string(host) + (port ? ":" + std::string(port) : std::string());
        connectUrl = std::string(secure ? "https://" : "http://") + hostAndPort;
        target = std::string(path) + (query ? "?" + std::string(query) : std::string());
    }
    // Runs on failure too: the parts start as null, which curl_free accepts, so whatever was
    // fetched before the failure is released.
    for (char* part : {scheme, host, port, path, query})
        curl_free(part);
    curl_url_cleanup(parsed);
    return ok;
}

} // namespace

WebSocketConnection::~WebSocketConnection()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
}

bool WebSocketConnection::WaitSocket(bool forWrite, std::chrono::milliseconds timeout)
{
    // A hang-up or socket error also makes poll return a positive count, so the caller goes on to
    // libcurl, which reports the failure. A timeout gives false.
    pollfd entry{m_socket, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    return ::poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}

bool WebSocketConnection::Connect(const std::string& url, const std::string& userAgent,
                                  const std::string& caFile, std::chrono::milliseconds timeout)
{
    std::string connectUrl;
    std::string hostAndPort;
    std::string target;
    if (!SplitUrl(url, connectUrl, hostAndPort, target))
        return false;
    m_easy = curl_easy_init();
    if (!m_easy)
        return false;
    curl_easy_setopt(m_easy, CURLOPT_URL, connectUrl.c_str());
    // Makes curl_easy_perform stop once the connection (with TLS for https) is up, sending no HTTP
    // request; curl_easy_send and curl_easy_recv need this mode.
    curl_easy_setopt(m_easy, CURLOPT_CONNECT_ONLY, 1L);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable on a worker
    // thread.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, caFile.c_str());
    if (curl_easy_perform(m_easy) != CURLE_OK ||
        curl_easy_getinfo(m_easy, CURLINFO_ACTIVESOCKET, &m_socket) != CURLE_OK ||
        m_socket == CURL_SOCKET_BAD)
        return false;

    const std::string key = NewWebSocketKey();
    if (!SendAll(BuildWebSocketHandshake(hostAndPort, target, key, userAgent)))
        return false;
    // Read the answer head byte by byte-run; what follows it is frame data.
    std::string answer;
    // The answer gets its own full timeout after the connection phase had one, so Connect can take
    // about twice the given time.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The whole text is searched again after each read, since the blank line may be split
        // between two reads.
        const size_t end = answer.find("\r\n\r\n");
        if (end != std::string::npos) {
            // The server may send its first frame right behind the head, in the same read; without
            // this those bytes would be lost. The head passed to the check keeps its last CRLF
            // (end + 2), so every line in it is terminated.
            m_reader.Feed(std::string_view(answer).substr(end + 4));
            return CheckWebSocketHandshake(std::string_view(answer).substr(0, end + 2), key);
        }
        // Bounds a head that never ends. The test comes before a read of up to 1024 bytes, so the
        // text can reach 17408 bytes.
        if (answer.size() > 16384)
            return false;
        char buffer[1024];
        size_t got = 0;
        const CURLcode result = curl_easy_recv(m_easy, buffer, sizeof buffer, &got);
        if (result == CURLE_AGAIN) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !WaitSocket(false, left))
                return false;
            continue;
        }
        if (result != CURLE_OK || got == 0)
            return false;
        answer.append(buffer, got);
    }
}

bool WebSocketConnection::SendAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        size_t sent = 0;
        const CURLcode result = curl_easy_send(m_easy, bytes.data(), bytes.size(), &sent);
        if (result == CURLE_AGAIN) {
            // The five seconds apply to each stall, not to the whole send. A failure can leave
            // part of a frame on the wire.
            if (!WaitSocket(true, std::chrono::milliseconds(5000)))
                return false;
            continue;
        }
        if (result != CURLE_OK)
            return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

bool WebSocketConnection::Send(WsOpcode opcode, std::string_view payload)
{
    return m_easy && SendAll(EncodeWebSocketFrame(opcode, payload, NewWebSocketMask()));
}

bool WebSocketConnection::SendClose(uint16_t closeCode)
{
    return m_easy && SendAll(EncodeWebSocketClose(closeCode, NewWebSocketMask()));
}

bool WebSocketConnection::ReadSome(std::chrono::milliseconds timeout)
{
    char buffer[16384];
    size_t got = 0;
    CURLcode result = curl_easy_recv(m_easy, buffer, sizeof buffer, &got);
    if (result == CURLE_AGAIN) {
        // TLS may hold decrypted bytes that the socket no longer shows, so
        // libcurl is asked first and the socket waited on only when it has none.
        if (!WaitSocket(false, timeout))
            return true;
        result = curl_easy_recv(m_easy, buffer, sizeof buffer, &got);
        // A readable socket may hold only part of a TLS record, which yields no data yet.
        if (result == CURLE_AGAIN)
            return true;
    }
    if (result != CURLE_OK || got == 0)
        return false;
    m_reader.Feed(std::string_view(buffer, got));
    return true;
}

WebSocketEvent WebSocketConnection::Receive(std::chrono::milliseconds timeout)
{
    // One read can bring several frames, so those already buffered are handed out before the
    // socket is touched.
    WebSocketEvent event = m_reader.Next();
    if (event.kind != WebSocketEvent::kNeedMore || !m_easy)
        return event;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is clamped to 0 because a negative poll timeout would wait without limit.
        // One last read without waiting thus happens after the deadline, and even a zero timeout
        // picks up what has arrived.
        if (!ReadSome(std::max(left, std::chrono::milliseconds(0)))) {
            WebSocketEvent lost;
            lost.kind = WebSocketEvent::kError;
            return lost;
        }
        event = m_reader.Next();
        if (event.kind != WebSocketEvent::kNeedMore || left.count() <= 0)
            return event;
    }
}
