// A plain blocking Modbus TCP client for the simulator's own tests: frames go out as given
// and replies come back as raw bytes, so the tests see exactly what the simulator sends.
#pragma once

#include "support/Espera.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <cstdint>

namespace teste {

// Frame from hex text; blanks are only for reading ("00 00 00 00 00 06 01 03 ...").
inline QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }

// Request frame with transaction id 0: MBAP header, unit, function, body.
inline QByteArray Quadro(uint8_t unidade, uint8_t funcao, const QByteArray& corpo = {}) {
    QByteArray q(4, '\0');
    const int comprimento = 2 + static_cast<int>(corpo.size());
    q.append(static_cast<char>(comprimento >> 8));
    q.append(static_cast<char>(comprimento & 0xFF));
    q.append(static_cast<char>(unidade));
    q.append(static_cast<char>(funcao));
    q.append(corpo);
    return q;
}

class ClienteBruto {
public:
    bool Conectar(const QString& endereco, uint16_t porta) {
        socket_.connectToHost(QHostAddress(endereco), porta);
        if (!socket_.waitForConnected(kPrazoEventoMs))
            return false;
        // Requests sent back to back must not wait for the peer's delayed ACK.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }

    void Enviar(const QByteArray& quadro) {
        socket_.write(quadro);
        socket_.waitForBytesWritten(kPrazoEventoMs);
    }

    // One whole reply (6 header bytes + MBAP length); what arrived when time runs out.
    QByteArray Resposta(int timeoutMs = kPrazoEventoMs) {
        QElapsedTimer relogio;
        relogio.start();
        QByteArray r;
        for (;;) {
            const int falta = r.size() < 6
                ? 6 - static_cast<int>(r.size())
                : 6 + ((static_cast<uint8_t>(r[4]) << 8) | static_cast<uint8_t>(r[5])) - static_cast<int>(r.size());
            if (falta <= 0)
                return r;
            if (socket_.bytesAvailable() > 0) {
                r.append(socket_.read(falta));
                continue;
            }
            const int resta = timeoutMs - static_cast<int>(relogio.elapsed());
            if (resta <= 0 || !socket_.waitForReadyRead(resta))
                return r;
        }
    }

    // Exactly n bytes, or what arrived when time runs out.
    QByteArray Bytes(int n, int timeoutMs = kPrazoEventoMs) {
        QElapsedTimer relogio;
        relogio.start();
        QByteArray r;
        while (r.size() < n) {
            if (socket_.bytesAvailable() > 0) {
                r.append(socket_.read(n - r.size()));
                continue;
            }
            const int resta = timeoutMs - static_cast<int>(relogio.elapsed());
            if (resta <= 0 || !socket_.waitForReadyRead(resta))
                break;
        }
        return r;
    }

    QByteArray Trocar(const QByteArray& quadro, int timeoutMs = kPrazoEventoMs) {
        Enviar(quadro);
        return Resposta(timeoutMs);
    }

    // True when nothing (more) arrives within ms.
    bool Silencioso(int ms = 150) { return socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(ms); }

    QTcpSocket& Socket() { return socket_; }

private:
    QTcpSocket socket_;
};

} // namespace teste
