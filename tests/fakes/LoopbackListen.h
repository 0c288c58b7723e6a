#pragma once

// Starting and stopping the fakes' cpp-httplib servers on the loopback
// address, served like a real server: a listen queue that takes a burst of
// connections and connections kept alive for many requests.

#include <cstddef>
#include <httplib.h>
#include <thread>

namespace daxfake {

/// Workers of a fake that does not choose its own count: more than the
/// program's HTTP pool and its synchronous callers keep connections open to
/// one peer, since every connection kept alive holds a worker (with 64 the
/// download engine's calls waited for kept connections to time out).
inline constexpr size_t kLoopbackServerThreads = 128;
/// Requests one connection may carry, as a common web server allows.
inline constexpr size_t kKeepAliveRequests = 1000;

/// Binds the server, its routes set, to a free port of 127.0.0.1 and serves
/// it on `thread` with `threads` workers; returns the port once the server
/// runs. Throws `failure` when no port can be bound.
int ListenOnLoopback(httplib::Server& server, std::thread& thread, const char* failure,
                     size_t threads = kLoopbackServerThreads);

/// Stops the server listening on `port`: a worker waiting on a kept-alive
/// connection is woken by shutting that connection down, so stopping does not
/// wait for the client to close it.
void StopListening(httplib::Server& server, std::thread& thread, int port);

} // namespace daxfake
