#pragma once

// The reference the print-component benchmarks compare with: a websocketpp
// client (compiled as C++17 behind this standard-library-only header) that
// sends a text and waits for the next message, with nothing else in between.

#include <memory>
#include <string>

class PrintComponentBenchClient {
public:
    /// Connects and waits for the session to open.
    explicit PrintComponentBenchClient(const std::string& url);
    ~PrintComponentBenchClient();
    PrintComponentBenchClient(const PrintComponentBenchClient&) = delete;
    PrintComponentBenchClient& operator=(const PrintComponentBenchClient&) = delete;

    bool Open() const;
    void Send(const std::string& text);
    /// Sends the text and returns the next message that arrives.
    std::string Exchange(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
