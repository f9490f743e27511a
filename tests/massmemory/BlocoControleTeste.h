// The control block of the file-record mass memories (160, 161 and 176; 146 and 148 at their
// own register) as the tests put it into the simulator.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace teste {

// Block count, channel count, the records stored (32 bits, high byte first) and the block of
// the first record (16 bits, high byte first).
inline QByteArray Controle(int blocos, int canais, int64_t total, int primeiro) {
    QByteArray b;
    b.append(char(blocos)).append(char(canais));
    b.append(char(total >> 24)).append(char(total >> 16)).append(char(total >> 8)).append(char(total));
    b.append(char(primeiro >> 8)).append(char(primeiro));
    return b;
}

} // namespace teste
