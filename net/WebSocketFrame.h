#pragma once

// RFC 6455 framing for our WebSocket clients: the opening handshake texts,
// masked client frames, and a reader that turns the bytes a server sends into
// messages (fragments joined), pings, pongs and close requests. Pure byte
// work, no I/O, so any connection (the message-server client, the print
// component) can reuse it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class WsOpcode : uint8_t {
    kContinuation = 0x0,
    kText = 0x1,
    kBinary = 0x2,
    kClose = 0x8,
    kPing = 0x9,
    kPong = 0xA,
};

inline constexpr uint16_t kWsCloseNormal = 1000;
inline constexpr uint16_t kWsCloseProtocolError = 1002;
inline constexpr uint16_t kWsCloseTooBig = 1009;

using WsMaskKey = std::array<uint8_t, 4>;

/// A random 16-byte key, Base64-encoded, for Sec-WebSocket-Key.
std::string NewWebSocketKey();
/// A random masking key for one client frame.
WsMaskKey NewWebSocketMask();
/// Base64(SHA-1(key + the RFC's GUID)): the Sec-WebSocket-Accept a server must send.
std::string WebSocketAcceptKey(std::string_view key);

/// The GET request that opens a session; target is the path with its query.
std::string BuildWebSocketHandshake(std::string_view hostAndPort, std::string_view target,
                                    std::string_view key, std::string_view userAgent);
/// True for a 101 answer whose Upgrade, Connection and Sec-WebSocket-Accept fit the key.
bool CheckWebSocketHandshake(std::string_view answerHead, std::string_view key);

/// One client frame (always masked). A close frame carries closeCode when it is non-zero.
std::string EncodeWebSocketFrame(WsOpcode opcode, std::string_view payload, const WsMaskKey& mask,
                                 bool fin = true);
std::string EncodeWebSocketClose(uint16_t closeCode, const WsMaskKey& mask);

struct WebSocketEvent {
    enum Kind {
        kNeedMore, ///< no complete frame yet
        kMessage,  ///< a whole text or binary message
        kPing,
        kPong,
        kClose, ///< the server asks to close; closeCode is its code (0: none given)
        kError, ///< the server broke the protocol; closeCode is the code to answer with
    };
    Kind kind = kNeedMore;
    WsOpcode messageType = WsOpcode::kText;
    std::string payload;
    uint16_t closeCode = 0;
};

/// Reads server frames. Frames with reserved bits or opcodes, masked frames,
/// fragmented or long control frames and stray continuations are protocol
/// errors; a message over the size limit is "too big". After an error the
/// reader stays in error.
class WebSocketReader {
public:
    explicit WebSocketReader(size_t maxMessageBytes) : m_maxMessageBytes(maxMessageBytes) {}

    void Feed(std::string_view bytes) { m_buffer.append(bytes); }
    /// The next event from the bytes fed so far.
    WebSocketEvent Next();

private:
    WebSocketEvent Fail(uint16_t code);

    size_t m_maxMessageBytes;
    std::string m_buffer;
    std::string m_message;
    WsOpcode m_messageType = WsOpcode::kText;
    bool m_inMessage = false;
    bool m_failed = false;
    uint16_t m_failCode = 0;
};
