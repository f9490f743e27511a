#include "aggregation/Expurgo.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"

#include <cstdint>

bool SuportaExpurgo() {
    uint8_t b[8] = {};
    // The same register on every sub-model, 20 included.
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 40007, 1, b, sizeof b) < 0)
        return false;
    return (b[0] & 0x10) != 0;
}
