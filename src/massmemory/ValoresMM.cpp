/*
 * Turns packed mass-memory bytes into time stamps, comparison keys, scaled floats and display
 * text. EstampaMM unpacks five bytes into two-digit decimal fields still held as nibbles, then
 * derives both texts, the time and the key from that one structure. The value decoders assemble
 * little-endian float bits, reject a flag pattern before any arithmetic, and then scale by channel
 * code. An empty optional means there is no usable number. Only Valor3BytesMM leaves state behind,
 * in UltimoValorBrutoMM.
 */
#include "massmemory/ValoresMM.h"

#include "core/Geral.h"
#include "platform/Estado.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

uint8_t UltimoValorBrutoMM[3] = {};

namespace {

plataforma::RegistroReset reset([] { std::fill(std::begin(UltimoValorBrutoMM), std::end(UltimoValorBrutoMM), 0); });

// Erro means a nibble above 9, so not a decimal number at all; Invalido is a proper number outside
// its range.
enum class Campo { Ok, Invalido, Erro };

// Reads one two-digit field of a stamp text as a decimal number and tests its range.
Campo Testar(uint8_t bcd, int minimo, int maximo) {
    const int alto = bcd >> 4;
    const int baixo = bcd & 0x0F;
    if (alto > 9 || baixo > 9)
        return Campo::Erro;
    const int valor = 10 * alto + baixo;
    return valor < minimo || valor > maximo ? Campo::Invalido : Campo::Ok;
}

struct Teste {
    uint8_t campo;
    int minimo;
    int maximo;
};

QString Texto(uint8_t a, uint8_t b, uint8_t c, QChar separador, const Teste (&testes)[3]) {
    for (const Teste& t : testes) {
        switch (Testar(t.campo, t.minimo, t.maximo)) {
        case Campo::Erro: return QStringLiteral("ERRO");
        case Campo::Invalido: return QStringLiteral(" INVÁLIDO");
        case Campo::Ok: break;
        }
    }
    // Printing in hexadecimal shows the packed digits as they are: 0x31 becomes "31".
    const auto H = [](uint8_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return H(a) + separador + H(b) + separador + H(c);
}

// Matches a signalling NaN: exponent all ones, mantissa nonzero, quiet bit clear. 0x7FA00000
// matches; 0x7FC00000, a quiet NaN, does not. Testing the raw bits matters because float
// operations may quiet the NaN and lose the distinction.
bool Sinalizador(uint32_t bits) {
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0 && (bits & 0x00400000u) == 0;
}

float Float(uint32_t bits) { return std::bit_cast<float>(bits); }

} // namespace

// Hour and day straddle byte borders. Bytes 1 to 3 of C5 C3 91 give minute 0x45, hour 0x20 | 0x03
// = 0x23, day 0x30 | 0x01 = 0x31 and month 0x12.
void DesempacotarDataHoraMM(const uint8_t* p, stDataHoraMM& d) {
    d.Segundo = p[0] & 0x7F;
    d.Minuto = p[1] & 0x7F;
    d.Hora = static_cast<uint8_t>((p[1] & 0x80) >> 2 | (p[2] & 0x1F));
    d.Dia = static_cast<uint8_t>((p[2] & 0xE0) >> 2 | (p[3] & 0x07));
    d.Mes = static_cast<uint8_t>(p[3] >> 3);
    d.Ano = p[4];
}

QString TextoDataMM(const stDataHoraMM& d) {
    // Day 1 to 31, then month 1 to 12, then year 0 to 99; the first failing test decides.
    return Texto(d.Dia, d.Mes, d.Ano, QLatin1Char('/'), {{d.Dia, 1, 31}, {d.Mes, 1, 12}, {d.Ano, 0, 99}});
}

QString TextoHoraMM(const stDataHoraMM& d) {
    // Hour 24 passes the test and is shown as such.
    return Texto(d.Hora, d.Minuto, d.Segundo, QLatin1Char(':'),
                 {{d.Hora, 0, 24}, {d.Minuto, 0, 59}, {d.Segundo, 0, 59}});
}

// Builds month, day, hour and minute as one decimal number: 31 December 23:45 gives 12312345. Year
// and seconds are left out, so stamps a year apart share a key. Only the digits are checked, not
// the ranges.
std::optional<uint32_t> ChaveEstampaMM(const stDataHoraMM& d) {
    uint32_t chave = 0;
    for (const uint8_t par : {d.Mes, d.Dia, d.Hora, d.Minuto}) {
        const uint32_t alto = par >> 4;
        const uint32_t baixo = par & 0x0F;
        if (alto > 9 || baixo > 9)
            return std::nullopt;
        chave = 100 * chave + 10 * alto + baixo;
    }
    return chave;
}

EstampaTextoMM EstampaMM(const uint8_t* p) {
    stDataHoraMM d;
    DesempacotarDataHoraMM(p, d);
    const auto campo = [](uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); };
    return {TextoDataMM(d), TextoHoraMM(d),
            DataParaTempo(campo(d.Ano), campo(d.Mes), campo(d.Dia), campo(d.Hora), campo(d.Minuto), campo(d.Segundo)),
            ChaveEstampaMM(d)};
}

std::optional<float> Valor3BytesMM(uint8_t codigo, const uint8_t* b) {
    // Stored before the flag test, so the raw bytes remain available even when no value is
    // returned.
    UltimoValorBrutoMM[0] = b[0];
    UltimoValorBrutoMM[1] = b[1];
    UltimoValorBrutoMM[2] = b[2];
    // The lowest mantissa byte is not stored and counts as zero: 00 C8 42 becomes 0x42C80000,
    // which is 100.0, or 10.0 for codes 200 to 205.
    const uint32_t bits = uint32_t(b[2]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 8;
    if (Sinalizador(bits))
        return std::nullopt;
    const float valor = Float(bits);
    if (codigo >= 200 && codigo <= 205)
        return static_cast<float>(static_cast<double>(valor) * 0.1);
    return valor;
}

std::optional<float> EscalaCanalMMNG(int32_t codigo, float valor) {
    const double v = valor;
    if ((codigo >= 3000 && codigo <= 3011) || (codigo >= 9100 && codigo <= 9111))
        return static_cast<float>(v * 0.01);
    if (codigo >= 4000 && codigo <= 4478) {
        const double r = v * 100.0;
        // A finite value that leaves float range is dropped, since narrowing it would be
        // undefined; an infinity passes through.
        if (std::isfinite(v) && std::abs(r) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(r);
    }
    if (codigo >= 200 && codigo <= 214) {
        if (std::isnan(v))
            return std::nullopt;
        // Only magnitudes below 1 are multiplied: 0.5 becomes 500, while 1.0 stays 1.0.
        return std::abs(v) < 1.0 ? static_cast<float>(v * 1000.0) : valor;
    }
    return valor;
}

std::optional<float> Valor3BytesMMNG(int32_t codigo, const uint8_t* b) {
    const uint32_t bits = uint32_t(b[2]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 8;
    if (Sinalizador(bits))
        return std::nullopt;
    return EscalaCanalMMNG(codigo, Float(bits));
}

std::optional<float> Valor4BytesMMNG(int32_t codigo, const uint8_t* b) {
    const uint32_t bits = uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    if (Sinalizador(bits))
        return std::nullopt;
    return EscalaCanalMMNG(codigo, Float(bits));
}

QString TextoValorMM(float valor) {
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return QStringLiteral("INF");
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::abs(valor) >= 1e18f) {
        // The general form of the value as the device meant it, with its exponent.
        QString t = QString::number(DecimalDoFloat(valor), 'g', 18).toUpper();
        t.replace(QStringLiteral("E+"), QStringLiteral("E"));
        t.replace(QLatin1Char('.'), local.decimalPoint());
        return t;
    }
    // Half away from zero: a tie at the third decimal is exact in the value's binary expansion.
    const double milesimos = static_cast<double>(valor) * 1000.0;
    // The product is exact in double, so comparing with 0.5 is reliable: 0.0625 gives 62.5, rounds
    // to 63 and prints 0.063.
    if (std::abs(milesimos - std::trunc(milesimos)) == 0.5)
        return local.toString(std::round(milesimos) / 1000.0, 'f', 3);
    return local.toString(static_cast<double>(valor), 'f', 3);
}
