/*
 * Converts voltages and percentages between floats and the bare digits of masked fields, in both
 * directions. Showing scales a float and cuts it to a fixed digit count; entering parses the
 * field, scales the whole number back and splits the float into bytes.
 */
#include "events/ValoresConfigEventos.h"

#include <cmath>
#include <cstring>

namespace {

// The integer part of `valor` (truncated toward zero) as `digitos` digits, zero-padded; empty
// when it has more digits than the field holds.
QString Digitos(double valor, int digitos) {
    // The negated test also catches NaN, which would slip past a plain valor <= 0.0.
    if (!(valor > 0.0))
        return QString(digitos, QLatin1Char('0'));
    const double inteiro = std::trunc(valor);
    if (inteiro >= std::pow(10.0, digitos))
        return {};
    return QStringLiteral("%1").arg(static_cast<qint64>(inteiro), digitos, 10, QLatin1Char('0'));
}

} // namespace

// 220 V gives 220000 with V, 13800 V gives 013800 with kV. Negative, NaN or infinite input shows
// zeros, a finite value from 1e9 V an empty text; none of these sets a unit.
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

// Scaled in double and rounded once, so whole values (220.000 V, 90.00 %) travel exact.
float TensaoNominalDigitada(int64_t valor, UnidadeTensao unidade) {
    const double n = static_cast<double>(valor);
    switch (unidade) {
    case UnidadeTensao::V: return static_cast<float>(n * 0.001);
    case UnidadeTensao::kV: return static_cast<float>(n);
    case UnidadeTensao::MV: return static_cast<float>(n * 1000.0);
    }
    return static_cast<float>(n);
}

float PercentualDigitado(int64_t valor) { return static_cast<float>(static_cast<double>(valor) * 0.01); }

// Shifting the bits fixes the order whatever the host's endianness: 1.0f (0x3F800000) becomes 00
// 00 80 3F.
QByteArray BytesFloatEvento(float valor) {
    uint32_t bits;
    std::memcpy(&bits, &valor, 4);
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(char(bits >> (8 * i)));
    return b;
}

// A read 0x01 with 60 Hz and sliding gives 0x0B; without a choice, bit 3 stays as read.
uint8_t ByteFrequenciaReferencia(uint8_t lido, bool sessentaHz, std::optional<bool> deslizante) {
    uint8_t b = sessentaHz ? uint8_t(lido | 0x02) : uint8_t(lido & ~0x02);
    if (deslizante)
        b = *deslizante ? uint8_t(b | 0x08) : uint8_t(b & ~0x08);
    return b;
}

std::optional<int64_t> ValorCampoMascara(const QString& exibido) {
    QString t = exibido;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    t = t.mid(i);
    // Eighteen digits fit an int64_t, so toLongLong below cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

// 013800 with 3 decimals becomes 013.800; 3 digits or fewer come back without a point.
QString TextoCampoMascara(const QString& digitos, int decimais) {
    if (digitos.size() <= decimais)
        return digitos;
    return digitos.left(digitos.size() - decimais) + QLatin1Char('.') + digitos.right(decimais);
}
