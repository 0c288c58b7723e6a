#pragma once

// A loopback stand-in for the Cainiao print component on websocketpp
// (standalone asio) and jsoncpp: it accepts WebSocket sessions on 127.0.0.1,
// answers "getPrinters" from a scripted printer list and "print" with a
// scripted "status" and "previewURL", each answer carrying the request's
// "requestID". Per request a behaviour can be scripted (silence, a late
// answer, a foreign or non-JSON message first, a numeric requestID, closing
// instead of answering). Every received frame's bytes and every session's
// Origin header are recorded. This header uses only the standard library, so
// C++20 tests include it while the server is compiled as C++17.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace daxfake {

struct FakePrinter {
    std::string name;
    std::string status;
    std::string type;
};

class FakePrintComponent {
public:
    /// How the component treats one request; requests take the scripted
    /// behaviours in order, then kAnswer.
    enum class Behaviour {
        kAnswer,       ///< answers at once
        kSilence,      ///< never answers
        kLate,         ///< answers after the scripted delay
        kForeignFirst, ///< first an answer with another requestID, then the answer
        kNonJsonFirst, ///< first a text that is not JSON, then the answer
        kNumericId,    ///< answers with the requestID's digits as a JSON number
        kCloseSession, ///< closes the session instead of answering
    };

    /// port 0: any free port; a port of an earlier component restarts it there.
    explicit FakePrintComponent(int port = 0);
    ~FakePrintComponent();
    FakePrintComponent(const FakePrintComponent&) = delete;
    FakePrintComponent& operator=(const FakePrintComponent&) = delete;

    int Port() const;
    /// "ws://127.0.0.1:<port>"
    std::string Url() const;

    /// The getPrinters answer's "printers" array.
    void SetPrinters(const std::vector<FakePrinter>& printers);
    /// The JSON text of the "printers" member as it stands; empty leaves it out.
    void SetPrintersJson(const std::string& json);
    /// The print answer's "status" and "previewURL" (empty: member left out).
    void SetPrintAnswer(const std::string& status, const std::string& previewUrl);
    void Script(Behaviour behaviour,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    /// Sent on every open session.
    void SendText(const std::string& text);
    void CloseSessions();

    int Opened() const;
    int OpenSessions() const;
    /// Each received frame's payload, in order.
    std::vector<std::string> Frames() const;
    /// Bytes of all received payloads (cheap to poll, unlike Frames).
    size_t BytesReceived() const;
    /// The Origin header of each session; empty when none was sent.
    std::vector<std::string> Origins() const;
    /// Requests answered (or silenced, or closed on), in order.
    int Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// A free loopback port that nothing listens on right now.
int UnusedLoopbackPort();

} // namespace daxfake
