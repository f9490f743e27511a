// Device simulator as a command, for trying the program without a meter:
//
//   simulador --endereco 127.0.0.1 --porta 1502 --mapa tools/mapa-exemplo.txt
//
// then start the program with XELORREAD_PORTA_MODBUS=1502 and register a device at that
// address. It listens on loopback addresses only (127.0.0.0/8), answers Modbus TCP with the
// same device model the tests use, prints every request it receives and ends on Ctrl+C.
//
// Register map file: UTF-8 text, one setting a line, words separated by blanks; "#" starts a
// comment. Numbers are decimal or hexadecimal with "0x". Register, coil and input numbers use
// the traditional numbering. Every line after "unidade" applies to that unit.
//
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
// Registers not in the file read as 0.
#include "support/DispositivoSimulado.h"
#include "support/Simulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <pthread.h>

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
    const QCommandLineOption optMapa(QStringLiteral("mapa"), QStringLiteral("Arquivo com o mapa de registradores."),
                                     QStringLiteral("arquivo"));
    parser.addOption(optEndereco);
    parser.addOption(optPorta);
    parser.addOption(optMapa);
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
    if (!parser.isSet(optMapa)) {
        Escrever(stderr, QStringLiteral("Informe o mapa de registradores com --mapa (veja tools/mapa-exemplo.txt)."));
        return 2;
    }
    QFile arquivo(parser.value(optMapa));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Escrever(stderr, QStringLiteral("Não foi possível ler o mapa %1: %2.").arg(arquivo.fileName(), arquivo.errorString()));
        return 2;
    }
    const QString texto = QString::fromUtf8(arquivo.readAll());
    arquivo.close();

    // Ctrl+C and kill are taken with sigwait below; the server's thread inherits the mask.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    teste::Simulador simulador(endereco, static_cast<uint16_t>(porta));
    QString erro;
    if (!simulador.Dispositivo().CarregarMapa(texto, &erro)) {
        Escrever(stderr, QStringLiteral("Mapa %1, %2.").arg(arquivo.fileName(), erro));
        return 2;
    }
    simulador.AoReceber([](const teste::RequisicaoRegistrada& r) {
        Escrever(stdout, QStringLiteral("unidade %1 função 0x%2: %3")
                             .arg(r.unidade)
                             .arg(r.funcao, 2, 16, QLatin1Char('0'))
                             .arg(QString::fromLatin1(r.bytes.toHex(' '))));
    });
    if (!simulador.Iniciar()) {
        Escrever(stderr, QStringLiteral("Não foi possível escutar em %1:%2.").arg(endereco).arg(porta));
        return 1;
    }
    QStringList unidades;
    for (const uint8_t id : simulador.Dispositivo().Unidades())
        unidades << QString::number(id);
    Escrever(stdout, QStringLiteral("Simulador escutando em %1:%2 (unidades: %3). Ctrl+C termina.")
                         .arg(endereco)
                         .arg(simulador.Porta())
                         .arg(unidades.join(QStringLiteral(", "))));

    int sinal = 0;
    sigwait(&sinais, &sinal);
    simulador.Parar();
    return 0;
}
