#include "core/Conexao.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "platform/Estado.h"
#include "platform/Tempo.h"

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
#include <sys/socket.h>

namespace {

QPointer<TConexao> instancia;
QString statusConexao;

// True only inside a request's wait: the read event takes bytes for that reply alone.
// Bytes that arrive outside a wait stay in the socket and are drained before the next send.
bool aguardandoResposta = false;

constexpr int kTimeoutInicial = 1000;
constexpr int kTimeoutAposPrimeiro = 1300;

plataforma::RegistroReset reset([] {
    statusConexao.clear();
    aguardandoResposta = false;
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

// Discards whatever input is left, also what the kernel holds but the socket has not read
// yet, so a late reply to an earlier request is never taken for the next one. The kernel's
// part is read straight from the descriptor without blocking (far cheaper than a zero wait
// on the socket); a read notification that later finds nothing is harmless to the socket,
// and a close by the device stays pending for the socket to report.
void DrenarEntrada(TConexao& c) {
    QTcpSocket* s = c.ClientSocket;
    if (s->bytesAvailable() > 0)
        s->skip(s->bytesAvailable());
    const qintptr descritor = s->socketDescriptor();
    if (s->state() != QAbstractSocket::ConnectedState || descritor < 0)
        return;
    char descarte[1024];
    while (::recv(static_cast<int>(descritor), descarte, sizeof descarte, MSG_DONTWAIT) > 0) {
    }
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
    connect(ClientSocket, &QTcpSocket::readyRead, this, &TConexao::ClientSocketRead);
    connect(ClientSocket, &QAbstractSocket::errorOccurred, this, [this] { ClientSocketError(); });
    connect(TimeoutDOREZ, &QTimer::timeout, this, &TConexao::TimeoutTCP);
}

TConexao::~TConexao() = default;

void TConexao::MostrarStatus(const QString& texto) {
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
            QTimer::singleShot(0, this, [] { ExecutarQuandoLivre([] { ConectarDispositivo(); }); });
            return;
        }
        if (n == 0)
            break;
        BytesRecebidos += static_cast<int32_t>(n);
    }
    if (RespostaCompleta(BufferRecepcao, BytesRecebidos, cap))
        RespostaRecebida = 1;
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
    if (!instancia)
        instancia = new TConexao(QCoreApplication::instance());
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
    // Up to 400 steps of 5 ms for the connection to come up; as this bounds a wait for the
    // network rather than pacing the device, it is never shorter than the time-out floor.
    const int limiteConexao =
        std::max(plataforma::PausaEfetiva(400 * 5), plataforma::TimeoutEfetivo(400 * 5));
    for (int passe = 0; passe < 3; ++passe) {
        // abort() closes at once, so there is no closing socket to wait for.
        c.ClientSocket->abort();
        AbortarEspera = 0;
        c.ClientSocket->connectToHost(IPAtual, plataforma::PortaModbus(IPAtual));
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
        return -2;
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
    if (ModeloMantemConexao(ModeloAtual))
        return;
    if (!SocketAtivo())
        return;
    TConexao& c = Conexao();
    c.ClientSocket->close();
    EsperarAte([] { return !SocketAtivo(); }, plataforma::PausaEfetiva(20 * 100));
}

int32_t EnviarQuadro(const QByteArray& quadro) {
    TConexao& c = Conexao();
    DrenarEntrada(c);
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
    c.TimeoutDOREZ->start(plataforma::TimeoutEfetivo(nominalMs));
    AbortarEspera = 0;
    aguardandoResposta = true;
    {
        EsperaEmCurso espera;
        if (c.ClientSocket->bytesAvailable() > 0)
            c.ClientSocketRead();
        while (!RespostaRecebida && !AbortarEspera)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    aguardandoResposta = false;
    c.TimeoutDOREZ->stop();
}

int32_t LerRespostaDireta(uint8_t* destino, int capacidade) {
    TConexao& c = Conexao();
    QTcpSocket* s = c.ClientSocket;
    const bool estavaAtivo = SocketAtivo();
    QDeadlineTimer prazo(plataforma::TimeoutEfetivo(c.IntervaloTimeout), Qt::PreciseTimer);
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
    return completa ? n : -2;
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
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

#include "moc_Conexao.cpp"
