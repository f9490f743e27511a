// The TRP record directory of the newer analysers, their two record counts, and the voltage
// cells of the TRP grids (the minima and maxima window's and the PRODIST window's).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class TStringGrid;

// Columns the minima and maxima window's ten-column layout drops (0 or 2); every cell written
// by PreencherCelulaTensao lands this many columns to the left.
extern int32_t DeslocamentoColunaTrp;

// The devices whose TRP records show the date and time of their ten-minute record: model 161
// with sub-model 4, 5, 6, 7, 8, 23, 24, 39, 40, 48, 50 or 51 (not 49).
bool TrpComEstampa(int modelo, int versao);

// Counts of the finished period (30608) and of the period in progress (31608) into
// EstadoMemoriaAgregacao, the minima and maxima window's buttons and its status panel 2.
// A failed read switches that window's timer off and shows the error; false then.
bool LerStatusTrp();

// Models 160 and 161 only: the directory block 33931 (23 registers) into
// EstadoMemoriaAgregacao (period files, record count of files 0 to 18, block size), the two
// counts, and the record index rewound to 0. False, with nothing changed, when the block
// cannot be read or the model has none. `contagensLidas`, when given, tells whether both counts
// were read (a count that failed keeps the value of an earlier read).
bool LerDiretorioTrp(bool* contagensLidas = nullptr);

// The text of a voltage cell in column `coluna` of the twelve-column layout for connection
// type `tipo`: " " for the second phase's TRP column (types 1, 2) and the third's (type 2),
// else the volts with three decimals below 1 kV and two with kV, MV or GV above; nothing for
// a negative or non-numeric value (the cell keeps its text).
std::optional<QString> TextoCelulaTensao(float valor, int coluna, int32_t tipo);

// Writes TextoCelulaTensao (with the current device's connection type) into
// (coluna - DeslocamentoColunaTrp, linha) of `grade`.
void PreencherCelulaTensao(float valor, int linha, int coluna, TStringGrid* grade);
