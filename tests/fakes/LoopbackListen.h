#pragma once

// Starting and stopping the fakes' cpp-httplib servers on the loopback
// address.

#include <chrono>
#include <httplib.h>
#include <stdexcept>
#include <thread>

namespace daxfake {

/// Binds the server, its routes set, to a free port of 127.0.0.1 and serves
/// it on `thread`; returns the port once the server runs. Throws `failure`
/// when no port can be bound.
inline int ListenOnLoopback(httplib::Server& server, std::thread& thread, const char* failure)
{
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error(failure);
    thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

inline void StopListening(httplib::Server& server, std::thread& thread)
{
    server.stop();
    thread.join();
}

} // namespace daxfake
