/*
 * Runs the WebSocket client against servers on the loopback address. The fake server speaks the
 * protocol and counts sessions, pings and close codes; the raw server sends exact bytes for broken
 * or fragmented traffic. A test starts the client, polls until the server or a handler has seen
 * the expected effect, and stops the client before comparing final counts. Handlers run alongside
 * the test, so what they record is shared under a mutex or an atomic.
 */
#include "net/WebSocket.h"

#include "tests/fakes/FakeWebSocketServer.h"
#include "tests/fakes/RawTcpServer.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;
using daxfake::FakeWebSocketServer;
using daxfake::WaitUntil;

namespace {

constexpr auto kWait = 30ms;

// A short wait lets ping and reconnect cycles finish within a test, and the 1024-byte limit makes
// a 2000-byte message oversize.
CWebSocket::Options FastOptions()
{
    CWebSocket::Options options;
    options.wait = kWait;
    options.maxMessageBytes = 1024;
    return options;
}

// The path and user name match what StartWebSocketClient builds by default; OneClientPerServer
// compares the two.
std::string UrlFor(int port)
{
    return "ws://127.0.0.1:" + std::to_string(port) + "/socketServer/username";
}

// One client frame after unmasking.
struct ClientFrame {
    int opcode;
    std::string payload;
};

// Unmasks the frames a client sent (an independent reading of RFC 6455 5.2).
std::vector<ClientFrame> DecodeClientFrames(const std::string& bytes)
{
    std::vector<ClientFrame> frames;
    size_t at = 0;
    // Six bytes are the smallest masked frame: two of header and four of mask key. The check also
    // keeps the reads of the extended length in bounds.
    while (at + 6 <= bytes.size()) {
        const int opcode = static_cast<uint8_t>(bytes[at]) & 0x0F;
        // Drops the mask bit, so 0x85 gives length 5.
        size_t length = static_cast<uint8_t>(bytes[at + 1]) & 0x7F;
        size_t header = 2;
        // The value 126 is a marker: the real length follows in two bytes, high byte first, which
        // moves the mask key from offset 2 to 4.
        if (length == 126) {
            length =
                (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
            header = 4;
        }
        const size_t maskAt = at + header;
        // A frame cut off at the end of the capture is left out, and the complete ones before it
        // are still returned.
        if (maskAt + 4 + length > bytes.size())
            break;
        std::string payload = bytes.substr(maskAt + 4, length);
        for (size_t i = 0; i < length; ++i)
            payload[i] ^= bytes[maskAt + i % 4];
        frames.push_back({opcode, payload});
        at = maskAt + 4 + length;
    }
    return frames;
}

// Returns the code of the first close frame that carries one, or -1 if there is none. The bytes
// 0x03 0xEA give 1002.
int CloseCodeOf(const std::vector<ClientFrame>& frames)
{
    for (const auto& frame : frames)
        if (frame.opcode == 0x8 && frame.payload.size() >= 2)
            return (static_cast<uint8_t>(frame.payload[0]) << 8) |
                   static_cast<uint8_t>(frame.payload[1]);
    return -1;
}

} // namespace

TEST(WebSocketUrl, PathIsFollowedByTheUserName)
{
    // Port and path are the endpoint's defaults. The user name is appended as UTF-8 bytes without
    // percent-encoding.
    WebSocketEndpoint endpoint;
    endpoint.host = "msg.example";
    EXPECT_EQ(BuildWebSocketUrl(endpoint, L"username"),
              "ws://msg.example:8086/socketServer/username");
    EXPECT_EQ(BuildWebSocketUrl(endpoint, L"店"),
              "ws://msg.example:8086/socketServer/\xE5\xBA\x97");
}

TEST(WebSocketClient, AnsweredPingsKeepOneSessionOpen)
{
    FakeWebSocketServer server;
    CWebSocket client(UrlFor(server.Port()), FastOptions());
    client.Start();
    // Several answered pings are needed to show that the count of misses does not build up.
    ASSERT_TRUE(WaitUntil([&] { return server.PingsOn(0) >= 5; }));
    // One miss is allowed, because a ping may be waiting for its pong at the moment of reading.
    EXPECT_LE(client.Misses(), 1);
    client.Stop();
    EXPECT_EQ(server.Opened(), 1);
    EXPECT_EQ(client.Attempts(), 1);
    EXPECT_EQ(server.Resources(), std::vector<std::string>{"/socketServer/username"});
}

TEST(WebSocketClient, UnansweredPingsEndTheSessionAndEverySessionGetsItsFullCount)
{
    // The false argument makes this server leave pings unanswered.
    FakeWebSocketServer server(false);
    CWebSocket client(UrlFor(server.Port()), FastOptions());
    client.Start();
    // The third session can open only after the second has ended, so the ping counts of sessions 0
    // and 1 are final.
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() >= 3; }));
    client.Stop();
    // The first two sessions ended after ten unanswered pings each; a count
    // carried over would have closed the second one without a ping.
    EXPECT_EQ(server.PingsOn(0), CWebSocket::kMaxMisses);
    EXPECT_EQ(server.PingsOn(1), CWebSocket::kMaxMisses);
    // Both ended sessions must have sent a close frame; a lower bound is used because the third
    // may add its own.
    ASSERT_GE(server.ClientCloseCodes().size(), 2u);
}

TEST(WebSocketClient, ServerPingIsAnsweredWithItsPayload)
{
    FakeWebSocketServer server;
    CWebSocket::Options options = FastOptions();
    options.wait = 2s; // no client pings in the way
    CWebSocket client(UrlFor(server.Port()), options);
    client.Start();
    // The ping needs an open session to go to, so the test waits for one first.
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 1; }));
    server.SendPing("payload-P");
    EXPECT_TRUE(WaitUntil([&] { return !server.PongPayloads().empty(); }));
    client.Stop();
    EXPECT_EQ(server.PongPayloads(), std::vector<std::string>{"payload-P"});
}

TEST(WebSocketClient, ServerCloseIsEchoedAndTheClientReconnects)
{
    FakeWebSocketServer server;
    std::mutex mutex;
    std::vector<std::wstring> messages;
    CWebSocket client(UrlFor(server.Port()), FastOptions());
    // The handler is set before Start so that an early message cannot be missed.
    client.SetMessageHandler([&](WsOpcode, const std::wstring& text) {
        std::lock_guard lock(mutex);
        messages.push_back(text);
    });
    client.Start();
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 1; }));
    // UTF-8 bytes of the text that the handler must receive as the wide string compared below.
    server.SendText("\xE4\xBD\xA0\xE5\xA5\xBD");
    server.Close(1001);
    // A second session proves both that the close was handled and that the client came back by
    // itself.
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 2; }));
    client.Stop();
    // The first code is the echo; stopping the second session may add another behind it.
    EXPECT_EQ(server.ClientCloseCodes().front(), 1001);
    std::lock_guard lock(mutex);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"你好"});
}

TEST(WebSocketClient, OversizeMessageIsRefusedWithTooBig)
{
    FakeWebSocketServer server;
    CWebSocket client(UrlFor(server.Port()), FastOptions());
    client.Start();
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 1; }));
    server.SendText(std::string(2000, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return !server.ClientCloseCodes().empty(); }));
    client.Stop();
    EXPECT_EQ(server.ClientCloseCodes().front(), kWsCloseTooBig);
}

TEST(WebSocketClient, BrokenServerFramesAreAnsweredWithProtocolError)
{
    // The three broken frames call for close code 1002. In the last row 0x03E8 announces 1000
    // bytes but five follow, so the frame is merely unfinished and -1 stands for no close code to
    // check.
    const struct {
        const char* note;
        std::string frame;
        int closeCode;
    } cases[] = {
        {"reserved bit", "\xC1\x01x", 1002},
        {"reserved opcode", "\x83\x01x", 1002},
        {"masked server frame", std::string("\x81\x81\x01\x02\x03\x04x", 7), 1002},
        {"length larger than what follows, then the line drops", "\x81\x7E\x03\xE8short", -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Declared before the server, because its handler holds references to both and locals are
        // destroyed in reverse order.
        std::mutex mutex;
        std::string received;
        daxfake::RawTcpServer raw([&](daxfake::RawConnection& connection) {
            // The accept value depends on the key in the request, so the request is read before
            // the answer can be built.
            connection.Write(
                daxfake::WebSocketHandshakeAnswer(connection.ReadUntil("\r\n\r\n", 2s)));
            connection.Write(row.frame);
            const std::string rest = connection.ReadAll(row.closeCode < 0 ? 100ms : 2s);
            std::lock_guard lock(mutex);
            // Keeps the first connection's bytes when the client reconnects and the handler runs
            // again.
            if (received.empty())
                received = rest;
        });
        CWebSocket::Options options = FastOptions();
        // A longer wait keeps client pings and quick reconnects out of the captured bytes.
        options.wait = 1s;
        CWebSocket client(UrlFor(raw.Port()), options);
        client.Start();
        ASSERT_TRUE(WaitUntil([&] { return raw.Connections() >= 1; }));
        ASSERT_TRUE(WaitUntil([&] {
            std::lock_guard lock(mutex);
            return !received.empty() || row.closeCode < 0;
        }));
        // Outlasts the handler's 100 ms read, so the line drops while the client is still running.
        // This row passes if the client gets through that and stops.
        if (row.closeCode < 0)
            std::this_thread::sleep_for(200ms);
        client.Stop();
        std::lock_guard lock(mutex);
        if (row.closeCode > 0) {
            EXPECT_EQ(CloseCodeOf(DecodeClientFrames(received)), row.closeCode);
        }
    }
}

TEST(WebSocketClient, FragmentedMessageIsJoinedAndPingsBetweenAreAnswered)
{
    std::string received;
    std::mutex mutex;
    daxfake::RawTcpServer raw([&](daxfake::RawConnection& connection) {
        connection.Write(daxfake::WebSocketHandshakeAnswer(connection.ReadUntil("\r\n\r\n", 2s)));
        // "Hel" opens a text message, a ping with "pq" comes in between, and "lo" ends the
        // message.
        connection.Write(std::string("\x01\x03Hel\x89\x02pq\x80\x02lo", 13));
        // 0x8A is the first byte of a pong. Reading on for a moment afterwards collects its
        // length, mask and payload.
        const std::string rest = connection.ReadUntil(std::string("\x8A", 1), 2s);
        std::lock_guard lock(mutex);
        received = rest + connection.ReadAll(50ms);
    });
    std::vector<std::wstring> messages;
    CWebSocket::Options options = FastOptions();
    options.wait = 1s;
    CWebSocket client(UrlFor(raw.Port()), options);
    client.SetMessageHandler([&](WsOpcode type, const std::wstring& text) {
        std::lock_guard lock(mutex);
        messages.push_back(text);
        EXPECT_EQ(type, WsOpcode::kText);
    });
    client.Start();
    // The message and the pong are recorded by different handlers and may arrive in either order,
    // so both are awaited.
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return !messages.empty() && !received.empty();
    }));
    client.Stop();
    std::lock_guard lock(mutex);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"Hello"});
    const auto frames = DecodeClientFrames(received);
    ASSERT_FALSE(frames.empty());
    // The pong is the first frame the client sends.
    EXPECT_EQ(frames[0].opcode, 0xA);
    EXPECT_EQ(frames[0].payload, "pq");
}

TEST(WebSocketClient, FailedHandshakesAreRetriedAfterTheWait)
{
    // A status line cut short, a wrong accept value and an ordinary HTTP answer must all lead to
    // another attempt.
    const struct {
        const char* note;
        std::string answer;
    } cases[] = {
        {"dropped mid-handshake", "HTTP/1.1 101 Switching"},
        {"wrong accept key", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                             "Connection: Upgrade\r\nSec-WebSocket-Accept: bm9wZQ==\r\n\r\n"},
        {"not an upgrade", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        std::atomic<bool> sawFrame{false};
        daxfake::RawTcpServer raw([&](daxfake::RawConnection& connection) {
            connection.ReadUntil("\r\n\r\n", 2s);
            connection.Write(row.answer);
            // Looks for stray bytes only after a complete answer, the case in which a client could
            // take the handshake for finished.
            if (row.answer.find("\r\n\r\n") != std::string::npos &&
                !connection.ReadAll(50ms).empty())
                sawFrame = true;
        });
        CWebSocket client(UrlFor(raw.Port()), FastOptions());
        client.Start();
        // Three connections mean at least two retries.
        EXPECT_TRUE(WaitUntil([&] { return raw.Connections() >= 3; }));
        client.Stop();
        EXPECT_FALSE(sawFrame) << "no frame goes to a server that failed the handshake";
    }
}

TEST(WebSocketClient, OneClientPerServer)
{
    FakeWebSocketServer server;
    WebSocketEndpoint endpoint;
    endpoint.host = "127.0.0.1";
    endpoint.port = server.Port();
    CWebSocket* first = StartWebSocketClient(endpoint, FastOptions());
    // A second start for the same endpoint must hand back the running client and not open another
    // session.
    CWebSocket* again = StartWebSocketClient(endpoint, FastOptions());
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->Url(), UrlFor(server.Port()));
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 1; }));
    StopWebSocketClients();
    EXPECT_EQ(server.Opened(), 1);
}
