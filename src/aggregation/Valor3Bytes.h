// The three-byte values of the aggregation memory's records: the three upper bytes of a
// float32, scaled by the value's position in the record on the current device.
#pragma once

#include <cstdint>
#include <optional>

// `coluna`: position of the value in the record's value list, 0-based across all blocks;
// `bytes`: the three bytes as received (bits 8-15, 16-23 and 24-31 of the float). Infinity
// and NaN patterns give 0. Empty when the ×100 scale overflows the float range: the caller
// shows or stores that apart from any value. Scaled by ModeloAtual and VersaoAtual.
std::optional<float> DecodificaValor3Bytes(int coluna, const uint8_t* bytes);

// The factor of a position on a device: 0.01, 100 or 1.
double EscalaValor3Bytes(int modelo, int versao, int coluna);
