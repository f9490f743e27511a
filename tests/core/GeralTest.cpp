/*
 * Checks the general conversion routines: numbers read from device bytes, texts turned into
 * integers, times and decimals, the Modbus CRC, values formatted with metric prefixes, and the
 * error box for request codes. Nearly everything is table-driven: a row holds the input and the
 * expected result, and a loop runs it. Results that depend on process-wide state, the locale or
 * the time zone, are computed while a guard object holds that state fixed, so the guard must be
 * created before the call. The error box tests use the dialog double of the fixture instead.
 */
#include "core/Geral.h"
#include "platform/Dialogos.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Several routines take a float as its raw 32-bit pattern, so the tests convert the value here
// before the call.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The locale with a comma as decimal separator; the C locale is its counterpart with a point.
const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

// Copies bytes one past an aligned start, so every reader runs on an unaligned pointer
// (a reinterpret_cast read would trip the sanitizer).
struct Desalinhado {
    // Room for at most 15 bytes, since copying starts at index 1 and nothing checks the length.
    // Bytes not given stay zero.
    explicit Desalinhado(std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer + 1);
    }
    const uint8_t* p() const { return buffer + 1; }
    // The 8-byte alignment is what guarantees that buffer + 1 is an odd address; without it the
    // offset could land on an aligned one by chance.
    alignas(8) uint8_t buffer[16] = {};
};

} // namespace

// ---- Byte layouts

TEST(GeralBytes, FloatValidoRecusaInfinitosENaN) {
    struct Caso { uint32_t bits; bool valido; };
    // Infinities and NaNs are the patterns with the eight exponent bits all set. The valid rows
    // are the nearest neighbours: both zeros, the largest finite value 0x7F7FFFFF and the smallest
    // denormal 0x00000001.
    const Caso casos[] = {
        {0x00000000u, true},  {0x80000000u, true},  {0x7F7FFFFFu, true},  {0x00000001u, true},
        {0x7F800000u, false}, {0xFF800000u, false}, {0x7FC00000u, false}, {0x7FFFFFFFu, false},
        {0xFF800001u, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FloatValido(c.bits), c.valido) << std::hex << c.bits;
}

// Floats arrive with the lowest byte first: 00 00 C0 3F is 0x3FC00000, or 1.5. The truncated form
// leaves out that lowest byte, which counts as zero: 00 C8 42 is 0x42C80000, or 100. Patterns that
// are no finite number read as 0.
TEST(GeralBytes, LeiturasDeFloat) {
    struct Caso { const char* nome; std::vector<uint8_t> bytes; bool truncado; float esperado; };
    const Caso casos[] = {
        {"1,5", {0x00, 0x00, 0xC0, 0x3F}, false, 1.5f},
        {"-1500", {0x00, 0x80, 0xBB, 0xC4}, false, -1500.0f},
        {"+inf", {0x00, 0x00, 0x80, 0x7F}, false, 0.0f},
        {"NaN", {0xFF, 0xFF, 0xFF, 0x7F}, false, 0.0f},
        {"-inf", {0x00, 0x00, 0x80, 0xFF}, false, 0.0f},
        {"truncado 100", {0x00, 0xC8, 0x42}, true, 100.0f},
        {"truncado -1500", {0x80, 0xBB, 0xC4}, true, -1500.0f},
        {"truncado NaN", {0xFF, 0xFF, 0xFF}, true, 0.0f},
    };
    for (const Caso& c : casos) {
        // The empty list leaves the buffer zeroed. The row's bytes are copied in afterwards
        // because an initializer_list cannot be made from a vector.
        Desalinhado d{};
        std::copy(c.bytes.begin(), c.bytes.end(), d.buffer + 1);
        const float lido = c.truncado ? LerFloatTruncado(d.p()) : LerFloat(d.p());
        EXPECT_EQ(lido, c.esperado) << c.nome;
    }
}

// Widening 13.8f to double gives about 13.80000019; the routine returns 13.8, the short decimal
// that the float stands for. The literal 16777217.0f is already 16777216, as a float has no room
// for 2^24 + 1. NaN and infinity pass through.
TEST(GeralBytes, DecimalDoFloatDaOValorQueODispositivoQuis) {
    const struct {
        float f;
        double esperado;
    } casos[] = {{13.8f, 13.8}, {0.5f, 0.5}, {200.0f, 200.0}, {-0.1f, -0.1}, {1e-7f, 1e-7},
                 {16777217.0f, 16777216.0}, {3.4028235e38f, 3.4028235e38}};
    for (const auto& c : casos)
        EXPECT_EQ(DecimalDoFloat(c.f), c.esperado) << c.f;
    EXPECT_TRUE(std::isnan(DecimalDoFloat(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(DecimalDoFloat(std::numeric_limits<float>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(GeralBytes, Float3IdaEVolta) {
    // The first byte is the whole exponent, and the sign is the top bit of the second. 2.5 is
    // 0x40200000, with exponent 0x80 and mantissa bits 0x20 0x00; setting the sign turns 0x20 into
    // 0xA0.
    EXPECT_EQ(LerFloat3(0x80, 0x20, 0x00), 2.5f);
    EXPECT_EQ(LerFloat3(0x80, 0xA0, 0x00), -2.5f);
    // An exponent of 0xFF, whether NaN or infinity, reads as 0, as with the four-byte floats.
    EXPECT_EQ(LerFloat3(0xFF, 0x20, 0x00), 0.0f);
    EXPECT_EQ(LerFloat3(0xFF, 0x00, 0x00), 0.0f); // infinity
    EXPECT_EQ(LerFloat3(0x89, 0x3B, 0x80), 1500.0f);

    struct Caso { float valor; uint8_t e, m1, m2; };
    const Caso casos[] = {
        {2.5f, 0x80, 0x20, 0x00},
        {-2.5f, 0x80, 0xA0, 0x00},
        {1500.0f, 0x89, 0x3B, 0x80},
        {0.0f, 0x00, 0x00, 0x00},
    };
    for (const Caso& c : casos) {
        // Filled with 0xAA so that the row for 0.0 proves the three bytes are written and not
        // merely left at zero.
        uint8_t out[3] = {0xAA, 0xAA, 0xAA};
        GravarFloat3(Bits(c.valor), out);
        EXPECT_EQ(out[0], c.e) << c.valor;
        EXPECT_EQ(out[1], c.m1) << c.valor;
        EXPECT_EQ(out[2], c.m2) << c.valor;
        EXPECT_EQ(LerFloat3(out[0], out[1], out[2]), c.valor);
    }
    // The lowest mantissa byte is dropped on the way out.
    uint8_t out[3] = {};
    // The byte is cut off, not rounded: rounding 0x3FC000FF to the nearest would give 0x3FC00100.
    GravarFloat3(0x3FC000FFu, out);
    EXPECT_EQ(Bits(LerFloat3(out[0], out[1], out[2])), 0x3FC00000u);
}

TEST(GeralBytes, InteirosEDoubleBigEndian) {
    // The temporary lives until the end of the full expression, so the pointer from p() is valid
    // during the call but must not be kept.
    EXPECT_EQ(LerInt16BE(Desalinhado{0x12, 0x34}.p()), 0x1234);
    // The 16-bit reader returns an unsigned value: FF FE is 65534. A caller that needs a signed
    // number casts it to int16_t, which gives -2.
    EXPECT_EQ(LerInt16BE(Desalinhado{0xFF, 0xFE}.p()), 0xFFFE);
    EXPECT_EQ(static_cast<int16_t>(LerInt16BE(Desalinhado{0xFF, 0xFE}.p())), -2);

    EXPECT_EQ(LerInt32BE(Desalinhado{0x12, 0x34, 0x56, 0x78}.p()), 0x12345678);
    // The top bit is the sign here: 0x80000001 is -2147483647.
    EXPECT_EQ(LerInt32BE(Desalinhado{0x80, 0x00, 0x00, 0x01}.p()), std::numeric_limits<int32_t>::min() + 1);
    EXPECT_EQ(LerInt32BE(Desalinhado{0xFF, 0xFF, 0xFF, 0xFF}.p()), -1);

    EXPECT_EQ(LerDoubleBE(Desalinhado{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}.p()), 1.0);
    EXPECT_EQ(LerDoubleBE(Desalinhado{0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}.p()), -3.141592653589793);
    // Unlike LerFloat, the double reader hands infinity through and does not turn it into 0.
    EXPECT_TRUE(std::isinf(LerDoubleBE(Desalinhado{0x7F, 0xF0, 0, 0, 0, 0, 0, 0}.p())));
}

// ---- Texts and times

TEST(GeralTextos, TextoParaIntComoAtoi) {
    struct Caso { QString texto; int32_t esperado; };
    // Leading white space and one sign are accepted, then ASCII digits up to the first other
    // character. A text without a digit in that place gives 0, as in "- 5" or "+-5". Values beyond
    // the range stop at the int32 limits and do not wrap.
    const Caso casos[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("42"), 42},
        {QStringLiteral("  42x"), 42},
        {QStringLiteral(" \t\n\v\f\r9"), 9},
        {QStringLiteral("\t-17"), -17},
        {QStringLiteral("+8"), 8},
        {QStringLiteral("- 5"), 0},
        {QStringLiteral("+-5"), 0},
        {QStringLiteral("007"), 7},
        {QStringLiteral("12,5"), 12},
        {QStringLiteral("x12"), 0},
        {QStringLiteral("\u0663"), 0}, // a non-ASCII digit is no digit
        {QStringLiteral("2147483647"), std::numeric_limits<int32_t>::max()},
        {QStringLiteral("2147483648"), std::numeric_limits<int32_t>::max()},
        {QStringLiteral("-2147483648"), std::numeric_limits<int32_t>::min()},
        {QStringLiteral("-2147483649"), std::numeric_limits<int32_t>::min()},
        {QStringLiteral("99999999999999999999999"), std::numeric_limits<int32_t>::max()},
        {QStringLiteral("-99999999999999999999999"), std::numeric_limits<int32_t>::min()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoParaInt(c.texto), c.esperado) << c.texto.toStdString();
}

namespace {

using teste::FusoFixo;

// Builds the expected instants independently of the machine's time zone.
int64_t Utc(int ano, int mes, int dia, int h, int m, int s) {
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s), Qt::UTC).toSecsSinceEpoch();
}

} // namespace

TEST(GeralTextos, DataParaTempoEmHoraPadraoLocal) {
    struct Caso {
        const char* tz;
        QString a, me, d, h, mi, s;
        int64_t esperado;
    };
    const QString t00 = QStringLiteral("00");
    // The year text counts from 2000, and fields out of range carry over. In the row " 9x", "3/"
    // and an empty day, the texts read as 9, 3 and 0; day 0 of March 2009 is 28 February. For the
    // zone five hours west, noon in July gives 17:00 UTC, where daylight time would give 16:00.
    // The last two years no longer fit an int once 2000 is added, so the result is -1.
    const Caso casos[] = {
        {"UTC0", "24", "02", "29", "12", "34", "56", Utc(2024, 2, 29, 12, 34, 56)},
        {"UTC0", "00", "01", "01", t00, t00, t00, Utc(2000, 1, 1, 0, 0, 0)},
        // Three hours west of UTC.
        {"<-03>3", "24", "02", "29", "12", "34", "56", Utc(2024, 2, 29, 15, 34, 56)},
        // A zone with daylight saving: summer dates are still taken as standard time.
        {"EST5EDT,M3.2.0,M11.1.0", "15", "07", "01", "12", t00, t00, Utc(2015, 7, 1, 17, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", "15", "01", "15", "12", t00, t00, Utc(2015, 1, 15, 17, 0, 0)},
        // Normalised like mktime: month 13, day 32, hour 24, second 60.
        {"UTC0", "15", "13", "01", t00, t00, t00, Utc(2016, 1, 1, 0, 0, 0)},
        {"UTC0", "15", "01", "32", t00, t00, t00, Utc(2015, 2, 1, 0, 0, 0)},
        {"UTC0", "15", "12", "31", "24", t00, "60", Utc(2016, 1, 1, 0, 1, 0)},
        // Texts go through TextoParaInt.
        {"UTC0", " 9x", "3/", "", "", "", "", Utc(2009, 2, 28, 0, 0, 0)},
        // A year that no int can hold.
        {"UTC0", "99999999999", "01", "01", t00, t00, t00, -1},
        {"UTC0", "2147483600", "01", "01", t00, t00, t00, -1},
    };
    for (const Caso& c : casos) {
        // The conversion uses the local zone of the process, so the row's zone is put in force
        // before the call and only for this pass.
        FusoFixo fuso(c.tz);
        EXPECT_EQ(DataParaTempo(c.a, c.me, c.d, c.h, c.mi, c.s), c.esperado)
            << c.tz << " " << c.a.toStdString() << "-" << c.me.toStdString() << "-" << c.d.toStdString();
    }
}

TEST(GeralTextos, ConverterHoraEventoContaDezMicrossegundos) {
    struct Caso { QString texto; int64_t esperado; };
    // The unit is 10 microseconds, but the fraction is rounded up to whole milliseconds:
    // 01:02:03,4561 is 3723.457 s, or 372345700, while ,4560 stays at 456 ms. Results pass the
    // 32-bit limit between 05:57:54 and 06:00:00, hence int64_t. Fields are not checked for range:
    // 99:99:99,9999 is 362439 s plus a full second.
    const Caso casos[] = {
        {QStringLiteral("01:02:03,4567"), 372345700},
        {QStringLiteral("01:02:03,4560"), 372345600},
        {QStringLiteral("01:02:03,4561"), 372345700},
        {QStringLiteral("00:00:00,0000"), 0},
        {QStringLiteral("00:00:00,0001"), 100},
        {QStringLiteral("05:57:54,0000"), 2147400000},
        {QStringLiteral("06:00:00,0000"), 2160000000},
        {QStringLiteral("23:59:59,9999"), 8640000000},
        {QStringLiteral("99:99:99,9999"), 36244000000},
    };
    for (const Caso& c : casos) {
        // The flag starts at the opposite of the expected value, here and in the malformed cases,
        // so the test fails if the routine leaves it untouched.
        bool ok = false;
        EXPECT_EQ(ConverterHoraEvento(c.texto, &ok), c.esperado) << c.texto.toStdString();
        EXPECT_TRUE(ok) << c.texto.toStdString();
    }

    // Each position that holds a digit must hold one: blanks, signs and letters are refused even
    // where TextoParaInt would accept them. The result is then -1, which no valid time can
    // produce.
    const QString malformados[] = {
        QString(),
        QStringLiteral("01:02:03,456"),   // too short
        QStringLiteral("01:02:0x,4567"),
        QStringLiteral("FF:00:00,0000"),  // a corrupt BCD byte printed in hex
        QStringLiteral(" 1:02:03,4567"),
        QStringLiteral("-1:02:03,4567"),
        QStringLiteral("01:02:03,456 "),
        QStringLiteral("01:02:03,45-7"),
    };
    for (const QString& texto : malformados) {
        bool ok = true;
        EXPECT_EQ(ConverterHoraEvento(texto, &ok), -1) << texto.toStdString();
        EXPECT_FALSE(ok) << texto.toStdString();
    }
    EXPECT_EQ(ConverterHoraEvento(QStringLiteral("ab:cd:ef,ghij")), -1); // no flag asked for
}

TEST(GeralTextos, SeparadoresDecimais) {
    struct Caso { QString texto, normalPt, normalC, pontoPt; };
    // NormalizarDecimal keeps the first separator, written as the locale's own, and drops later
    // ones: "1.234,5" becomes "1,2345" and not 1234,5. DecimalParaPonto only replaces commas by
    // points under the comma locale, so the same text keeps both separators as "1.234.5".
    const Caso casos[] = {
        {"1.234,5", "1,2345", "1.2345", "1.234.5"},
        {"3.5", "3,5", "3.5", "3.5"},
        {"3,5", "3,5", "3.5", "3.5"},
        {"1,2,3", "1,23", "1.23", "1.2.3"},
        {"1.2.3", "1,23", "1.23", "1.2.3"},
        {".5", ",5", ".5", ".5"},
        {"12", "12", "12", "12"},
        {"", "", "", ""},
    };
    for (const Caso& c : casos) {
        {
            // Each locale lives in its own block, so the first guard is gone before the second one
            // is created.
            teste::LocaleFixo locale(kPtBr);
            EXPECT_EQ(NormalizarDecimal(c.texto), c.normalPt) << c.texto.toStdString();
            EXPECT_EQ(DecimalParaPonto(c.texto), c.pontoPt) << c.texto.toStdString();
        }
        {
            teste::LocaleFixo locale(QLocale::c());
            EXPECT_EQ(NormalizarDecimal(c.texto), c.normalC) << c.texto.toStdString();
            // With a point as the locale's decimal separator the text comes back unchanged, commas
            // included.
            EXPECT_EQ(DecimalParaPonto(c.texto), c.texto) << c.texto.toStdString();
        }
    }
}

TEST(GeralTextos, CRC16Modbus) {
    const uint8_t digitos[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x4B37 is the published check value of CRC-16/MODBUS for the digits "123456789" with the
    // start value 0xFFFF.
    EXPECT_EQ(CalculaCRC16(9, digitos, 0xFFFF), 0x4B37);
    // A Modbus frame: read 10 holding registers of unit 1; C5 CD on the wire, low byte first.
    const uint8_t quadro[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    EXPECT_EQ(CalculaCRC16(6, quadro, 0xFFFF), 0xCDC5);
    // The initial value carries a running CRC across chunks.
    EXPECT_EQ(CalculaCRC16(5, digitos + 4, CalculaCRC16(4, digitos, 0xFFFF)), 0x4B37);
    // No bytes leave the running value as it was.
    EXPECT_EQ(CalculaCRC16(0, digitos, 0x1234), 0x1234);
    // 255 bytes, the largest count that fits a byte.
    std::vector<uint8_t> grande(255, 0xA5);
    // The buffer holds equal bytes, so a difference between 255 and 254 shows that the last byte
    // is really counted.
    EXPECT_NE(CalculaCRC16(255, grande.data(), 0xFFFF), CalculaCRC16(254, grande.data(), 0xFFFF));
    // A span longer than 255 bytes is one call, equal to the chain of shorter ones.
    std::vector<uint8_t> longo(301);
    // Multiplying by 37 spreads the values over the byte range, so a skipped or repeated stretch
    // would change the CRC.
    for (size_t i = 0; i < longo.size(); ++i)
        longo[i] = uint8_t(i * 37 + 11);
    EXPECT_EQ(CalculaCRC16(301, longo.data(), 0xFFFF),
              CalculaCRC16(46, longo.data() + 255, CalculaCRC16(255, longo.data(), 0xFFFF)));
    // 45 is 301 modulo 256, the length that would remain if the count were cut to one byte. The
    // result must differ from that one.
    EXPECT_NE(CalculaCRC16(301, longo.data(), 0xFFFF), CalculaCRC16(45, longo.data(), 0xFFFF));
}

// ---- Numbers with metric prefixes

namespace {

// Selects the routine that a table row is meant for. The numeric value also appears in the failure
// label, so a row can be traced back to its routine.
enum class Rotina { Grandeza, Grandeza2Casas, Double, Kilo, SemEscala, Escala };

struct CasoFormato {
    Rotina rotina;
    double valor;   // float routines take it as float32
    QString unidade;
    QString textoPt; // pt_BR; the C locale expects the same text with "." for ","
    QString unidadeMostrada;
};

QString Formatar(const CasoFormato& c, QString& unidade) {
    // Computed for each row, though only the routines that take a bit pattern use it. The
    // narrowing to float is part of what those rows test.
    const uint32_t bits = Bits(static_cast<float>(c.valor));
    switch (c.rotina) {
    case Rotina::Grandeza: return FormatarGrandeza(bits, c.unidade, unidade);
    case Rotina::Grandeza2Casas: return FormatarGrandeza2Casas(bits, c.unidade, unidade);
    case Rotina::Double: return FormatarGrandezaDouble(c.valor, c.unidade, unidade);
    case Rotina::Kilo: return FormatarGrandezaKilo(c.valor, c.unidade, unidade);
    case Rotina::SemEscala: return FormatarGrandezaSemEscala(bits, c.unidade, unidade);
    // FormatarValorEscala takes no unit. It returns the number of the chosen scale as text, "1" to
    // "4", in the same output argument.
    case Rotina::Escala: return FormatarValorEscala(c.valor, unidade);
    }
    // No enumerator reaches this line; each case returns.
    return {};
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// The kilo routine takes values already in thousands. Below a million they stay as they are with
// k, so 999999.5 is kWh; then they are divided by 1000 for M, and from 99999999 by a million for
// G. That is why 99999998 shows as 99999,998 MWh and the next integer as 100,000 GWh.
TEST(GeralFormato, PrefixosEmVirgulaEPonto) {
    using R = Rotina;
    // Magnitudes below 1 are multiplied by 1000 and marked m, zero included, so 0 V shows as mV.
    // Infinity and NaN are shown as zero. Hz and an empty unit are not scaled. The sign plays no
    // part in choosing the prefix: -1500 W is -1,500 kW. The two rows with 1000.5 must stay as a
    // pair, since single and double precision round to different last digits.
    const CasoFormato casos[] = {
        {R::Grandeza, 0.0, "V", "0,000", "mV"},
        {R::Grandeza, -1500.0, "W", "-1,500", "kW"},
        {R::Grandeza, 50.0, "Hz", "50,000", "Hz"},
        {R::Grandeza, 123456.0, "Hz", "123456,000", "Hz"},
        {R::Grandeza, kInf, "V", "0,000", "mV"},
        {R::Grandeza, kNaN, "V", "0,000", "mV"},
        {R::Grandeza, 0.25, "A", "250,000", "mA"},
        {R::Grandeza, -0.5, "A", "-500,000", "mA"},
        {R::Grandeza, 999.5, "V", "999,500", "V"},
        {R::Grandeza, 1000.0, "V", "1,000", "kV"},
        {R::Grandeza, 2.5e6, "W", "2,500", "MW"},
        {R::Grandeza, -1e9, "VA", "-1,000", "GVA"},
        {R::Grandeza, 1234.5, "", "1234,500", ""},
        // Scaled in single precision: 1000.5f * 0.001f rounds up to 1.0005001.
        {R::Grandeza, 1000.5, "W", "1,001", "kW"},
        {R::Grandeza2Casas, -1500.0, "W", "-1,50", "kW"},
        {R::Grandeza2Casas, 0.125, "A", "125,00", "mA"},
        {R::Grandeza2Casas, 250000.0, "VAr", "250,00", "kVAr"},
        {R::Double, 0.0, "V", "0,000", "mV"},
        {R::Double, -2.5e9, "W", "-2,500", "GW"},
        {R::Double, 59.987, "Hz", "59,987", "Hz"},
        {R::Double, 0.0125, "A", "12,500", "mA"},
        // In double precision 1000.5 * 0.001 stays below 1.0005.
        {R::Double, 1000.5, "W", "1,000", "kW"},
        {R::Kilo, 2.5e6, "Wh", "2500,000", "MWh"},
        {R::Kilo, 150e6, "Wh", "150,000", "GWh"},
        {R::Kilo, -2.5e6, "VArh", "-2500,000", "MVArh"},
        {R::Kilo, 999999.5, "Wh", "999999,500", "kWh"},
        {R::Kilo, 99999998.0, "Wh", "99999,998", "MWh"},
        {R::Kilo, 99999999.0, "Wh", "100,000", "GWh"},
        {R::Kilo, 0.5, "Wh", "0,500", "kWh"},
        {R::Kilo, 12.0, "Hz", "12,000", "Hz"},
        {R::SemEscala, 1500.0, "%", "1500,000", "%"},
        {R::SemEscala, -0.25, "%", "-0,250", "%"},
        {R::SemEscala, kInf, "%", "0,000", "%"},
        {R::Escala, 0.5, "", "500,000", "1"},
        {R::Escala, 1.0, "", "1,000", "2"},
        {R::Escala, 999999.0, "", "999999,000", "2"},
        {R::Escala, 2e6, "", "2000,000", "3"},
        {R::Escala, 150e6, "", "150,000", "4"},
        {R::Escala, -0.5, "", "-500,000", "1"},
    };
    for (const CasoFormato& c : casos) {
        const std::string rotulo = std::to_string(int(c.rotina)) + " " + std::to_string(c.valor) + " "
                                   + c.unidade.toStdString();
        {
            teste::LocaleFixo locale(kPtBr);
            // Starts with junk so the check also proves that the routine replaces the unit and
            // does not append to it.
            QString unidade = QStringLiteral("lixo");
            EXPECT_EQ(Formatar(c, unidade), c.textoPt) << rotulo;
            EXPECT_EQ(unidade, c.unidadeMostrada) << rotulo;
        }
        {
            teste::LocaleFixo locale(QLocale::c());
            QString unidade;
            // Swapping the comma is enough, because the expected texts contain no group separator
            // that would need changing too.
            EXPECT_EQ(Formatar(c, unidade), QString(c.textoPt).replace(u',', u'.')) << rotulo;
            EXPECT_EQ(unidade, c.unidadeMostrada) << rotulo;
        }
    }
}

TEST(GeralFormato, SemSeparadorDeMilharEmLocaleQueOUsa) {
    // The locale's own group separator never shows up, whatever the options it came with.
    teste::LocaleFixo locale(kPtBr);
    QString unidade;
    EXPECT_EQ(FormatarGrandezaKilo(2.5e6, QStringLiteral("Wh"), unidade), QStringLiteral("2500,000"));
    EXPECT_EQ(unidade, QStringLiteral("MWh"));
    {
        teste::LocaleFixo c(QLocale::c());
        EXPECT_EQ(FormatarGrandeza(Bits(-1500.0f), QStringLiteral("W"), unidade), QStringLiteral("-1.500"));
        EXPECT_EQ(unidade, QStringLiteral("kW"));
    }
    QLocale comGrupos(QLocale::German, QLocale::Germany);
    // The default options let German numbers print group separators, so a routine that used the
    // locale as it is would give "1.234.567,000".
    comGrupos.setNumberOptions(QLocale::DefaultNumberOptions);
    teste::LocaleFixo de(comGrupos);
    // 1234567 is below 2^24 and therefore exact as a float, so the digits can be compared
    // literally.
    EXPECT_EQ(FormatarGrandezaSemEscala(Bits(1234567.0f), QStringLiteral("V"), unidade), QStringLiteral("1234567,000"));
    EXPECT_EQ(FormatarValorEscala(2e6, unidade), QStringLiteral("2000,000"));
}

// ---- Request errors

class GeralMostrarErro : public teste::TesteAmbiente {};

TEST_F(GeralMostrarErro, MostraONomeDoCodigo) {
    struct Caso { int codigo; const char* texto; };
    // The code -2 is absent because it has a text of its own without a code, covered by the next
    // test.
    const Caso casos[] = {
        {-1, "Código -1: ERROR_COM!"},
        {-3, "Código -3: ILEGAL_FUNCTION!"},
        {-4, "Código -4: ILEGAL_DATA_ADDRESS!"},
        {-5, "Código -5: ILEGAL_DATA_VALUE!"},
        {-6, "Código -6: Erro no número de série!!"},
        {-7, "Código -7: ERROR_MODEL!"},
        {-8, "Código -8: ERROR_PROGRAMMING!"},
        {-9, "Código -9: ILEGAL_OPERATION!"},
    };
    for (const Caso& c : casos) {
        LimparEntreCasos();
        // The wait cursor is on before the call, so the check at the end shows that MostrarErro
        // restored the normal one.
        dialogos_.CursorEspera(true);
        // The box opens inside MostrarErro, so it has to be announced beforehand; an unannounced
        // one fails the test.
        dialogos_.EsperarMensagem();
        MostrarErro(c.codigo);
        ASSERT_EQ(dialogos_.Mostrados().size(), 1) << c.codigo;
        const teste::DialogoMostrado& m = dialogos_.Mostrados()[0];
        // The expected texts are UTF-8 literals and need an explicit decoding because of their
        // accents.
        EXPECT_EQ(m.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_EQ(m.icone, plataforma::Icone::Erro);
        // One beep per error. The count is for this code alone, so the previous pass must have
        // been cleared at the top of the loop.
        EXPECT_EQ(dialogos_.Bips(), 1) << c.codigo;
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << c.codigo;
    }
}

TEST_F(GeralMostrarErro, SemComunicacaoMostraDuasLinhasSemCodigo) {
    dialogos_.CursorEspera(true);
    dialogos_.EsperarMensagem();
    MostrarErro(-2);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    const teste::DialogoMostrado& m = dialogos_.Mostrados()[0];
    // The line break belongs to the text: the failure stands on the first line, the advice on the
    // second.
    EXPECT_EQ(m.texto, QStringLiteral("Não foi possível comunicar com o medidor!\nPor favor verifique se o medidor "
                                      "está ligado e conectado na mesma rede que este computador."));
    EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
    EXPECT_EQ(m.icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(GeralMostrarErro, OutrosCodigosSoApitam) {
    // Values on both sides of the known codes: positive, zero, just past -9, and the lowest int,
    // which cannot be negated without overflow.
    for (int codigo : {1, 0, -10, 1000, std::numeric_limits<int>::min()}) {
        LimparEntreCasos();
        dialogos_.CursorEspera(true);
        MostrarErro(codigo); // an unexpected box would fail the test
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << codigo;
        EXPECT_EQ(dialogos_.Bips(), 1) << codigo;
        // The cursor is restored even when no box is shown, so an unknown code does not leave the
        // program looking busy.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado()) << codigo;
    }
}
