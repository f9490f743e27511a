// Voltage text with a unit chosen by decade, as the PRODIST and events windows show it.
#pragma once

#include <QString>

// The voltage with `casas` decimals (locale separator, no grouping) and " V", " kV", " MV" or
// " GV" by decade; the scaled value is taken in single precision. Negative: empty text.
QString TensaoPorDecada(float volts, int casas);
// Two decimals.
QString FormatarTensao(float volts);
