// Event records as a device stores them, for the event tests.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace teste {

// A float32, least significant byte first.
inline QByteArray FloatEvento(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(bits >> (8 * i)));
    return b;
}

// A sag or swell record: phase byte, start stamp (8 bytes), duration (5 bytes), magnitude.
inline QByteArray RegistroVariacao(uint8_t fase, const QByteArray& estampa, const QByteArray& duracao, float volts) {
    return QByteArray(1, char(fase)) + estampa + duracao + FloatEvento(volts);
}

// An interruption record: start and end stamps (8 bytes each), duration (5 bytes) and the
// record's last, unused byte.
inline QByteArray RegistroInterrupcao(const QByteArray& inicio, const QByteArray& fim, const QByteArray& duracao) {
    return inicio + fim + duracao + QByteArray(1, '\0');
}

} // namespace teste
