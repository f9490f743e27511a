// Device float values as the tests put them into the simulator's registers.
#pragma once

#include <QByteArray>
#include <cstring>
#include <initializer_list>

namespace {

QByteArray Floats(std::initializer_list<float> valores) {
    QByteArray b;
    for (float v : valores) {
        char c[4];
        std::memcpy(c, &v, 4);   // least significant byte first, as taken without reordering
        b.append(c, 4);
    }
    return b;
}

} // namespace
