// The simulator command run as a separate process, the way a person runs it from the README:
// the executable built beside the test executables, loopback only.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace teste {

class ComandoSimulador {
public:
    ComandoSimulador();
    ~ComandoSimulador();   // a process still running is killed
    ComandoSimulador(const ComandoSimulador&) = delete;
    ComandoSimulador& operator=(const ComandoSimulador&) = delete;

    // The "simulador" executable beside this test executable.
    static QString Executavel();
    // The source tree (README.md, tools/mapas/medidor-148.txt).
    static QString PastaFontes();

    // The waits below have no limit of their own: a machine loaded by a parallel test run may
    // take seconds to start a large map, and the test's own time-out (CTest) bounds a command
    // that hangs.
    //
    // Starts the command with `argumentos` (relative paths from `pasta`, the current folder
    // when empty) and waits until it listens: the port it printed, 0 when it ended without
    // listening (`erro` gets what it printed on stderr).
    uint16_t Iniciar(const QStringList& argumentos, QString* erro = nullptr, const QString& pasta = {});
    // Runs the command to its end: its exit code (-1 when it crashed), stderr in `erro`.
    int Rodar(const QStringList& argumentos, QString* erro);
    // Ends it as Ctrl+C would: its exit code, -1 when it did not end normally.
    int Terminar();
    // Everything it printed on stdout so far.
    QByteArray Saida();
    // Waits until its stdout holds `trecho` (a device listening prints "escutando em IP:porta"):
    // false when it ended first, or did not print it within `prazoMs` (-1: no limit).
    bool EsperarSaida(const QByteArray& trecho, int prazoMs = -1);

private:
    QProcess processo_;
    QByteArray saida_;
};

} // namespace teste
