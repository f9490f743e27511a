/*
 * Turns values into register bytes and writes them to the device, giving back kFeito or the result
 * that stopped the operation. Single floats, the clock and configuration changes that ask for it
 * are checked by EscreverEVerificar. The percentile, full-scale and unverified configuration
 * writes end with a reconnection once they have succeeded.
 */
#include "programming/EscritaAlteraNG.h"

#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/Requisicoes.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <cstring>

namespace alteracao_ng {

// The number goes through thousandths, which the unit's factor brings to volts: 13.8 kV gives
// 13800 * 1 = 13800 V, and 220 V gives 220000 * 0.001 = 220 V.
float TensaoEmVolts(double numero, Unidade unidade) {
    const auto milesimos = static_cast<float>(numero * 1000.0);
    double fator = 0.001;
    if (unidade == Unidade::kV)
        fator = 1.0;
    else if (unidade == Unidade::MV)
        fator = 1000.0;
    return static_cast<float>(milesimos * fator);
}

float EventoEmPercentual(int centesimos) { return static_cast<float>(centesimos * 0.01); }

std::array<uint8_t, 4> BytesPercentil(int agregacao, int pst) {
    return {static_cast<uint8_t>(agregacao), 0, static_cast<uint8_t>(pst), 0};
}

void DefinirBit(uint8_t& byte, int bit, bool ligado) {
    if (ligado)
        byte = static_cast<uint8_t>(byte | (1u << bit));
    else
        byte = static_cast<uint8_t>(byte & ~(1u << bit));
}

// `de` and `ate` are byte offsets within the 2 * quantidade bytes of `dados`, and the 64-byte
// buffer limits a call to 32 registers. A short reply counts as a mismatch.
int32_t EscreverEVerificar(uint8_t unidade, int registro, int quantidade, const uint8_t* dados, int de, int ate) {
    EscreverRegisters(unidade, registro, quantidade, dados);
    uint8_t lido[64] = {};
    const int32_t r = LerHoldingRegisters(unidade, registro, quantidade, lido, sizeof lido);
    if (r < 0)
        return r;
    if (r < quantidade || std::memcmp(lido + de, dados + de, static_cast<size_t>(ate - de)) != 0)
        return kErroProgramacao;
    return kFeito;
}

int32_t AlterarConfiguracao(uint8_t unidade, int registro, const std::function<void(uint8_t&, uint8_t&)>& alterar,
                            bool verificar, bool* leituraFalhou) {
    uint8_t b[2] = {};
    const int32_t r = LerHoldingRegisters(unidade, registro, 1, b, sizeof b);
    if (leituraFalhou)
        *leituraFalhou = r < 0;
    if (r < 0)
        return r;
    // Bits that `alterar` leaves alone go back as just read, so one setting changes without
    // disturbing its neighbours.
    alterar(b[0], b[1]);
    if (verificar)
        return EscreverEVerificar(unidade, registro, 1, b, 0, 2);
    const int32_t w = EscreverRegisters(unidade, registro, 1, b);
    if (w != kFeito)
        return w;
    ReconectarSocket();
    return kFeito;
}

int32_t GravarPercentil(uint8_t unidade, int agregacao, int pst, bool flicker) {
    const auto b = BytesPercentil(agregacao, pst);
    // Without flicker only the first register is sent, so `pst` has no effect.
    const int32_t r = ReqEscreverRegisters(unidade, 42201, flicker ? 2 : 1, b.data());
    if (r != kFeito)
        return r;
    ReconectarSocket();
    return kFeito;
}

int32_t GravarFundoEscala(uint8_t unidade, float corrente, float tensaoFF, float potenciaKW, float tensaoFN) {
    uint8_t b[16];
    alteracao::FloatLSB(corrente, b);
    alteracao::FloatLSB(tensaoFF, b + 4);
    // The device takes watts: 75 kW goes out as 75000.
    alteracao::FloatLSB(potenciaKW * 1000.0f, b + 8);
    alteracao::FloatLSB(tensaoFN, b + 12);
    int32_t r = EscreverRegisters(unidade, 40061, 4, b);
    if (r != kFeito)
        return r;
    plataforma::Esperar(1000);
    r = EscreverRegisters(unidade, 40065, 4, b + 8);
    if (r != kFeito)
        return r;
    plataforma::Esperar(100);
    uint8_t lido[12] = {};
    // Six registers are 12 bytes, covering the first block and the power; `tensaoFN` is not
    // compared.
    r = LerHoldingRegisters(unidade, 40061, 6, lido, sizeof lido);
    if (r < 0)
        return r;
    if (std::memcmp(lido, b, sizeof lido) != 0)
        return kErroProgramacao;
    // The coil is set only after the read-back has matched, so a failed write returns before
    // reaching it.
    r = EscreverCoil(unidade, 6, 1);
    if (r != kFeito)
        return r;
    ReconectarSocket();
    return kFeito;
}

int32_t GravarFloatVerificado(uint8_t unidade, int registro, float valor) {
    uint8_t b[4];
    alteracao::FloatLSB(valor, b);
    return EscreverEVerificar(unidade, registro, 2, b, 0, 4);
}

int32_t GravarRelogioNG(uint8_t unidade, const QDate& data, const QTime& hora) {
    const ImagemRelogioBytes b = ImagemRelogio(data, hora);
    // A running clock can advance its seconds between the write and the read-back, so the
    // comparison starts at byte 2.
    return EscreverEVerificar(unidade, 42001, 4, b.data(), 2, 8);
}

} // namespace alteracao_ng
