// The classic polling loop of the reading window, as plain rules the pass follows: the
// register table by family, the connection-type gates of the instantaneous values and the
// float-order texts.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// First registers of the blocks a pass reads, by the device's family; 0: no such block.
struct TabelaRegistrosLeitura {
    int UFN = 0, UFF = 0, I = 0, P = 0, Q = 0, S = 0, FP = 0, F = 0;
    int U0 = 0, I0 = 0, P0 = 0, Q0 = 0, S0 = 0, FP0 = 0;
    int Energias = 0, THD = 0, DemandaAparente = 0, Neutro = 0;
    // The grouping window's blocks: the device clock (holding), the power-quality block, the
    // harmonic groups 1U, 2U, 3U, 1I, 2I, 3I and the aggregations of phases 1U to 3U as
    // (harmonics, summary) pairs with the common unbalance register.
    int DataHora = 0, QualidadeEnergia = 0;
    int Harmonicos[6] = {};
    int Ciclos[3][2] = {}, Dez[3][2] = {}, DuasHoras[3][2] = {};
    int CiclosComum = 0, DezComum = 0, DuasHorasComum = 0;
};
TabelaRegistrosLeitura TabelaRegistrosDoModelo(int modelo, int versao);

// Models 160 and 161 with sub-model 1, 17 or 19, and 161 with sub-model 5 or 50: they measure
// voltages only, so every current, power and power-factor value is left empty.
bool VarianteSoTensao(int modelo, int versao);

// The instantaneous values, by their gate.
enum class ValorInstantaneo { U1, U2, U3, I1, I2, I3, PQSF1, PQSF2, PQSF3, U0, Trifasico };
// Whether the device's connection type `tl` shows the value (the voltage-only variants are
// blanked on top of this by the pass).
bool MostraValorInstantaneo(ValorInstantaneo valor, int tl, int modelo);

// The float-order edit text of one nibble: 0 "EXP", 1 "F0", 2 "F1", 3 "F2"; empty for any
// other value (the edit keeps its text).
QString TextoOrdemFloat(int nibble);

// The holding register that gives the float order, or 0 when the device has none. For model
// 151 from firmware 20 with sub-model 255 the answer of item 45 decides (`item45` true when
// it returned 1).
int RegistroOrdemFloatLeitura(int modelo, int versao, int firmware, bool item45);

// An energy, demand or charge as the reading window shows it: the large unit from a
// magnitude of 1 up, below it the small unit with the value scaled by 1000; "%.3f" with the
// locale's separator, the sign kept.
struct ValorComUnidade {
    QString texto;
    QString unidade;
};
ValorComUnidade EnergiaComUnidade(float valor, const char* grande, const char* pequena);

// How the reading window shows a partial-consumption value by its source code: the
// quantity's name (none: the name label is left as it is), its unit and the value text.
struct GrandezaConsumo {
    std::optional<QString> nome;
    QString unidade;
    QString valor;
};
GrandezaConsumo FormatarGrandezaConsumo(int codigo, float valor, int modelo);

// ---- Status words ---------------------------------------------------------------------------

// Appends the value of each set bit 0 to 8 of `palavra` (1, 2, 4 … 256, lowest first) to
// `codigos` from entry 0; a word of 0 writes 0 into entry 0. The caller zeroes the list.
void ListaBitsStatus(uint32_t palavra, int32_t* codigos);

// The line of one status bit: group 1 is the low status byte, group 2 the high one. `texto`
// keeps what it held when the table has no line for the bit; any other group gives
// "Tipo indefinido!". The meter texts depend on the current device.
void TextoStatusMedidor(int grupo, int codigo, QString& texto);
void TextoStatusModulo(int grupo, int codigo, QString& texto);
void TextoStatusLoRa(int grupo, int codigo, QString& texto);
using TextoStatus = void (*)(int grupo, int codigo, QString& texto);

// The lines of one status byte in bit order; a set bit with no text adds no line.
QStringList LinhasStatus(TextoStatus texto, int grupo, uint8_t byte);

// ---- The inputs/outputs tab -----------------------------------------------------------------

// The maker's parameter item that says whether the shared point is the third input or the
// second output (72, or 48 on the DC meter); 0 for the models that have no such choice.
int ItemConfiguracaoPonto(int modelo);

// How the inputs/outputs tab is set up for a device: captions by object name, and the
// visibility and enabled state of its groups and buttons. `ponto` is the first byte of the
// point configuration (0 when not read or the read failed).
struct PreparoEntradasSaidas {
    QHash<QString, QString> textos;
    QHash<QString, bool> visiveis;
    QHash<QString, bool> habilitados;
};
PreparoEntradasSaidas CalcularEntradasSaidas(int modelo, int versao, int firmware, bool acessoRestrito,
                                             uint8_t ponto);
