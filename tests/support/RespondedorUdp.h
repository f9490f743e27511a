// UDP responder for the tests and the simulator command: a socket bound to a loopback
// address (127.0.0.1 unless another is given; ephemeral port unless one is given), on its own
// thread, that hands every datagram to a pluggable handler and sends the
// handler's answers back to the sender. It records what it received. What a device's
// Ethernet interface answers is the handler's business.
#pragma once

#include "support/Espera.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace teste {

class RespondedorUdp {
public:
    // Runs on the responder's thread; each returned datagram goes back to the sender.
    using Tratador = std::function<QList<QByteArray>(const QByteArray& datagrama)>;

    explicit RespondedorUdp(Tratador tratador = {}, uint16_t porta = 0,
                            const QString& endereco = QStringLiteral("127.0.0.1"));
    ~RespondedorUdp();
    RespondedorUdp(const RespondedorUdp&) = delete;
    RespondedorUdp& operator=(const RespondedorUdp&) = delete;

    bool Iniciar();            // binds its address and starts the thread; false when it cannot
                               // (or when the address is not in 127.0.0.0/8)
    void Parar();
    QString Endereco() const;  // "127.0.0.1" unless another was given
    uint16_t Porta() const;    // 0 until started

    void DefinirTratador(Tratador tratador);

    QList<QByteArray> Recebidos() const;
    int QuantidadeRecebidos() const;
    void LimparRecebidos();
    // Waits (processing the caller's events) until n datagrams have arrived in total.
    bool EsperarDatagramas(int n, int timeoutMs = kPrazoEventoMs) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace teste
