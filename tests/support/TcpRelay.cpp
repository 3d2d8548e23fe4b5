#include "support/TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace vardolin::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0, as listenOnLoopback passes, lets the kernel choose a free port at bind.
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Copies what is waiting on one socket to the other; false when the
// connection has ended. *seen tells whether the piece held `marker`.
bool pump(int from, int to, const std::string& marker = {}, bool* seen = nullptr)
{
    char buffer[16384];
    // One read of at most 16384 bytes; anything more waits for the next poll round. 0 means the
    // peer closed, negative an error, and both end the pair.
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    if (seen && !marker.empty())
        *seen = std::string_view(buffer, static_cast<size_t>(n)).find(marker) != std::string_view::npos;
    ssize_t sent = 0;
    // write may send fewer bytes than asked, so it is repeated until the whole piece is passed on.
    while (sent < n) {
        const ssize_t w = ::write(to, buffer + sent, static_cast<size_t>(n - sent));
        if (w <= 0)
            return false;
        sent += w;
    }
    return true;
}

// A listening socket on 127.0.0.1 at a free port.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(fd, 16) != 0)
        throw std::runtime_error("kan ikke lytte på 127.0.0.1");
    // After binding to port 0, getsockname reads back the port the kernel chose.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

int closedLoopbackPort()
{
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

SilentListener::SilentListener()
{
    // The socket listens but accept is never called, so the kernel completes connections up to the
    // backlog of 16 and nothing is ever read or written.
    fd_ = listenOnLoopback(port_);
}

SilentListener::~SilentListener()
{
    ::close(fd_);
}

TcpRelay::TcpRelay(int targetPort)
    : TcpRelay(targetPort, std::string())
{
}

TcpRelay::TcpRelay(int targetPort, std::string cutAfter)
    : targetPort_(targetPort)
    , cutAfter_(std::move(cutAfter))
{
    listenFd_ = listenOnLoopback(port_);
    // The pipe lets other threads wake run() out of poll, which waits without a timeout.
    if (::pipe(wakeFds_) != 0)
        throw std::runtime_error("TcpRelay: ingen pipe");
    // Started last, since run() uses listenFd_, wakeFds_ and port_ set above.
    thread_ = std::thread([this] { run(); });
}

void TcpRelay::failOver(std::chrono::milliseconds outage)
{
    // The deadline is stored as a raw tick count so it fits the atomic; outage 200 ms gives now
    // plus 200 ms.
    refuseUntil_ = (std::chrono::steady_clock::now() + outage).time_since_epoch().count();
    const char cut = 1;
    (void)!::write(wakeFds_[1], &cut, 1);
}

bool TcpRelay::refusing() const
{
    return std::chrono::steady_clock::now().time_since_epoch().count() < refuseUntil_.load();
}

TcpRelay::~TcpRelay()
{
    // Byte 0 makes run() leave its loop; the thread is joined before the descriptors it polls are
    // closed.
    const char stop = 0;
    (void)!::write(wakeFds_[1], &stop, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void TcpRelay::run()
{
    struct Pair {
        int client;
        int server;
    };
    std::vector<Pair> pairs;
    for (;;) {
        // Rebuilt every round: index 0 the pipe, 1 the listener, then each pair's client at 2+2i
        // and server at 3+2i.
        std::vector<pollfd> fds{{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents != 0) {
            char what = 0;
            // A failed read or byte 0 stops the thread.
            if (::read(wakeFds_[0], &what, 1) != 1 || what == 0)
                break;
            // A fail-over: every relayed connection ends.
            for (const Pair& p : pairs) {
                ::shutdown(p.client, SHUT_RDWR);
                ::close(p.client);
                ::close(p.server);
            }
            pairs.clear();
            // The round ends here because the remaining poll results belong to pairs just closed.
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(listenFd_, nullptr, nullptr);
            // While refusing, the client is closed before any server connection is made, so it
            // gets no greeting.
            if (client >= 0 && refusing()) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in target = loopback(targetPort_);
            if (client >= 0 && server >= 0
                && ::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
                pairs.push_back({client, server});
            } else {
                if (client >= 0)
                    ::close(client);
                if (server >= 0)
                    ::close(server);
            }
        }
        std::vector<Pair> alive;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            bool ok = true;
            // Any event, hang-up or error included, leads to a read that returns 0 or fails, which
            // closes the pair.
            if (c.revents != 0) {
                bool cut = false;
                ok = pump(pairs[i].client, pairs[i].server, cutAfter_, &cut);
                if (cut) {
                    // Cleared so only the first matching piece cuts; later calls pass an empty
                    // marker and skip the search.
                    cutAfter_.clear();
                    ok = false;
                }
            }
            // The server side is read only while the client side is still open.
            if (ok && s.revents != 0)
                ok = pump(pairs[i].server, pairs[i].client);
            if (ok) {
                alive.push_back(pairs[i]);
            } else {
                ::close(pairs[i].client);
                ::close(pairs[i].server);
            }
        }
        pairs = alive;
    }
    // Connections still open when the thread stops are shut down and closed.
    for (const Pair& p : pairs) {
        ::shutdown(p.client, SHUT_RDWR);
        ::close(p.client);
        ::close(p.server);
    }
}

} // namespace vardolin::test
