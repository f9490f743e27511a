/*
 * Runs a simulated Modbus TCP device on a loopback port, with its server and sockets on a thread
 * of their own. Bytes read are cut into frames, each frame goes through the DispositivoSimulado,
 * and the reply is sent, spoiled, delayed or held according to the fault the test armed. Faults,
 * log and observer are shared with the test's thread under a mutex; the queues of held replies
 * belong to the server's thread alone, so the methods that touch them go there by a blocking call.
 * Such calls must come from another thread, never from the observer.
 */
#include "support/Simulador.h"

#include "support/AvisoEntreThreads.h"
#include "support/DispositivoSimulado.h"
#include "support/Espera.h"
#include "support/TimeoutsTeste.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <sys/socket.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace teste {

namespace {

// Longest MBAP length accepted; anything longer (or shorter than unit + function) means the
// stream has lost its framing, and the connection is closed as a device would.
constexpr int kMaiorComprimento = 1018;

// A flooding connection keeps no more than this queued on the simulator's side; the rest of
// the flood waits in the kernel until the client reads.
constexpr qint64 kMaiorFilaInundacao = 64 * 1024;

// Needs a frame of at least 8 bytes, which Ler guarantees by refusing a length below 2. Address
// and quantity keep their defaults when the function has none or the frame is too short for them.
RequisicaoRegistrada Registrar(const QByteArray& q) {
    RequisicaoRegistrada r;
    r.bytes = q;
    r.unidade = static_cast<uint8_t>(q[6]);
    r.funcao = static_cast<uint8_t>(q[7]);
    // Most significant byte first: the bytes 00 6B give 107.
    const auto be16 = [&q](int i) {
        return static_cast<uint16_t>((static_cast<uint8_t>(q[i]) << 8) | static_cast<uint8_t>(q[i + 1]));
    };
    switch (r.funcao) {
    case 1: case 2: case 3: case 4: case 15: case 16:
        if (q.size() >= 12) {
            r.endereco = be16(8);
            r.quantidade = be16(10);
        }
        break;
    // A single write carries a value where the others carry a quantity, so only the address is
    // taken.
    case 5: case 6:
        if (q.size() >= 10)
            r.endereco = be16(8);
        break;
    default:
        break;
    }
    return r;
}

} // namespace

struct Simulador::Impl {
    QString endereco;
    uint16_t portaPedida = 0;
    std::atomic<uint16_t> porta{0};
    DispositivoSimulado dispositivo;

    QThread* thread = nullptr;
    QObject* contexto = nullptr;   // lives on the server's thread; owns the server and sockets

    // Used only on the server's thread.
    QTcpServer* servidor = nullptr;
    // Keyed by QObject* because the destroyed signal, which removes the entry, delivers no more
    // than that.
    std::unordered_map<QObject*, QByteArray> entradas;   // bytes of an incomplete frame
    // The QPointer turns null when the connection's socket is deleted, so a reply can outlive its
    // connection here.
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> retidas;
    // A reply held in order (ReterEmOrdem) and every reply produced after it, in order.
    std::deque<std::pair<QPointer<QTcpSocket>, QByteArray>> emOrdem;

    // Shared with the test's thread.
    mutable QMutex mutex;
    Falha falha = Falha::Nenhuma;
    int parametro = 0;
    // Above zero, the requests the fault still hits; below zero, no limit; zero, none.
    int vezes = 0;
    uint8_t funcaoFalha = 0;
    int enderecoFalha = -1;   // protocol address the fault is limited to; -1: any
    int arquivoFalha = -1;    // function 20: the file and record the fault is limited to; -1: any
    int registroFalha = -1;
    QList<int> registrosFalha;  // or these records (function 20 or 0x64), when not empty
    QRandomGenerator lixo;
    QList<RequisicaoRegistrada> log;
    std::function<void(const RequisicaoRegistrada&)> observador;
    std::atomic<int> conexoes{0};
    std::atomic<int> retidasPendentes{0};
    mutable AvisoEntreThreads aviso;

    void NovaConexao();
    void Ler(QTcpSocket* socket);
    bool Tratar(QTcpSocket* socket, const QByteArray& quadro);   // false: connection dropped
    void Responder(QTcpSocket* socket, const QByteArray& resposta);
    void Inundar(QTcpSocket* socket, const QByteArray& porVez, int ms, bool rajada);
    void Anotar(const QByteArray& quadro);
    void Reteve();   // a reply is held: counted, and the waiters told
    struct FalhaDaVez {
        Falha falha = Falha::Nenhuma;
        int parametro = 0;
    };
    FalhaDaVez TomarFalha(const QByteArray& quadro);
    bool FalhaCabe(const QByteArray& quadro) const;   // the armed fault applies; mutex held
};

Simulador::Simulador(const QString& endereco, uint16_t porta) : d(std::make_unique<Impl>()) {
    d->endereco = endereco;
    d->portaPedida = porta;
}

// The hooks go first, since their conditions hold a reference to this simulator.
Simulador::~Simulador() {
    // A test's hook looking at this simulator goes with it.
    EncerrarGanchos(this);
    SimuladoresComTimeoutCurto().removeAll(this);
    Parar();
}

// Holds plain pointers, so the destructor takes each simulator off the list before it goes.
QList<Simulador*>& SimuladoresComTimeoutCurto() {
    static QList<Simulador*> lista;
    return lista;
}

bool Simulador::EnderecoPermitido(const QString& endereco) {
    QHostAddress a;
    if (!a.setAddress(endereco) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return (a.toIPv4Address() >> 24) == 127;
}

// A second call while running changes nothing and returns true. After Parar it may be called
// again, and the device's contents, the log and the armed fault are still there.
bool Simulador::Iniciar() {
    if (d->thread)
        return true;
    if (!EnderecoPermitido(d->endereco)) {
        qWarning("simulador: endereço %s recusado (só 127.0.0.0/8)", qPrintable(d->endereco));
        return false;
    }
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("simulador"));
    d->contexto = new QObject;
    d->contexto->moveToThread(d->thread);
    QObject::connect(d->thread, &QThread::finished, d->contexto, &QObject::deleteLater);
    d->thread->start();

    bool ok = false;
    Impl* impl = d.get();
    // The server has to be created on the thread whose event loop will serve it. The call blocks,
    // so ok and the port are settled when it returns.
    QMetaObject::invokeMethod(d->contexto, [impl, &ok] {
        impl->servidor = new QTcpServer(impl->contexto);
        QObject::connect(impl->servidor, &QTcpServer::newConnection, impl->servidor, [impl] { impl->NovaConexao(); });
        ok = impl->servidor->listen(QHostAddress(impl->endereco), impl->portaPedida);
        if (ok)
            impl->porta = impl->servidor->serverPort();
        else
            qWarning("simulador: %s", qPrintable(impl->servidor->errorString()));
    }, Qt::BlockingQueuedConnection);
    // Leaves no thread behind after a failed listen, so a later Iniciar really tries again.
    if (!ok)
        Parar();
    return ok;
}

void Simulador::Parar() {
    if (!d->thread)
        return;
    Impl* impl = d.get();
    // Runs on the server's thread, the only one allowed to touch the sockets and queues. Held
    // replies are dropped, not sent.
    QMetaObject::invokeMethod(d->contexto, [impl] {
        impl->retidas.clear();
        impl->emOrdem.clear();
        impl->retidasPendentes = 0;
        impl->entradas.clear();
        if (impl->servidor)
            impl->servidor->close();
        // Sockets are children of the server: deleting it closes every connection.
        delete impl->servidor;
        impl->servidor = nullptr;
    }, Qt::BlockingQueuedConnection);
    // The thread must have ended before its object is deleted; the context object goes as it
    // finishes.
    d->thread->quit();
    d->thread->wait();
    delete d->thread;
    d->thread = nullptr;
    d->contexto = nullptr;   // deleted on the thread's way out
    d->porta = 0;
}

// Takes effect at the next Iniciar. To come back on the same port, read Porta() before Parar,
// which sets it to 0.
void Simulador::DefinirPorta(uint16_t porta) { d->portaPedida = porta; }

QString Simulador::Endereco() const { return d->endereco; }
uint16_t Simulador::Porta() const { return d->porta; }

void Simulador::Impl::NovaConexao() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = servidor->nextPendingConnection()) {
        // Counts connections accepted since the simulator was made; neither a disconnect nor Parar
        // lowers it.
        ++conexoes;
        // Small writes leave at once instead of being gathered, which matters when a reply is sent
        // in parts.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Creates the empty buffer; Ler ignores a socket that has no entry.
        entradas[socket];
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Ler(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Without this a later socket at the same address could inherit the leftover bytes of this
        // one.
        QObject::connect(socket, &QObject::destroyed, contexto, [this](QObject* o) { entradas.erase(o); });
    }
}

// Frames are cut out of the stream by their MBAP length: a frame split over several reads
// waits for the rest, several frames in one read are handled in order.
void Simulador::Impl::Ler(QTcpSocket* socket) {
    auto it = entradas.find(socket);
    if (it == entradas.end())
        return;
    QByteArray& entrada = it->second;
    entrada.append(socket->readAll());
    while (entrada.size() >= 6) {
        // The length counts what follows the first 6 bytes: 00 06 means a frame of 12 bytes in
        // all.
        const int comprimento = (static_cast<uint8_t>(entrada[4]) << 8) | static_cast<uint8_t>(entrada[5]);
        // The lower bound also ensures that unit [6] and function [7] exist, which the code after
        // this reads unchecked.
        if (comprimento < 2 || comprimento > kMaiorComprimento) {
            entrada.clear();
            socket->abort();
            return;
        }
        if (entrada.size() < 6 + comprimento)
            return;
        const QByteArray quadro = entrada.left(6 + comprimento);
        // Taken out before it is handled, so the buffer already starts at the next frame when
        // Tratar returns.
        entrada.remove(0, 6 + comprimento);
        if (!Tratar(socket, quadro))
            return;   // `entrada` may be gone with the connection
    }
}

void Simulador::Impl::Anotar(const QByteArray& quadro) {
    const RequisicaoRegistrada r = Registrar(quadro);
    std::function<void(const RequisicaoRegistrada&)> obs;
    {
        QMutexLocker trava(&mutex);
        log.append(r);
        // Copied so that it runs without the lock: it may read the log, where this request already
        // is, or arm a fault. It runs on the server's thread, and while it does, no connection is
        // served.
        obs = observador;
    }
    if (obs)
        obs(r);
    aviso.Avisar();
}

void Simulador::Impl::Reteve() {
    // Counted before the notice, so a waiter woken by it sees the new number.
    ++retidasPendentes;
    aviso.Avisar();
}

Simulador::Impl::FalhaDaVez Simulador::Impl::TomarFalha(const QByteArray& quadro) {
    // Checking the fault and using up one of its times happen under the same lock, so a test
    // arming another fault cannot come between them.
    QMutexLocker trava(&mutex);
    FalhaDaVez f;
    if (!FalhaCabe(quadro))
        return f;
    f.falha = falha;
    f.parametro = parametro;
    // With 2 times, the first matching request leaves 1 and the second disarms the fault, though f
    // still carries it for that request. A negative count is never touched.
    if (vezes > 0 && --vezes == 0)
        falha = Falha::Nenhuma;
    return f;
}

// Every limit that was set must hold. It only looks and uses nothing up, so DeixaSemResposta can
// ask as well.
bool Simulador::Impl::FalhaCabe(const QByteArray& quadro) const {
    const uint8_t funcao = static_cast<uint8_t>(quadro[7]);
    if (falha == Falha::Nenhuma || vezes == 0)
        return false;
    if (funcaoFalha != 0 && funcaoFalha != funcao)
        return false;
    if (enderecoFalha >= 0) {
        // Single writes touch their address; reads and multiple writes the range they name.
        const RequisicaoRegistrada r = Registrar(quadro);
        const bool unico = funcao == 5 || funcao == 6;
        // A read of 10 from address 100 ends at 109: a fault on 109 hits it, one on 110 does not.
        const int ultimo = r.endereco + (unico ? 1 : r.quantidade) - 1;
        const bool temEndereco = unico || funcao == 1 || funcao == 2 || funcao == 3 || funcao == 4 ||
                                 funcao == 15 || funcao == 16;
        // A function without an address never meets a fault limited to one.
        if (!temEndereco || enderecoFalha < r.endereco || enderecoFalha > ultimo)
            return false;
    }
    if (arquivoFalha >= 0) {
        // The first sub-request of a function-20 read: file at [10..11], record at [12..13].
        const auto be16 = [&quadro](int i) {
            return static_cast<uint8_t>(quadro[i]) << 8 | static_cast<uint8_t>(quadro[i + 1]);
        };
        if (!registrosFalha.isEmpty()) {
            // 0x64: file at [10], start record at [11..12].
            const bool bloco = funcao == 0x64 && quadro.size() >= 13;
            const bool vinte = funcao == 20 && quadro.size() >= 14;
            // A request that is neither kind, or is too short, gets -1, which cannot equal the
            // file, known here to be 0 or more.
            const int arquivo = bloco ? static_cast<uint8_t>(quadro[10]) : vinte ? be16(10) : -1;
            const int registro = bloco ? be16(11) : vinte ? be16(12) : -1;
            if (arquivo != arquivoFalha || !registrosFalha.contains(registro))
                return false;
        } else if (funcao != 20 || quadro.size() < 14 || be16(10) != arquivoFalha || be16(12) != registroFalha) {
            return false;
        }
    }
    // A fault that shortens the register count passes over functions whose replies have none, and
    // so is not used up on them.
    return falha != Falha::MenosRegistros || DispositivoSimulado::TemContagemRegistros(funcao);
}

// Order matters here: the fault is chosen first, then the device acts, then the request is logged,
// and only then does a reply leave. A client that has its reply therefore finds the request in the
// log.
bool Simulador::Impl::Tratar(QTcpSocket* socket, const QByteArray& quadro) {
    const int responde = dispositivo.UnidadeQueResponde(quadro);
    // Frames that get no reply leave before TomarFalha, so they use up no fault.
    if (responde < 0) {
        dispositivo.Processar(quadro);   // broadcasts and 0x42 act without a reply
        Anotar(quadro);
        return true;
    }

    const FalhaDaVez f = TomarFalha(quadro);
    // These three faults return before Processar: the request is logged, but a write among them
    // does not change the device.
    switch (f.falha) {
    case Falha::Silencio:
        Anotar(quadro);
        return true;
    case Falha::Derrubar:
        Anotar(quadro);
        socket->abort();
        return false;
    case Falha::Excecao:
        Anotar(quadro);
        Responder(socket, DispositivoSimulado::RespostaExcecao(quadro, static_cast<uint8_t>(responde),
                                                               static_cast<uint8_t>(f.parametro)));
        return true;
    default:
        break;
    }

    // The remaining faults spoil only the reply; the device has carried out the request. It is
    // logged afterwards, so whoever sees a write in the log can already read its effect.
    const std::optional<QByteArray> processada = dispositivo.Processar(quadro);
    Anotar(quadro);
    if (!processada)
        return true;
    QByteArray resposta = *processada;

    switch (f.falha) {
    case Falha::MenosRegistros:
        resposta = DispositivoSimulado::ComMenosRegistros(resposta, f.parametro > 0 ? f.parametro : 1);
        break;
    case Falha::UnidadeErrada:
        // Unit 1 answers as 2; 255 wraps round to 0.
        resposta[6] = static_cast<char>(static_cast<uint8_t>(resposta[6]) + 1);
        break;
    case Falha::Lixo: {
        // Garbage of the reply's own length, from the generator seeded with the fault.
        QMutexLocker trava(&mutex);
        // Every byte is replaced, the header with its length field included.
        for (char& c : resposta)
            c = static_cast<char>(lixo.bounded(256));
        break;
    }
    case Falha::Cortado:
        // Without a parameter, half is sent: 12 bytes of a 25-byte reply. A parameter longer than
        // the reply cuts nothing.
        resposta.truncate(f.parametro > 0 ? std::min<int>(f.parametro, resposta.size()) : resposta.size() / 2);
        break;
    case Falha::AtrasoForaDeOrdem: {
        QPointer<QTcpSocket> alvo(socket);
        // Written straight to the socket, past Responder, so replies to later requests can
        // overtake it. The socket is the timer's context, so a connection that has gone gets
        // nothing.
        QTimer::singleShot(std::max(0, f.parametro), Qt::PreciseTimer, socket, [alvo, resposta] {
            if (alvo && alvo->state() == QAbstractSocket::ConnectedState)
                alvo->write(resposta);
        });
        return true;
    }
    // Held apart from the ordered queue: replies to later requests still go out ahead of it.
    case Falha::Reter:
        retidas.emplace_back(QPointer<QTcpSocket>(socket), resposta);
        Reteve();
        return true;
    case Falha::ReterEmOrdem:
        // Once this queue has an entry, Responder puts every later reply behind it.
        emOrdem.emplace_back(QPointer<QTcpSocket>(socket), resposta);
        Reteve();
        return true;
    case Falha::Partido: {
        // With parameter 5, a 13-byte reply sends 5 bytes now and holds 8 until LiberarRetida.
        // With 0 the whole reply is held.
        const int agora = std::clamp(f.parametro, 0, static_cast<int>(resposta.size()));
        Responder(socket, resposta.left(agora));
        retidas.emplace_back(QPointer<QTcpSocket>(socket), resposta.mid(agora));
        Reteve();
        return true;
    }
    case Falha::Inundar:
        Responder(socket, resposta);
        // The proper reply goes first, then blocks of copies of about 16 KB: a 25-byte reply is
        // repeated 655 times, 16375 bytes. A reply above that size goes once per block.
        Inundar(socket, resposta.repeated(std::max<qsizetype>(1, 16 * 1024 / resposta.size())), f.parametro, true);
        return true;
    case Falha::Gotejar:
        Responder(socket, resposta);
        // A single copy each millisecond, not driven by the client's reading.
        Inundar(socket, resposta, f.parametro, false);
        return true;
    default:
        break;
    }
    Responder(socket, resposta);
    return true;
}

// Replies leave in the order the device produced them: behind a reply held in order, they
// wait too.
void Simulador::Impl::Responder(QTcpSocket* socket, const QByteArray& resposta) {
    // The queue covers all connections, so a reply held on one delays the others too.
    // LiberarRetida or Parar empties it.
    if (emOrdem.empty())
        socket->write(resposta);
    else
        emOrdem.emplace_back(QPointer<QTcpSocket>(socket), resposta);
}

// `porVez` on that connection for `ms` ms, while it stays open: every millisecond and, for a
// burst, also whenever the kernel took what was queued (as fast as the client reads). One
// more goes when the time is up, so the copies last the whole time even when this thread was
// held back before the end.
void Simulador::Impl::Inundar(QTcpSocket* socket, const QByteArray& porVez, int ms, bool rajada) {
    auto* relogio = new QTimer(socket);   // goes with the connection
    relogio->setTimerType(Qt::PreciseTimer);
    relogio->setInterval(1);
    QElapsedTimer desde;
    desde.start();
    const auto encher = [socket, relogio, porVez, desde, ms] {
        // After the stop, bytesWritten can still arrive until the timer is deleted; this keeps it
        // from writing more.
        if (!relogio->isActive())
            return;
        const bool conectado = socket->state() == QAbstractSocket::ConnectedState;
        const bool fim = desde.hasExpired(ms);
        // The limit is checked before writing, so the queue may exceed it by one block. The last
        // copy ignores the limit, so that it goes out even to a client that is not reading.
        if (conectado && (fim || socket->bytesToWrite() < kMaiorFilaInundacao))
            socket->write(porVez);
        if (fim || !conectado) {
            relogio->stop();
            relogio->deleteLater();
        }
    };
    QObject::connect(relogio, &QTimer::timeout, relogio, encher);
    // Each write that drains calls for the next, so the burst runs at the client's pace and not at
    // the timer's.
    if (rajada)
        QObject::connect(socket, &QIODevice::bytesWritten, relogio, encher);
    relogio->start();
}

// From here to RecusarBlocos the calls go straight to the simulated device on the caller's thread,
// before Iniciar and after Parar alike. The mutex here guards the fault, log and observer, and is
// not taken.
void Simulador::AdicionarUnidade(uint8_t id, uint32_t serie) { d->dispositivo.AdicionarUnidade(id, serie); }
void Simulador::RemoverUnidade(uint8_t id) { d->dispositivo.RemoverUnidade(id); }
uint8_t Simulador::IdPorSerie(uint32_t serie) const { return d->dispositivo.IdPorSerie(serie); }

void Simulador::DefinirHolding(uint8_t unidade, int registro, uint16_t valor) {
    d->dispositivo.DefinirHolding(unidade, registro, valor);
}
void Simulador::DefinirHoldingBytes(uint8_t unidade, int registro, const QByteArray& bytes) {
    d->dispositivo.DefinirHoldingBytes(unidade, registro, bytes);
}
uint16_t Simulador::Holding(uint8_t unidade, int registro) const { return d->dispositivo.Holding(unidade, registro); }
void Simulador::DefinirInput(uint8_t unidade, int registro, uint16_t valor) {
    d->dispositivo.DefinirInput(unidade, registro, valor);
}
void Simulador::DefinirInputBytes(uint8_t unidade, int registro, const QByteArray& bytes) {
    d->dispositivo.DefinirInputBytes(unidade, registro, bytes);
}
uint16_t Simulador::Input(uint8_t unidade, int registro) const { return d->dispositivo.Input(unidade, registro); }
void Simulador::DefinirCoil(uint8_t unidade, int coil, bool valor) { d->dispositivo.DefinirCoil(unidade, coil, valor); }
bool Simulador::Coil(uint8_t unidade, int coil) const { return d->dispositivo.Coil(unidade, coil); }
void Simulador::DefinirDiscreta(uint8_t unidade, int entrada, bool valor) {
    d->dispositivo.DefinirDiscreta(unidade, entrada, valor);
}
void Simulador::DefinirStatusExcecao(uint8_t unidade, uint8_t status) {
    d->dispositivo.DefinirStatusExcecao(unidade, status);
}
void Simulador::DefinirSlaveId(uint8_t unidade, const QByteArray& dados) { d->dispositivo.DefinirSlaveId(unidade, dados); }
void Simulador::DefinirRegistroArquivo(uint8_t unidade, uint16_t arquivo, uint16_t registro, const QByteArray& dados) {
    d->dispositivo.DefinirRegistroArquivo(unidade, arquivo, registro, dados);
}
void Simulador::DefinirRegistroInteiro(uint8_t unidade, uint16_t arquivo, uint16_t registro, const QByteArray& dados) {
    d->dispositivo.DefinirRegistroInteiro(unidade, arquivo, registro, dados);
}
void Simulador::DefinirInputInteiro(uint8_t unidade, int registro, const QByteArray& dados) {
    d->dispositivo.DefinirInputInteiro(unidade, registro, dados);
}
void Simulador::DefinirBloco(uint8_t unidade, uint8_t referencia, uint8_t arquivo, const QByteArray& valores) {
    d->dispositivo.DefinirBloco(unidade, referencia, arquivo, valores);
}
void Simulador::DefinirBlocoInteiro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                                    const QByteArray& dados) {
    d->dispositivo.DefinirBlocoInteiro(unidade, referencia, arquivo, registro, dados);
}
void Simulador::DefinirBlocoDoRegistro(uint8_t unidade, uint8_t referencia, uint8_t arquivo, uint16_t registro,
                                       uint8_t bloco, const QByteArray& dados) {
    d->dispositivo.DefinirBlocoDoRegistro(unidade, referencia, arquivo, registro, bloco, dados);
}
void Simulador::DefinirIdentificacao(uint8_t unidade, const QByteArray& dados) {
    d->dispositivo.DefinirIdentificacao(unidade, dados);
}
void Simulador::DefinirPartidas(uint8_t unidade, uint16_t partidas) { d->dispositivo.DefinirPartidas(unidade, partidas); }
void Simulador::DefinirParametro(uint8_t unidade, uint8_t item, const QByteArray& dados) {
    d->dispositivo.DefinirParametro(unidade, item, dados);
}
QByteArray Simulador::BlocoRecebido(uint8_t seletor) const { return d->dispositivo.BlocoRecebido(seletor); }
void Simulador::RecusarBlocos(int quantidade) { d->dispositivo.RecusarBlocos(quantidade); }

void Simulador::DefinirFalha(Falha falha, int parametro, int vezes, uint8_t funcao) {
    QMutexLocker trava(&d->mutex);
    // Zero times disarms; a negative number keeps the fault until it is replaced or cleared.
    d->falha = vezes == 0 ? Falha::Nenhuma : falha;
    d->parametro = parametro;
    d->vezes = vezes;
    d->funcaoFalha = funcao;
    // Limits left by an earlier fault are dropped, so this one applies to any address, file and
    // record unless the caller narrows it afterwards.
    d->enderecoFalha = -1;
    d->arquivoFalha = d->registroFalha = -1;
    d->registrosFalha.clear();
    // Garbage is drawn from a generator seeded here, so one seed gives one byte sequence.
    d->lixo.seed(static_cast<quint32>(parametro));
}

void Simulador::DefinirFalhaNoEndereco(Falha falha, int parametro, int vezes, uint8_t funcao, int numero) {
    // Comes first because it resets the limits, and before the lock below because it takes the
    // same mutex, which is not recursive.
    DefinirFalha(falha, parametro, vezes, funcao);
    // The traditional numbering of what the function reaches, down to the protocol address.
    int base = 1;
    // With function 3, number 40011 becomes address 10; with function 4, 30001 becomes 0. Coil
    // functions and 0 (any function) count from 1.
    switch (funcao) {
    case 2: base = 10001; break;
    case 4: base = 30001; break;
    case 3: case 6: case 16: base = 40001; break;
    default: break;
    }
    QMutexLocker trava(&d->mutex);
    // A number below the base is held at 0, since a negative address would mean any address.
    d->enderecoFalha = std::max(0, numero - base);
}

void Simulador::DefinirFalhaNoRegistroArquivo(Falha falha, int parametro, int vezes, uint16_t arquivo,
                                               uint16_t registro) {
    // Function 20 is fixed here, as the file and record are looked for at that request's offsets.
    DefinirFalha(falha, parametro, vezes, 20);
    QMutexLocker trava(&d->mutex);
    d->arquivoFalha = arquivo;
    d->registroFalha = registro;
}

void Simulador::DefinirFalhaNosRegistros(Falha falha, int parametro, uint8_t funcao, uint16_t arquivo,
                                         const QList<int>& registros) {
    // No limit of times: it hits each listed record on every attempt, retries included, until it
    // is replaced or cleared. With an empty list it hits nothing, because the single record stays
    // at -1.
    DefinirFalha(falha, parametro, -1, funcao);
    QMutexLocker trava(&d->mutex);
    d->arquivoFalha = arquivo;
    d->registrosFalha = registros;
}

// Only future requests are affected: replies already held stay held until LiberarRetida.
void Simulador::LimparFalha() {
    QMutexLocker trava(&d->mutex);
    d->falha = Falha::Nenhuma;
    d->vezes = 0;
    d->funcaoFalha = 0;
    d->enderecoFalha = -1;
    d->arquivoFalha = d->registroFalha = -1;
    d->registrosFalha.clear();
}

void Simulador::LiberarRetida() {
    if (!d->thread)
        return;
    Impl* impl = d.get();
    // The queues belong to the server's thread. As the call blocks, the replies have been handed
    // to their sockets when it returns.
    QMetaObject::invokeMethod(d->contexto, [impl] {
        // Replies whose connection has closed are dropped. Emptying the ordered queue also lets
        // Responder write directly again; the fault itself stays armed if it has times left.
        const auto enviar = [](auto& fila) {
            for (auto& [socket, resposta] : fila)
                if (socket && socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(resposta);
            fila.clear();
        };
        enviar(impl->retidas);
        enviar(impl->emOrdem);
        impl->retidasPendentes = 0;
    }, Qt::BlockingQueuedConnection);
}

// Counts the replies a fault held, not those that merely queued behind one.
int Simulador::Retidas() const { return d->retidasPendentes; }

QList<RequisicaoRegistrada> Simulador::Requisicoes() const {
    QMutexLocker trava(&d->mutex);
    return d->log;
}

int Simulador::QuantidadeRequisicoes() const {
    QMutexLocker trava(&d->mutex);
    return static_cast<int>(d->log.size());
}

void Simulador::LimparRequisicoes() {
    QMutexLocker trava(&d->mutex);
    d->log.clear();
}

bool Simulador::EsperarRequisicoes(int n, int timeoutMs) const {
    // Counts from the last LimparRequisicoes, so requests that came before the call count too.
    return d->aviso.Esperar([this, n] { return QuantidadeRequisicoes() >= n; }, timeoutMs);
}

int Simulador::Conexoes() const { return d->conexoes; }

bool Simulador::DeixaSemResposta(const QByteArray& quadro) {
    // Tells beforehand whether a frame would go unanswered, either because no unit replies to it
    // or because the armed fault silences it. Nothing is used up by asking.
    if (d->dispositivo.UnidadeQueResponde(quadro) < 0)
        return true;
    QMutexLocker trava(&d->mutex);
    return d->falha == Falha::Silencio && d->FalhaCabe(quadro);
}

void Simulador::ReiniciarConexoes() {
    if (!d->thread)
        return;
    Impl* impl = d.get();
    // Breaks the open connections but leaves the server listening, so a client can connect again
    // at once on the same port.
    QMetaObject::invokeMethod(d->contexto, [impl] {
        if (!impl->servidor)
            return;
        for (QTcpSocket* socket : impl->servidor->findChildren<QTcpSocket*>()) {
            // A zero linger makes the close a reset instead of an orderly end.
            const linger zero{1, 0};
            // Must come before abort(), after which the socket has no descriptor to set the option
            // on.
            setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &zero, sizeof zero);
            socket->abort();
        }
    }, Qt::BlockingQueuedConnection);
}

DispositivoSimulado& Simulador::Dispositivo() { return d->dispositivo; }

void Simulador::AoReceber(std::function<void(const RequisicaoRegistrada&)> observador) {
    // Replaces the earlier observer from the next request on; a call already under way finishes
    // with its copy.
    QMutexLocker trava(&d->mutex);
    d->observador = std::move(observador);
}

void QuandoRetida(Simulador& sim, std::function<void()> acao) {
    // The action runs on the thread that set the hook, not on the server's, so it may call
    // LiberarRetida. Naming the simulator as owner ends the hook with it.
    Quando([&sim] { return sim.Retidas() > 0; }, std::move(acao), &sim);
}

} // namespace teste
