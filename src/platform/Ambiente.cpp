/*
 * Decides where the program keeps its files and which ports and UDP addresses it uses. Most
 * getters prefer a value stored by the matching Definir function, and otherwise take an
 * environment variable, a standard folder or a built-in default. The stored values are variables
 * of this file that last for the process, and an empty text or a zero port mostly stands for "not
 * set". ConectarTcp applies the loopback-only switch before it connects.
 */
#include "platform/Ambiente.h"

#include <QDir>
#include <QHash>
#include <QAbstractSocket>
#include <QHostAddress>
#include <QStandardPaths>

namespace plataforma {

namespace {
QString pastaPrograma;
QString arquivoRegistro;
QString arquivoBanco;
bool gravacaoSincrona = true;
QHash<QString, uint16_t> portasModbus;

QString destinoUdp;
uint16_t portaDestinoUdp = 0;
QString enderecoLocalUdp;
uint16_t portaLocalUdp = 0;
bool udpDefinido = false;

constexpr uint16_t kPortaModbus = 502;
constexpr uint16_t kPortaDestinoUdp = 30718;
constexpr uint16_t kPortaLocalUdp = 58679;

// An empty folder stays empty, so PastaPrograma still sees it as not set; with a slash added it
// would become the root. "/dados" becomes "/dados/".
QString ComBarra(QString pasta) {
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

// setAddress accepts only numeric addresses, so a host name such as "localhost" is refused and
// nothing is looked up.
bool Loopback(const QString& endereco) {
    QHostAddress a;
    return a.setAddress(endereco) && a.isLoopback();
}

// XELORREAD_DESTINO_UDP: "127.0.0.1" or "127.0.0.1:30718"; anything else is ignored so a
// typo can never aim the discovery at a real network.
bool DestinoDoAmbiente(QString& endereco, uint16_t& porta) {
    const QString valor = qEnvironmentVariable("XELORREAD_DESTINO_UDP").trimmed();
    if (valor.isEmpty())
        return false;
    const QStringList partes = valor.split(QLatin1Char(':'));
    if (partes.size() > 2 || !Loopback(partes[0]))
        return false;
    // porta is written before the port text is checked, so callers may use it only when the result
    // is true.
    porta = kPortaDestinoUdp;
    if (partes.size() == 2) {
        bool ok = false;
        const uint p = partes[1].toUInt(&ok);
        if (!ok || p == 0 || p > 65535)
            return false;
        porta = static_cast<uint16_t>(p);
    }
    endereco = partes[0];
    return true;
}
} // namespace

// The result ends in a slash, which lets ArquivoBanco append its relative path directly.
QString PastaPrograma() {
    if (!pastaPrograma.isEmpty())
        return pastaPrograma;
    // Named like the settings folder, whatever the application's display name is.
    return ComBarra(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/XelorreadDOREZ"));
}

void DefinirPastaPrograma(const QString& pasta) { pastaPrograma = ComBarra(pasta); }

bool CriarPastaPrograma() { return QDir().mkpath(PastaPrograma()); }

QString ArquivoRegistro() {
    if (!arquivoRegistro.isEmpty())
        return arquivoRegistro;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/XelorreadDOREZ/registro.ini");
}

void DefinirArquivoRegistro(const QString& caminho) { arquivoRegistro = caminho; }

QString ArquivoBanco() {
    if (!arquivoBanco.isEmpty())
        return arquivoBanco;
    return PastaPrograma() + QStringLiteral("Tabelas/FendroTCP.sqlite");
}

void DefinirArquivoBanco(const QString& caminho) { arquivoBanco = caminho; }

bool GravacaoSincrona() { return gravacaoSincrona; }
void DefinirGravacaoSincrona(bool sincrona) { gravacaoSincrona = sincrona; }

// A port stored for this exact address text comes first, then the environment, then 502. A value
// such as 0, 70000 or "abc" in the environment is passed over.
uint16_t PortaModbus(const QString& ip) {
    const auto it = portasModbus.constFind(ip);
    if (it != portasModbus.constEnd())
        return it.value();
    bool ok = false;
    const uint p = qEnvironmentVariable("XELORREAD_PORTA_MODBUS").toUInt(&ok);
    if (ok && p > 0 && p <= 65535)
        return static_cast<uint16_t>(p);
    return kPortaModbus;
}

void DefinirPortaModbus(const QString& ip, uint16_t porta) { portasModbus.insert(ip, porta); }
void LimparPortasModbus() { portasModbus.clear(); }

namespace {
bool somenteLoopback = false;
}

// Unlike Loopback above, this ignores surrounding spaces and accepts IPv4 only, so "::1" gives
// false.
bool EnderecoLoopback(const QString& ip) {
    QHostAddress a;
    return a.setAddress(ip.trimmed()) && a.protocol() == QAbstractSocket::IPv4Protocol && a.isLoopback();
}

void DefinirSomenteLoopback(bool ligado) { somenteLoopback = ligado; }

void ConectarTcp(QAbstractSocket* s, const QString& ip, uint16_t porta) {
    if (somenteLoopback && !EnderecoLoopback(ip)) {
        qWarning("Conexão a %s recusada: só loopback é permitido aqui.", qPrintable(ip));
        // The discard port of loopback: nothing listens there, so the attempt is refused.
        s->connectToHost(QHostAddress(QHostAddress::LocalHost), 9);
        return;
    }
    s->connectToHost(ip, porta);
}

// Once a UDP setting has been stored, the environment is no longer consulted, even when the stored
// destination is empty.
QString DestinoUdp() {
    if (udpDefinido)
        return destinoUdp;
    QString endereco;
    uint16_t porta = 0;
    return DestinoDoAmbiente(endereco, porta) ? endereco : QString();
}

uint16_t PortaDestinoUdp() {
    // A stored port of 0 falls through to the built-in default and skips the environment.
    if (udpDefinido && portaDestinoUdp)
        return portaDestinoUdp;
    QString endereco;
    uint16_t porta = 0;
    if (!udpDefinido && DestinoDoAmbiente(endereco, porta))
        return porta;
    return kPortaDestinoUdp;
}

QString EnderecoLocalUdp() {
    if (udpDefinido)
        return enderecoLocalUdp;
    // A trial run aimed at loopback also binds to loopback.
    QString endereco;
    uint16_t porta = 0;
    return DestinoDoAmbiente(endereco, porta) ? QStringLiteral("127.0.0.1") : QString();
}

// Looks only at the number and not at udpDefinido, so LimparUdp has to set it to zero to bring the
// default back.
uint16_t PortaLocalUdp() { return portaLocalUdp ? portaLocalUdp : kPortaLocalUdp; }

void DefinirDestinoUdp(const QString& destino, uint16_t porta) {
    udpDefinido = true;
    destinoUdp = destino;
    portaDestinoUdp = porta;
}

// Sets the flag shared with DefinirDestinoUdp: storing only the local side also makes DestinoUdp
// return its stored text, empty if none was given.
void DefinirLocalUdp(const QString& endereco, uint16_t porta) {
    udpDefinido = true;
    enderecoLocalUdp = endereco;
    portaLocalUdp = porta;
}

void LimparUdp() {
    udpDefinido = false;
    destinoUdp.clear();
    enderecoLocalUdp.clear();
    portaDestinoUdp = 0;
    portaLocalUdp = 0;
}

} // namespace plataforma
