/*
 * Decides which minimum and maximum quantities apply to a connection type and writes device data
 * into the matching edits and labels. EscreverBlocoMinMax walks a block's cell names, finds each
 * description in kCelulas and hands EscreverCelulaMinMax the bytes at the running offset. That
 * function builds the widget names, asks MostraGrandezaMinMax whether the quantity is shown, and
 * formats or clears the cell. ValorMinMax is shared state that keeps the last value decoded for a
 * shown cell.
 */
#include "minmax/GrandezasMinMax.h"

#include <array>

namespace {

// Columns: TL 0, 1, 2, 3, 4, 5, 17, 48, 49, 80, any other.
constexpr int kColunas = 11;
// The position of a code here is its character position in each row of kTabela, so a new code
// needs a new character at the same place in every row.
constexpr std::array<int, kColunas - 1> kCodigos = {0, 1, 2, 3, 4, 5, 17, 48, 49, 80};

// A type that is not listed, such as 7, falls to the last column, index 10, where only the
// frequency row and the row for THD of L1 hold an 'x'.
int Coluna(int tl) {
    for (int c = 0; c < kColunas - 1; ++c)
        if (kCodigos[size_t(c)] == tl)
            return c;
    return kColunas - 1;
}

// One row per quantity, in the order of GrandezaMinMax: 'x' shown.
constexpr const char* kTabela[] = {
    //         0 1 2 3 4 5 17 48 49 80 other
    "xxx--xxxxx-",   // U L1
    "x---xxxxxx-",   // U L2
    "xx---xxxxx-",   // U L3
    "xxx-xxxxxx-",   // I L1
    "x---xx-xx--",   // I L2
    "xx--xxxxxx-",   // I L3
    "xx-xxxxxxx-",   // U and I three-phase
    "x----x-----",   // U L12, L23, L31
    "x---xx-----",   // I neutral
    "xx-x-xxxxx-",   // P, Q, S, PF three-phase
    "xxx--x-xx--",   // P, Q, S, PF L1
    "x----x-xx--",   // P, Q, S, PF L2
    "xx---x-xx--",   // P, Q, S, PF L3
    "xxxxxxxxxxx",   // frequency
    "xxxxxxxxxxx",   // THD U L1, THD I L1
    "x----x-xxx-",   // THD U L2
    "x----x-xx--",   // THD I L2
    "xx---xxxxx-",   // THD U L3, THD I L3
};

} // namespace

// The conversion to size_t turns a negative enumerator into a huge number, so one comparison
// rejects values on both sides of the table. For example, the current of L2 with type 2 reads
// column 2 of "x---xx-xx--", a '-', and is hidden; type 48 reads column 7, an 'x'.
bool MostraGrandezaMinMax(GrandezaMinMax grandeza, int tipoLigacao) {
    const auto linha = size_t(grandeza);
    if (linha >= std::size(kTabela))
        return false;
    return kTabela[linha][Coluna(tipoLigacao)] == 'x';
}

#include "core/Geral.h"
#include "reading/PomekLer.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstring>

namespace {

using G = GrandezaMinMax;
using F = FormatoMinMax;

// Each entry gives the name suffix, base unit, format, visibility row and, for voltages and
// currents, the flag that affects the widget name. The format also fixes the width in the data:
// two bytes for THD, four for the others. Umax and Imax use the frequency row, which shows them
// for every connection type.
const CelulaMinMax kCelulas[] = {
    {"UFN0", "V", F::Grandeza, G::UITrifasico, true}, {"UFN1", "V", F::Grandeza, G::UL1, true},
    {"UFN2", "V", F::Grandeza, G::UL2, true},         {"UFN3", "V", F::Grandeza, G::UL3, true},
    {"UFF1", "V", F::Grandeza, G::UFaseFase, true},   {"UFF2", "V", F::Grandeza, G::UFaseFase, true},
    {"UFF3", "V", F::Grandeza, G::UFaseFase, true},   {"I0", "A", F::Grandeza, G::UITrifasico, true},
    {"I1", "A", F::Grandeza, G::IL1, true},           {"I2", "A", F::Grandeza, G::IL2, true},
    {"I3", "A", F::Grandeza, G::IL3, true},           {"INeutro", "A", F::Grandeza, G::INeutro, true},
    {"P0", "W", F::Grandeza, G::PQSFTrifasico},       {"P1", "W", F::Grandeza, G::PQSFL1},
    {"P2", "W", F::Grandeza, G::PQSFL2},              {"P3", "W", F::Grandeza, G::PQSFL3},
    {"Q0", "VAr", F::Grandeza, G::PQSFTrifasico},     {"Q1", "VAr", F::Grandeza, G::PQSFL1},
    {"Q2", "VAr", F::Grandeza, G::PQSFL2},            {"Q3", "VAr", F::Grandeza, G::PQSFL3},
    {"S0", "VA", F::Grandeza, G::PQSFTrifasico},      {"S1", "VA", F::Grandeza, G::PQSFL1},
    {"S2", "VA", F::Grandeza, G::PQSFL2},             {"S3", "VA", F::Grandeza, G::PQSFL3},
    {"PF0", nullptr, F::Casas3, G::PQSFTrifasico},    {"PF1", nullptr, F::Casas3, G::PQSFL1},
    {"PF2", nullptr, F::Casas3, G::PQSFL2},           {"PF3", nullptr, F::Casas3, G::PQSFL3},
    {"Freq", nullptr, F::Casas2, G::Frequencia},      {"Umax", nullptr, F::Casas2, G::Frequencia},
    {"Imax", nullptr, F::Casas2, G::Frequencia},      {"THDU1", nullptr, F::THD, G::THDL1},
    {"THDU2", nullptr, F::THD, G::THDUL2},            {"THDU3", nullptr, F::THD, G::THDL3},
    {"THDI1", nullptr, F::THD, G::THDL1},             {"THDI2", nullptr, F::THD, G::THDIL2},
    {"THDI3", nullptr, F::THD, G::THDL3},
};

} // namespace

// The side is left out only for voltage and current minima in the classic naming: UFN1 becomes
// "EditUFN1" there, but P1 becomes "EditMinP1". Maxima carry "Max" in both namings, as in
// "EditMaxUFN1". The result must equal the widget's object name, since findChild searches by it.
QString NomeCelulaMinMax(const char* tipo, const DestinoMinMax& d, const CelulaMinMax& c) {
    const char* lado = d.maximos ? "Max" : (d.classico && c.ui ? "" : "Min");
    return QString::fromLatin1(tipo) + QString::fromLatin1(lado) + QString::fromLatin1(c.nome);
}

const CelulaMinMax& CelulaMinMaxPorNome(const char* nome) {
    for (const CelulaMinMax& c : kCelulas)
        if (std::strcmp(c.nome, nome) == 0)
            return c;
    return kCelulas[0];   // the tables below name only cells of this list
}

void EscreverCelulaMinMax(const DestinoMinMax& d, const CelulaMinMax& c, int tl, const uint8_t* dados,
                          double divisorTHD) {
    auto* edit = d.janela->findChild<QLineEdit*>(NomeCelulaMinMax("Edit", d, c));
    auto* rotulo = c.formato == F::Grandeza ? d.janela->findChild<QLabel*>(NomeCelulaMinMax("Label", d, c)) : nullptr;
    // A window without this edit skips the cell entirely, and its label and ValorMinMax stay as
    // they were.
    if (!edit)
        return;
    // A hidden quantity loses its old text and its label returns to the base unit, so no prefix
    // from an earlier reading remains. Its bytes are not decoded.
    if (!MostraGrandezaMinMax(c.grandeza, tl)) {
        edit->clear();
        if (rotulo)
            rotulo->setText(QString::fromLatin1(c.unidade));
        return;
    }
    if (c.formato == F::THD) {
        // The raw integer is scaled by the caller's divisor and capped at 100: with a divisor of
        // 10, 125 gives 12.5 and 1200 gives 100.
        const double valor = std::min(LerInt16BE(dados) / divisorTHD, 100.0);
        ValorMinMax = float(valor);
        edit->setText(TextoDecimal(valor, 1));
        return;
    }
    ValorMinMax = LerFloat(dados);
    switch (c.formato) {
    case F::Grandeza: {
        // Least significant byte first, as LerFloat takes it.
        const uint32_t bits = uint32_t(dados[0]) | uint32_t(dados[1]) << 8 | uint32_t(dados[2]) << 16 |
                              uint32_t(dados[3]) << 24;
        QString unidade;
        // The label takes the unit left in unidade by this same call, so the number and its unit
        // must be updated together.
        edit->setText(FormatarGrandeza(bits, QString::fromLatin1(c.unidade), unidade));
        if (rotulo)
            rotulo->setText(unidade);
        break;
    }
    case F::Casas3: edit->setText(TextoDecimal(ValorMinMax, 3)); break;
    default: edit->setText(TextoDecimal(ValorMinMax, 2)); break;
    }
}

// The list ends at its first null name or at the end of the array. The offset advances even for a
// hidden cell or one the window lacks, because the data still holds its bytes. Three four-byte
// cells followed by two THD cells are read at 0, 4, 8, 12 and 14, so dados must hold 16 bytes.
// Reordering the names changes which bytes each cell receives.
void EscreverBlocoMinMax(const DestinoMinMax& d, const BlocoMinMax& bloco, int tl, const uint8_t* dados,
                         double divisorTHD) {
    int deslocamento = 0;
    for (const char* nome : bloco.celulas) {
        if (!nome)
            break;
        const CelulaMinMax& c = CelulaMinMaxPorNome(nome);
        EscreverCelulaMinMax(d, c, tl, dados + deslocamento, divisorTHD);
        deslocamento += c.formato == F::THD ? 2 : 4;
    }
}
