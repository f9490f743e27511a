// Benchmark of the request layer: N reads of 123 holding registers (function 3) and N reads
// of 123 input registers (function 4) from the device simulator, in-process on 127.0.0.1,
// with the program's own pauses (pause and time-out scale 1.0).
//
//   build:  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/bench
//   run:    build/bench/bench_requisicoes [N]        (N = 40 by default)
//
// Prints the wall time, the sum of the pauses the requests prescribe (50 ms after each
// function-3 send, 100 ms after each function-4 send), the round trips measured without
// pauses, the ratios, and CPU time per request: of the requesting thread without pauses
// (the layer's own work per exchange), and with pauses, raw and less what the same pauses
// alone cost (some virtual machines charge a sleeping thread hundreds of microseconds of CPU
// per sleep).
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Tempo.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int kRegistros = 123;

double Segundos(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// CPU time of the requesting thread, seconds.
double CpuAgora() {
    rusage t{};
    getrusage(RUSAGE_THREAD, &t);
    return Segundos(t.ru_utime) + Segundos(t.ru_stime);
}

// One round of N function-3 and N function-4 reads; failures counted.
int Rodada(int n) {
    uint8_t buffer[2 * kRegistros];
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        if (ReqLerHoldingRegisters(1, 40001, kRegistros, buffer, sizeof buffer) != kRegistros)
            ++falhas;
        if (ReqLerInputRegisters(1, 30001, kRegistros, buffer, sizeof buffer) != kRegistros)
            ++falhas;
    }
    return falhas;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;

    teste::Simulador simulador(QStringLiteral("127.0.0.1"));
    if (!simulador.Iniciar()) {
        std::fprintf(stderr, "o simulador não pôde escutar em 127.0.0.1\n");
        return 1;
    }
    simulador.AdicionarUnidade(1, 1000001);
    for (int r = 0; r < kRegistros; ++r) {
        simulador.DefinirHolding(1, 40001 + r, static_cast<uint16_t>(r * 3));
        simulador.DefinirInput(1, 30001 + r, static_cast<uint16_t>(r * 5));
    }
    plataforma::DefinirPortaModbus(QStringLiteral("127.0.0.1"), simulador.Porta());
    IPAtual = QStringLiteral("127.0.0.1");
    SemReordenar = 0;
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;

    plataforma::DefinirEscalaTimeout(1.0);
    plataforma::DefinirEscalaPausa(0.0);
    ConectarDispositivo();
    if (!SocketAtivo()) {
        std::fprintf(stderr, "sem conexão com o simulador\n");
        return 1;
    }

    // Round trips alone: the same requests with no pauses.
    Rodada(5);   // warm-up
    QElapsedTimer relogio;
    double cpu = CpuAgora();
    relogio.start();
    int falhas = Rodada(n);
    const double idaVolta = relogio.nsecsElapsed() / 1e9;
    const double cpuSemPausas = CpuAgora() - cpu;

    // The real thing: the program's pauses.
    plataforma::DefinirEscalaPausa(1.0);
    cpu = CpuAgora();
    relogio.restart();
    falhas += Rodada(n);
    const double parede = relogio.nsecsElapsed() / 1e9;
    const double cpuComPausas = CpuAgora() - cpu;

    // What the same pauses cost alone on this machine, and with one pass of the event loop
    // after each (the least a request that pauses and then waits does).
    cpu = CpuAgora();
    relogio.restart();
    for (int i = 0; i < n; ++i) {
        plataforma::Esperar(50);
        plataforma::Esperar(100);
    }
    const double paredeSoPausas = relogio.nsecsElapsed() / 1e9;
    const double cpuSoPausas = CpuAgora() - cpu;
    cpu = CpuAgora();
    for (int i = 0; i < n; ++i) {
        plataforma::Esperar(50);
        QCoreApplication::processEvents();
        plataforma::Esperar(100);
        QCoreApplication::processEvents();
    }
    const double cpuPausasELaco = CpuAgora() - cpu;

    const int requisicoes = 2 * n;
    const double pausas = n * (50 + 100) / 1000.0;
    const auto us = [requisicoes](double s) { return s / requisicoes * 1e6; };
    std::printf("requisições:                  %d (%d função 3 + %d função 4, %d registros cada)\n", requisicoes,
                n, n, kRegistros);
    std::printf("falhas:                       %d\n", falhas);
    std::printf("tempo de parede:              %.3f s\n", parede);
    std::printf("soma das pausas:              %.3f s\n", pausas);
    std::printf("parede / pausas:              %.4f\n", parede / pausas);
    std::printf("idas e voltas (sem pausas):   %.3f s (%.1f us por requisição)\n", idaVolta, us(idaVolta));
    std::printf("parede / (pausas + idas):     %.4f\n", parede / (pausas + idaVolta));
    std::printf("pausas sozinhas, medidas:     %.3f s (parede / (pausas medidas + idas): %.4f)\n", paredeSoPausas,
                parede / (paredeSoPausas + idaVolta));
    std::printf("CPU por requisição sem pausas: %.1f us\n", us(cpuSemPausas));
    std::printf("CPU por requisição com pausas: %.1f us; as pausas sozinhas %.1f us, com uma volta do laço "
                "de eventos %.1f us; diferença %.1f us\n",
                us(cpuComPausas), us(cpuSoPausas), us(cpuPausasELaco), us(cpuComPausas - cpuPausasELaco));
    simulador.Parar();
    return falhas == 0 ? 0 : 2;
}
