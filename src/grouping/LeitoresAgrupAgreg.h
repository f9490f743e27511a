// The readers that fill the grouping and aggregation window from the device: each reads its
// block, keeps a running minimum and maximum per value with the times they were reached, and
// writes value, minimum, maximum and times into the grids it is given. A failed read is
// reported through the reading window's communication error (which ends the polling run).
#pragma once

#include <QDateTime>
#include <array>
#include <cstdint>
#include <optional>

class TStringGrid;

// The grids the next reader writes; the reading loop sets them before each call.
extern TStringGrid* GradeAgrupAgreg1;
extern TStringGrid* GradeAgrupAgreg2;
extern TStringGrid* GradeAgrupAgreg3;
extern TStringGrid* GradeAgrupAgreg4;

// Power-quality block: three displacement power factors from `registro`, then the
// three-phase power factor, the 12-cycle and 10-second frequencies and the voltage unbalance.
// 1 with the seven values, 0 at the first short read.
int LerQualidadeEnergia(uint8_t unidade, float* valores, int registro);
void MostrarValorQualidadeEnergia(int indice, float valor, uint8_t primeiro, int coluna, int linha,
                                  TStringGrid* grade, TStringGrid* gradeHorario);

// The device's clock from four holding registers of BCD bytes. False after a failed read and
// for bytes that are not BCD digits or do not form a date and time (dataHora unchanged).
bool LerDataHoraBCD(uint8_t unidade, int registro, QDateTime& dataHora);

// THD of voltages 1 to 3 and currents 1 to 3, in hundredths (33001), and by grouping (33007).
int LerTHDs(uint8_t unidade, float* valores);
int LerTHDAgrupamento(uint8_t unidade, float* valores);
void MostrarValorTHD(int indice, float valor, uint8_t primeiro, int coluna, int linha);
void MostrarValorTHDAgrupamento(int indice, float valor, uint8_t primeiro, int coluna, int linha);

// The 40 harmonic groups of one phase quantity (selector 0 to 5: 1U, 2U, 3U, 1I, 2I, 3I).
int LerHarmonicosFase(uint8_t unidade, int registro, int seletor, uint8_t primeiro);
// One aggregation view (0 to 8): harmonics from `registro1`, RMS and the two THDs from
// `registro2`, unbalance from `registro3`, then the event flags of the nine views.
int LerAgregacaoFase(uint8_t unidade, int registro1, int registro2, int registro3, int vista, uint8_t primeiro);
// The time stamps of the three 10-minute aggregations.
bool LerHorasAgregacao(uint8_t unidade, int registro);

// The current device's feature register (40007; 41007 on the sub-model whose registers are
// shifted) as received, high-order byte first; nothing when the read failed. Bit 0 of the
// first byte set: the grouping THDs are formed from harmonic groups, clear: from subgroups.
std::optional<std::array<uint8_t, 2>> LerRegistroAgrupamento();
// Switches the current device to harmonic groups (grupo 1) or subgroups (any other value),
// keeping every other bit of the feature register. A failed read or write shows
// "Falha na Comunicação Serial!"; nothing is sent on the restricted access level.
void AlteraAgrupamentoHarmonicos(uint8_t grupo);
