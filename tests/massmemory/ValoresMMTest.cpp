// Time stamps, value conversions and the number text of the mass-memory records.
#include "massmemory/ValoresMM.h"
#include "support/AmbienteTeste.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Googletest finds this overload through the namespace of QString, so a failed comparison prints
// readable text. It must be declared before the tests that compare strings.
void PrintTo(const QString& texto, std::ostream* os);

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

TEST(ValoresMM, CarimbosDeTempo) {
    struct Caso {
        uint8_t p[5];
        const char* data;
        const char* hora;
    };
    // The rows fit packed decimal digits: seconds in p[0], minutes in the low seven bits of p[1],
    // year in p[4]. The top bit of p[1] leads the low five of p[2] for the hour; the top three of
    // p[2] lead the low three of p[3] for the day; the rest of p[3] is the month. In the first row
    // 0xD2 is 110 10010 and 0x91 is 10010 001: hour 0x12, day 0x31, month 0x12. Date and time fail
    // separately: second 60 spoils only the time.
    const Caso casos[] = {
        {{0x30, 0x45, 0xD2, 0x91, 0x24}, "31/12/24", "12:45:30"},
        {{0x59, 0xD9, 0xA3, 0x10, 0x99}, "28/02/99", "23:59:59"},
        {{0, 0, 0, 0, 0}, " INVÁLIDO", "00:00:00"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ERRO", "ERRO"},
        // Hour 24 passes; year A0 is no decimal number.
        {{0x00, 0x80, 0x04, 0x09, 0xA0}, "ERRO", "24:00:00"},
        // Day 0 fails before the month (1A) is read.
        {{0x00, 0x00, 0x00, 0xD0, 0x24}, " INVÁLIDO", "00:00:00"},
        {{0x60, 0x00, 0x25, 0x09, 0x24}, "09/01/24", " INVÁLIDO"},
    };
    for (const Caso& c : casos) {
        stDataHoraMM d;
        DesempacotarDataHoraMM(c.p, d);
        EXPECT_EQ(TextoDataMM(d), U(c.data)) << c.data;
        EXPECT_EQ(TextoHoraMM(d), U(c.hora)) << c.hora;
    }
    stDataHoraMM d;
    const uint8_t p[] = {0x30, 0x45, 0xD2, 0x91, 0x24};
    DesempacotarDataHoraMM(p, d);
    // The fields keep the packed digits, so twelve o'clock is 0x12 (18), not 12.
    EXPECT_EQ(d.Hora, 0x12);
    EXPECT_EQ(d.Dia, 0x31);
    EXPECT_EQ(d.Mes, 0x12);
}

// The three upper bytes of a float, least significant first.
struct Tres {
    uint8_t b[3];
};
// Drops the lowest byte: 1234.0f is 0x449A4000 and becomes 40 9A 44. The exact comparisons below
// need inputs whose lowest byte is zero.
Tres De(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return {{uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)}};
}

TEST(ValoresMM, EscalaPorCodigoNG) {
    struct Caso {
        int codigo;
        float entrada;
        float esperado;
    };
    // Code 210 multiplies by 1000 only for small values: 0.25 becomes 250 while 5 stays 5, with
    // either sign.
    const Caso casos[] = {
        {3005, 1234.0f, 12.34f}, {4000, 0.5f, 50.0f},   {210, 0.25f, 250.0f}, {210, -0.25f, -250.0f},
        {210, 5.0f, 5.0f},       {210, -5.0f, -5.0f},   {210, 0.0f, 0.0f},    {9050, 0.5f, 0.5f},
        {9100, 1234.0f, 12.34f}, {74, 1234.0f, 1234.0f}, {5, 0.5f, 0.5f},
    };
    for (const Caso& c : casos) {
        const Tres t = De(c.entrada);
        const std::optional<float> v = Valor3BytesMMNG(c.codigo, t.b);
        ASSERT_TRUE(v) << c.codigo;
        EXPECT_EQ(*v, c.esperado) << c.codigo << " " << c.entrada;
    }
    const uint8_t nanQuieto[] = {0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(Valor3BytesMMNG(210, nanQuieto));
    ASSERT_TRUE(Valor3BytesMMNG(5, nanQuieto));
    EXPECT_TRUE(std::isnan(*Valor3BytesMMNG(5, nanQuieto)));
    // With a zero low byte this is 0x7F800100: exponent all ones, quiet bit clear, so a signalling
    // NaN. Both conversions refuse it even for code 5, which lets the quiet one through.
    const uint8_t sinalizador[] = {0x01, 0x80, 0x7F};
    EXPECT_FALSE(Valor3BytesMMNG(5, sinalizador));
    EXPECT_FALSE(Valor3BytesMM(5, sinalizador));
    // Beyond the single range after × 100.
    const Tres grande = De(3.0e37f);
    // 3.0e37 × 100 is 3.0e39, above the largest float (about 3.4e38), so no value comes back
    // instead of infinity.
    EXPECT_FALSE(Valor3BytesMMNG(4000, grande.b));
    const uint8_t quatro[] = {0x00, 0x00, 0x80, 0x3F};   // 1.0
    EXPECT_EQ(Valor4BytesMMNG(3000, quatro), 0.01f);
}

TEST(ValoresMM, Valor3BytesDosAntigos) {
    const uint8_t um[] = {0x00, 0x80, 0x3F};
    EXPECT_EQ(Valor3BytesMM(200, um), 0.1f);
    EXPECT_EQ(Valor3BytesMM(206, um), 1.0f);
    // The raw bytes are those of the latest call, before any scaling.
    EXPECT_EQ(UltimoValorBrutoMM[0], 0x00);
    EXPECT_EQ(UltimoValorBrutoMM[1], 0x80);
    EXPECT_EQ(UltimoValorBrutoMM[2], 0x3F);
    const uint8_t mil[] = {0x40, 0x9A, 0x44};
    EXPECT_EQ(Valor3BytesMM(2, mil), 1234.0f);
}

class TextoValor : public teste::TesteAmbiente {};

TEST_F(TextoValor, NumeroDaCelula) {
    const uint8_t um[] = {0x00, 0x80, 0x3F};
    {
        // The inner block ends this locale's lifetime before the C locale is fixed below.
        teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
        EXPECT_EQ(TextoValorMM(*Valor3BytesMM(203, um)), QStringLiteral("0,100"));
        EXPECT_EQ(TextoValorMM(1.0e20f), QStringLiteral("1E20"));
        EXPECT_EQ(TextoValorMM(1.5e20f), QStringLiteral("1,5E20"));
        EXPECT_EQ(TextoValorMM(-1.5e20f), QStringLiteral("-1,5E20"));
        EXPECT_EQ(TextoValorMM(123456.0f), QStringLiteral("123456,000"));
        // 0.0625 is exact in binary, so this is a true tie; rounding to even would give 0,062.
        EXPECT_EQ(TextoValorMM(0.0625f), QStringLiteral("0,063"));    // half away from zero
        EXPECT_EQ(TextoValorMM(-0.0625f), QStringLiteral("-0,063"));
        EXPECT_EQ(TextoValorMM(std::numeric_limits<float>::quiet_NaN()), QStringLiteral("NAN"));
        EXPECT_EQ(TextoValorMM(-std::numeric_limits<float>::infinity()), QStringLiteral("INF"));
    }
    teste::LocaleFixo c(QLocale::c());
    EXPECT_EQ(TextoValorMM(*Valor3BytesMM(203, um)), QStringLiteral("0.100"));
    EXPECT_EQ(TextoValorMM(1.5e20f), QStringLiteral("1.5E20"));
}

} // namespace
