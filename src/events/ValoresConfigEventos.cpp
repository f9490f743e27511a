#include "events/ValoresConfigEventos.h"

#include <cmath>
#include <cstring>

namespace {

// The integer part of `valor` (truncated toward zero) as `digitos` digits, zero-padded; empty
// when it has more digits than the field holds.
QString Digitos(double valor, int digitos) {
    if (!(valor > 0.0))
        return QString(digitos, QLatin1Char('0'));
    const double inteiro = std::trunc(valor);
    if (inteiro >= std::pow(10.0, digitos))
        return {};
    return QStringLiteral("%1").arg(static_cast<qint64>(inteiro), digitos, 10, QLatin1Char('0'));
}

} // namespace

TensaoNominalMostrada MostrarTensaoNominal(float volts) {
    TensaoNominalMostrada m;
    float g = volts;
    if (volts >= 0.0f && volts < 1000.0f) {
        g = volts * 1000.0f;
        m.unidade = UnidadeTensao::V;
    } else if (volts >= 1000.0f && volts < 1000000.0f) {
        m.unidade = UnidadeTensao::kV;
    } else if (volts >= 1000000.0f && volts < 1000000000.0f) {
        g = volts * 0.001f;
        m.unidade = UnidadeTensao::MV;
    }
    m.texto = Digitos(std::isfinite(g) ? double(g) : 0.0, 6);
    return m;
}

QString MostrarPercentual(float porCento, int digitos) {
    if (!(porCento >= 0.01f))
        return QString(digitos, QLatin1Char('0'));
    const float centesimos = porCento * 100.0f;
    return Digitos(std::isfinite(centesimos) ? double(centesimos) : 0.0, digitos);
}

float TensaoNominalDigitada(int64_t valor, UnidadeTensao unidade) {
    const float n = static_cast<float>(valor);
    switch (unidade) {
    case UnidadeTensao::V: return n * 0.001f;
    case UnidadeTensao::kV: return n;
    case UnidadeTensao::MV: return n * 1000.0f;
    }
    return n;
}

float PercentualDigitado(int64_t valor) { return static_cast<float>(valor) * 0.01f; }

QByteArray BytesFloatEvento(float valor) {
    uint32_t bits;
    std::memcpy(&bits, &valor, 4);
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(char(bits >> (8 * i)));
    return b;
}

uint8_t ByteFrequenciaReferencia(uint8_t lido, bool sessentaHz, std::optional<bool> deslizante) {
    uint8_t b = sessentaHz ? uint8_t(lido | 0x02) : uint8_t(lido & ~0x02);
    if (deslizante)
        b = *deslizante ? uint8_t(b | 0x08) : uint8_t(b & ~0x08);
    return b;
}
