// What the percentile and flicker tests put into the simulator's registers.
#pragma once

#include <QByteArray>
#include <cstring>

namespace teste {

// A float32 as the devices send it: least significant byte first.
inline QByteArray BytesFloat(float v) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

} // namespace teste
