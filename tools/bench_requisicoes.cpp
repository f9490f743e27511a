// Benchmark of the request layer, reads of 123 holding registers (function 3) and of 123 input
// registers (function 4) from unit 1.
//
//   build:  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/bench
//   run:    build/bench/bench_requisicoes [--servidor 127.0.0.x:porta] [--leituras L]
//                                         [--repeticoes R] [N]
//
// The server is the device simulator in this process (on its own thread, 127.0.0.1) unless
// --servidor names one on a loopback address (the simulator command, tools/servidor_libmodbus).
//
// Stage 1, CPU per request against libmodbus: in R repetitions (9 by default) the program's
// request layer and a reference client built on libmodbus each make L reads (5000 by default)
// of the same registers from the same server, pauses off, one block after the other, the
// order swapped every repetition. Each block's CPU time (user and system, of the requesting
// thread only) per request is printed as min/median/max for both clients, with the ratio
// ours ÷ libmodbus taken repetition by repetition, and the system calls each client makes per
// request (counted in the C library's wrappers the clients call, tools/contador_chamadas.cpp).
//
// Stage 2, wall time: N reads of each function (40 by default) with the program's own pauses
// (pause and time-out scale 1.0). Prints the wall time, the sum of the pauses the requests
// prescribe (50 ms after each function-3 send, 100 ms after each function-4 send), the round
// trips measured without pauses, the ratios, and CPU time per request: without pauses, and
// with pauses, raw and less what the same pauses alone cost (some virtual machines charge a
// sleeping thread hundreds of microseconds of CPU per sleep).
//
// Stage 3, a silent device: three reads that wait out their whole time-out (1000 ms, then
// 1300 ms), with the CPU the requesting thread spent meanwhile, as a share of one core.
#include "contador_chamadas.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Tempo.h"
#include "support/Simulador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <modbus/modbus.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRegistros = 123;
constexpr uint8_t kUnidade = 1;

double Segundos(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

struct Cpu {
    double usuario = 0;
    double sistema = 0;
    double Total() const { return usuario + sistema; }
};

// CPU time of the requesting thread, seconds.
Cpu CpuDaThread() {
    rusage t{};
    getrusage(RUSAGE_THREAD, &t);
    return {Segundos(t.ru_utime), Segundos(t.ru_stime)};
}

double CpuAgora() { return CpuDaThread().Total(); }

Cpu Diferenca(const Cpu& depois, const Cpu& antes) {
    return {depois.usuario - antes.usuario, depois.sistema - antes.sistema};
}

// One round of N function-3 and N function-4 reads; failures counted.
int Rodada(int n) {
    uint8_t buffer[2 * kRegistros];
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        if (ReqLerHoldingRegisters(kUnidade, 40001, kRegistros, buffer, sizeof buffer) != kRegistros)
            ++falhas;
        if (ReqLerInputRegisters(kUnidade, 30001, kRegistros, buffer, sizeof buffer) != kRegistros)
            ++falhas;
    }
    return falhas;
}

// ---- Stage 1: against libmodbus --------------------------------------------------------------

struct Cliente {
    const char* nome;
    // L reads of one function; failures counted.
    int (*ler)(modbus_t* ctx, int funcao, int n);
};

int LerNosso(modbus_t*, int funcao, int n) {
    uint8_t buffer[2 * kRegistros];
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t r = funcao == 3 ? ReqLerHoldingRegisters(kUnidade, 40001, kRegistros, buffer, sizeof buffer)
                                      : ReqLerInputRegisters(kUnidade, 30001, kRegistros, buffer, sizeof buffer);
        if (r != kRegistros)
            ++falhas;
    }
    return falhas;
}

int LerLibmodbus(modbus_t* ctx, int funcao, int n) {
    uint16_t registros[kRegistros];
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        const int r = funcao == 3 ? modbus_read_registers(ctx, 0, kRegistros, registros)
                                  : modbus_read_input_registers(ctx, 0, kRegistros, registros);
        if (r != kRegistros)
            ++falhas;
    }
    return falhas;
}

struct Serie {
    std::vector<double> usuario, sistema, total;   // µs per request, one value a repetition
    std::vector<double> chamadas;                  // system calls per request
};

struct Faixa {
    double minimo, mediana, maximo;
};

Faixa Resumo(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), mediana, v.back()};
}

void ImprimirFaixa(const char* rotulo, const Faixa& f, const char* formato = "%8.2f") {
    std::printf("  %-26s", rotulo);
    std::printf(formato, f.minimo);
    std::printf(formato, f.mediana);
    std::printf(formato, f.maximo);
    std::printf("\n");
}

// Returns the failures.
int Comparar(modbus_t* ctx, int funcao, int leituras, int repeticoes, Faixa& razao) {
    const Cliente clientes[2] = {{"nosso", LerNosso}, {"libmodbus", LerLibmodbus}};
    Serie series[2];
    std::vector<double> razoes;
    int falhas = 0;
    for (const Cliente& c : clientes)
        falhas += c.ler(ctx, funcao, std::max(50, leituras / 10));   // warm-up
    for (int rep = 0; rep < repeticoes; ++rep) {
        double total[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int i = rep % 2 == 0 ? k : 1 - k;   // who goes first alternates
            const long chamadasAntes = ChamadasAoSistemaDaThread();
            const Cpu antes = CpuDaThread();
            falhas += clientes[i].ler(ctx, funcao, leituras);
            const Cpu gasto = Diferenca(CpuDaThread(), antes);
            const double porRequisicao = 1e6 / leituras;
            series[i].chamadas.push_back(static_cast<double>(ChamadasAoSistemaDaThread() - chamadasAntes) /
                                         leituras);
            series[i].usuario.push_back(gasto.usuario * porRequisicao);
            series[i].sistema.push_back(gasto.sistema * porRequisicao);
            series[i].total.push_back(gasto.Total() * porRequisicao);
            total[i] = gasto.Total();
        }
        razoes.push_back(total[1] > 0 ? total[0] / total[1] : 0);
    }
    std::printf("função %d, %d registros: %d repetições de %d leituras por cliente, alternadas, pausas "
                "desligadas\n",
                funcao, kRegistros, repeticoes, leituras);
    std::printf("  CPU por requisição (us)          mín  mediana     máx\n");
    for (int i = 0; i < 2; ++i) {
        const std::string nome = clientes[i].nome;
        ImprimirFaixa((nome + ", usuário").c_str(), Resumo(series[i].usuario));
        ImprimirFaixa((nome + ", sistema").c_str(), Resumo(series[i].sistema));
        ImprimirFaixa((nome + ", total").c_str(), Resumo(series[i].total));
    }
    std::printf("  chamadas ao sistema por requisição\n");
    for (int i = 0; i < 2; ++i)
        ImprimirFaixa(clientes[i].nome, Resumo(series[i].chamadas));
    razao = Resumo(razoes);
    ImprimirFaixa("razão nosso / libmodbus", razao, "%8.3f");
    return falhas;
}

// ---- Stage 2: wall time with the program's pauses -------------------------------------------

int TempoDeParede(int n) {
    plataforma::DefinirEscalaPausa(0.0);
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
    std::printf("com as pausas do programa:\n");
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
    return falhas;
}

// ---- Stage 3: CPU while a request waits out its whole time-out --------------------------------

int EsperaInteira(int n) {
    // A device that never answers: the simulator in this process, on a port of its own.
    teste::Simulador mudo(QStringLiteral("127.0.0.1"));
    if (!mudo.Iniciar()) {
        std::fprintf(stderr, "o simulador não pôde escutar em 127.0.0.1\n");
        return 1;
    }
    mudo.AdicionarUnidade(kUnidade, 1000002);
    mudo.DefinirFalha(teste::Falha::Silencio, 0, -1, 3);
    plataforma::DefinirPortaModbus(mudo.Endereco(), mudo.Porta());
    AtualizarAtual([&mudo](Dispositivo& d) { d.IP = mudo.Endereco(); });
    plataforma::DefinirEscalaPausa(0.0);
    int falhas = 0;
    uint8_t buffer[2 * kRegistros];
    double parede = 0;
    double gasto = 0;
    for (int i = 0; i < n; ++i) {
        // Each on a connection of its own, opened beforehand: after a time-out the next request
        // would first open a fresh one, which is not part of waiting.
        ConectarDispositivo();
        if (!SocketAtivo())
            ++falhas;
        const double cpu = CpuAgora();
        QElapsedTimer relogio;
        relogio.start();
        if (ReqLerHoldingRegisters(kUnidade, 40001, kRegistros, buffer, sizeof buffer) != kSemResposta)
            ++falhas;
        parede += relogio.nsecsElapsed() / 1e9;
        gasto += CpuAgora() - cpu;
    }
    mudo.Parar();
    std::printf("\nesperas inteiras (dispositivo mudo, time-out de %d ms):\n", Conexao().IntervaloTimeout);
    std::printf("requisições:                  %d em %.3f s\n", n, parede);
    std::printf("CPU durante as esperas:       %.1f us por requisição, %.4f %% de um núcleo\n", gasto / n * 1e6,
                parede > 0 ? 100 * gasto / parede : 0.0);
    return falhas;
}

int Uso() {
    std::fprintf(stderr, "uso: bench_requisicoes [--servidor 127.0.0.x:porta] [--leituras L] [--repeticoes R] [N]\n");
    return 2;
}

bool Inteiro(const char* texto, int minimo, int& valor) {
    char* fim = nullptr;
    const long v = std::strtol(texto, &fim, 10);
    if (*fim != '\0' || v < minimo || v > 10'000'000)
        return false;
    valor = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString ip;
    int porta = 0;
    int n = 40;
    int leituras = 5000;
    int repeticoes = 9;
    for (int i = 1; i < argc; ++i) {
        const QString opcao = QString::fromLocal8Bit(argv[i]);
        const bool temValor = i + 1 < argc;
        if (opcao == QLatin1String("--servidor") && temValor) {
            const QStringList partes = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(':'));
            bool ok = false;
            porta = partes.size() == 2 ? partes[1].toInt(&ok) : 0;
            ip = partes.value(0);
            // Loopback only: this sends thousands of requests.
            if (!ok || porta < 1 || porta > 65535 || !teste::Simulador::EnderecoPermitido(ip)) {
                std::fprintf(stderr, "servidor recusado: %s (use 127.x.x.x:porta)\n", argv[i]);
                return 2;
            }
        } else if (opcao == QLatin1String("--leituras") && temValor) {
            if (!Inteiro(argv[++i], 1, leituras))
                return Uso();
        } else if (opcao == QLatin1String("--repeticoes") && temValor) {
            if (!Inteiro(argv[++i], 1, repeticoes))
                return Uso();
        } else if (!Inteiro(argv[i], 1, n)) {
            return Uso();
        }
    }

    std::unique_ptr<teste::Simulador> simulador;
    if (ip.isEmpty()) {
        ip = QStringLiteral("127.0.0.1");
        simulador = std::make_unique<teste::Simulador>(ip);
        if (!simulador->Iniciar()) {
            std::fprintf(stderr, "o simulador não pôde escutar em 127.0.0.1\n");
            return 1;
        }
        simulador->AdicionarUnidade(kUnidade, 1000001);
        for (int r = 0; r < kRegistros; ++r) {
            simulador->DefinirHolding(kUnidade, 40001 + r, static_cast<uint16_t>(r * 3));
            simulador->DefinirInput(kUnidade, 30001 + r, static_cast<uint16_t>(r * 5));
        }
        porta = simulador->Porta();
    }
    std::printf("servidor: %s:%d (%s)\n", qPrintable(ip), porta,
                simulador ? "simulador neste processo" : "externo");

    plataforma::DefinirPortaModbus(ip, static_cast<uint16_t>(porta));
    AtualizarAtual([&ip](Dispositivo& d) { d.IP = ip; });
    SemReordenar = 0;
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;
    plataforma::DefinirEscalaTimeout(1.0);
    plataforma::DefinirEscalaPausa(0.0);
    ConectarDispositivo();
    if (!SocketAtivo()) {
        std::fprintf(stderr, "sem conexão com %s:%d\n", qPrintable(ip), porta);
        return 1;
    }

    modbus_t* ctx = modbus_new_tcp(ip.toLatin1().constData(), porta);
    if (!ctx || modbus_set_slave(ctx, kUnidade) != 0 || modbus_set_response_timeout(ctx, 1, 0) != 0 ||
        modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus sem conexão com %s:%d: %s\n", qPrintable(ip), porta, modbus_strerror(errno));
        return 1;
    }

    int falhas = 0;
    Faixa razoes[2];
    falhas += Comparar(ctx, 3, leituras, repeticoes, razoes[0]);
    falhas += Comparar(ctx, 4, leituras, repeticoes, razoes[1]);
    modbus_close(ctx);
    modbus_free(ctx);
    std::printf("mediana da razão: função 3 %.3f, função 4 %.3f\n\n", razoes[0].mediana, razoes[1].mediana);

    falhas += TempoDeParede(n);
    if (simulador)
        simulador->Parar();
    falhas += EsperaInteira(3);
    if (falhas != 0)
        std::printf("FALHAS: %d\n", falhas);
    return falhas == 0 ? 0 : 2;
}
