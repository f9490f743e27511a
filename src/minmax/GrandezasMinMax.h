// Which minima and maxima a device shows by its connection type: one rule for the classic
// window, the Min/Max tab of the newer AC family and the newer analysers' window.
#pragma once

#include <QString>
#include <cstdint>

// The quantities the rule tells apart. The three-phase U and I share a row; so do the
// three-phase P, Q, S and PF, and each phase's P, Q, S and PF; THD U L3 and THD I L3 share one.
enum class GrandezaMinMax {
    UL1, UL2, UL3,
    IL1, IL2, IL3,
    UITrifasico,
    UFaseFase,
    INeutro,
    PQSFTrifasico, PQSFL1, PQSFL2, PQSFL3,
    Frequencia,   // also the two further cells of the frequency group ("UMáx", "IMáx")
    THDL1,        // THD U L1 and THD I L1
    THDUL2, THDIL2,
    THDL3,
};

// Whether connection type `tipoLigacao` (the device's TL code: 0, 1, 2, 3, 4, 5, 17, 48, 49, 80;
// any other code shows only the frequencies and the L1 THDs) shows `grandeza`.
bool MostraGrandezaMinMax(GrandezaMinMax grandeza, int tipoLigacao);

class QObject;

// How a cell shows its value.
enum class FormatoMinMax {
    Grandeza,   // float, FormatarGrandeza text, prefixed unit in its unit label
    Casas3,     // float, "%.3f" (power factors)
    Casas2,     // float, "%.2f" (frequency cells of the classic readers)
    THD,        // 16-bit word, high byte first, divided and capped at 100, "%.1f"
};

// One cell of the minima and maxima: its name after the side prefix ("UFN0", "Freq"), its
// base unit, format and rule. `ui`: a U or I cell, which the classic window names without
// the "Min" prefix (EditUFN0, EditMaxUFN0).
struct CelulaMinMax {
    const char* nome;
    const char* unidade;
    FormatoMinMax formato;
    GrandezaMinMax grandeza;
    bool ui = false;
};

// The cells in the order a device keeps them, by name.
const CelulaMinMax& CelulaMinMaxPorNome(const char* nome);

// Where a reader writes: the window (found by control names), the side, and whether the
// window names its U and I cells in the classic way.
struct DestinoMinMax {
    QObject* janela;
    bool maximos;
    bool classico;
};

// The name of a cell's control: `tipo` "Edit" or "Label" (EditUFN0, EditMaxUFN0, LabelMinP1 …).
QString NomeCelulaMinMax(const char* tipo, const DestinoMinMax& destino, const CelulaMinMax& celula);

// Writes one cell from the bytes of its value (four bytes of a float least significant
// first, or the two bytes of a THD word as received). A cell the connection type `tl` hides
// gets the empty text and, when it has a unit label, the bare base unit. THD values are
// divided by `divisorTHD`. The decoded value is left in the reading loop's ValorMinMax.
void EscreverCelulaMinMax(const DestinoMinMax& destino, const CelulaMinMax& celula, int tl, const uint8_t* dados,
                          double divisorTHD = 10.0);

// One block of registers and the cells it holds, in register order (floats two registers
// each, THD words one register each).
struct BlocoMinMax {
    int registro;
    int quantidade;
    const char* celulas[16];
};

// Writes the cells of a block that was read into `dados`.
void EscreverBlocoMinMax(const DestinoMinMax& destino, const BlocoMinMax& bloco, int tl, const uint8_t* dados,
                         double divisorTHD = 10.0);
