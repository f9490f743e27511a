/*
 * Finds network interfaces by UDP broadcast, reads their set-up record and programs their
 * addresses. Commands called on the GUI thread are emitted as Comando and run by Trabalho on the
 * socket's own thread, where Executar builds the datagram, Enviar writes it and Receber sorts the
 * replies. Search replies go into a table shared by both threads under trava_; other outcomes
 * return as queued signals, so the global values and messages are touched on the GUI thread.
 * PodeBuscarUdp must be set before a TUdpSearch is constructed, since otherwise no socket is
 * opened.
 */
#include "devices/UdpSearch.h"

#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <QWidget>

#include <algorithm>
#include <cstring>

uint8_t PodeBuscarUdp = 0;
uint8_t EnvioUdp[kTamanhoEnvioUdp] = {};
uint8_t NovoIP[4] = {};
uint8_t NovoGateway[4] = {};
uint8_t BytesIPRegistro[4] = {};
// 0xBB once an IP-SETUP datagram has gone out complete, 0xAA once a set-IP was acknowledged. A
// refusal or a time-out leaves the value as it was.
uint8_t ResultadoProgramacao = 0;
uint8_t SetupRecebido = 0;
int32_t BuscasEnviadas = 0;
int32_t IndiceRegistroUdp = 0;
QByteArray UltimaResposta;

namespace {

plataforma::RegistroReset reset([] {
    PodeBuscarUdp = 0;
    std::memset(EnvioUdp, 0, sizeof EnvioUdp);
    std::memset(NovoIP, 0, sizeof NovoIP);
    std::memset(NovoGateway, 0, sizeof NovoGateway);
    std::memset(BytesIPRegistro, 0, sizeof BytesIPRegistro);
    ResultadoProgramacao = 0;
    SetupRecebido = 0;
    BuscasEnviadas = 0;
    IndiceRegistroUdp = 0;
    UltimaResposta.clear();
});

enum Comando : int {
    UdpMsgSearch = 1,
    UdpMsgGetSetup = 4,
    UdpMsgSetIp = 5,
    UdpMsgIpSetupByMac = 6,
    UdpMsgSetIpAlterar = 7,
};

const QString kCaptionBusca = QStringLiteral("FendroTCP Busca de dispositivo");
const QString kCaptionProgramacao = QStringLiteral("Programação do IP, Gateway e Máscara de subrede");
constexpr int kTentativasVinculo = 5002;
constexpr int kEsperaSetupMs = 2000;
// Serves twice: as the limit for the reply to UdpMsgSetIpAlterar, there passed through
// TimeoutEfetivo, and as the pause Receber makes after a reply to either set-IP.
constexpr int kEsperaRespostaProgramacaoMs = 5000;

// Four bytes, the first and third zero: Cabecalho(0xF8, 0x01) gives 00 01 00 F8.
QByteArray Cabecalho(uint8_t ultimo, uint8_t segundo = 0) {
    QByteArray b(4, '\0');
    b[1] = char(segundo);
    b[3] = char(ultimo);
    return b;
}

// Reads six bytes from b, each padded to two digits, so 0x0A becomes "0A" and the text keeps the
// fixed width that MacDeModulo cuts by position.
QString TextoMac(const uint8_t* b) {
    QStringList partes;
    for (int i = 0; i < 6; ++i)
        partes << QStringLiteral("%1").arg(b[i], 2, 16, QLatin1Char('0')).toUpper();
    return partes.join(QLatin1Char(':'));
}

std::array<uint8_t, 4> Quatro(const uint8_t* b) { return {b[0], b[1], b[2], b[3]}; }

// The first local address of the 192.168 range (none that has "127." in its text); empty when
// there is none, and the socket then binds to every local address.
QString EnderecoIPLocal() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString texto = a.toString();
        if (!texto.contains(QStringLiteral("127.")) && texto.startsWith(QStringLiteral("192.168.")))
            return texto;
    }
    return {};
}

QHostAddress DestinoBroadcast() {
    const QString destino = plataforma::DestinoUdp();
    return destino.isEmpty() ? QHostAddress(QHostAddress::Broadcast) : QHostAddress(destino);
}

// With the discovery aimed at loopback (tests, trial runs), nothing leaves the machine.
bool DestinoPermitido(const QHostAddress& destino) {
    return plataforma::DestinoUdp().isEmpty() || destino.isLoopback();
}

} // namespace

// ---- Datagrams -------------------------------------------------------------------------------

QByteArray PedidoBusca() { return Cabecalho(0xF6); }
QByteArray PedidoSetup() { return Cabecalho(0xF8, 0x01); }

namespace {
// Brings envio to exactly tamanho bytes, cut or filled up with zeros, before the header replaces
// its first four. Whatever the caller had in those four bytes is never sent.
QByteArray SetIp(const QByteArray& envio, int tamanho) {
    QByteArray d = envio.left(tamanho);
    d.append(QByteArray(tamanho - d.size(), '\0'));
    d.replace(0, 4, Cabecalho(0xFD));
    return d;
}
} // namespace

QByteArray MontarSetIpModulo(const QByteArray& envio) { return SetIp(envio, kTamanhoSetup); }
QByteArray MontarSetIpDispositivo(const QByteArray& envio) { return SetIp(envio, kTamanhoSetIpDispositivo); }

// Twenty bytes: header (4), the text without its terminator (8), two zeros, the two MAC bytes, and
// the address from offset 16. The target is named only by those MAC bytes, inside the datagram,
// which is why Executar broadcasts it.
QByteArray MontarIpSetupByMac(uint8_t mac5, uint8_t mac6, const std::array<uint8_t, 4>& ip) {
    QByteArray d = Cabecalho(0xFC);
    d.append("IP-SETUP", 8);
    d.append(2, '\0');
    d.append(char(mac5)).append(char(mac6));
    for (uint8_t o : ip)
        d.append(char(o));
    return d;
}

bool ConfirmacaoProgramacao(const QByteArray& resposta) {
    return resposta.size() == 4 && resposta == Cabecalho(0xFB);
}

QString TextoIP(const uint8_t* b) { return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]); }

bool BytesIP(const QString& texto, std::array<uint8_t, 4>& b) {
    const QStringList partes = texto.trimmed().split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint v = partes[i].toUInt(&ok, 10);
        if (!ok || v > 255 || partes[i].isEmpty())
            return false;
        b[size_t(i)] = static_cast<uint8_t>(v);
    }
    return true;
}

// ---- Masks -----------------------------------------------------------------------------------

QStringList Mascaras(int classe) {
    if (classe < 0 || classe > 2)
        return {};
    QStringList lista;
    for (int prefixo = 8 * (classe + 1); prefixo <= 32; ++prefixo) {
        // Prefix 26 shifts by 6 and gives 255.255.255.192. A shift by 32 would be undefined for a
        // 32-bit value, hence zero is taken apart.
        const uint32_t m = prefixo == 0 ? 0 : ~uint32_t(0) << (32 - prefixo);
        const uint8_t b[4] = {uint8_t(m >> 24), uint8_t(m >> 16), uint8_t(m >> 8), uint8_t(m)};
        lista << TextoIP(b);
    }
    return lista;
}

// Host bits of the mask at that index of Mascaras(classe), or -1 outside the list. Class 1, index
// 8 is prefix 24 and leaves 24 - 8 - 8 = 8 bits. The two must change together.
int BitsHost(int classe, int indice) {
    if (classe < 0 || classe > 2 || indice < 0 || indice > 24 - 8 * classe)
        return -1;
    return 24 - 8 * classe - indice;
}

// The way back for class 2 alone: 6 host bits give index 2, which is prefix 26 in Mascaras(2).
int IndiceMascaraClasseC(int bitsHost) { return bitsHost >= 0 && bitsHost <= 8 ? 8 - bitsHost : -1; }

// ---- Records ---------------------------------------------------------------------------------

QString UdpDeviceRecord::MacText() const { return TextoMac(resposta.data() + 24); }
QString UdpDeviceRecord::SecondMacText() const { return TextoMac(resposta.data() + 70); }
// The offsets in these accessors are positions in the search reply as received, header included,
// because AdicionarResposta copies it from its first byte.
QString UdpDeviceRecord::ConfiguredIpText() const { return TextoIP(resposta.data() + 58); }

std::array<uint8_t, 4> UdpDeviceRecord::SenderIp() const {
    const quint32 a = remetente.toIPv4Address();
    return {uint8_t(a >> 24), uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a)};
}

QString UdpDeviceRecord::SenderIpText() const {
    if (remetente.isNull())
        return {};
    const auto b = SenderIp();
    return TextoIP(b.data());
}

std::array<uint8_t, 4> UdpDeviceRecord::Gateway() const { return Quatro(resposta.data() + 19); }
std::array<uint8_t, 4> UdpDeviceRecord::Mask() const { return Quatro(resposta.data() + 15); }

// Most significant byte first: 00 01 E2 40 is 123456. The casts keep the top byte from being
// shifted into the sign of an int.
uint32_t UdpDeviceRecord::SerialNumber() const {
    return uint32_t(resposta[4]) << 24 | uint32_t(resposta[5]) << 16 | uint32_t(resposta[6]) << 8 | resposta[7];
}

// Needs the same MAC (bytes 24 to 29) and the same sender. This is stricter than the duplicate
// check in AdicionarResposta, which looks at the MAC only. The tolerant comparison lets an IPv4
// address equal its IPv6-mapped form.
bool UdpDeviceRecord::MesmaInterface(const UdpDeviceRecord& outro) const {
    return std::equal(resposta.begin() + 24, resposta.begin() + 30, outro.resposta.begin() + 24) &&
           remetente.isEqual(outro.remetente, QHostAddress::TolerantConversion);
}

// Compares the first three octets as text, so mac must be separated by colons as TextoMac writes
// it; upper or lower case does not matter.
bool MacDeModulo(const QString& mac) {
    const QString prefixo = mac.left(8).toUpper();
    return prefixo == QLatin1String("00:20:4A") || prefixo == QLatin1String("00:80:A3");
}

// ---- The thread ------------------------------------------------------------------------------

// Everything that lives on the socket's thread.
struct TUdpSearch::Trabalho {
    TUdpSearch* dono;
    QUdpSocket* socket = nullptr;
    // Tells Receber how to read what arrives: after a search every sender is welcome, after any
    // other command only alvo is.
    int ultimoComando = 0;
    // The command whose reply is awaited and where it went; a set-up record or an
    // acknowledgement from anywhere else, or after it was answered, is ignored.
    int pendente = 0;
    QHostAddress alvo{};
    int envios = 0;   // numbers each set-IP, so a late time-out never ends a newer one

    void Executar(int comando, const QByteArray& dados, const QString& destino);
    void Enviar(int comando, const QByteArray& datagrama, const QHostAddress& destino);
    void Receber();
};

// podeBuscar_ takes the global's value here, on the constructing thread; changing PodeBuscarUdp
// later has no effect on this object.
TUdpSearch::TUdpSearch(QWidget* dono) : dono_(dono), podeBuscar_(PodeBuscarUdp != 0) {
    setObjectName(QStringLiteral("UdpSearch"));
    dispositivos_.reserve(kMaxDispositivosUdp);
    // What the thread reports is applied on the GUI thread: the shared values, the messages.
    connect(this, &TUdpSearch::EnviadoInterno, this, [this](int comando) {
        if (comando == UdpMsgSearch) {
            ++BuscasEnviadas;
        } else if (comando == UdpMsgIpSetupByMac) {
            // No reply is awaited for this command, so the complete send is already its result.
            ResultadoProgramacao = 0xBB;
            plataforma::Mensagem(dono_, QStringLiteral("ATENÇÃO"),
                                 QStringLiteral("Comando enviado, aguarde alguns segundos antes de verificar a alteração!"),
                                 plataforma::Icone::Aviso);
            emit IpSetupByMacEnviado();
        }
    }, Qt::QueuedConnection);
    connect(this, &TUdpSearch::SetupInterno, this, [this](const QByteArray& registro) {
        // The values are set before SetupChegou so that its listeners find them ready.
        // SetupRecebido is also what ends the wait in EsperarSetupUdp.
        SetupRecebido = 1;
        UltimaResposta = registro;
        // A record shorter than kTamanhoSetup replaces only the start of EnvioUdp; the bytes after
        // it stay as they were.
        std::memcpy(EnvioUdp, registro.constData(), size_t(std::min<qsizetype>(registro.size(), kTamanhoSetup)));
        emit SetupChegou();
    }, Qt::QueuedConnection);
    connect(this, &TUdpSearch::RespostaProgramacaoInterna, this, &TUdpSearch::ProgramacaoNaGui, Qt::QueuedConnection);
    connect(this, &TUdpSearch::FalhaInterna, this, [this](const QString& texto, const QString& titulo) {
        plataforma::Mensagem(dono_, titulo, texto, plataforma::Icone::Erro);
    }, Qt::QueuedConnection);
    start();
    // Waits until run() has connected Comando or given up. A command emitted earlier would have no
    // receiver and be lost. Every way out of run() must therefore release pronto_, or this
    // constructor never returns.
    pronto_.acquire();
}

TUdpSearch::~TUdpSearch() {
    // The thread uses this object's members, so it has to end before they are destroyed.
    quit();
    wait();
}

void TUdpSearch::run() {
    // With no socket and no connection to Comando, later commands simply go nowhere.
    if (!podeBuscar_) {
        pronto_.release();
        return;
    }
    QUdpSocket socket;
    Trabalho t{this};
    t.socket = &socket;

    QString local = plataforma::EnderecoLocalUdp();
    // Aimed at loopback, the socket stays on loopback too.
    if (local.isEmpty())
        local = plataforma::DestinoUdp().isEmpty() ? EnderecoIPLocal() : QStringLiteral("127.0.0.1");
    const QHostAddress endereco = local.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(local);
    // A busy port: the next lower one, 5002 ports in all.
    const int primeira = plataforma::PortaLocalUdp();
    bool vinculado = false;
    // DontShareAddress makes a port already in use fail instead of being shared. With a first port
    // of 30000 and two busy ones, the socket ends on 29998; the count never reaches port 0.
    for (int i = 0; i < kTentativasVinculo && primeira - i > 0 && !vinculado; ++i)
        vinculado = socket.bind(endereco, static_cast<quint16>(primeira - i), QUdpSocket::DontShareAddress);
    if (!vinculado) {
        emit FalhaInterna(QStringLiteral("Não é possível vincular o PORT ao socket"), kCaptionBusca);
        pronto_.release();
        return;
    }
    // Written before pronto_ is released, so the port is known once the constructor has returned.
    portaLocal_ = socket.localPort();

    // Created here, it belongs to this thread, while the TUdpSearch object belongs to the thread
    // that constructed it. As the connections' context it makes the handlers run beside the
    // socket. Declared after socket and t, it is destroyed first and takes the connections with
    // it.
    QObject contexto;
    connect(this, &TUdpSearch::Comando, &contexto,
            [&t](int comando, const QByteArray& dados, const QString& destino) { t.Executar(comando, dados, destino); },
            Qt::QueuedConnection);
    connect(&socket, &QUdpSocket::readyRead, &contexto, [&t] { t.Receber(); });
    pronto_.release();
    exec();
}

void TUdpSearch::Trabalho::Enviar(int comando, const QByteArray& datagrama, const QHostAddress& destino) {
    // A text that is no address arrives here as a null one: nothing is sent and no signal tells of
    // it.
    if (!DestinoPermitido(destino) || destino.isNull())
        return;
    const qint64 n = socket->writeDatagram(datagrama, destino, plataforma::PortaDestinoUdp());
    if (n == datagrama.size()) {
        emit dono->EnviadoInterno(comando);
        return;
    }
    // Only a forbidden broadcast is reported.
    if (socket->error() != QAbstractSocket::SocketAccessError)
        return;
    if (comando == UdpMsgSearch)
        emit dono->FalhaInterna(QStringLiteral("Broadcast address not allowed"), kCaptionBusca);
    else if (comando == UdpMsgGetSetup)
        emit dono->FalhaInterna(QStringLiteral("Endereço de Broadcast não permitido"), kCaptionBusca);
    else
        emit dono->FalhaInterna(QStringLiteral("Endereço de 'Broadcast' não permitido"),
                                QStringLiteral("Busca de Dispositivo"));
}

void TUdpSearch::Trabalho::Executar(int comando, const QByteArray& dados, const QString& destino) {
    ultimoComando = comando;
    // A new command abandons the wait of the one before; a reply to that one is then ignored.
    pendente = 0;
    switch (comando) {
    case UdpMsgSearch:
        // The table is not emptied here, so repeated searches add to it and NextNewDevice goes on
        // from where it stood.
        Enviar(comando, PedidoBusca(), DestinoBroadcast());
        break;
    case UdpMsgGetSetup:
        dono->Esvaziar();
        pendente = comando;
        alvo = QHostAddress(destino);
        Enviar(comando, PedidoSetup(), alvo);
        break;
    case UdpMsgSetIp:
    case UdpMsgSetIpAlterar: {
        if (comando == UdpMsgSetIp)
            dono->Esvaziar();
        // The change command always takes the module form. Otherwise the last byte of a
        // full-length envio chooses, and a shorter one goes out in the device form.
        const bool modulo = comando == UdpMsgSetIpAlterar ||
                            (dados.size() >= kTamanhoEnvioUdp && uint8_t(dados[kTamanhoEnvioUdp - 1]) == kFormatoSetIpModulo);
        pendente = comando;
        alvo = QHostAddress(destino);
        Enviar(comando, modulo ? MontarSetIpModulo(dados) : MontarSetIpDispositivo(dados), alvo);
        if (comando == UdpMsgSetIpAlterar) {
            // The change window learns of an interface that stays silent too.
            const int envio = ++envios;
            // The socket as context runs this on its thread and drops it if the socket goes first.
            // pendente alone would not do: after a second change it holds the same command, but
            // envios is 2 while the first timer carries 1. The empty reply is what
            // ProgramacaoNaGui takes for silence.
            QTimer::singleShot(dono->esperaProgramacaoMs_.load(), socket, [this, envio] {
                if (pendente != UdpMsgSetIpAlterar || envios != envio)
                    return;
                pendente = 0;
                emit dono->RespostaProgramacaoInterna(UdpMsgSetIpAlterar, {});
            });
        }
        break;
    }
    case UdpMsgIpSetupByMac:
        Enviar(comando, dados.left(kTamanhoIpSetupByMac), DestinoBroadcast());
        break;
    default:
        break;
    }
}

void TUdpSearch::Trabalho::Receber() {
    // Drains the socket, since readyRead may stand for several datagrams and does not come again
    // while one is left unread.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket->receiveDatagram();
        if (!d.isValid())
            continue;
        const QByteArray dados = d.data();
        if (ultimoComando == UdpMsgSearch) {
            // AdicionarResposta copies into a fixed record without a check of its own, so the size
            // limit has to hold here.
            if (!dados.isEmpty() && dados.size() <= kTamanhoRespostaBusca)
                dono->AdicionarResposta(dados, d.senderAddress(), static_cast<quint16>(d.senderPort()));
            continue;
        }
        const bool doAlvo = pendente != 0 && d.senderAddress().isEqual(alvo, QHostAddress::TolerantConversion);
        if (!doAlvo)
            continue;
        if (pendente == UdpMsgGetSetup) {
            // A record too long for the set-up is dropped and the wait goes on.
            if (dados.size() > kTamanhoSetup)
                continue;
            pendente = 0;
            emit dono->SetupInterno(dados);
        } else if (pendente == UdpMsgSetIp || pendente == UdpMsgSetIpAlterar) {
            // A short reply that is no acknowledgement is no answer either: keep waiting.
            if (dados.size() <= 4 && !ConfirmacaoProgramacao(dados))
                continue;
            const int comando = pendente;
            // Cleared before the pause below, so the time-out of a change finds nothing left to
            // end and the outcome is reported once.
            pendente = 0;
            // The interface applies its new address before it is spoken to again.
            plataforma::Esperar(kEsperaRespostaProgramacaoMs);
            emit dono->RespostaProgramacaoInterna(comando, dados);
        }
    }
}

void TUdpSearch::ProgramacaoNaGui(int comando, const QByteArray& resposta) {
    // No reply in time (never an empty datagram, which is no answer): nothing to show.
    if (resposta.isEmpty()) {
        // The same signal follows an answered change. ResultadoProgramacao is not touched here, so
        // a value from an earlier command is still in it.
        emit UdpMsgProgrammed();
        return;
    }
    UltimaResposta = resposta;
    // Receber has let through either the acknowledgement or a reply longer than four bytes; the
    // latter counts as a refusal.
    const bool aceita = ConfirmacaoProgramacao(resposta);
    if (aceita)
        ResultadoProgramacao = 0xAA;
    if (!aceita)
        plataforma::Mensagem(dono_, kCaptionProgramacao, QStringLiteral("Erro na programação do dispositivo!"),
                             plataforma::Icone::Erro);
    else if (comando == UdpMsgSetIp)
        plataforma::Mensagem(dono_, kCaptionProgramacao, QStringLiteral("Dispositivo programado!"),
                             plataforma::Icone::Aviso);
    // A change ends in UdpMsgProgrammed whatever the reply, and shows no message of success; a
    // plain set-IP ends in ProgramacaoRespondida.
    if (comando == UdpMsgSetIpAlterar)
        emit UdpMsgProgrammed();
    else
        emit ProgramacaoRespondida();
}

void TUdpSearch::Esvaziar() {
    QMutexLocker trava(&trava_);
    dispositivos_.clear();
    // An index into the table, so it is reset with it: left at 3, it would make NextNewDevice pass
    // over the first three interfaces found next.
    proximoNovo_ = 0;
}

void TUdpSearch::AdicionarResposta(const QByteArray& dados, const QHostAddress& remetente, quint16 porta) {
    UdpDeviceRecord r;
    std::memcpy(r.resposta.data(), dados.constData(), size_t(dados.size()));
    r.remetente = remetente;
    r.portaRemetente = porta;
    // Six bytes 0xFF: no interface answered.
    if (std::all_of(r.resposta.begin() + 24, r.resposta.begin() + 30, [](uint8_t b) { return b == 0xFF; }))
        return;
    {
        QMutexLocker trava(&trava_);
        // An interface is known by its MAC alone. Its first record stays, even when a later reply
        // comes from another address.
        const bool conhecido = std::any_of(dispositivos_.begin(), dispositivos_.end(), [&](const UdpDeviceRecord& e) {
            return std::equal(e.resposta.begin() + 24, e.resposta.begin() + 30, r.resposta.begin() + 24);
        });
        // A full table takes no new interface.
        if (!conhecido && dispositivos_.size() < size_t(kMaxDispositivosUdp))
            dispositivos_.push_back(r);
    }
    // Emitted outside the block that holds trava_, because a directly connected slot may call
    // accessors that lock it. It also comes for a known interface or a full table, so a listener
    // must ask NextNewDevice what is new.
    emit UdpMsgDeviceFound();
}

// ---- Commands and accessors (GUI thread) -----------------------------------------------------

void TUdpSearch::Buscar() { emit Comando(UdpMsgSearch, {}, {}); }
void TUdpSearch::PedirSetup(const QString& ip) { emit Comando(UdpMsgGetSetup, {}, ip); }
void TUdpSearch::ProgramarIp(const QByteArray& envio, const QHostAddress& destino) {
    emit Comando(UdpMsgSetIp, envio, destino.toString());
}
void TUdpSearch::EnviarIpSetupByMac(const QByteArray& datagrama) { emit Comando(UdpMsgIpSetupByMac, datagrama, {}); }
void TUdpSearch::ProgramarIpAlterar(const QByteArray& envio, const QString& ip) {
    // Set before the command is emitted, as the socket's thread reads it when it starts the timer.
    esperaProgramacaoMs_ = plataforma::TimeoutEfetivo(kEsperaRespostaProgramacaoMs);
    emit Comando(UdpMsgSetIpAlterar, envio, ip);
}

// Hands out each index once: with two records it gives 0, 1, then -1, and 2 when a third interface
// answers.
int TUdpSearch::NextNewDevice() {
    QMutexLocker trava(&trava_);
    if (int(dispositivos_.size()) > proximoNovo_)
        return proximoNovo_++;
    return -1;
}

int TUdpSearch::NumDispositivos() const {
    QMutexLocker trava(&trava_);
    return int(dispositivos_.size());
}

// Returns a copy, because the socket's thread may change the table as soon as the lock is
// released. An index out of range gives an empty record.
UdpDeviceRecord TUdpSearch::Registro(int i) const {
    QMutexLocker trava(&trava_);
    if (i < 0 || i >= int(dispositivos_.size()))
        return {};
    return dispositivos_[size_t(i)];
}

// This and the two methods below share BytesIPRegistro, so each call overwrites the result of the
// one before.
void TUdpSearch::CopySenderIp(int i) {
    const auto b = Registro(i).SenderIp();
    std::copy(b.begin(), b.end(), BytesIPRegistro);
}

void TUdpSearch::CopyGateway(int i) {
    const auto b = Registro(i).Gateway();
    std::copy(b.begin(), b.end(), BytesIPRegistro);
}

void TUdpSearch::CopyMask(int i) {
    const auto b = Registro(i).Mask();
    std::copy(b.begin(), b.end(), BytesIPRegistro);
}

// Run it on the GUI thread after PedirSetup, with SetupRecebido cleared before the request: it is
// not cleared here, and a 1 left from an earlier record would return true at once.
bool EsperarSetupUdp() {
    bool expirou = false;
    QTimer limite;
    limite.setSingleShot(true);
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, [&expirou] { expirou = true; });
    limite.start(plataforma::TimeoutEfetivo(kEsperaSetupMs));
    // SetupRecebido is set by a queued call, so events must run here for it to change. The loop
    // sleeps between events, and the timer provides the one that wakes it when no interface
    // answers. Other handlers may run meanwhile.
    while (!SetupRecebido && !expirou)
        plataforma::ProcessarEventos(QEventLoop::WaitForMoreEvents);
    // Judged by the record and not by the timer: one that arrives together with the time-out still
    // counts.
    return SetupRecebido != 0;
}

#include "moc_UdpSearch.cpp"
