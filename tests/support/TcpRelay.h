#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace vardolin::test {

// Forwards TCP connections from a port of its own on 127.0.0.1 to a port on
// 127.0.0.1, in a thread of its own. Destroying it closes the port and every
// relayed connection at once: to the client it looks as if the server went
// away and does not come back.
class TcpRelay {
public:
    explicit TcpRelay(int targetPort);
    // Also cuts one connection once: the first piece a client sends that
    // holds `cutAfter` is passed on to the server, and then both sides of
    // that connection are closed before the server's answer comes back.
    TcpRelay(int targetPort, std::string cutAfter);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }

    // As a proxy in front of a cluster whose node falls: every relayed
    // connection is closed at once, and for `outage` a new one is accepted
    // and closed again before the server's greeting; then connections are
    // relayed again.
    void failOver(std::chrono::milliseconds outage);

private:
    void run();
    bool refusing() const;

    int targetPort_;
    std::atomic<std::chrono::steady_clock::rep> refuseUntil_{0};
    std::string cutAfter_;
    int port_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int closedLoopbackPort();

// Listens on 127.0.0.1 and never answers: connections are accepted by the
// system and then left silent, as by a host that swallows the greeting.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace vardolin::test
