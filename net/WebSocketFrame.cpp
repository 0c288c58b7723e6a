/*
 * Builds and checks the opening handshake, encodes client frames and decodes server frames. A key
 * from NewWebSocketKey goes into the request, and the same key must be given to the answer check,
 * which recomputes the expected accept value. On the receiving side, Feed collects bytes and Next
 * cuts complete frames off the front, joining fragments until the final one. The first protocol or
 * size error puts the reader into a lasting failed state.
 */
#include "net/WebSocketFrame.h"

#include "common/Base64.h"

#include <cctype>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace {

constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// The largest length that fits the 7-bit field without an extended length; 126 and 127 announce
// the longer forms.
constexpr size_t kMaxControlPayload = 125;

std::string Base64Of(const unsigned char* bytes, size_t length)
{
    CBase64 encoder;
    encoder.Encode(bytes, length);
    return std::string(encoder.Text(), encoder.TextLength());
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// True when a comma-separated header value holds the token (case-insensitive).
bool HasToken(std::string_view value, std::string_view token)
{
    // For "keep-alive, Upgrade" the first pass compares "keep-alive" and the second "Upgrade",
    // with the space trimmed. Without a comma, substr takes all that is left.
    while (!value.empty()) {
        const size_t comma = value.find(',');
        if (EqualsNoCase(Trim(value.substr(0, comma)), token))
            return true;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

bool IsKnownOpcode(uint8_t opcode)
{
    // Opcodes 3 to 7 and 0xB to 0xF are reserved by the protocol.
    return opcode <= 0x2 || (opcode >= 0x8 && opcode <= 0xA);
}

} // namespace

std::string NewWebSocketKey()
{
    unsigned char nonce[16];
    RAND_bytes(nonce, sizeof nonce);
    return Base64Of(nonce, sizeof nonce);
}

WsMaskKey NewWebSocketMask()
{
    WsMaskKey mask;
    RAND_bytes(mask.data(), static_cast<int>(mask.size()));
    return mask;
}

std::string WebSocketAcceptKey(std::string_view key)
{
    std::string text(key);
    text.append(kAcceptGuid);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Base64Of(digest, sizeof digest);
}

std::string BuildWebSocketHandshake(std::string_view hostAndPort, std::string_view target,
                                    std::string_view key, std::string_view userAgent)
{
    std::string request = "GET ";
    request.append(target.empty() ? "/" : target);
    request.append(" HTTP/1.1\r\nHost: ").append(hostAndPort);
    request.append("\r\nUser-Agent: ").append(userAgent);
    request.append("\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ");
    request.append(key).append("\r\nSec-WebSocket-Version: 13\r\n\r\n");
    return request;
}

bool CheckWebSocketHandshake(std::string_view answerHead, std::string_view key)
{
    const size_t lineEnd = answerHead.find("\r\n");
    if (lineEnd == std::string_view::npos)
        return false;
    const std::string_view status = answerHead.substr(0, lineEnd);
    // The code is taken after the first space and must be followed by another, so "HTTP/1.1 101
    // Switching Protocols" passes while "1010" does not.
    if (status.substr(0, 5) != "HTTP/" || status.find(' ') == std::string_view::npos ||
        status.substr(status.find(' ') + 1, 4) != "101 ")
        return false;
    bool upgrade = false;
    bool connection = false;
    bool accept = false;
    const std::string expected = WebSocketAcceptKey(key);
    std::string_view rest = answerHead.substr(lineEnd + 2);
    // Header names match in any case and unknown ones are skipped. If a header is repeated, the
    // last one decides.
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (EqualsNoCase(name, "Upgrade"))
                upgrade = EqualsNoCase(value, "websocket");
            else if (EqualsNoCase(name, "Connection"))
                connection = HasToken(value, "upgrade");
            else if (EqualsNoCase(name, "Sec-WebSocket-Accept"))
                accept = value == expected;
        }
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }
    return upgrade && connection && accept;
}

std::string EncodeWebSocketFrame(WsOpcode opcode, std::string_view payload, const WsMaskKey& mask,
                                 bool fin)
{
    std::string frame;
    // The longest header is 14 bytes: 2 fixed, 8 of extended length and 4 of mask.
    frame.reserve(payload.size() + 14);
    frame.push_back(static_cast<char>((fin ? 0x80 : 0x00) | static_cast<uint8_t>(opcode)));
    const uint64_t length = payload.size();
    if (length <= 125) {
        // The 0x80 bit says that a mask follows. A final ping with "hello" starts 0x89 0x85, then
        // come 4 mask bytes and 5 masked ones, 11 in all.
        frame.push_back(static_cast<char>(0x80 | length));
    } else if (length <= 0xFFFF) {
        // Lengths from 126 to 65535 follow in two bytes, high byte first: 300 becomes 0x01 0x2C.
        frame.push_back(static_cast<char>(0x80 | 126));
        frame.push_back(static_cast<char>(length >> 8));
        frame.push_back(static_cast<char>(length & 0xFF));
    } else {
        frame.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    frame.append(reinterpret_cast<const char*>(mask.data()), mask.size());
    for (size_t i = 0; i < payload.size(); ++i)
        frame.push_back(static_cast<char>(payload[i] ^ mask[i % 4]));
    return frame;
}

std::string EncodeWebSocketClose(uint16_t closeCode, const WsMaskKey& mask)
{
    std::string payload;
    // Code 1000 becomes 0x03 0xE8; code 0 leaves the payload empty, which is a valid close without
    // a reason.
    if (closeCode != 0) {
        payload.push_back(static_cast<char>(closeCode >> 8));
        payload.push_back(static_cast<char>(closeCode & 0xFF));
    }
    return EncodeWebSocketFrame(WsOpcode::kClose, payload, mask);
}

WebSocketEvent WebSocketReader::Fail(uint16_t code)
{
    // The stream position can't be recovered after an error, so the buffered bytes are dropped and
    // later calls to Next repeat the same code.
    m_failed = true;
    m_failCode = code;
    m_buffer.clear();
    m_message.clear();
    WebSocketEvent event;
    event.kind = WebSocketEvent::kError;
    event.closeCode = code;
    return event;
}

WebSocketEvent WebSocketReader::Next()
{
    if (m_failed) {
        WebSocketEvent event;
        event.kind = WebSocketEvent::kError;
        event.closeCode = m_failCode;
        return event;
    }
    for (;;) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(m_buffer.data());
        // Nothing is taken from the buffer until a whole frame is there, so an early return keeps
        // the bytes and the next call parses the header again.
        if (m_buffer.size() < 2)
            return {};
        const bool fin = bytes[0] & 0x80;
        const uint8_t opcode = bytes[0] & 0x0F;
        // The 0x70 bits belong to extensions, which our handshake never asks for; a set 0x80 bit
        // in the second byte means a masked frame, which a server must not send.
        if ((bytes[0] & 0x70) != 0 || !IsKnownOpcode(opcode) || (bytes[1] & 0x80) != 0)
            return Fail(kWsCloseProtocolError);
        const bool control = opcode >= 0x8;
        uint64_t length = bytes[1] & 0x7F;
        size_t header = 2;
        if (length == 126) {
            if (m_buffer.size() < 4)
                return {};
            length = (uint64_t{bytes[2]} << 8) | bytes[3];
            header = 4;
        } else if (length == 127) {
            if (m_buffer.size() < 10)
                return {};
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | bytes[i];
            // The protocol requires the top bit of a 64-bit length to be zero.
            if (length >> 63)
                return Fail(kWsCloseProtocolError);
            header = 10;
        }
        if (control && (!fin || length > kMaxControlPayload))
            return Fail(kWsCloseProtocolError);
        // Checked before the payload arrives, so an oversized length never
        // makes us buffer its bytes.
        const size_t collected = control ? 0 : m_message.size();
        // The limit covers the joined message, not just one frame. With a limit of 1048576 and
        // 1000000 bytes collected, a fragment of 48576 still fits and one of 48577 fails.
        if (length > m_maxMessageBytes || collected + length > m_maxMessageBytes)
            return Fail(kWsCloseTooBig);
        // The subtraction can't wrap: each length form above has checked that its header is in the
        // buffer.
        if (m_buffer.size() - header < length)
            return {};

        std::string payload = m_buffer.substr(header, static_cast<size_t>(length));
        m_buffer.erase(0, header + static_cast<size_t>(length));

        WebSocketEvent event;
        // Control frames leave the collected message alone, so they may arrive between fragments.
        // For "Hel" without fin, a ping, then a final continuation "lo", Next returns the ping
        // first and "Hello" on the following call.
        switch (static_cast<WsOpcode>(opcode)) {
        case WsOpcode::kPing:
            event.kind = WebSocketEvent::kPing;
            event.payload = std::move(payload);
            return event;
        case WsOpcode::kPong:
            event.kind = WebSocketEvent::kPong;
            event.payload = std::move(payload);
            return event;
        case WsOpcode::kClose:
            // A close payload is empty or starts with a two-byte code, so a single byte is
            // malformed.
            if (payload.size() == 1)
                return Fail(kWsCloseProtocolError);
            event.kind = WebSocketEvent::kClose;
            if (payload.size() >= 2)
                event.closeCode = static_cast<uint16_t>((static_cast<uint8_t>(payload[0]) << 8) |
                                                        static_cast<uint8_t>(payload[1]));
            event.payload = payload.size() > 2 ? payload.substr(2) : std::string();
            return event;
        case WsOpcode::kContinuation:
            if (!m_inMessage)
                return Fail(kWsCloseProtocolError);
            m_message.append(payload);
            break;
        // The opcode check above leaves only text and binary here. Either one starts a message, so
        // it is an error while another is unfinished.
        default: // text or binary
            if (m_inMessage)
                return Fail(kWsCloseProtocolError);
            m_inMessage = true;
            m_messageType = static_cast<WsOpcode>(opcode);
            m_message = std::move(payload);
            break;
        }
        // Without fin the loop goes on to the next buffered frame, and the fragments wait in
        // m_message.
        if (fin) {
            m_inMessage = false;
            event.kind = WebSocketEvent::kMessage;
            event.messageType = m_messageType;
            event.payload = std::move(m_message);
            // A moved-from string has an unspecified value; clearing it makes the size count for
            // the next message start at zero.
            m_message.clear();
            return event;
        }
    }
}
