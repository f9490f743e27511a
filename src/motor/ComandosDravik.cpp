/*
 * Turns the byte blocks of the motor module's commands into display texts. Each decoder reads at
 * fixed offsets and keeps no state. None receives a length, so the caller must supply the whole
 * block.
 */
#include "motor/ComandosDravik.h"

#include "core/Geral.h"

namespace dravik {

namespace {

QString Float3(const uint8_t* p) { return TextoDecimal(LerFloat(p), 3); }

// The cast keeps large counters positive: FF FF FF FF shows 4294967295, not -1.
QString Contador(const uint8_t* p) { return QString::number(static_cast<uint32_t>(LerInt32BE(p))); }

const char* const kUnidades88[10] = {"V", "V", "V", "V", "Hz", "A", "A", "A", "A", "W"};

} // namespace

// Intervals fill bytes 0 to 31, means 32 to 95 and deviations 96 to 159: 160 bytes, the 80
// registers of the command.
TextosPSD DecodificarPSD(const uint8_t* b) {
    TextosPSD t;
    for (int i = 0; i < 16; ++i) {
        // Signed, so FF FF shows as -1 padded to five characters.
        const int16_t intervalo = static_cast<int16_t>(LerInt16BE(b + 2 * i));
        t.intervalo[i] = QString::number(intervalo).rightJustified(5, QLatin1Char(' '));
    }
    for (int i = 0; i < 16; ++i)
        t.media[i] = Float3(b + 32 + 4 * i);
    for (int i = 0; i < 16; ++i)
        t.desvio[i] = Float3(b + 96 + 4 * i);
    return t;
}

QString UnidadeCmd88(int indice) {
    return indice >= 0 && indice < 10 ? QString::fromLatin1(kUnidades88[indice]) : QString();
}

TextosCmd88 DecodificarCmd88(const uint8_t* b) {
    TextosCmd88 t;
    for (int i = 0; i < 10; ++i)
        t.valor[i] = FormatarGrandezaDouble(LerDoubleBE(b + 8 * i), UnidadeCmd88(i), t.unidade[i]);
    // Reserved, power factor and gain have no unit label to carry a prefix: shown as they are.
    for (int i = 10; i < 13; ++i)
        t.valor[i] = TextoDecimal(LerDoubleBE(b + 8 * i), 3);
    return t;
}

// Floats fill bytes 0 to 91, the status words 92 to 99 and the two errors 100 to 107.
TextosCmd89 DecodificarCmd89(const uint8_t* b) {
    TextosCmd89 t;
    for (int i = 0; i < 8; ++i)
        t.eletrico[i] = Float3(b + 4 * i);
    for (int i = 0; i < 15; ++i)
        t.mecanico[i] = Float3(b + 32 + 4 * i);
    for (int i = 0; i < 4; ++i) {
        const uint8_t* p = b + 92 + 2 * i;
        t.status[i] = QStringLiteral("%1 %2 ")
                          .arg(p[0], 2, 16, QLatin1Char('0'))
                          .arg(p[1], 2, 16, QLatin1Char('0'))
                          .toUpper();
    }
    t.erro[0] = Float3(b + 100);
    t.erro[1] = Float3(b + 104);
    return t;
}

TextosCmd8A DecodificarCmd8A(const uint8_t* b) {
    TextosCmd8A t;
    t.texto[0] = Contador(b);
    // The same four bytes, the first one least significant.
    const uint32_t invertido = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    // Four digits is a minimum: bytes 01 00 00 00 give "0001" here and 16777216 in texto[0], while
    // larger values take up to eight digits.
    t.texto[1] = QStringLiteral("%1").arg(invertido, 4, 16, QLatin1Char('0')).toUpper();
    // Registers 3 to 30 in order: Edit3..Edit11, Edit13..Edit16, then Edit12.
    const struct {
        int edit;
        bool real;
    } campos[] = {{3, true},   {4, true},   {5, true},   {6, true},   {7, false}, {8, false}, {9, false},
                  {10, false}, {11, false}, {13, true},  {14, true},  {15, true}, {16, true}, {12, false}};
    // Starts past the counter already read. Table order is block order, so Edit12, listed last,
    // comes from byte 56.
    int deslocamento = 4;
    for (const auto& c : campos) {
        t.texto[c.edit - 1] = c.real ? Float3(b + deslocamento) : Contador(b + deslocamento);
        deslocamento += 4;
    }
    return t;
}

} // namespace dravik
