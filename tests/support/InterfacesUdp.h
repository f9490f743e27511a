// What the devices' Ethernet interfaces answer on UDP, as a handler for teste::RespondedorUdp:
// every interface answers a discovery request with its reply; a set-up request gets the
// module's set-up record; a set-IP gets the acknowledgement (or the refusal the test chose).
// The programming by MAC is taken silently, as real interfaces do.
#pragma once

#include "support/RespondedorUdp.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <cstdint>

namespace teste {

// One interface's discovery reply, field by field.
struct InterfaceUdp {
    uint32_t serie = 0;
    uint8_t modelo = 0;
    uint8_t dhcp = 0;                        // 8: on
    QString mascara = QStringLiteral("255.255.255.0");
    QString gateway = QStringLiteral("127.0.0.254");
    uint8_t unidade = 1;
    QString mac = QStringLiteral("00:11:22:33:44:55");
    QString ipConfigurado = QStringLiteral("127.0.0.1");
    QString mac2 = QStringLiteral("00:11:22:33:44:66");
    int tamanho = 76;                        // bytes actually sent (a longer reply is padded)

    QByteArray Resposta() const;
};

// A module's set-up record (124 bytes): its address, host bits of its mask and gateway.
QByteArray RegistroSetup(const QString& ip, uint8_t bitsHost, const QString& gateway);

class InterfacesUdp {
public:
    void Adicionar(const InterfaceUdp& i);
    void Limpar();   // no interface answers, no set-up record, acknowledgements as new
    void DefinirSetup(const QByteArray& registro);                 // empty: no answer
    void DefinirRespostaProgramacao(const QByteArray& resposta);   // default 00 00 00 FB; empty: none
    QList<QByteArray> Responder(const QByteArray& datagrama);
    RespondedorUdp::Tratador Tratador();

private:
    QMutex mutex_;
    QList<InterfaceUdp> interfaces_;
    QByteArray setup_;
    QByteArray programacao_ = QByteArray::fromHex("000000FB");
};

} // namespace teste
