// Device simulator as a command, for trying the program without a meter:
//
//   simulador --endereco 127.0.0.1 --porta 1502 --mapa tools/mapas/medidor-148.txt
//
// then start the program with XELORREAD_PORTA_MODBUS=1502 and register a device at that
// address. It listens on loopback addresses only (127.0.0.0/8), answers Modbus TCP with the
// same device model the tests use, prints every request it receives and ends on Ctrl+C.
// Several maps (--mapa given once per map) become several devices on the same port: the
// first device at --endereco, each next one at the next address (127.0.0.1, 127.0.0.2, ...),
// in the order of the maps and of the devices within each map. With --porta 0 (and
// --porta-udp 0) the command picks a port free on every one of those addresses.
//
// A device answers with the values of its map and keeps what is written to it, but does not
// otherwise react to commands, except its erase coils. Written on, each empties one memory the
// way the meters do: its counts read 0, its layout (blocks, channels, quantities, week slots,
// the file in the events' reading area) stays, and its records read as zeros. The device's
// model and sub-model are the first two bytes of its "slaveid" line.
//   coil 80    the mass memory: 146 and 148, the control block from input 30257 and the block
//              counts after it; 160, 161 (but the sub-models with an aggregation memory) and
//              176, the same from 33931, with the partitioned memory's area counts from 39201;
//              242 to 250, the five-register control block from 33931; the records of its
//              blocks (files)
//   coil 107   on 160 and 161, the aggregation memory (the status block from 33931, or from
//              33915 by weeks, and the expurged-period counters from 32901; blocks of
//              references 6 and 7) and the PRODIST memory (each week's reading count,
//              indicators and histograms, the VTCD counters; the stamps stay; files 28 to 35
//              and 48 to 63)
//   coil 100   on 160 and 161, the events: the count of the file in the reading area (33916, or
//              33910 on sub-models 50 and 51) and the records of files 19 to 24, 38 to 40 and
//              54 to 56
//
// With --porta-udp each device also answers, on its own address and that UDP port, what a
// meter's Ethernet interface answers the change window: the network set-up request gets the
// set-up record (the device's address, mask 255.255.255.0, gateway 127.0.0.254) and a new
// address is acknowledged (the device stays where it is). Discovery requests go unanswered.
// Start the program with XELORREAD_DESTINO_UDP=127.0.0.1:<porta-udp> so that it sends there.
//
// Register map file: UTF-8 text, one setting a line, words separated by blanks; "#" starts a
// comment. Numbers are decimal or hexadecimal with "0x". Register, coil and input numbers use
// the traditional numbering. Every line after "unidade" applies to that unit. A map with an
// error is refused whole, with its line number and the reason, before anything listens.
//
//   dispositivo                          the next device of the map, on the next address: the
//                                        lines before the first "dispositivo" are the first
//                                        device, each "dispositivo" starts another one
//   unidade <1..255> [serie <número>]    a unit (Modbus unit id) and its serial number
//   holding <40001..105536> <valor>      a holding register (0..65535, or -32768..-1)
//   holding <registro> float <número>    two holding registers holding an IEEE-754 float,
//                                        most significant byte first (the order the
//                                        float-order register value 0x0123 describes)
//   holding <registro> float-lsb <número>  the same float least significant byte first, as
//                                        the meters' ratio block (TP, TC at 40001) holds it
//   input <30001..95536> <valor>         an input register; "input <registro> float <n>"
//                                        and "float-lsb" too
//   coil <1..65536> <0|1>                a coil
//   discreta <10001..75536> <0|1>        a discrete input
//   status <0..255>                      exception status (function 7)
//   slaveid <byte> <byte> ...            slave-id bytes (function 17)
//   identificacao <byte> <byte> ...      identification bytes (maker's function 0x76)
//   partidas <0..65535>                  start counter (maker's function 0x75)
//
// Memories (file records and blocks). <conteúdo> is one or more of these pieces, their bytes
// joined in order (e.g. "estampa 15/06/25 14:00:00 float3 220.25 15.5 soma"):
//   palavras <v> <v> ...                 16-bit words, most significant byte first
//   hex <dígitos> ...                    bytes as hexadecimal digits (blanks between pairs
//                                        allowed), e.g. "hex 30 45 D2 91 24"
//   binario <arquivo> [início [tamanho]] bytes of a binary file; a relative name is taken
//                                        from the map's folder
//   float <n> ...                        IEEE-754 floats, most significant byte first
//   float-lsb <n> ...                    the same, least significant byte first
//   double <n> ...                       IEEE-754 doubles, most significant byte first
//   float3 <n> ...                       the three-byte values of the memories: the upper
//                                        three bytes of the float, least significant first
//   estampa <dd/mm/aa> <hh:mm:ss> [+segundos]
//                                        the five-byte stamp of the memory records (BCD
//                                        second, minute, hour, day, month and year packed);
//                                        in a range of records each next record's stamp is
//                                        that many seconds later
//   zeros <n>                            n bytes 0
//   soma                                 the 8-bit sum of every byte before it (the check
//                                        byte that ends a mass-memory record)
//
//   arquivo <arquivo> <registro> <conteúdo>
//                                        function 20: registers of file <arquivo> from
//                                        record (register) <registro> on, two bytes each
//   registro-inteiro <arquivo> <registro> <conteúdo>
//                                        function 20 as the mass memories and the event
//                                        files answer it: record <registro> of <arquivo> is
//                                        a whole record; a read of it gets these bytes
//                                        (padded with zeros or cut to the length asked)
//   registros-inteiros <arquivo> <primeiro> <último> <conteúdo>
//                                        the same whole record for every record from
//                                        <primeiro> to <último> (a week of readings)
//   input-inteiro <30001..95536> <conteúdo>
//                                        function 4: a read that starts at this register gets
//                                        these bytes, whatever the registers hold
//   bloco <referência> <arquivo> <conteúdo>
//                                        maker's block read 0x64: the whole block of a
//                                        reference and file, 3 bytes a value, value 0 first
//                                        (the five stamp bytes of a read asking for them are 0)
//   bloco-inteiro <referência> <arquivo> <registro> <conteúdo>
//                                        0x64: a read of that reference and file starting at
//                                        value <registro> gets these bytes as its data (the
//                                        five stamp bytes first when it asks for them)
//   bloco-registro <referência> <arquivo> <registro> <bloco> <conteúdo>
//                                        0x64 block by block: a read of that reference, file
//                                        and record asking for block <bloco> (0: the one
//                                        with the stamp) gets these bytes; a multi-block
//                                        record (the aggregation memory) has one line a block
//   blocos-registro <referência> <arquivo> <primeiro> <último> <bloco> <conteúdo>
//                                        the same for every record from <primeiro> to
//                                        <último> (a day of ten-minute records)
//   parametro <item 0..255> <conteúdo>   maker's parameter read by serial number 0x79
//
// Registers, records and blocks not in the file read as 0.
#include "support/DispositivoSimulado.h"
#include "support/InterfacesUdp.h"
#include "support/RespondedorUdp.h"
#include "support/Simulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <vector>

namespace {

void Escrever(FILE* saida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), saida);
    std::fputc('\n', saida);
    std::fflush(saida);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("simulador"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulador de medidores Modbus TCP (somente loopback)."));
    parser.addHelpOption();
    const QCommandLineOption optEndereco(QStringLiteral("endereco"),
                                         QStringLiteral("Endereço de loopback onde escutar (127.x.x.x)."),
                                         QStringLiteral("endereco"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption optPorta(QStringLiteral("porta"), QStringLiteral("Porta TCP (0 escolhe uma livre)."),
                                      QStringLiteral("porta"), QStringLiteral("1502"));
    const QCommandLineOption optMapa(QStringLiteral("mapa"),
                                     QStringLiteral("Arquivo com o mapa de registradores; repetido, um dispositivo por "
                                                    "mapa, cada um no endereço seguinte."),
                                     QStringLiteral("arquivo"));
    const QCommandLineOption optPortaUdp(QStringLiteral("porta-udp"),
                                        QStringLiteral("Porta UDP onde cada dispositivo responde à configuração de rede "
                                                       "(0 escolhe uma livre); sem ela, só Modbus TCP."),
                                        QStringLiteral("porta"));
    parser.addOption(optEndereco);
    parser.addOption(optPorta);
    parser.addOption(optMapa);
    parser.addOption(optPortaUdp);
    parser.process(app);

    const QString endereco = parser.value(optEndereco);
    if (!teste::Simulador::EnderecoPermitido(endereco)) {
        Escrever(stderr, QStringLiteral("Endereço recusado: %1. O simulador só escuta em endereços de loopback "
                                        "(127.0.0.0/8), por exemplo 127.0.0.1.").arg(endereco));
        return 2;
    }
    bool ok = false;
    const uint porta = parser.value(optPorta).toUInt(&ok);
    if (!ok || porta > 65535) {
        Escrever(stderr, QStringLiteral("Porta inválida: %1.").arg(parser.value(optPorta)));
        return 2;
    }
    const bool comUdp = parser.isSet(optPortaUdp);
    const uint portaUdp = comUdp ? parser.value(optPortaUdp).toUInt(&ok) : 0;
    if (comUdp && (!ok || portaUdp > 65535)) {
        Escrever(stderr, QStringLiteral("Porta UDP inválida: %1.").arg(parser.value(optPortaUdp)));
        return 2;
    }
    const QStringList mapas = parser.values(optMapa);
    if (mapas.isEmpty()) {
        Escrever(stderr, QStringLiteral("Informe o mapa de registradores com --mapa (veja tools/mapas/)."));
        return 2;
    }
    // Ctrl+C and kill are taken with sigwait below; the servers' threads inherit the mask.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    // Every map is read and checked before anything listens: one bad map starts none. A map
    // may hold several devices ("dispositivo"): each one is a device of its own.
    struct Dispositivo {
        QString mapa;
        QString texto;
        QString pasta;
    };
    std::vector<Dispositivo> lidos;
    for (const QString& nome : mapas) {
        QFile arquivo(nome);
        if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
            Escrever(stderr, QStringLiteral("Não foi possível ler o mapa %1: %2.").arg(nome, arquivo.errorString()));
            return 2;
        }
        const QString pasta = QFileInfo(arquivo).absolutePath();
        QString erro;
        const QStringList dispositivos = teste::DispositivoSimulado::DividirDispositivos(QString::fromUtf8(arquivo.readAll()), &erro);
        if (dispositivos.isEmpty()) {
            Escrever(stderr, QStringLiteral("Mapa %1, %2.").arg(nome, erro));
            return 2;
        }
        for (const QString& texto : dispositivos)
            lidos.push_back({nome, texto, pasta});
    }

    // One address a device, counted up from the first one; every one must stay in loopback.
    QStringList enderecos;
    const quint32 primeiro = QHostAddress(endereco).toIPv4Address();
    for (size_t i = 0; i < lidos.size(); ++i) {
        const QString e = QHostAddress(primeiro + static_cast<quint32>(i)).toString();
        if (!teste::Simulador::EnderecoPermitido(e)) {
            Escrever(stderr, QStringLiteral("Dispositivos demais a partir de %1: %2 não é um endereço de loopback.").arg(endereco, e));
            return 2;
        }
        enderecos << e;
    }

    // Each map is loaded once, straight into its device, before any device listens.
    std::vector<std::unique_ptr<teste::Simulador>> simuladores;
    for (size_t i = 0; i < lidos.size(); ++i) {
        auto simulador = std::make_unique<teste::Simulador>(enderecos[static_cast<int>(i)]);
        QString erro;
        if (!simulador->Dispositivo().CarregarMapa(lidos[i].texto, &erro, lidos[i].pasta)) {
            Escrever(stderr, QStringLiteral("Mapa %1, %2.").arg(lidos[i].mapa, erro));
            return 2;
        }
        simuladores.push_back(std::move(simulador));
    }

    // The program reaches every device on one port. With port 0 the first server picks a free
    // one and the others take the same; when that port is busy on a later address, everything
    // started so far stops and the whole set starts again on another port.
    std::vector<std::unique_ptr<teste::InterfacesUdp>> interfaces;
    std::vector<std::unique_ptr<teste::RespondedorUdp>> respondedores;
    const auto pararTodos = [&] {
        for (auto& r : respondedores)
            r->Parar();
        for (auto& s : simuladores)
            s->Parar();
        respondedores.clear();
        interfaces.clear();
    };
    for (size_t i = 0; i < lidos.size(); ++i) {
        const QString prefixo = lidos.size() > 1 ? enderecos[static_cast<int>(i)] + QLatin1Char(' ') : QString();
        simuladores[i]->AoReceber([prefixo](const teste::RequisicaoRegistrada& r) {
            Escrever(stdout, QStringLiteral("%1unidade %2 função 0x%3: %4")
                                 .arg(prefixo)
                                 .arg(r.unidade)
                                 .arg(r.funcao, 2, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(r.bytes.toHex(' '))));
        });
    }
    // The set started on these ports (0: a free one); on failure, what could not be started.
    struct Recusa {
        bool udp = false;
        QString endereco;
        uint16_t porta = 0;
    };
    const auto iniciarTodos = [&](uint16_t portaTcp, uint16_t portaUdpPedida, Recusa* falha) {
        for (size_t i = 0; i < lidos.size(); ++i) {
            const QString e = enderecos[static_cast<int>(i)];
            const QString prefixo = lidos.size() > 1 ? e + QLatin1Char(' ') : QString();
            // The interface answers first, so that a device said to listen answers both.
            if (comUdp) {
                auto interface = std::make_unique<teste::InterfacesUdp>();
                interface->DefinirSetup(teste::RegistroSetup(e, 8, QStringLiteral("127.0.0.254")));
                teste::InterfacesUdp* respostas = interface.get();
                auto respondedor = std::make_unique<teste::RespondedorUdp>(
                    [respostas, prefixo](const QByteArray& datagrama) {
                        Escrever(stdout,
                                 QStringLiteral("%1UDP: %2").arg(prefixo, QString::fromLatin1(datagrama.toHex(' '))));
                        return respostas->Responder(datagrama);
                    },
                    portaUdpPedida, e);
                if (!respondedor->Iniciar()) {
                    *falha = {true, e, portaUdpPedida};
                    pararTodos();
                    return false;
                }
                portaUdpPedida = respondedor->Porta();
                interfaces.push_back(std::move(interface));
                respondedores.push_back(std::move(respondedor));
            }
            simuladores[i]->DefinirPorta(portaTcp);
            if (!simuladores[i]->Iniciar()) {
                *falha = {false, e, portaTcp};
                pararTodos();
                return false;
            }
            portaTcp = simuladores[i]->Porta();
        }
        return true;
    };
    // With port 0, the first port tried (TCP and UDP alike) may be given in
    // XELORREAD_SIMULADOR_PRIMEIRA_PORTA, so that a test can make it collide; the later tries
    // take the system's picks.
    constexpr int kTentativas = 50;
    const uint16_t primeiraTentada =
        static_cast<uint16_t>(qEnvironmentVariableIntValue("XELORREAD_SIMULADOR_PRIMEIRA_PORTA"));
    uint16_t tcpTentada = porta == 0 ? primeiraTentada : static_cast<uint16_t>(porta);
    uint16_t udpTentada = comUdp && portaUdp == 0 ? primeiraTentada : static_cast<uint16_t>(portaUdp);
    for (int tentativa = 1;; ++tentativa) {
        Recusa falha;
        if (iniciarTodos(tcpTentada, udpTentada, &falha))
            break;
        const bool escolhida = falha.udp ? portaUdp == 0 : porta == 0;
        if (!escolhida || tentativa == kTentativas) {
            Escrever(stderr, falha.udp ? QStringLiteral("Não foi possível responder por UDP em %1:%2.")
                                             .arg(falha.endereco)
                                             .arg(falha.porta)
                                       : QStringLiteral("Não foi possível escutar em %1:%2.")
                                             .arg(falha.endereco)
                                             .arg(falha.porta));
            return 1;
        }
        tcpTentada = static_cast<uint16_t>(porta);
        udpTentada = static_cast<uint16_t>(portaUdp);
    }
    for (size_t i = 0; i < lidos.size(); ++i) {
        QStringList unidades;
        for (const uint8_t id : simuladores[i]->Dispositivo().Unidades())
            unidades << QString::number(id);
        const QString udp = comUdp ? QStringLiteral("; configuração de rede por UDP na porta %1")
                                         .arg(respondedores[i]->Porta())
                                   : QString();
        Escrever(stdout, QStringLiteral("Simulador escutando em %1:%2 (mapa %3, unidades: %4%5). Ctrl+C termina.")
                             .arg(enderecos[static_cast<int>(i)])
                             .arg(simuladores[i]->Porta())
                             .arg(lidos[i].mapa, unidades.join(QStringLiteral(", ")), udp));
    }

    int sinal = 0;
    sigwait(&sinais, &sinal);
    pararTodos();
    return 0;
}
