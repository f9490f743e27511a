// The impact factor of the voltage events of a period, without widgets: the region of one
// event by magnitude and duration, the counters per region and the weighted factor.
#pragma once

#include <QString>
#include <cstdint>

inline constexpr int kRegioesFI = 9;   // A to I
// Events per region, raised by ClassificarRegiao.
extern int32_t ContagemRegiao[kRegioesFI];

// The region ("A" to "I") of an event of amplitude `amplitude` (whole per cent of the nominal
// voltage) lasting `duracao` (units of 10 µs), with its counter raised; empty, and no counter
// changed, when the event lies in no region.
QString ClassificarRegiao(int32_t amplitude, int32_t duracao);
// The same from the amplitude as computed (per cent, a float): a non-finite amplitude (a
// nominal voltage of 0) gets no region; others are clamped to the integer range and
// truncated toward zero.
QString ClassificarRegiaoAmplitude(float amplitude, int32_t duracao);
// The factor of the counted regions: the weighted counts of B to I over the base of the
// nominal voltage (1.42 from 69 kV up, else 2.13).
double FatorDeImpacto(const int32_t (&contagem)[kRegioesFI], float tensaoNominal);
// The factor as the window shows it: three decimals, the locale's separator.
QString TextoFatorDeImpacto(double fator);
