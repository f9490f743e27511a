// Counts, per thread, the calls the benchmark's clients make into the C library's wrappers of
// the system calls a socket client uses (reads, writes, sends, receives, waits, ioctl, sleeps).
// Defined in the benchmark's executable (linked with -rdynamic), these take the place of the C
// library's for Qt, glib and libmodbus as well, and hand each call on to the C library's own.
// No header declaring these functions is included here, so their definitions clash with none.
#include "contador_chamadas.h"

#include <cstdarg>
#include <cstddef>
#include <dlfcn.h>
#include <sys/select.h>
#include <sys/types.h>

namespace {

thread_local long chamadas = 0;

template <typename F>
F Original(const char* nome) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

long ChamadasAoSistemaDaThread() { return chamadas; }

struct iovec;
struct msghdr;
struct pollfd;
struct sockaddr;
struct timespec;
struct timeval;

#define CONTAR(retorno, nome, parametros, argumentos)                                                  \
    extern "C" retorno nome parametros {                                                               \
        static const auto original = Original<retorno(*) parametros>(#nome);                           \
        ++chamadas;                                                                                    \
        return original argumentos;                                                                    \
    }

CONTAR(ssize_t, read, (int fd, void* b, size_t n), (fd, b, n))
CONTAR(ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n))
CONTAR(ssize_t, readv, (int fd, const iovec* v, int n), (fd, v, n))
CONTAR(ssize_t, writev, (int fd, const iovec* v, int n), (fd, v, n))
CONTAR(ssize_t, recv, (int fd, void* b, size_t n, int f), (fd, b, n, f))
CONTAR(ssize_t, recvfrom, (int fd, void* b, size_t n, int f, sockaddr* a, unsigned* l), (fd, b, n, f, a, l))
CONTAR(ssize_t, recvmsg, (int fd, msghdr* m, int f), (fd, m, f))
CONTAR(ssize_t, send, (int fd, const void* b, size_t n, int f), (fd, b, n, f))
CONTAR(ssize_t, sendto, (int fd, const void* b, size_t n, int f, const sockaddr* a, unsigned l),
       (fd, b, n, f, a, l))
CONTAR(ssize_t, sendmsg, (int fd, const msghdr* m, int f), (fd, m, f))
CONTAR(int, poll, (pollfd * p, unsigned long n, int t), (p, n, t))
CONTAR(int, ppoll, (pollfd * p, unsigned long n, const timespec* t, const void* s), (p, n, t, s))
CONTAR(int, select, (int n, fd_set* r, fd_set* w, fd_set* e, timeval* t), (n, r, w, e, t))
CONTAR(int, pselect, (int n, fd_set* r, fd_set* w, fd_set* e, const timespec* t, const sigset_t* s),
       (n, r, w, e, t, s))
CONTAR(int, nanosleep, (const timespec* t, timespec* r), (t, r))
CONTAR(int, clock_nanosleep, (int c, int f, const timespec* t, timespec* r), (c, f, t, r))

extern "C" int ioctl(int fd, unsigned long pedido, ...) {
    static const auto original = Original<int (*)(int, unsigned long, void*)>("ioctl");
    va_list argumentos;
    va_start(argumentos, pedido);
    void* argumento = va_arg(argumentos, void*);
    va_end(argumentos);
    ++chamadas;
    return original(fd, pedido, argumento);
}
