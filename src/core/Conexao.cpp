#include "core/Conexao.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "platform/TimeoutQuadro.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <optional>
#include <utility>

namespace {

QPointer<TConexao> instancia;
QString statusConexao;

// The address the connection was last opened to, and the status text of a connection to a
// device that is not current (a device being added, selected or walked to): the status bar
// speaks of the current device, so that text waits until its device becomes current.
QString destinoConexao;
struct StatusDeOutro {
    QString ip, texto;
};
std::optional<StatusDeOutro> statusDeOutro;

// True only inside a request's wait: the read event takes bytes for that reply alone.
// Bytes that arrive outside a wait stay in the socket and are drained before the next send.
bool aguardandoResposta = false;

// Set when a request ended without its valid reply: the device may still send that reply,
// and with transaction id 0 nothing tells it from the reply to the next request, so the next
// send first opens a fresh connection. Cleared whenever the socket connects.
bool renovarAntesDeEnviar = false;

// Bytes of the last accepted reply that were not read (a reply longer than the request's
// expected length): they belong to that reply, not to a device sending unasked.
int restoDaResposta = 0;

// The last frame sent: a test may arm a short time-out for the frames its device leaves
// unanswered on purpose (plataforma::EncurtarTimeoutDe).
QByteArray ultimoQuadro;

constexpr int kTimeoutInicial = 1000;
constexpr int kTimeoutAposPrimeiro = 1300;

// No reply is longer than the receive buffer; Qt keeps no more than a few of them for us, so
// a device that floods the line is held back by TCP instead of filling memory.
constexpr qint64 kBufferLeituraSocket = 64 * kTamanhoBufferRecepcao;
// Input nobody asked for beyond this many bytes is a flood, not a late reply.
constexpr int kLimiteDescarte = 4 * kTamanhoBufferRecepcao;

// A pass of the event loop during a wait at least this often, however quickly replies come.
constexpr int kIntervaloEventosMs = 10;
// Longest a wait watches the descriptor alone before it hands over to the event loop (events
// wait that long at most; a reply that takes longer is a slow device's, or a held one).
constexpr int kEsperaNoDescritorMs = 5;

// When the next pass of the event loop is due during a wait (expired at first).
QDeadlineTimer proximaPassagemPorEventos;

plataforma::RegistroReset reset([] {
    statusConexao.clear();
    destinoConexao.clear();
    statusDeOutro.reset();
    aguardandoResposta = false;
    renovarAntesDeEnviar = false;
    restoDaResposta = 0;
    ultimoQuadro.clear();
    proximaPassagemPorEventos = QDeadlineTimer();
    if (instancia) {
        instancia->TimeoutDOREZ->stop();
        instancia->ClientSocket->abort();
        instancia->IntervaloTimeout = kTimeoutInicial;
    }
});

// Length of a whole Modbus TCP frame from its header (6 bytes + MBAP length), or 0 when the
// header has not arrived yet.
int TamanhoQuadro(const uint8_t* b, int recebidos) {
    if (recebidos < 6)
        return 0;
    return 6 + ((b[4] << 8) | b[5]);
}

// The reply in `b` is whole: its header and MBAP length have arrived, or it filled `cap`.
bool RespostaCompleta(const uint8_t* b, int recebidos, int cap) {
    if (recebidos >= cap)
        return true;
    const int total = TamanhoQuadro(b, recebidos);
    return total > 0 && recebidos >= total;
}

// Unread bytes of the whole reply in `b` beyond the `lidos` bytes taken.
int RestoDoQuadro(const uint8_t* b, int lidos) { return std::max(0, TamanhoQuadro(b, lidos) - lidos); }

// Takes what has arrived of the pending reply straight from the descriptor, as the send does:
// the socket's buffered read would cost a pass of the event loop per reply. Only when the
// socket holds nothing itself, so that the bytes keep their order. False when the descriptor
// reports the end of the connection or an error: the socket's own events report those.
bool LerDoDescritor(QTcpSocket* s) {
    const int cap = std::clamp(TamanhoRespostaEsperado, 0, kTamanhoBufferRecepcao);
    const int descritor = static_cast<int>(s->socketDescriptor());
    while (!RespostaCompleta(BufferRecepcao, BytesRecebidos, cap)) {
        const ssize_t n = ::recv(descritor, BufferRecepcao + BytesRecebidos,
                                 static_cast<size_t>(cap - BytesRecebidos), MSG_DONTWAIT);
        if (n > 0) {
            BytesRecebidos += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    RespostaRecebida = 1;
    restoDaResposta = RestoDoQuadro(BufferRecepcao, BytesRecebidos);
    return true;
}

// The first part of a wait: up to kEsperaNoDescritorMs (and never past `prazo`) blocked on
// the descriptor, reading the reply as it arrives. Returns as soon as the reply is whole, or
// hands over to the event loop (the socket's end, an error, time up).
void AguardarNoDescritor(QTcpSocket* s, const QDeadlineTimer& prazo) {
    if (s->state() != QAbstractSocket::ConnectedState || s->bytesAvailable() > 0)
        return;
    const qintptr descritor = s->socketDescriptor();
    if (descritor < 0)
        return;
    const QDeadlineTimer fim = std::min(prazo, QDeadlineTimer(kEsperaNoDescritorMs, Qt::PreciseTimer));
    for (;;) {
        pollfd chegada{static_cast<int>(descritor), POLLIN, 0};
        const int r = ::poll(&chegada, 1, static_cast<int>(std::max<qint64>(0, fim.remainingTime())));
        if (r < 0 && errno != EINTR)
            return;
        if (r > 0 && (!LerDoDescritor(s) || RespostaRecebida))
            return;
        if (fim.hasExpired())
            return;
    }
}

// Up to 400 steps of 5 ms for a connection to come up; as this bounds a wait for the network
// rather than pacing the device, it is never shorter than the time-out floor.
int LimiteConexaoMs() { return std::max(plataforma::PausaEfetiva(400 * 5), plataforma::TimeoutEfetivo(400 * 5)); }

// How long a line with input nobody asked for must stay silent before a request goes out on
// it: an eighth of the time-out, never under a quarter of the time-out floor (a loaded machine
// may hold a sender back that long). The drain gives up after twice that.
int SilencioMs() {
    return std::max(plataforma::PisoTimeout() / 4, plataforma::TimeoutEfetivo(Conexao().IntervaloTimeout) / 8);
}

// Discards up to `limite` bytes of what has arrived, from the socket's buffer and from the
// kernel; bytes discarded. The kernel's part is read straight from the descriptor without
// blocking (far cheaper than a zero wait on the socket); a read notification that later finds
// nothing is harmless to the socket, and a close by the device stays pending for the socket
// to report.
int Descartar(QTcpSocket* s, int limite) {
    int n = 0;
    const qint64 noSocket = std::min<qint64>(s->bytesAvailable(), limite);
    if (noSocket > 0)
        n = static_cast<int>(std::max<qint64>(0, s->skip(noSocket)));
    const qintptr descritor = s->socketDescriptor();
    if (s->state() != QAbstractSocket::ConnectedState || descritor < 0)
        return n;
    char descarte[1024];
    while (n < limite) {
        const size_t pedido = std::min<size_t>(sizeof descarte, static_cast<size_t>(limite - n));
        const ssize_t lidos = ::recv(static_cast<int>(descritor), descarte, pedido, MSG_DONTWAIT);
        if (lidos <= 0)
            break;
        n += static_cast<int>(lidos);
    }
    return n;
}

// Discards input left before a send, so that nothing sent earlier is taken for the coming
// reply. Usually there is none, or only the unread rest of the last reply, and this costs one
// read. Anything else came unasked: the line must then go quiet (SilencioMs) within twice
// that time and kLimiteDescarte bytes, processing events meanwhile; false when it does not.
bool DrenarEntrada(TConexao& c) {
    QTcpSocket* s = c.ClientSocket;
    const int resto = std::exchange(restoDaResposta, 0);
    const int limiteBytes = resto + kLimiteDescarte;
    int descartados = Descartar(s, limiteBytes + 1);
    if (descartados == resto)
        return true;
    const int silencio = SilencioMs();
    const QDeadlineTimer limite(2 * silencio, Qt::PreciseTimer);
    QDeadlineTimer quieto(silencio, Qt::PreciseTimer);
    for (;;) {
        if (descartados > limiteBytes)
            return false;
        if (s->state() != QAbstractSocket::ConnectedState || quieto.hasExpired())
            return true;
        if (limite.hasExpired())
            return false;
        EsperarAte([s] { return s->bytesAvailable() > 0; },
                   static_cast<int>(std::min(quieto.remainingTime(), limite.remainingTime())));
        const int n = Descartar(s, limiteBytes + 1 - descartados);
        if (n > 0) {
            descartados += n;
            quieto.setRemainingTime(silencio, Qt::PreciseTimer);
        }
    }
}

// Connects the socket to `host`:`porta` in place of whatever it is connected to. The status
// text changes only when the device cannot be reached.
void LigarA(TConexao& c, const QString& host, quint16 porta) {
    QTcpSocket* s = c.ClientSocket;
    s->abort();
    AbortarEspera = 0;
    destinoConexao = host;
    plataforma::ConectarTcp(s, host, porta);
    EsperarAte([] { return SocketAtivo() || AbortarEspera; }, LimiteConexaoMs());
    if (!SocketAtivo()) {
        s->abort();
        c.MostrarStatus(QStringLiteral("Desconectado"));
    }
}

// Replaces the connection by a fresh one to the same device.
void RenovarConexao(TConexao& c) {
    // Taken before the abort, which forgets the peer.
    const QString endereco = c.ClientSocket->peerAddress().toString();
    const quint16 porta = c.ClientSocket->peerPort();
    LigarA(c, endereco, porta);
}

// The device the next request is for, when it is known and the socket is on another: a
// procedure talked to that one last. The request then goes out on a connection to its own
// device, never to the one left connected.
bool EmOutroDispositivo() {
    const QString& ip = DispositivoEmConversa().IP;
    return SocketAtivo() && !QHostAddress(ip).isNull() && !ConectadoA(ip);
}

// Before a send: a connection to the device the request is for, a fresh one when an earlier
// reply may still be on its way, then the drain. False when the line does not go quiet; it is
// renewed before the next send then.
bool PrepararEnvio(TConexao& c) {
    if (EmOutroDispositivo()) {
        const QString& ip = DispositivoEmConversa().IP;
        LigarA(c, ip, plataforma::PortaModbus(ip));
    } else if (renovarAntesDeEnviar && SocketAtivo()) {
        RenovarConexao(c);
    }
    if (DrenarEntrada(c))
        return true;
    renovarAntesDeEnviar = true;
    return false;
}

} // namespace

TConexao::TConexao(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Conexao"));
    ClientSocket = new QTcpSocket(this);
    ClientSocket->setObjectName(QStringLiteral("ClientSocket"));
    TimeoutDOREZ = new QTimer(this);
    TimeoutDOREZ->setObjectName(QStringLiteral("TimeoutDOREZ"));
    TimeoutDOREZ->setTimerType(Qt::PreciseTimer);
    TimeoutDOREZ->setInterval(kTimeoutInicial);
    ClientSocket->setReadBufferSize(kBufferLeituraSocket);
    connect(ClientSocket, &QTcpSocket::readyRead, this, &TConexao::ClientSocketRead);
    // A new connection carries nothing of the requests sent on the one before.
    connect(ClientSocket, &QAbstractSocket::connected, this, [] {
        renovarAntesDeEnviar = false;
        restoDaResposta = 0;
    });
    connect(ClientSocket, &QAbstractSocket::errorOccurred, this, [this] { ClientSocketError(); });
    connect(TimeoutDOREZ, &QTimer::timeout, this, &TConexao::TimeoutTCP);
}

TConexao::~TConexao() = default;

void TConexao::MostrarStatus(const QString& texto) {
    // A connection to another device than the current one: its state is shown once that device
    // is current; a failure leaves the status bar saying the current device's.
    if (!IPAtual.isEmpty() && !destinoConexao.isEmpty() && destinoConexao != IPAtual) {
        statusDeOutro = StatusDeOutro{destinoConexao, texto};
        return;
    }
    statusDeOutro.reset();
    statusConexao = texto;
    emit StatusAlterado(texto);
}

void TConexao::ClientSocketRead() {
    if (!aguardandoResposta || RespostaRecebida)
        return;
    const int cap = std::clamp(TamanhoRespostaEsperado, 0, kTamanhoBufferRecepcao);
    while (BytesRecebidos < cap) {
        const qint64 n = ClientSocket->read(reinterpret_cast<char*>(BufferRecepcao) + BytesRecebidos,
                                            cap - BytesRecebidos);
        if (n < 0) {
            // The socket cannot be read: connect again, but not from inside its own signal
            // and not in the middle of another request.
            QTimer::singleShot(0, this, [] {
                ExecutarQuandoLivre([] { ConectarDispositivo(); }, nullptr, ParaDispositivo::Atual);
            });
            return;
        }
        if (n == 0)
            break;
        BytesRecebidos += static_cast<int32_t>(n);
    }
    if (RespostaCompleta(BufferRecepcao, BytesRecebidos, cap)) {
        RespostaRecebida = 1;
        restoDaResposta = RestoDoQuadro(BufferRecepcao, BytesRecebidos);
    }
}

void TConexao::ClientSocketError() {
    AbortarEspera = 1;
    TimeoutDOREZ->stop();
    MostrarStatus(QStringLiteral("Desconectado"));
    if (ClientSocket->state() != QAbstractSocket::UnconnectedState)
        ClientSocket->abort();
}

void TConexao::TimeoutTCP() {
    AbortarEspera = 1;
    TimeoutDOREZ->stop();
    IntervaloTimeout = kTimeoutAposPrimeiro;
    // A time-out alone does not disconnect an open socket.
    if (!SocketAtivo()) {
        ClientSocket->abort();
        MostrarStatus(QStringLiteral("Desconectado"));
    }
}

TConexao& Conexao() {
    if (!instancia) {
        instancia = new TConexao(QCoreApplication::instance());
        // A device made current whose connection was opened before (the add, the selection)
        // has its state shown now.
        static const bool assinado = [] {
            AoTrocarDispositivo([] {
                if (instancia && statusDeOutro && statusDeOutro->ip == IPAtual) {
                    statusConexao = statusDeOutro->texto;
                    statusDeOutro.reset();
                    emit instancia->StatusAlterado(statusConexao);
                }
            });
            return true;
        }();
        (void)assinado;
    }
    return *instancia;
}

bool SocketAtivo() {
    return instancia && instancia->ClientSocket->state() == QAbstractSocket::ConnectedState;
}

QString StatusConexao() { return statusConexao; }

QMetaObject::Connection AssinarAvisoConexao(QObject* contexto, std::function<void(const QString&)> aviso) {
    return QObject::connect(&Conexao(), &TConexao::StatusAlterado, contexto, std::move(aviso));
}

void ConectarDispositivo() {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return;
    TConexao& c = Conexao();
    const int limiteConexao = LimiteConexaoMs();
    for (int passe = 0; passe < 3; ++passe) {
        // abort() closes at once, so there is no closing socket to wait for.
        c.ClientSocket->abort();
        AbortarEspera = 0;
        const QString ip = DispositivoEmConversa().IP;
        destinoConexao = ip;
        plataforma::ConectarTcp(c.ClientSocket, ip, plataforma::PortaModbus(ip));
        plataforma::Esperar(200);
        EsperarAte([] { return SocketAtivo() || AbortarEspera; }, limiteConexao);
        if (ConcluirTentativaConexao())
            break;
    }
    if (SocketAtivo())
        MarcarDispositivoConectado();
}

int32_t ReconectarSocket() {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return kSemResposta;
    TConexao& c = Conexao();
    for (int passe = 0; passe < 6; ++passe) {
        if (SocketAtivo()) {
            c.ClientSocket->close();
            EsperarAte([] { return !SocketAtivo(); }, plataforma::PausaEfetiva(20 * 100));
        }
        if (SocketAtivo())
            continue;
        ConectarDispositivo();
        if (SocketAtivo())
            return 0;
        plataforma::Esperar(5000);
    }
    return 0;
}

void DesconectarDispositivo() {
    RequisicaoEmCurso emCurso;
    if (emCurso.Recusada())
        return;
    if (ModeloMantemConexao(DispositivoEmConversa().Modelo))
        return;
    if (!SocketAtivo())
        return;
    TConexao& c = Conexao();
    c.ClientSocket->close();
    EsperarAte([] { return !SocketAtivo(); }, plataforma::PausaEfetiva(20 * 100));
}

int32_t EnviarQuadro(const QByteArray& quadro) {
    TConexao& c = Conexao();
    ultimoQuadro = quadro;
    if (!PrepararEnvio(c))
        return kLinhaSemSilencio;
    QTcpSocket* s = c.ClientSocket;
    if (s->state() != QAbstractSocket::ConnectedState)
        return 0;
    // Out now, as the request pauses without processing events before it waits. Straight to
    // the descriptor: the socket's buffered write and flush would switch its write notifier
    // on and off for every frame, which wakes the event loop for nothing. Whatever the kernel
    // does not take at once, and any frame behind bytes the socket still queues, goes through
    // the socket, which completes it during the wait and keeps the order.
    const char* dados = quadro.constData();
    const qint64 tamanho = quadro.size();
    qint64 enviados = 0;
    if (s->bytesToWrite() == 0) {
        ssize_t n;
        do {
            n = ::send(static_cast<int>(s->socketDescriptor()), dados, static_cast<size_t>(tamanho),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The connection is gone: the same as the socket's own error signal.
            c.ClientSocketError();
            return -1;
        }
        enviados = std::max<qint64>(n, 0);
    }
    if (enviados < tamanho) {
        if (s->write(dados + enviados, tamanho - enviados) < 0)
            return -1;
        s->flush();
    }
    return static_cast<int32_t>(tamanho);
}

void AguardarResposta(int nominalMs) {
    TConexao& c = Conexao();
    QTcpSocket* s = c.ClientSocket;
    const QDeadlineTimer prazo(plataforma::TimeoutDoQuadro(ultimoQuadro, nominalMs), Qt::PreciseTimer);
    AbortarEspera = 0;
    aguardandoResposta = true;
    {
        EsperaEmCurso espera;
        // Requests that come back quickly one after the other never reach the event loop
        // below: every wait still delivers the events posted so far (queued calls), and the
        // window gets a whole pass (input, timers) every kIntervaloEventosMs.
        if (proximaPassagemPorEventos.hasExpired()) {
            plataforma::ProcessarEventos();
            proximaPassagemPorEventos.setRemainingTime(kIntervaloEventosMs, Qt::CoarseTimer);
        } else {
            QCoreApplication::sendPostedEvents();
        }
        if (s->bytesAvailable() > 0)
            c.ClientSocketRead();
        // Most replies arrive within a short while: that wait is on the descriptor alone,
        // without a timer or a pass of the event loop per request.
        if (!RespostaRecebida && !AbortarEspera)
            AguardarNoDescritor(s, prazo);
        if (!RespostaRecebida && !AbortarEspera) {
            c.TimeoutDOREZ->start(static_cast<int>(std::max<qint64>(0, prazo.remainingTime())));
            while (!RespostaRecebida && !AbortarEspera)
                plataforma::ProcessarEventos(QEventLoop::WaitForMoreEvents);
            c.TimeoutDOREZ->stop();
            proximaPassagemPorEventos.setRemainingTime(kIntervaloEventosMs, Qt::CoarseTimer);
        }
    }
    aguardandoResposta = false;
    if (!RespostaRecebida)
        renovarAntesDeEnviar = true;
}

void RenovarConexaoAntesDoProximoEnvio() { renovarAntesDeEnviar = true; }

int LimiteDescarteMs() { return 2 * SilencioMs(); }

int32_t LerRespostaDireta(uint8_t* destino, int capacidade) {
    TConexao& c = Conexao();
    QTcpSocket* s = c.ClientSocket;
    const bool estavaAtivo = SocketAtivo();
    QDeadlineTimer prazo(plataforma::TimeoutDoQuadro(ultimoQuadro, c.IntervaloTimeout), Qt::PreciseTimer);
    int n = 0;
    bool completa = false;
    {
        // No event, not even this socket's own, runs during this read.
        const QSignalBlocker bloqueio(s);
        for (;;) {
            while (n < capacidade) {
                const qint64 lidos = s->read(reinterpret_cast<char*>(destino) + n, capacidade - n);
                if (lidos <= 0)
                    break;
                n += static_cast<int>(lidos);
            }
            if (n > 0 && RespostaCompleta(destino, n, capacidade)) {
                completa = true;
                break;
            }
            if (s->state() != QAbstractSocket::ConnectedState)
                break;
            const qint64 resta = prazo.remainingTime();
            if (resta <= 0)
                break;
            if (!s->waitForReadyRead(static_cast<int>(resta)) && s->bytesAvailable() == 0)
                break;
        }
    }
    if (estavaAtivo && !SocketAtivo())
        c.ClientSocketError();
    if (!completa) {
        renovarAntesDeEnviar = true;
        return kSemResposta;
    }
    restoDaResposta = RestoDoQuadro(destino, n);
    return n;
}

bool ConcluirTentativaConexao() {
    TConexao& c = Conexao();
    if (SocketAtivo()) {
        AbortarEspera = 0;
        c.MostrarStatus(QStringLiteral("Conectado"));
        c.TimeoutDOREZ->stop();
        return true;
    }
    c.MostrarStatus(QStringLiteral("Desconectado"));
    return false;
}

bool ConectadoA(const QString& ip) {
    return SocketAtivo() && Conexao().ClientSocket->peerAddress() == QHostAddress(ip);
}

void EsperarAte(const std::function<bool()>& pronto, int limiteMs) {
    if (pronto())
        return;
    bool expirou = false;
    QTimer limite;
    limite.setSingleShot(true);
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, [&expirou] { expirou = true; });
    limite.start(std::max(0, limiteMs));
    EsperaEmCurso espera;
    while (!pronto() && !expirou)
        plataforma::ProcessarEventos(QEventLoop::WaitForMoreEvents);
}

#include "moc_Conexao.cpp"

void FecharClientSocket(int passoMs) {
    QTcpSocket* s = Conexao().ClientSocket;
    if (s->state() == QAbstractSocket::UnconnectedState)
        return;
    s->close();
    for (int i = 0; i < 100 && s->state() != QAbstractSocket::UnconnectedState; ++i)
        plataforma::EsperarProcessando(passoMs);
    if (s->state() != QAbstractSocket::UnconnectedState)
        s->abort();
}
