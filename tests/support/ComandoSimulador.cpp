/*
 * Drives the simulator executable through one QProcess and learns its port, output and exit code
 * from outside. Iniciar leaves the command running once stdout names a port, while Rodar blocks
 * until the command ends. Iniciar, Saida and EsperarSaida append what they read to saida_, so text
 * consumed by one is still there for the others.
 */
#include "support/ComandoSimulador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace teste {

ComandoSimulador::ComandoSimulador() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited ASAN_OPTIONS. In an AddressSanitizer build, a leak report at exit
    // could change the exit code that Rodar and Terminar return.
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    processo_.setProcessEnvironment(ambiente);
}

ComandoSimulador::~ComandoSimulador() {
    if (processo_.state() != QProcess::NotRunning) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

QString ComandoSimulador::Executavel() { return QCoreApplication::applicationDirPath() + QStringLiteral("/simulador"); }

QString ComandoSimulador::PastaFontes() { return QStringLiteral(XEL_PASTA_FONTE); }

uint16_t ComandoSimulador::Iniciar(const QStringList& argumentos, QString* erro, const QString& pasta) {
    processo_.setWorkingDirectory(pasta);
    processo_.start(Executavel(), argumentos);
    if (!processo_.waitForStarted(-1)) {
        if (erro)
            *erro = processo_.errorString();
        return 0;
    }
    static const QRegularExpression escutando(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
    QRegularExpressionMatch achado;
    while (!(achado = escutando.match(QString::fromLocal8Bit(saida_))).hasMatch()) {
        if (!processo_.waitForReadyRead(-1)) {
            if (erro)
                *erro = QString::fromLocal8Bit(processo_.readAllStandardError());
            return 0;
        }
        saida_ += processo_.readAllStandardOutput();
    }
    return static_cast<uint16_t>(achado.captured(1).toUInt());
}

int ComandoSimulador::Rodar(const QStringList& argumentos, QString* erro) {
    // Clears the folder an earlier Iniciar may have set on the same QProcess.
    processo_.setWorkingDirectory({});
    processo_.start(Executavel(), argumentos);
    processo_.waitForFinished(-1);
    *erro = QString::fromLocal8Bit(processo_.readAllStandardError());
    return processo_.exitStatus() == QProcess::NormalExit ? processo_.exitCode() : -1;
}

int ComandoSimulador::Terminar() {
    processo_.terminate();
    if (!processo_.waitForFinished(-1) || processo_.exitStatus() != QProcess::NormalExit)
        return -1;
    return processo_.exitCode();
}

QByteArray ComandoSimulador::Saida() {
    saida_ += processo_.readAllStandardOutput();
    return saida_;
}

bool ComandoSimulador::EsperarSaida(const QByteArray& trecho, int prazoMs) {
    QDeadlineTimer prazo(prazoMs);   // negative: forever
    while (!Saida().contains(trecho)) {
        // With a negative prazoMs the deadline does not expire and remainingTime() is -1, which
        // waitForReadyRead also takes as no limit.
        if (prazo.hasExpired() || !processo_.waitForReadyRead(static_cast<int>(prazo.remainingTime())))
            return false;
    }
    return true;
}

} // namespace teste
