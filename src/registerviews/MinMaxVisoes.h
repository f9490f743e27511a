// The device's own minima and maxima as the 16-bit register views show them in the minima
// and maxima window: two blocks of 37 input registers (minima, then maxima 100 further on),
// read in nine reads each, scaled with the view's ratios and connection type.
#pragma once

#include "registerviews/RegrasVisoes.h"

#include <QList>
#include <QString>
#include <cstdint>

class TFormInt16;
class TFormUint16;
class TFormVisaoInt16;

struct LeituraMinMax {
    int registro;     // the signed view's minimum block (the maximum is 100 further on)
    int quantidade;
};
// The reads of one block, in order.
extern const LeituraMinMax kLeiturasMinMax[9];

// One control of the minima and maxima window after a read: the edit's text and, for U, I,
// P, Q and S, its unit label's.
struct TextoMinMax {
    QString edit;
    QString texto;
    QString rotulo;    // empty for power factor, frequency and THD
    QString unidade;
};

// The controls of read `leitura` (0 to 8) of the minimum or maximum block, from its
// `dados` (two bytes a register, high first).
QList<TextoMinMax> TextosMinMax(int leitura, bool maximo, Codificacao codificacao, const uint8_t* dados, float tp,
                                float tc, int tipoLigacao);

// One run at the end of a view's pass (only while the minima and maxima window is shown).
void LeMinMaxInt16(TFormInt16* visao);
void LeMinMaxUint16(TFormUint16* visao);
