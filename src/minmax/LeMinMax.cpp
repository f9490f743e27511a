// The classic reader: the minima and maxima areas of the older meters into FormMinMax.
#include "core/DispositivoAtual.h"
#include "platform/Eventos.h"
#include "core/Requisicoes.h"
#include "minmax/GrandezasMinMax.h"
#include "minmax/MinMax.h"

#include <QCoreApplication>

namespace {

// Minima from 30403, maxima 300 registers further. The blocks after the neutral current
// exist only on the models with the extended area.
constexpr int kBlocosBasicos = 4;
const BlocoMinMax kBlocos[] = {
    {30417, 12, {"UFN1", "UFN2", "UFN3", "I1", "I2", "I3"}},
    {30403, 4, {"UFN0", "I0"}},
    {30485, 6, {"UFF1", "UFF2", "UFF3"}},
    {30501, 2, {"INeutro"}},
    {30429, 12, {"P1", "P2", "P3", "Q1", "Q2", "Q3"}},
    {30441, 12, {"S1", "S2", "S3", "PF1", "PF2", "PF3"}},
    {30407, 8, {"PF0", "S0", "Q0", "P0"}},
    {30415, 2, {"Freq"}},
    {30601, 6, {"THDU1", "THDU2", "THDU3", "THDI1", "THDI2", "THDI3"}},
};

bool ModeloLido(int m, int v, int fw) {
    return m == 176 || m == 147 || m == 148 || ((m == 145 || m == 146) && ((fw >= 30 && v == 255) || v == 18)) ||
           (m == 152 && v == 255);
}

} // namespace

void LeMinMax() {
    if (!plataforma::Visivel(FormMinMax))
        return;
    plataforma::ProcessarEventos();
    const int m = ModeloAtual;
    const int v = VersaoAtual;
    if (!ModeloLido(m, v, FirmwareAtual)) {
        FormMinMax->close();
        return;
    }
    const bool estendido = m == 147 || m == 148 || (m == 152 && v == 255);
    for (bool maximos : {false, true}) {
        const DestinoMinMax destino{FormMinMax, maximos, true};
        int n = 0;
        for (const BlocoMinMax& b : kBlocos) {
            if (n++ == kBlocosBasicos && !estendido)
                break;
            uint8_t dados[64] = {};
            const int32_t r = LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), b.registro + (maximos ? 300 : 0),
                                                b.quantidade, dados, sizeof dados);
            // A block that did not come keeps its texts; the next one is still read.
            if (r == b.quantidade)
                EscreverBlocoMinMax(destino, b, TipoLigacao, dados);
        }
    }
}
