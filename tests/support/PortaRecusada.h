// A loopback port that refuses connections for as long as the object lives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace teste {

// A socket bound to a loopback address but not listening: a connection to its port is refused
// at once, and, unlike a port taken from a server that was closed again, no simulator of a test
// running beside this one can be given the port meanwhile.
class PortaRecusada {
public:
    explicit PortaRecusada(const char* ip = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        if (::inet_pton(AF_INET, ip, &a.sin_addr) != 1 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        socklen_t n = sizeof a;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            porta_ = ntohs(a.sin_port);
    }
    ~PortaRecusada() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PortaRecusada(const PortaRecusada&) = delete;
    PortaRecusada& operator=(const PortaRecusada&) = delete;

    // 0 when no port could be held.
    uint16_t Porta() const { return porta_; }

private:
    int fd_ = -1;
    uint16_t porta_ = 0;
};

} // namespace teste
