/*
 * Runs a loopback UDP socket on a thread of its own and answers each datagram with what the
 * handler returns. Iniciar and Parar create and destroy the socket on that thread through blocking
 * calls, so neither may be called from the handler. The handler and the list of received datagrams
 * are shared with the test's thread under a mutex, and a notice wakes whoever waits for a count.
 */
#include "support/RespondedorUdp.h"

#include "support/AvisoEntreThreads.h"
#include "support/Simulador.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <atomic>

namespace teste {

struct RespondedorUdp::Impl {
    QString endereco;
    uint16_t portaPedida = 0;
    std::atomic<uint16_t> porta{0};
    QThread* thread = nullptr;
    QObject* contexto = nullptr;   // lives on the responder's thread
    QUdpSocket* socket = nullptr;  // used only on that thread

    mutable QMutex mutex;
    Tratador tratador;
    QList<QByteArray> recebidos;
    mutable AvisoEntreThreads aviso;

    void Ler();
};

RespondedorUdp::RespondedorUdp(Tratador tratador, uint16_t porta, const QString& endereco)
    : d(std::make_unique<Impl>()) {
    d->tratador = std::move(tratador);
    d->portaPedida = porta;
    d->endereco = endereco;
}

RespondedorUdp::~RespondedorUdp() { Parar(); }

bool RespondedorUdp::Iniciar() {
    if (d->thread)
        return true;
    // Nothing but loopback: an answer must never reach a real network.
    if (!Simulador::EnderecoPermitido(d->endereco)) {
        qWarning("respondedor UDP: endereço %s recusado (só 127.0.0.0/8)", qPrintable(d->endereco));
        return false;
    }
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("respondedor-udp"));
    d->contexto = new QObject;
    d->contexto->moveToThread(d->thread);
    // The context object belongs to the thread, so it is deleted as the thread finishes and not by
    // Parar.
    QObject::connect(d->thread, &QThread::finished, d->contexto, &QObject::deleteLater);
    d->thread->start();

    bool ok = false;
    Impl* impl = d.get();
    // Blocking, so ok and the port are settled when the call returns, and the reference to the
    // local ok stays valid while the lambda runs.
    QMetaObject::invokeMethod(d->contexto, [impl, &ok] {
        impl->socket = new QUdpSocket(impl->contexto);
        // Exclusive: a port another socket holds is busy, never silently shared with it.
        ok = impl->socket->bind(QHostAddress(impl->endereco), impl->portaPedida, QUdpSocket::DontShareAddress);
        if (!ok) {
            qWarning("respondedor UDP: %s", qPrintable(impl->socket->errorString()));
            return;
        }
        impl->porta = impl->socket->localPort();
        QObject::connect(impl->socket, &QUdpSocket::readyRead, impl->socket, [impl] { impl->Ler(); });
    }, Qt::BlockingQueuedConnection);
    // Takes the thread down again after a failed bind, so that a later Iniciar tries afresh
    // instead of returning true at once.
    if (!ok)
        Parar();
    return ok;
}

void RespondedorUdp::Parar() {
    if (!d->thread)
        return;
    Impl* impl = d.get();
    // The socket is deleted on the thread it lives on, and before quit(), while an event loop is
    // still there to run the call.
    QMetaObject::invokeMethod(d->contexto, [impl] {
        delete impl->socket;
        impl->socket = nullptr;
    }, Qt::BlockingQueuedConnection);
    d->thread->quit();
    d->thread->wait();
    delete d->thread;
    d->thread = nullptr;
    d->contexto = nullptr;   // deleted on the thread's way out
    d->porta = 0;
}

void RespondedorUdp::Impl::Ler() {
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagrama = socket->receiveDatagram();
        if (!datagrama.isValid())
            continue;
        // The handler is copied and then called without the lock, so it may itself read the list
        // or set another handler.
        Tratador t;
        {
            QMutexLocker trava(&mutex);
            t = tratador;
        }
        // Bound to loopback, only loopback senders reach it; answers go nowhere else.
        if (t && datagrama.senderAddress().isLoopback())
            for (const QByteArray& resposta : t(datagrama.data()))
                socket->writeDatagram(resposta, datagrama.senderAddress(),
                                      static_cast<quint16>(datagrama.senderPort()));
        // Recorded after the answers left, so a test that sees it can read them at once.
        {
            QMutexLocker trava(&mutex);
            recebidos.append(datagrama.data());
        }
        aviso.Avisar();
    }
}

QString RespondedorUdp::Endereco() const { return d->endereco; }
uint16_t RespondedorUdp::Porta() const { return d->porta; }

void RespondedorUdp::DefinirTratador(Tratador tratador) {
    // Takes effect from the next datagram; one being answered finishes with its own copy.
    QMutexLocker trava(&d->mutex);
    d->tratador = std::move(tratador);
}

QList<QByteArray> RespondedorUdp::Recebidos() const {
    QMutexLocker trava(&d->mutex);
    return d->recebidos;
}

int RespondedorUdp::QuantidadeRecebidos() const {
    QMutexLocker trava(&d->mutex);
    return static_cast<int>(d->recebidos.size());
}

void RespondedorUdp::LimparRecebidos() {
    QMutexLocker trava(&d->mutex);
    d->recebidos.clear();
}

bool RespondedorUdp::EsperarDatagramas(int n, int timeoutMs) const {
    // Counts from the last LimparRecebidos, not from the moment of the call.
    return d->aviso.Esperar([this, n] { return QuantidadeRecebidos() >= n; }, timeoutMs);
}

} // namespace teste
