/*
 * Tests the WebSocket protocol code on byte strings, without a socket. The client side is checked
 * by comparing encoded frames and handshakes with known bytes, or by unmasking them as a server
 * would. The server side is checked by feeding bytes to a reader and looking at the events that
 * Next returns, including how it behaves when a frame arrives piecemeal or breaks the protocol.
 */
#include "net/WebSocketFrame.h"

#include <gtest/gtest.h>

namespace {

// Takes ints because values such as 0x81 do not fit a signed char in a braced list. Zero bytes are
// kept, which a plain string literal would lose.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

} // namespace

TEST(WebSocketFrame, KnownVectors)
{
    // The key pair and the masked "Hello" are the samples of RFC 6455.
    EXPECT_EQ(WebSocketAcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // 0x85 is the mask bit 0x80 plus length 5. The first payload byte is 'H' 0x48 xor 0x37, which
    // gives 0x7f.
    EXPECT_EQ(EncodeWebSocketFrame(WsOpcode::kText, "Hello", {0x37, 0xfa, 0x21, 0x3d}),
              Bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}));
    // An all-zero mask leaves the payload readable: 1000 is 0x03E8, high byte first.
    EXPECT_EQ(EncodeWebSocketClose(1000, {0, 0, 0, 0}),
              Bytes({0x88, 0x82, 0, 0, 0, 0, 0x03, 0xE8}));
    // The protocol asks for a 16-byte nonce, and 16 bytes make 24 Base64 characters with padding.
    EXPECT_EQ(NewWebSocketKey().size(), 24u);
}

TEST(WebSocketFrame, LengthFormsRoundTripThroughAnUnmaskingPeer)
{
    // Four different bytes, so that a mask applied at the wrong offset changes the result.
    const WsMaskKey mask = {1, 2, 3, 4};
    // These lengths sit on both sides of each switch of form: 125 is the last that fits the second
    // byte, 65535 the last that fits 16 bits.
    for (size_t length : {0u, 125u, 126u, 65535u, 65536u}) {
        SCOPED_TRACE(length);
        const std::string payload(length, 'p');
        const std::string frame = EncodeWebSocketFrame(WsOpcode::kBinary, payload, mask);
        // Header size before the 4-byte mask key. A payload of 126 bytes takes the 4-byte header,
        // so the frame has 4 + 4 + 126 = 134 bytes.
        const size_t header = length <= 125 ? 2 : length <= 65535 ? 4 : 10;
        ASSERT_EQ(frame.size(), header + 4 + length);
        EXPECT_EQ(static_cast<uint8_t>(frame[1]) & 0x80, 0x80) << "client frames are masked";
        std::string unmasked = frame.substr(header + 4);
        for (size_t i = 0; i < unmasked.size(); ++i)
            unmasked[i] ^= mask[i % 4];
        EXPECT_EQ(unmasked, payload);
    }
}

TEST(WebSocketFrame, HandshakeAnswerMustFitTheKey)
{
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    // Mixed case in Upgrade and a list in Connection are valid and must be accepted. The failing
    // heads below each spoil one part of the answer.
    const std::string good = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: WebSocket\r\n"
                             "Connection: keep-alive, Upgrade\r\n"
                             "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
    const struct {
        const char* note;
        std::string head;
        bool ok;
    } cases[] = {
        {"valid", good, true},
        {"wrong accept",
         "HTTP/1.1 101 X\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: AAAA\r\n",
         false},
        {"200 instead of 101",
         "HTTP/1.1 200 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n",
         false},
        {"no upgrade header",
         "HTTP/1.1 101 X\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n",
         false},
        {"cut status line", "HTTP/1.1 10", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(CheckWebSocketHandshake(row.head, key), row.ok);
    }
    const std::string request = BuildWebSocketHandshake("h:1", "/p?q", key, "agent");
    // Searching backwards from position 0 makes this a prefix test: the path keeps its query and
    // Host follows directly.
    EXPECT_EQ(request.rfind("GET /p?q HTTP/1.1\r\nHost: h:1\r\n", 0), 0u);
    EXPECT_NE(request.find("Sec-WebSocket-Version: 13\r\n"), std::string::npos);
}

TEST(WebSocketReader, ServerFrames)
{
    // One row per kind of first event. Errors must come as early as the bytes allow: the 2^32-byte
    // frame and the long control frame are refused from the header, with no payload present. In
    // the fragment row the ping is reported first, since the opening fragment yields no event of
    // its own.
    const struct {
        const char* note;
        std::string bytes;
        WebSocketEvent::Kind kind;
        std::string payload;
        uint16_t code;
    } cases[] = {
        {"text", Bytes({0x81, 0x02, 'h', 'i'}), WebSocketEvent::kMessage, "hi", 0},
        {"fragments with a ping between",
         Bytes({0x01, 0x03, 'H', 'e', 'l', 0x89, 0x00, 0x80, 0x02, 'l', 'o'}),
         WebSocketEvent::kPing, "", 0},
        {"16-bit length", Bytes({0x82, 0x7E, 0x00, 0x03, 'a', 'b', 'c'}), WebSocketEvent::kMessage,
         "abc", 0},
        {"ping payload", Bytes({0x89, 0x02, 'p', '1'}), WebSocketEvent::kPing, "p1", 0},
        {"pong", Bytes({0x8A, 0x00}), WebSocketEvent::kPong, "", 0},
        {"close with code", Bytes({0x88, 0x02, 0x03, 0xE9}), WebSocketEvent::kClose, "", 1001},
        {"close without code", Bytes({0x88, 0x00}), WebSocketEvent::kClose, "", 0},
        {"length larger than what follows", Bytes({0x81, 0x7E, 0x03, 0xE8, 's'}),
         WebSocketEvent::kNeedMore, "", 0},
        {"half a header", Bytes({0x81}), WebSocketEvent::kNeedMore, "", 0},
        {"reserved bit", Bytes({0xC1, 0x01, 'x'}), WebSocketEvent::kError, "", 1002},
        {"reserved opcode", Bytes({0x83, 0x01, 'x'}), WebSocketEvent::kError, "", 1002},
        {"masked server frame", Bytes({0x81, 0x81, 1, 2, 3, 4, 'x'}), WebSocketEvent::kError, "",
         1002},
        {"fragmented control frame", Bytes({0x09, 0x00}), WebSocketEvent::kError, "", 1002},
        {"long control frame", Bytes({0x89, 0x7E, 0x00, 0x7E}), WebSocketEvent::kError, "", 1002},
        {"stray continuation", Bytes({0x80, 0x01, 'x'}), WebSocketEvent::kError, "", 1002},
        {"new message inside a fragmented one", Bytes({0x01, 0x01, 'a', 0x81, 0x01, 'b'}),
         WebSocketEvent::kError, "", 1002},
        {"one-byte close payload", Bytes({0x88, 0x01, 0x03}), WebSocketEvent::kError, "", 1002},
        {"64-bit length with the top bit", Bytes({0x82, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 1}),
         WebSocketEvent::kError, "", 1002},
        {"over the size limit", Bytes({0x82, 0x7F, 0, 0, 0, 1, 0, 0, 0, 0}), WebSocketEvent::kError,
         "", 1009},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The announced 0x03E8 = 1000 bytes of the incomplete text row stay under this limit, so
        // that row needs more data and is not refused as too big.
        WebSocketReader reader(1024);
        reader.Feed(row.bytes);
        const WebSocketEvent event = reader.Next();
        EXPECT_EQ(event.kind, row.kind);
        EXPECT_EQ(event.payload, row.payload);
        EXPECT_EQ(event.closeCode, row.code);
    }
}

TEST(WebSocketReader, FragmentsJoinAcrossFeedsAndRespectTheLimit)
{
    // The limit equals the length of "Hello", so a joined message of exactly the limit must pass.
    WebSocketReader reader(5);
    const std::string bytes = Bytes({0x02, 0x03, 'H', 'e', 'l', 0x89, 0x00, 0x80, 0x02, 'l', 'o'});
    // Holds back the last byte. Until it arrives the reader may report the ping in between, but no
    // message.
    for (char byte : bytes.substr(0, bytes.size() - 1)) {
        reader.Feed(std::string(1, byte));
        const auto event = reader.Next();
        EXPECT_TRUE(event.kind == WebSocketEvent::kNeedMore || event.kind == WebSocketEvent::kPing);
    }
    reader.Feed(bytes.substr(bytes.size() - 1));
    const auto message = reader.Next();
    EXPECT_EQ(message.kind, WebSocketEvent::kMessage);
    // The type comes from the first fragment, 0x02; the continuation that completes the message
    // carries opcode 0.
    EXPECT_EQ(message.messageType, WsOpcode::kBinary);
    EXPECT_EQ(message.payload, "Hello");

    // Each fragment is within the limit, but 3 + 3 = 6 exceeds 5, so the sum has to be checked.
    reader.Feed(Bytes({0x01, 0x03, 'a', 'b', 'c', 0x80, 0x03, 'd', 'e', 'f'}));
    EXPECT_EQ(reader.Next().closeCode, kWsCloseTooBig) << "joined message over the limit";
    // Asked again without new bytes, the reader must not resume after a failure.
    EXPECT_EQ(reader.Next().kind, WebSocketEvent::kError) << "stays failed";
}
