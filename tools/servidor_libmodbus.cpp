// A Modbus TCP server built on libmodbus, as a yardstick for tools/bench_requisicoes: the
// benchmark's two clients read from a server that is neither of ours.
//
//   servidor_libmodbus [--endereco 127.0.0.1] [--porta 1502] [--segundos 600]
//
// Listens on a loopback address only (127.0.0.0/8), serves several connections at once,
// answers every unit id from one map (holding register 40001 + r holds 3·r, input register
// 30001 + r holds 5·r, as in the benchmark's in-process simulator) and ends on Ctrl+C or after
// the given number of seconds. With --porta 0 it picks a free port; the first line it prints
// says where it listens.
#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kRegistros = 1000;

volatile std::sig_atomic_t encerrar = 0;

void AoSinal(int) { encerrar = 1; }

bool Loopback(const std::string& endereco) {
    in_addr a{};
    return inet_pton(AF_INET, endereco.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

int Uso(const char* programa) {
    std::fprintf(stderr, "uso: %s [--endereco 127.x.x.x] [--porta N] [--segundos N]\n", programa);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string endereco = "127.0.0.1";
    long porta = 1502;
    long segundos = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string opcao = argv[i];
        if (i + 1 >= argc)
            return Uso(argv[0]);
        const char* valor = argv[++i];
        char* fim = nullptr;
        if (opcao == "--endereco") {
            endereco = valor;
        } else if (opcao == "--porta") {
            porta = std::strtol(valor, &fim, 10);
            if (*fim != '\0' || porta < 0 || porta > 65535)
                return Uso(argv[0]);
        } else if (opcao == "--segundos") {
            segundos = std::strtol(valor, &fim, 10);
            if (*fim != '\0' || segundos < 1)
                return Uso(argv[0]);
        } else {
            return Uso(argv[0]);
        }
    }
    if (!Loopback(endereco)) {
        std::fprintf(stderr, "Endereço recusado: %s. Este servidor só escuta em loopback (127.0.0.0/8).\n",
                     endereco.c_str());
        return 2;
    }

    modbus_t* ctx = modbus_new_tcp(endereco.c_str(), static_cast<int>(porta));
    modbus_mapping_t* mapa = modbus_mapping_new(0, 0, kRegistros, kRegistros);
    if (!ctx || !mapa) {
        std::fprintf(stderr, "libmodbus: %s\n", modbus_strerror(errno));
        return 1;
    }
    for (int r = 0; r < kRegistros; ++r) {
        mapa->tab_registers[r] = static_cast<uint16_t>(r * 3);
        mapa->tab_input_registers[r] = static_cast<uint16_t>(r * 5);
    }
    const int escuta = modbus_tcp_listen(ctx, 8);
    if (escuta < 0) {
        std::fprintf(stderr, "não foi possível escutar em %s:%ld: %s\n", endereco.c_str(), porta,
                     modbus_strerror(errno));
        return 1;
    }
    sockaddr_in local{};
    socklen_t tamanho = sizeof local;
    getsockname(escuta, reinterpret_cast<sockaddr*>(&local), &tamanho);
    std::printf("escutando em %s:%u\n", endereco.c_str(), ntohs(local.sin_port));
    std::fflush(stdout);

    std::signal(SIGINT, AoSinal);
    std::signal(SIGTERM, AoSinal);
    std::signal(SIGPIPE, SIG_IGN);

    fd_set abertos;
    FD_ZERO(&abertos);
    FD_SET(escuta, &abertos);
    int maior = escuta;
    const std::time_t limite = std::time(nullptr) + segundos;
    uint8_t pedido[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!encerrar && std::time(nullptr) < limite) {
        fd_set prontos = abertos;
        timeval espera{1, 0};
        const int n = select(maior + 1, &prontos, nullptr, nullptr, &espera);
        if (n < 0 && errno != EINTR) {
            std::perror("select");
            break;
        }
        for (int fd = 0; n > 0 && fd <= maior; ++fd) {
            if (!FD_ISSET(fd, &prontos))
                continue;
            if (fd == escuta) {
                const int novo = accept(escuta, nullptr, nullptr);
                if (novo >= 0 && novo < FD_SETSIZE) {
                    FD_SET(novo, &abertos);
                    if (novo > maior)
                        maior = novo;
                } else if (novo >= 0) {
                    close(novo);
                }
                continue;
            }
            modbus_set_socket(ctx, fd);
            const int recebidos = modbus_receive(ctx, pedido);
            if (recebidos > 0) {
                modbus_reply(ctx, pedido, recebidos, mapa);
            } else if (recebidos < 0) {
                // The client closed (or sent something that is not Modbus TCP).
                close(fd);
                FD_CLR(fd, &abertos);
            }
        }
    }
    for (int fd = 0; fd <= maior; ++fd)
        if (FD_ISSET(fd, &abertos))
            close(fd);
    modbus_set_socket(ctx, -1);
    modbus_mapping_free(mapa);
    modbus_free(ctx);
    return 0;
}
