#include "tests/fakes/LoopbackListen.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>

namespace daxfake {

namespace {

// The library listens with a queue of 5, which a burst of connections from
// the HTTP pool overflows into SYN retransmits of a second and more.
void WidenListenQueue(int listener)
{
    if (listener >= 0)
        ::listen(listener, SOMAXCONN);
}

// The server's accepted connections are this process's sockets whose own end
// is 127.0.0.1:port; the clients' ends of them have other ports.
void ShutDownConnectionsTo(int port)
{
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    const int own = ::dirfd(fds);
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == own)
            continue;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_family == AF_INET && ntohs(local.sin_port) == port &&
            local.sin_addr.s_addr == htonl(INADDR_LOOPBACK) &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && !listening)
            ::shutdown(fd, SHUT_RDWR);
    }
    ::closedir(fds);
}

} // namespace

int ListenOnLoopback(httplib::Server& server, std::thread& thread, const char* failure,
                     size_t threads)
{
    int listener = -1;
    server.set_socket_options([&listener](socket_t socket) {
        httplib::default_socket_options(socket);
        listener = socket;
    });
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(kKeepAliveRequests);
    // An answer's header and body go out in two writes; with Nagle's rule the
    // body would wait for the client's delayed acknowledgement on a reused
    // connection (40 ms a call).
    server.set_tcp_nodelay(true);
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error(failure);
    server.set_socket_options(httplib::default_socket_options);
    WidenListenQueue(listener);
    thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void StopListening(httplib::Server& server, std::thread& thread, int port)
{
    server.stop();
    ShutDownConnectionsTo(port);
    thread.join();
}

} // namespace daxfake
