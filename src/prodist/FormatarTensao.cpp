/*
 * Picks the unit by comparing the voltage with rising powers of a thousand, then scales and
 * formats it.
 */
#include "prodist/FormatarTensao.h"

#include "core/Geral.h"

QString TensaoPorDecada(float volts, int casas) {
    if (!(volts >= 0.0f)) return {};
    static const char* const unidades[] = {" V", " kV", " MV", " GV"};
    static const float escalas[] = {1.0f, 1.0e-3f, 1.0e-6f, 1.0e-9f};
    int i = 0;
    // 13800 passes one limit and gives 13.80 kV with two decimals; GV is the last unit.
    for (float limite = 1.0e3f; i < 3 && volts >= limite; limite *= 1.0e3f) ++i;
    const float v = volts * escalas[i];
    return TextoDecimal(static_cast<double>(v), casas) + QLatin1String(unidades[i]);
}

QString FormatarTensao(float volts) { return TensaoPorDecada(volts, 2); }
