/*
 * Runs the print component's WebSocket client against servers inside the test process. Most tests
 * connect a PrinterManager to a fake component, send through sendMessage and look at the frames
 * the fake received, or let the fake send and collect what the callback gets. Connecting, sending
 * and resetting report by return value, and the end of a session is seen through ClosedEvent. As
 * the servers and the callback work on other threads, results are awaited with a time limit. Raw
 * TCP answers cover handshakes and frames that a proper WebSocket library would not produce.
 */
#include "printing/PrinterManager.h"

#include "tests/fakes/FakePrintComponent.h"
#include "tests/fakes/FakeWebSocketServer.h"
#include "tests/fakes/RawTcpServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;
using daxfake::FakePrintComponent;
using daxfake::WaitUntil;

namespace {

// Compared in full, including the line feed, so a change of wording or a second message fails the
// tests.
constexpr const char* kClosedText =
    "ERROR: sendMessage failed due to websocket's state is closed!\n";

// Collects what the callback got, on the receive thread.
struct Received {
    // Guards messages, which the receive thread fills while the test thread counts them.
    std::mutex lock;
    std::vector<std::string> messages;
    // Atomic because the test sets and clears it while callbacks may be reading it. Null means
    // that the callback just collects.
    std::atomic<PrinterManager*> manager{nullptr};

    static void Callback(const std::string& message, void* user)
    {
        // The callback is a plain function, so the object comes back through the user pointer and
        // must outlive the deliveries.
        auto* self = static_cast<Received*>(user);
        // Setting the callback again from inside it would deadlock if the
        // callback ran under the transport's mutex.
        if (PrinterManager* manager = self->manager)
            manager->setRecvDataCallback(&Received::Callback, self);
        std::lock_guard<std::mutex> guard(self->lock);
        self->messages.push_back(message);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return messages.size();
    }
};

std::vector<std::string> FramesAfter(const FakePrintComponent& fake, size_t count)
{
    // A timeout is noted as a failure but the frames are still returned, perhaps fewer than count;
    // callers check the size before they use the last one.
    EXPECT_TRUE(WaitUntil([&] { return fake.Frames().size() >= count; }));
    return fake.Frames();
}

TEST(PrinterManagerTest, WithoutComponentNothingIsConnectedAndNothingWrittenToStandardError)
{
    const int port = daxfake::UnusedLoopbackPort();
    testing::internal::CaptureStderr();
    PrinterManager manager("ws://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(manager.getPrinterManagerStatus(), -1);
    EXPECT_EQ(manager.sendMessage("{}", "UTF8"), -1);
    EXPECT_EQ(manager.close(), -1);
    EXPECT_EQ(manager.resetPrinterManager(), -1);
    // Without a session the event is already set, so a caller waiting for the end of the
    // connection does not hang.
    EXPECT_TRUE(manager.ClosedEvent()->IsSet());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PrinterManagerTest, DefaultsToTheComponentsLoopbackPort)
{
    EXPECT_STREQ(PrinterManager::kDefaultUrl, "ws://127.0.0.1:13528");
    // Only the address is compared, so the result does not depend on whether a component runs on
    // this machine.
    EXPECT_EQ(PrinterManager().Url(), "ws://127.0.0.1:13528");
}

TEST(PrinterManagerTest, SendsTheBytesAsTheEncodingNameSays)
{
    FakePrintComponent fake;
    PrinterManager manager(fake.Url());
    ASSERT_EQ(manager.getPrinterManagerStatus(), 1);
    // "打印" in code page 936, and as UTF-8; the UTF-8 bytes read as code page
    // 936 are "鎵撳嵃". (Text frames must be UTF-8, so GBK bytes sent unchanged
    // would break the protocol: the component closes on them.)
    const std::string gbk = "\xB4\xF2\xD3\xA1";
    const std::string utf8 = "\xE6\x89\x93\xE5\x8D\xB0";
    const std::string utf8ReadAsGbk = "\xE9\x8E\xB5\xE6\x92\xB3\xE5\xB5\x83";
    struct Case {
        const char* note;
        std::string message;
        std::string encoding;
        int result;
        std::string frame; // empty: nothing sent
    };
    // The test for "UTF8" is exact; "utf8" and "UTF-8" pass the bytes through. Strings with a NUL
    // are built with their length of 5, since the literal alone would end after "ab". All cases
    // share one connection, so a case that broke it would fail those after it.
    const Case cases[] = {
        {"exactly UTF8 converts from the ANSI code page", gbk, "UTF8", 0, utf8},
        {"UTF8 converts whatever the bytes are", utf8, "UTF8", 0, utf8ReadAsGbk},
        {"lower case is another encoding: unchanged", utf8, "utf8", 0, utf8},
        {"an empty name: unchanged", utf8, "", 0, utf8},
        {"an empty message is not sent", "", "UTF8", -1, ""},
        {"the conversion ends at the first NUL", std::string("ab\0cd", 5), "UTF8", 0, "ab"},
        {"other names keep NULs", std::string("ab\0cd", 5), "UTF-8", 0, std::string("ab\0cd", 5)},
    };
    // Frames pile up in the fake over all cases, so the count to wait for grows by one with each
    // message that is really sent.
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(manager.sendMessage(c.message, c.encoding), c.result);
        if (!c.frame.empty()) {
            const auto frames = FramesAfter(fake, ++expected);
            ASSERT_EQ(frames.size(), expected);
            EXPECT_EQ(frames.back(), c.frame);
        }
    }
    // One entry shows that all cases used a single connection, and its empty value that the client
    // named no origin.
    ASSERT_EQ(fake.Origins().size(), 1u);
    EXPECT_EQ(fake.Origins()[0], "");
}

TEST(PrinterManagerTest, AfterCloseSendingFailsWithTheClosedText)
{
    FakePrintComponent fake;
    PrinterManager manager(fake.Url());
    ASSERT_EQ(manager.getPrinterManagerStatus(), 1);
    EXPECT_EQ(manager.close(), 0);
    // Capturing starts after the close, so the text can come only from the failed send.
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.sendMessage("{}", "UTF8"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kClosedText);
    // The end of the session is awaited with a limit instead of read at once, because close may
    // return before the connection is fully down.
    EXPECT_TRUE(manager.ClosedEvent()->Wait(5s));
    EXPECT_EQ(manager.getPrinterManagerStatus(), 1) << "the object stays until it is reset";
    EXPECT_TRUE(WaitUntil([&] { return fake.OpenSessions() == 0; }));
}

TEST(PrinterManagerTest, ComponentClosingEndsTheSession)
{
    FakePrintComponent fake;
    PrinterManager manager(fake.Url());
    ASSERT_EQ(manager.getPrinterManagerStatus(), 1);
    // The client may count as connected before the fake has noted the session; closing too early
    // would find nothing to close.
    ASSERT_TRUE(WaitUntil([&] { return fake.OpenSessions() == 1; }));
    fake.CloseSessions();
    EXPECT_TRUE(manager.ClosedEvent()->Wait(5s));
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.sendMessage("{}", "UTF8"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kClosedText);
}

TEST(PrinterManagerTest, ResetAfterTheComponentRestartedConnectsAgain)
{
    // Held by pointer so that the component can go away and come back in the middle of the test.
    // Its port is kept, because the manager goes on using the address it was given.
    auto fake = std::make_unique<FakePrintComponent>();
    const int port = fake->Port();
    PrinterManager manager(fake->Url());
    ASSERT_EQ(manager.getPrinterManagerStatus(), 1);
    fake.reset();
    EXPECT_TRUE(manager.ClosedEvent()->Wait(5s));
    EXPECT_EQ(manager.resetPrinterManager(), -1) << "nothing listens while it is down";
    // A failed reset leaves no connection object behind, unlike close, after which the status
    // stays 1.
    EXPECT_EQ(manager.getPrinterManagerStatus(), -1);

    fake = std::make_unique<FakePrintComponent>(port);
    Received received;
    // Set while nothing is connected; the "hello" below shows that the callback carries over to
    // the connection the reset makes.
    manager.setRecvDataCallback(&Received::Callback, &received);
    EXPECT_EQ(manager.resetPrinterManager(), 1);
    // The event has to be unset again for the new session, or a waiter would take the new
    // connection for a closed one.
    EXPECT_FALSE(manager.ClosedEvent()->IsSet());
    EXPECT_EQ(manager.sendMessage("again", "UTF8"), 0);
    EXPECT_EQ(FramesAfter(*fake, 1), std::vector<std::string>{"again"});
    fake->SendText("hello");
    EXPECT_TRUE(WaitUntil([&] { return received.Count() == 1; }));
}

TEST(PrinterManagerTest, CallbackRunsOutsideTheMutexAndNeverAfterDestruction)
{
    FakePrintComponent fake;
    Received received;
    auto manager = std::make_unique<PrinterManager>(fake.Url());
    // Filled in before the callback is installed, so that even the first message sets the callback
    // again from inside itself.
    received.manager = manager.get();
    manager->setRecvDataCallback(&Received::Callback, &received);
    ASSERT_TRUE(WaitUntil([&] { return fake.OpenSessions() == 1; }));
    fake.SendText("one");
    fake.SendText(""); // empty messages are dropped
    fake.SendText("two");
    // Two messages after three sends: the empty one in the middle did not reach the callback.
    ASSERT_TRUE(WaitUntil([&] { return received.Count() == 2; }));
    EXPECT_EQ(received.messages, (std::vector<std::string>{"one", "two"}));

    // The component keeps talking while the transport goes away.
    for (int i = 0; i < 50; ++i)
        fake.SendText("more " + std::to_string(i));
    // Callbacks that start from here on leave the manager alone while it is being destroyed.
    received.manager = nullptr;
    manager.reset();
    // Counted once the destructor has returned. A delivery still under way or started later would
    // raise the number during the pause below.
    const size_t atDestruction = received.Count();
    fake.SendText("after");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(received.Count(), atDestruction);
}

TEST(PrinterManagerTest, CarriesMessagesOfSeveralMegabytesBothWays)
{
    FakePrintComponent fake;
    Received received;
    PrinterManager manager(fake.Url());
    manager.setRecvDataCallback(&Received::Callback, &received);
    // Eight MiB with a changing letter every 4099 bytes, so a lost or swapped block changes the
    // text and not just its length.
    std::string big(8u << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 4099)
        big[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(manager.sendMessage(big, "UTF-8"), 0);
    ASSERT_TRUE(WaitUntil([&] { return fake.BytesReceived() == big.size(); }, 20s));
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both texts of several megabytes on a
    // failure.
    EXPECT_TRUE(fake.Frames().at(0) == big);

    const std::string answer(3u << 20, 'y');
    fake.SendText(answer);
    ASSERT_TRUE(WaitUntil([&] { return received.Count() == 1; }, 20s));
    EXPECT_TRUE(received.messages[0] == answer);
}

TEST(PrinterManagerTest, AnswersTheComponentsPings)
{
    // A server at a lower level is used here because the test must send a ping itself and see the
    // pong that answers it.
    daxfake::FakeWebSocketServer server;
    PrinterManager manager("ws://127.0.0.1:" + std::to_string(server.Port()) + "/");
    ASSERT_EQ(manager.getPrinterManagerStatus(), 1);
    ASSERT_TRUE(WaitUntil([&] { return server.Opened() == 1; }));
    server.SendPing("are you there");
    EXPECT_TRUE(WaitUntil([&] { return server.PongPayloads().size() == 1; }));
    // The WebSocket protocol requires a pong to carry the payload of its ping.
    EXPECT_EQ(server.PongPayloads().at(0), "are you there");
}

TEST(PrinterManagerTest, AddressesThatAreNoWebSocketFailToConnect)
{
    FakePrintComponent fake;
    const std::string port = std::to_string(fake.Port());
    // Three of the addresses name the port of a live component, so those failures come from the
    // address: a wrong scheme, TLS, or no host. The last is empty.
    for (const std::string& url :
         {"http://127.0.0.1:" + port, "wss://127.0.0.1:" + port, "ws://:" + port, std::string()}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(PrinterManager(url).getPrinterManagerStatus(), -1);
    }
}

// The close code of the first client frame in bytes when it is a close frame
// (client frames are masked: the code follows the four mask bytes).
int CloseCodeOfFirstFrame(const std::string& bytes)
{
    // 0x88 is the final-frame bit with opcode 8, close. Eight bytes are the least that hold a
    // code: two of header, four of mask and two of code.
    if (bytes.size() < 8 || static_cast<uint8_t>(bytes[0]) != 0x88)
        return -1;
    // The code is sent high byte first, each byte combined with its mask byte. Unmasked 0x03 and
    // 0xE8 give 3 * 256 + 232 = 1000.
    return ((static_cast<uint8_t>(bytes[6]) ^ static_cast<uint8_t>(bytes[2])) << 8) |
           (static_cast<uint8_t>(bytes[7]) ^ static_cast<uint8_t>(bytes[3]));
}

TEST(PrinterManagerTest, MisbehavingPeersBelowWhatWebsocketppSends)
{
    struct Case {
        const char* note;
        std::string handshake; // empty: a correct 101 answer
        std::string frames;    // written right behind the handshake answer
        int status;
        std::string message; // what the callback gets
        int closeCode;       // what the transport answers; -1: nothing
    };
    // Where the handshake succeeds the status is 1 even though the frames end the session. A
    // server must not mask, so that frame is answered with 1002. The long message is just a header
    // announcing 0x10000000 bytes, 256 MiB, so 1009 has to come from the announced length. Strings
    // holding zero bytes are given their length, which would otherwise end at the first zero.
    const Case cases[] = {
        {"no upgrade", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "", -1, "", -1},
        {"a frame in the same packet as the answer", "", "\x81\x02hi", 1, "hi", -1},
        {"a masked server frame", "", std::string("\x81\x81\x01\x02\x03\x04x", 7), 1, "", 1002},
        {"a message over the limit", "",
         std::string("\x81\x7F\x00\x00\x00\x00\x10\x00\x00\x00", 10), 1, "", 1009},
        {"a close request is answered", "", std::string("\x88\x02\x03\xE8", 4), 1, "", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::mutex lock;
        std::string fromClient;
        bool done = false;
        // The handler runs on the server's thread and writes to the variables above by reference;
        // they are declared before the server and so outlive it.
        daxfake::RawTcpServer raw([&](daxfake::RawConnection& connection) {
            const std::string request = connection.ReadUntil("\r\n\r\n", 2s);
            // Answer and frames go out in one write, so the client may read a frame together with
            // the end of the handshake and must not lose it.
            connection.Write(
                (c.handshake.empty() ? daxfake::WebSocketHandshakeAnswer(request) : c.handshake) +
                c.frames);
            // Where no reply is expected a short wait is enough to notice one; a close frame gets
            // more time.
            const std::string rest = connection.ReadAll(c.closeCode < 0 ? 300ms : 3s);
            std::lock_guard<std::mutex> guard(lock);
            fromClient = rest;
            done = true;
        });
        // Declared before the manager, so it still exists while the manager shuts down and may
        // deliver a last message.
        Received received;
        PrinterManager manager("ws://127.0.0.1:" + std::to_string(raw.Port()));
        manager.setRecvDataCallback(&Received::Callback, &received);
        EXPECT_EQ(manager.getPrinterManagerStatus(), c.status);
        if (!c.message.empty())
            EXPECT_TRUE(WaitUntil([&] { return received.Count() == 1; }));
        if (c.closeCode > 0)
            EXPECT_TRUE(manager.ClosedEvent()->Wait(5s));
        // The lock is taken anew in each check, so the handler can get it in between to store its
        // result.
        ASSERT_TRUE(WaitUntil([&] {
            std::lock_guard<std::mutex> guard(lock);
            return done;
        }));
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(CloseCodeOfFirstFrame(fromClient), c.closeCode);
        if (!c.message.empty())
            EXPECT_EQ(received.messages.at(0), c.message);
    }
}

} // namespace
