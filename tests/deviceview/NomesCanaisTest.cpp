/*
 * Pins down the lookups that turn a channel code into a short name and a longer description.
 * Tables of cases fix the exact texts, above all at the ends of code ranges and at the firmware
 * limits where a model changes table, and sweeps over the code space count the rows, so that one
 * added or lost by accident is noticed. A code without a row yields an empty text. Model,
 * sub-model and firmware are passed in where they matter; the one-argument NomeCanalMMNG takes the
 * model from the current device instead, which is why its test runs on the environment fixture.
 */
#include "deviceview/NomesCanais.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable failure messages for texts.
void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Decodes the literals as UTF-8, so that accented texts such as "U Máx" compare correctly with the
// names the lookups return.
QString U(const char* texto) { return QString::fromUtf8(texto); }

// How many codes of the 16-bit space satisfy `nomeado`.
int ContarCodigos(const std::function<bool(int32_t)>& nomeado) {
    int total = 0;
    // The counter is wider than the codes on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (int32_t codigo = 0; codigo <= 0xFFFF; ++codigo)
        total += nomeado(codigo) ? 1 : 0;
    return total;
}

using FuncaoFamilia = QString (*)(uint16_t, QString&);

// Ties one lookup to its expected size. The three functions share a signature, returning the name
// and writing the description to the reference, so a single sweep can run them all; nome serves
// only the failure messages.
struct Familia {
    const char* nome;
    FuncaoFamilia funcao;
    int linhas;
};

// The counts have to change together with the tables. The AC family's lead of four rows over
// 242/247 agrees with codes 98, 112, 114 and 132, which the case table further down finds named in
// the former and not in the latter.
const Familia kFamilias[] = {
    {"242/247", NomeCanalMMTavik, 136},
    {"AC", NomeCanalMMLumbra, 140},
    {"DC", NomeCanalMMLumbraDC, 91},
};

} // namespace

// ---- Model groups

TEST(NomesCanaisModelos, CorrenteDeNeutro) {
    struct Caso { int32_t modelo, versao, firmware; bool neutro; };
    // Models 147, 148 and 176 have the neutral current at every sub-model and firmware tried. For
    // 145 and 146 it depends on the sub-model: 255 needs firmware 30, so 29 is false and 30 true,
    // while 18 has it even at firmware 0 or 9. Model 152 has it with sub-model 255 whatever the
    // firmware, and not with 18.
    const Caso casos[] = {
        {147, 0, 0, true},     {148, 7, 99, true},    {176, 0, 0, true},
        {145, 255, 29, false}, {145, 255, 30, true},  {146, 255, 29, false},
        {146, 255, 31, true},  {145, 18, 0, true},    {146, 18, 9, true},
        {146, 3, 50, false},   {152, 255, 0, true},   {152, 18, 40, false},
        {160, 255, 99, false}, {116, 255, 99, false}, {144, 255, 30, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ModeloComNeutro(c.modelo, c.versao, c.firmware), c.neutro)
            << c.modelo << "/" << c.versao << "/" << c.firmware;
    // The group is 160 and 161 alone. Model 176 stays out of it even though it shares the
    // NomeCanalMMNG names, and 162 checks the upper edge.
    EXPECT_TRUE(ModeloAnalisadorNG(160));
    EXPECT_TRUE(ModeloAnalisadorNG(161));
    EXPECT_FALSE(ModeloAnalisadorNG(176));
    EXPECT_FALSE(ModeloAnalisadorNG(162));
}

// ---- Classic models, short names

TEST(NomeCanalMMCadastro, EscolheATabelaPeloModelo) {
    struct Caso { int32_t modelo, versao, firmware; uint8_t codigo; const char* nome; };
    // A few codes are enough to tell which table was chosen. Code 100 is "In" in the
    // neutral-current table and "ER-P" in the general one; code 94 is "EA+P" in the general table
    // and has no name in the other. Code 4 is "UFF 1-2" for the analysers and "I" elsewhere, where
    // "UFF 1-2" sits at 84. So model 146 with sub-model 255 goes from "EA+P" at firmware 29 to no
    // name at firmware 30.
    const Caso casos[] = {
        // Neutral-current table for 147/148 whatever the sub-model and firmware.
        {147, 1, 0, 100, "In"}, {148, 255, 99, 100, "In"}, {148, 0, 0, 94, ""},
        {147, 3, 5, 164, ""},
        // 145/146 with sub-model 255 switch tables at firmware 30.
        {145, 255, 29, 100, "ER-P"}, {145, 255, 30, 100, "In"},
        {146, 255, 29, 100, "ER-P"}, {146, 255, 30, 100, "In"},
        {146, 255, 29, 94, "EA+P"},  {146, 255, 30, 94, ""},
        // Sub-model 18 at every firmware; any other sub-model the general table.
        {145, 18, 0, 100, "In"}, {146, 18, 9, 100, "In"}, {146, 7, 50, 100, "ER-P"},
        {152, 255, 0, 100, "In"}, {152, 18, 0, 100, "ER-P"}, {176, 0, 0, 100, "In"},
        // The analyser table of 160/161.
        {160, 255, 10, 4, "UFF 1-2"}, {161, 255, 10, 16, "I"}, {160, 255, 10, 18, "In"},
        {116, 255, 10, 4, "I"}, {116, 255, 10, 84, "UFF 1-2"}, {147, 0, 0, 4, "I"},
        {160, 255, 10, 84, ""}, {161, 255, 10, 100, ""},
        {116, 255, 10, 206, "Dravik"}, {148, 0, 0, 206, "Dravik"}, {160, 255, 10, 206, ""},
    };
    // The code is cast to int in the message because a uint8_t would be streamed as a character.
    for (const Caso& c : casos)
        EXPECT_EQ(NomeCanalMMCadastro(c.codigo, c.modelo, c.versao, c.firmware), U(c.nome))
            << c.modelo << "/" << c.versao << "/" << c.firmware << " código " << int(c.codigo);
}

// Probes the ends of each run of codes and the gaps beside them, where a table indexed by code
// goes wrong first: 164 is the last tariff name of the general table and 166 has none. Codes run
// in steps of two, except from 200 to 206, where they are consecutive.
TEST(NomeCanalMMCadastro, LimitesDasFaixas) {
    struct Caso { int32_t modelo; uint8_t codigo; const char* nome; };
    // 116 uses the general table, 148 the neutral-current one, 160 the analyser one.
    const Caso casos[] = {
        {116, 0, ""},        {148, 0, ""},        {160, 0, ""},
        {116, 1, ""},        {116, 2, "U"},       {116, 3, ""},
        {116, 16, "U1"},     {116, 20, "U3"},     {116, 22, "I1"},
        {116, 44, "S3"},     {116, 46, "FP1"},    {116, 50, "FP3"},
        {116, 66, "DS"},     {116, 68, ""},       {116, 82, ""},
        {148, 86, "UFF 2-3"}, {148, 90, "U Máx"}, {148, 92, "I Máx"},
        {116, 93, ""},       {116, 94, "EA+P"},   {116, 104, "DAP"},
        {116, 106, "EA+FPC"}, {116, 114, "MDAFPC"}, {116, 128, "DAFPI"},
        {116, 130, "EA+PTP"}, {116, 140, "DAPTP"}, {116, 152, "DAFPCTP"},
        {116, 154, "EA+FPITP"}, {116, 162, "MDAFPITP"}, {116, 164, "DAFPITP"},
        {116, 166, ""},      {116, 198, ""},      {116, 199, ""},
        {116, 200, "THD U1"}, {148, 201, "THD U2"}, {116, 203, "THD I1"},
        {148, 205, "THD I3"}, {116, 207, ""},      {148, 255, ""},
        {160, 2, "U"},       {160, 10, "U1"},     {160, 14, "U3"},
        {160, 26, "F1"},     {160, 32, "F IEC"},  {160, 34, "P"},
        {160, 58, "FP"},     {160, 66, "FP-D"},   {160, 70, "FP-D2"},
        {160, 74, "Deseq."}, {160, 76, ""},       {160, 201, ""},
    };
    // Sub-model and firmware stay at 255 and 10 for all rows. The limit at firmware 30 belongs to
    // 145 and 146, so it cannot affect the three models used here.
    for (const Caso& c : casos)
        EXPECT_EQ(NomeCanalMMCadastro(c.codigo, c.modelo, 255, 10), U(c.nome))
            << c.modelo << " código " << int(c.codigo);
}

TEST(NomeCanalMMCadastro, TamanhoEParidadeDasTabelas) {
    struct Caso { int32_t modelo; int linhas; };
    // The sizes follow from the ranges. For 160, the even codes from 2 to 74 make 37. For 116, 2
    // to 66 give 33, 84 to 164 give 41 and 200 to 206 give 7, in total 81. For 148, the same 33
    // and 7 are joined by 5 codes from 84 to 92 and by code 100, in total 46.
    const Caso casos[] = {{160, 37}, {148, 46}, {116, 81}};
    for (const Caso& c : casos) {
        int nomeados = 0;
        // Counts in int and converts at the call, because a uint8_t counter could never exceed 255
        // and the loop would not end.
        for (int codigo = 0; codigo <= 255; ++codigo) {
            if (NomeCanalMMCadastro(uint8_t(codigo), c.modelo, 255, 10).isEmpty())
                continue;
            ++nomeados;
            // Odd codes are allowed only from 201 to 205, the consecutive distortion rows; an odd
            // code named anywhere else means that a row has slipped by one.
            const bool impar = codigo % 2 != 0;
            EXPECT_TRUE(!impar || (codigo >= 201 && codigo <= 205))
                << c.modelo << " nomeia o código ímpar " << codigo;
        }
        EXPECT_EQ(nomeados, c.linhas) << c.modelo;
    }
}

// ---- Classic models, descriptions

TEST(DescricaoCanalMMCadastro, Descricoes) {
    struct Caso { int32_t modelo, versao, firmware; uint8_t codigo; const char* texto; };
    const char* const kNeutro = "IN: Corrente de Neutro";
    const char* const kERP = "ER-P: Energia reativa negativa na ponta Período 1";
    // Only code 100 depends on the device. Its rule is not quite the one for short names: model
    // 146 with sub-model 18 at firmware 9 is still described as ER-P although its short name is
    // already "In", and the two agree from firmware 10. Code 94 is described for model 148 too,
    // where the short name is empty, so outside the general table a description does not imply a
    // name.
    const Caso casos[] = {
        {146, 255, 30, 52, "EA+: Energia Ativa Positiva (kWh)"},
        {146, 255, 30, 3, ""}, {116, 255, 0, 70, ""}, {116, 255, 0, 0, ""},
        // Code 100 by model; sub-model 18 only from firmware 10.
        {148, 0, 0, 100, kNeutro}, {147, 1, 1, 100, kNeutro}, {176, 0, 0, 100, kNeutro},
        {116, 255, 0, 100, kERP}, {146, 18, 9, 100, kERP}, {146, 18, 10, 100, kNeutro},
        {145, 255, 29, 100, kERP}, {145, 255, 30, 100, kNeutro},
        {152, 255, 0, 100, kNeutro}, {152, 1, 0, 100, kERP},
        // Same text on every model for the other codes.
        {116, 255, 0, 14, "F: Freqüência (Hz)"},
        {148, 0, 0, 20, "U3: Tensão Linha 3 (V)"},
        {116, 255, 0, 50, "FP3: Fator de Potência Linha 3"},
        {116, 255, 0, 62, "DA: Demanda Ativa Trifásica (kW)"},
        {116, 255, 0, 86, "U21: Tensão Fase/Fase Linha 2 (V)"},
        {116, 255, 0, 90, "U Max: Tensão Máxima"},
        {116, 255, 0, 92, "I Máx: Corrente Máxima"},
        {116, 255, 0, 94, "EA+P: Energia ativa positiva na ponta Período 1"},
        {148, 0, 0, 94, "EA+P: Energia ativa positiva na ponta Período 1"},
        {116, 255, 0, 116, "DAFPC: Demanda ativa no fpc Período 1"},
        {116, 255, 0, 126, "MDAFPI: Máxima Demanda ativa no fpi Período 1"},
        {116, 255, 0, 136, "ER-PTP: Energia reativa negativa na ponta Período 2"},
        {116, 255, 0, 152, "DAFPCTP: Demanda ativa no fpc Período 2"},
        {116, 255, 0, 154, "EA+FPITP: Energia ativa positiva no fpi Período 2"},
        {116, 255, 0, 164, "DAFPITP: Demanda ativa no fpi Período 2"},
        {116, 255, 0, 166, ""},
        {116, 255, 0, 200, "THD U1: Distorção Harmônica Total Tensão Linha 1 (%)"},
        {116, 255, 0, 205, "THD I3: Distorção Harmônica Total Corrente Linha 3 (%)"},
        {116, 255, 0, 206, "Dravik: Status Dravik"},
        {116, 255, 0, 207, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DescricaoCanalMMCadastro(c.codigo, c.modelo, c.versao, c.firmware), U(c.texto))
            << c.modelo << "/" << c.versao << "/" << c.firmware << " código " << int(c.codigo);
}

// Each description is the general table's short name, a colon and the long text; only the
// line-to-line voltages and the maximum voltage are spelled differently in the two.
TEST(DescricaoCanalMMCadastro, ConcordaComOsNomes) {
    int descritos = 0;
    for (int codigo = 0; codigo <= 255; ++codigo) {
        // Model 116 uses the general table for names and the ER-P text for code 100, so the two
        // lookups can be compared code by code.
        const QString descricao = DescricaoCanalMMCadastro(uint8_t(codigo), 116, 255, 0);
        const QString nome = NomeCanalMMCadastro(uint8_t(codigo), 116, 255, 0);
        // Checked before anything is skipped, so a code that has a name but no description, or the
        // reverse, fails wherever it lies.
        EXPECT_EQ(descricao.isEmpty(), nome.isEmpty()) << codigo;
        if (descricao.isEmpty())
            continue;
        // Counted ahead of the skip below, so the codes from 84 to 90 are part of the 81, the same
        // size as the general table of short names.
        ++descritos;
        // Here the texts differ by design: 86 is described as "U21" and 90 as "U Max" without the
        // accent, so a prefix check would fail. From 92, "I Máx" matches again.
        if (codigo >= 84 && codigo <= 90)
            continue;
        EXPECT_TRUE(descricao.startsWith(nome + QLatin1String(": ")))
            << codigo << ": " << descricao.toStdString();
    }
    EXPECT_EQ(descritos, 81);
}

// ---- Newer analysers and model 176, short names

TEST(NomeCanalMMNG, Nomes) {
    struct Caso { int32_t modelo, codigo; const char* nome; };
    // The code is a signed 32-bit value, so -2 is a possible argument and must give no name.
    // Tariff codes are built up in steps: 100 per P number, 12 per letter from A to D, and 2 per
    // quantity. P2CERN is thus 5200 + 24 + 6 = 5230, and P1DDA is 5100 + 36 + 10 = 5146, after
    // which 5148 is empty. Distortion codes are consecutive, so 3000 to 3011 hold twelve names and
    // 3012 none.
    const Caso casos[] = {
        // Model 176 renames three averages.
        {176, 9000, "TEMP"}, {160, 9000, "U Média"}, {161, 9000, "U Média"},
        {176, 9020, "IO1V"}, {160, 9020, "I2 Média"}, {176, 9024, "IO2V"},
        {161, 9024, "F1 Média"}, {176, 9022, "I3 Média"}, {160, 9022, "I3 Média"},
        {176, 9002, "U1-2 Média"},
        // Empty codes.
        {160, 5101, ""}, {160, 6001, ""}, {160, 65535, ""}, {176, 65535, ""},
        {160, 0, ""}, {160, -2, ""}, {160, 1, ""}, {160, 76, ""},
        // Instantaneous quantities.
        {160, 2, "U"}, {160, 4, "UFF 1-2"}, {160, 8, "UFF 3-1"}, {160, 16, "I"},
        {160, 18, "In"}, {160, 72, "FP-D3"}, {160, 74, "Deseq."},
        // Inputs and outputs.
        {160, 94, "EDP1"}, {160, 98, "EDP3"}, {160, 130, "EDP-1"}, {160, 132, "EDP-3"},
        {160, 110, "EDP1S"}, {160, 112, "EDP3S"}, {160, 113, "OUT1S"}, {160, 114, "OUT2S"},
        {160, 115, ""}, {160, 150, "LSTS"}, {160, 160, "HORIM"},
        {160, 214, "DS"}, {160, 216, ""}, {160, 306, "ERD-"}, {160, 308, ""},
        // Distortion: "THDA" here, "THD-A" in the averages.
        {160, 3000, "THD U1"}, {160, 3005, "THD I3"}, {160, 3006, "THDA U1"},
        {160, 3011, "THDA I3"}, {160, 3012, ""}, {160, 9106, "THD-A U1 Média"},
        {160, 9111, "THD-A I3 Média"}, {160, 9112, ""}, {160, 9100, "THD U1 Média"},
        // Harmonics.
        {160, 3998, ""}, {160, 4000, "U1 H1"}, {160, 4001, ""}, {160, 4002, "U1 H2"},
        {160, 4078, "U1 H40"}, {160, 4080, "U2 H1"}, {160, 4240, "I1 H1"},
        {160, 4477, ""}, {160, 4478, "I3 H40"}, {160, 4480, ""},
        // Tariff posts.
        {160, 5098, ""}, {160, 5100, "P1AEA"}, {160, 5104, "P1AEAN"}, {160, 5110, "P1ADA"},
        {160, 5112, "P1BEA"}, {160, 5146, "P1DDA"}, {160, 5148, ""}, {160, 5200, "P2AEA"},
        {160, 5230, "P2CERN"}, {160, 5246, "P2DDA"}, {160, 5248, ""},
        // Partial consumptions and averages.
        {160, 6000, "C. Parc. 1"}, {160, 6004, "C. Parc. 3"}, {160, 6006, ""},
        {160, 9012, "U3 Média"}, {160, 9016, "In Média"}, {160, 9030, "P0 Média"},
        {160, 9062, "FPD0 Média"}, {160, 9068, "FPD3 Média"}, {160, 9070, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NomeCanalMMNG(c.codigo, c.modelo), U(c.nome))
            << c.modelo << " código " << c.codigo;
}

TEST(NomeCanalMMNG, TamanhoEHarmonicas) {
    // Both models must reach the same total, since model 176 changes the text of some rows but
    // neither adds nor removes any.
    EXPECT_EQ(ContarCodigos([](int32_t c) { return !NomeCanalMMNG(c, 160).isEmpty(); }), 412);
    EXPECT_EQ(ContarCodigos([](int32_t c) { return !NomeCanalMMNG(c, 176).isEmpty(); }), 412);
    // Six channels with 40 harmonics each fill the even codes: a code is 4000 + 80 per channel + 2
    // per order above the first. I3 is the sixth channel, so its H40 is 4000 + 400 + 78 = 4478,
    // the last one checked here.
    for (int32_t codigo = 4000; codigo <= 4478; ++codigo) {
        const QString nome = NomeCanalMMNG(codigo, 160);
        EXPECT_EQ(nome.isEmpty(), codigo % 2 != 0) << codigo;
    }
}

// Adds nothing to the base but a suite name of its own: gtest does not allow TEST and TEST_F in
// the same suite, and NomeCanalMMNG is already used with plain TEST.
class NomeCanalMMNGAtual : public teste::TesteAmbiente {};

// Code 9000 is used because its name differs between the two models. Changing the model between
// calls also shows that the lookup reads it each time and does not keep the first answer.
TEST_F(NomeCanalMMNGAtual, UsaOModeloDoDispositivoAtual) {
    teste::Atual()->Modelo = 176;
    EXPECT_EQ(NomeCanalMMNG(9000), U("TEMP"));
    teste::Atual()->Modelo = 161;
    EXPECT_EQ(NomeCanalMMNG(9000), U("U Média"));
}

// ---- Newer analysers and model 176, descriptions

TEST(DescricaoCanalMM, Descricoes) {
    struct Caso { int32_t codigo; const char* texto; };
    // There is no model argument, so one text serves all devices. Codes such as 110, 130, 160,
    // 5100 and 6000 have a short name but no description, and a caller has to expect that. Texts
    // are compared to the last blank: 9101 ends in "Média (%)" and 9102 in "Média(%)", so tidying
    // one in the table breaks its row here.
    const Caso casos[] = {
        {9012, "U3 Tensão Fase 3 Média (V)"},
        {9010, "U2: Tensão Fase 2 Média (V)"},
        {9000, "U: Tensão Trifásica Média (V)"},
        {9002, "U12: Tensão Fase-Fase 1-2 Média (V)"},
        {110, ""}, {300, ""}, {5100, ""}, {6000, ""}, {130, ""}, {160, ""},
        {0, ""}, {-1, ""}, {1, ""}, {65535, ""}, {9070, ""}, {9112, ""},
        {4, "U12: Tensão Fase-Fase 1-2 (V)"},
        {16, "I0: Corrente Trifásica (A)"},
        {30, "F3: Frequência Linha 3 (Hz)"},
        {64, "FP3: Fator de Potência Linha 3"},
        {68, "FP1D: Fator de Potência de Deslocamento Linha 1"},
        {74, "K: Desequilíbrio de Tensão (%)"},
        {98, "EDP3: Entrada Digital 3"},
        {200, "EA+ : Energia Ativa Positiva"},
        {214, "DS : Demanda Aparente"},
        {3008, "THD_A U3: Distorção Harmônica Total por Agrupamento Tensão Linha 3 (%)"},
        {4000, "U1 H1: Harmônica 1 Fase U1 (%)"},
        {4001, ""},
        {4078, "U1 H40: Harmônica 40 Fase U1 (%)"},
        {4080, "U2 H1: Harmônica 1 Fase U2 (%)"},
        {4240, "I1 H1: Harmônica 1 Fase I1 (%)"},
        {4478, "I3 H40: Harmônica 40 Fase I3 (%)"},
        {4480, ""},
        {9064, "FP1D: FP de Deslocamento Linha 1 Média"},
        {9068, "FP3D: FP de Deslocamento Linha 3 Média"},
        {9100, "THD U1: Distorção Harmônica Total Tensão Linha 1 Média (%)"},
        {9101, "THD U2: Distorção Harmônica Total Tensão Linha 2 Média (%)"},
        {9102, "THD U3: Distorção Harmônica Total Tensão Linha 3 Média(%)"},
        {9105, "THD I3: Distorção Harmônica Total Corrente Linha 3 Média(%)"},
        {9107, "THD_A U2: Distorção Harmônica Total por Agrupamento Tensão Linha 2 Média(%)"},
        {9111, "THD_A I3: Distorção Harmônica Total por Agrupamento Corrente Linha 3 Média(%)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DescricaoCanalMM(c.codigo), U(c.texto)) << c.codigo;
}

// Every described code is named; only the energy rows put a blank before the colon, and
// only 9012 lacks the colon; a harmonic's description starts with its name.
TEST(DescricaoCanalMM, FormaDasDescricoes) {
    int descritos = 0;
    // Sweeps the whole 16-bit space, so a description at a code that no case above mentions is
    // caught as well.
    for (int32_t codigo = 0; codigo <= 0xFFFF; ++codigo) {
        const QString descricao = DescricaoCanalMM(codigo);
        if (descricao.isEmpty())
            continue;
        ++descritos;
        // Holds in one direction only: a description requires a name, but a name may lack a
        // description.
        EXPECT_FALSE(NomeCanalMMNG(codigo, 160).isEmpty()) << codigo;
        // Comparing the two conditions for equality checks both sides at once: codes 200 to 214
        // must have the blank before the colon, and no other described code may have it.
        EXPECT_EQ(descricao.contains(QLatin1String(" :")), codigo >= 200 && codigo <= 214)
            << codigo;
        EXPECT_EQ(descricao.contains(QLatin1Char(':')), codigo != 9012) << codigo;
        // The prefix is checked for harmonics only, because elsewhere the two lookups spell names
        // differently: code 4 is "UFF 1-2" as a name and starts with "U12" as a description.
        if (codigo >= 4000 && codigo <= 4478) {
            EXPECT_TRUE(descricao.startsWith(NomeCanalMMNG(codigo, 160) + QLatin1Char(':')))
                << codigo;
        }
    }
    // Since every described code is also named, 347 against the 412 names leaves 65 codes with a
    // name alone.
    EXPECT_EQ(descritos, 347);
    // The description does not follow model 176's renames.
    EXPECT_EQ(DescricaoCanalMM(9000), U("U: Tensão Trifásica Média (V)"));
}

// ---- Newer families

TEST(NomesCanaisFamilias, NomesEDescricoes) {
    struct Caso { FuncaoFamilia funcao; uint16_t codigo; const char* nome; const char* texto; };
    // The same code can mean different things by family: 6 is "U23" for AC and "I" for DC, and 4
    // is "UFF12", "U12" or nothing. Tariff rows start at 4100 here, with P2 another 100 higher, so
    // P2BEAN is 4200 + 12 + 4 = 4216. In the DC demand rows, exported values lie 10 above imported
    // ones and each channel adds 2: from MDI at 360, MDI3- is 360 + 10 + 6 = 376. Blanks around
    // the colon vary by row and are part of the expected text.
    const Caso casos[] = {
        // 242 and 247.
        {NomeCanalMMTavik, 4216, "P2BEAN", "P2BEAN:E. Ativa Neg. Ponta B P2 (kWh)"},
        {NomeCanalMMTavik, 4, "UFF12", "UFF12: Tensão Fase-Fase 1-2 (V)"},
        {NomeCanalMMTavik, 8, "UFF31", "UFF31: Tensão Fase-Fase 3-1 (V)"},
        {NomeCanalMMTavik, 200, "EA+", "EA+ : Energia Ativa Positiva"},
        {NomeCanalMMTavik, 14, "U3", "U3: Tensão Fase 3 (V)"},
        {NomeCanalMMTavik, 18, "", ""},
        {NomeCanalMMTavik, 26, "F1", "F1: Frequência Linha 1 (Hz)"},
        {NomeCanalMMTavik, 28, "", ""},
        {NomeCanalMMTavik, 96, "EDP2", "EDP2: Contador da EDP-2"},
        {NomeCanalMMTavik, 98, "", ""},
        {NomeCanalMMTavik, 111, "EDP2S", "EDP2S: Status da EDP-2"},
        {NomeCanalMMTavik, 112, "", ""},
        {NomeCanalMMTavik, 113, "OUT1S", "OUT1S: Status da SD-1"},
        {NomeCanalMMTavik, 114, "", ""},
        {NomeCanalMMTavik, 131, "EDP2P", "EDP2P: Largura do Pulso EDP-2"},
        {NomeCanalMMTavik, 132, "", ""},
        {NomeCanalMMTavik, 0, "", ""},
        {NomeCanalMMTavik, 1, "", ""},
        {NomeCanalMMTavik, 65535, "", ""},
        {NomeCanalMMTavik, 224, "ES", "ES: Energia Aparente (kVAh)"},
        {NomeCanalMMTavik, 226, "", ""},
        {NomeCanalMMTavik, 302, "ERD+", "ERD+: Delta Energia Reativa Positiva(kVArh)"},
        {NomeCanalMMTavik, 310, "EA1D+", "EA1D+: Delta Energia Ativa Positiva Fase 1 (KWh)"},
        {NomeCanalMMTavik, 318, "EA2D+", "EA2D+: Delta Energia Ativa Positiva Fase 2 (KWh)"},
        {NomeCanalMMTavik, 332, "ER3D-", "ER3D-: Delta Energia Reativa Negativa Fase 3 (KVArh)"},
        {NomeCanalMMTavik, 338, "ES3D", "ES3D: Delta Energia Aparente Fase 3 (kVAh)"},
        {NomeCanalMMTavik, 340, "", ""},
        {NomeCanalMMTavik, 1200, "EA1+", "EA1+: Energia Ativa Positiva Fase 1 (KWh)"},
        {NomeCanalMMTavik, 1222, "ER3-", "ER3-: Energia Reativa Negativa Fase 3 (KVArh)"},
        {NomeCanalMMTavik, 1228, "ES3", "ES3: Energia Aparente Fase 3"},
        {NomeCanalMMTavik, 1230, "", ""},
        {NomeCanalMMTavik, 4098, "", ""},
        {NomeCanalMMTavik, 4100, "P1AEA", "P1AEA: E. Ativa Pos. Ponta A P1"},
        {NomeCanalMMTavik, 4104, "P1AEAN", "P1AEAN: E. Ativa Neg. Ponta A P1"},
        {NomeCanalMMTavik, 4106, "P1AERN", "P1AERN: E. Reativa Neg. Ponta A P1 (kVArh)"},
        {NomeCanalMMTavik, 4110, "P1ADA", "P1ADA: Demanda Ativa Ponta A P1 (kW)"},
        {NomeCanalMMTavik, 4112, "P1BEA", "P1BEA: E. Ativa Pos. Ponta B P1 (kWh)"},
        {NomeCanalMMTavik, 4116, "P1BEAN", "P1BEAN:E. Ativa Neg. Ponta B P1 (kWh)"},
        {NomeCanalMMTavik, 4120, "P1BMDA", "P1BMDA: Max. Demanda Ativa Ponta B P1 (kW)"},
        {NomeCanalMMTavik, 4128, "P1CEAN", "P1CEAN: E. Ativa Neg. Reservado C P1 (kWh)"},
        {NomeCanalMMTavik, 4146, "P1DDA", "P1DDA: Demanda Ativa Reservado D P1 (kW)"},
        {NomeCanalMMTavik, 4148, "", ""},
        {NomeCanalMMTavik, 4200, "P2AEA", "P2AEA: E. Ativa Pos. Ponta A P2"},
        {NomeCanalMMTavik, 4246, "P2DDA", "P2DDA: Demanda Ativa Reservado D P2 (kW)"},
        {NomeCanalMMTavik, 4248, "", ""},
        {NomeCanalMMTavik, 6004, "CCSM3CP", "CCSM3CP: Valor Parcial Grandeza 3"},
        {NomeCanalMMTavik, 6006, "", ""},
        // The other AC models.
        {NomeCanalMMLumbra, 4, "U12", "U12: Tensão Fase-Fase 1-2 (V)"},
        {NomeCanalMMLumbra, 6, "U23", "U23: Tensão Fase-Fase 2-3 (V)"},
        {NomeCanalMMLumbra, 200, "EA+", "EA+ : Energia Ativa Positiva"},
        {NomeCanalMMLumbra, 4216, "P2BEAN", "P2BEAN:E. Ativa Neg. Ponta B P2 (kWh)"},
        {NomeCanalMMLumbra, 98, "EDP3", "EDP3: Contador da EDP-3"},
        {NomeCanalMMLumbra, 112, "EDP3S", "EDP3S: Status da EDP-3"},
        {NomeCanalMMLumbra, 114, "OUT2S", "OUT2S: Status da SD-2"},
        {NomeCanalMMLumbra, 130, "EDP1P", "EDP1P: Largura do último pulso da EDP-1"},
        {NomeCanalMMLumbra, 132, "EDP3P", "EDP3P: Largura do último pulso da EDP-3"},
        {NomeCanalMMLumbra, 133, "", ""},
        {NomeCanalMMLumbra, 18, "", ""},
        {NomeCanalMMLumbra, 65535, "", ""},
        // The DC model.
        {NomeCanalMMLumbraDC, 4, "", ""},
        {NomeCanalMMLumbraDC, 2, "U", "U: Tensão Canal 1 (V)"},
        {NomeCanalMMLumbraDC, 6, "I", "I: Corrente Total (A)"},
        {NomeCanalMMLumbraDC, 14, "I3", "I3: Corrente do Canal 3 (A)"},
        {NomeCanalMMLumbraDC, 20, "P-", "P-: Potência Total Exportada (W)"},
        {NomeCanalMMLumbraDC, 26, "P3", "P3: Potência do Canal 3 (W)"},
        {NomeCanalMMLumbraDC, 94, "EDP-1", "EDP-1: Contador da EDP-1"},
        {NomeCanalMMLumbraDC, 112, "EDP3S", "EDP3S: Status da EDP3"},
        {NomeCanalMMLumbraDC, 114, "OUT2S", "OUT2S: Status da Saída 2"},
        {NomeCanalMMLumbraDC, 152, "LSTS3", "LSTS3: Status da Carga 3"},
        {NomeCanalMMLumbraDC, 163, "", ""},
        {NomeCanalMMLumbraDC, 164, "HORIM3", "HORIM3: Horímetro da Carga 3"},
        {NomeCanalMMLumbraDC, 200, "E", "E: Energia Total Importada (kWh)"},
        {NomeCanalMMLumbraDC, 210, "", ""},
        {NomeCanalMMLumbraDC, 216, "E3-", "E3-: Energia Exportada Canal 3 (kWh)"},
        {NomeCanalMMLumbraDC, 220, "Et", "Et: Energia Total"},
        {NomeCanalMMLumbraDC, 236, "Er3", "Er3: Energia da Rede 3 (kWh)"},
        {NomeCanalMMLumbraDC, 256, "Ah3-", "Ah3-: Carga Exportada Canal 3 (Ah)"},
        {NomeCanalMMLumbraDC, 276, "Ahr3", "Ahr3: Carga da Rede Canal 3 (Ah)"},
        {NomeCanalMMLumbraDC, 300, "DP", "DP: Demanda de Potência Importada (W)"},
        {NomeCanalMMLumbraDC, 302, "DP1", "DP1: Demanda de Potência Importada no Canal 1 (W)"},
        {NomeCanalMMLumbraDC, 308, "", ""},
        {NomeCanalMMLumbraDC, 310, "DP-", "DP-: Demanda de Potência Exportada (W)"},
        {NomeCanalMMLumbraDC, 316, "DP3-", "DP3-: Demanda de Potência Exportada no Canal 3 (W)"},
        {NomeCanalMMLumbraDC, 318, "", ""},
        {NomeCanalMMLumbraDC, 324, "DI2", "DI2: Demanda de Corrente Importada no Canal 2 (A)"},
        {NomeCanalMMLumbraDC, 360, "MDI", "MDI: Máxima Demanda de Corrente Importada (A)"},
        {NomeCanalMMLumbraDC, 376, "MDI3-",
         "MDI3-: Máxima Demanda de Corrente Exportada no Canal 3 (A)"},
        {NomeCanalMMLumbraDC, 378, "", ""},
        {NomeCanalMMLumbraDC, 4216, "", ""},
        {NomeCanalMMLumbraDC, 65535, "", ""},
    };
    for (const Caso& c : casos) {
        // A stale description from an earlier call must not survive an unknown code.
        QString descricao = QStringLiteral("anterior");
        // This comparison makes the call that fills descricao, so it has to stay ahead of the
        // check on the description.
        EXPECT_EQ(c.funcao(c.codigo, descricao), U(c.nome)) << c.codigo;
        EXPECT_EQ(descricao, U(c.texto)) << c.codigo;
    }
}

// Every row has a name and a description that begins with it and a colon (after a blank
// in the energy rows); the row counts match the families' tables.
TEST(NomesCanaisFamilias, CadaLinhaTemNomeEDescricao) {
    // Runs the same sweep on each family, which covers the rows that the case table above leaves
    // out.
    for (const Familia& f : kFamilias) {
        int linhas = 0;
        for (int32_t codigo = 0; codigo <= 0xFFFF; ++codigo) {
            // Declared inside the loop so that every code starts with an empty description; one
            // left over from the previous code would upset the comparison with the name.
            QString descricao;
            const QString nome = f.funcao(uint16_t(codigo), descricao);
            // Name and description must be present or absent together, which is stricter than for
            // NomeCanalMMNG and DescricaoCanalMM, where a name may stand alone.
            EXPECT_EQ(nome.isEmpty(), descricao.isEmpty()) << f.nome << " " << codigo;
            if (nome.isEmpty())
                continue;
            ++linhas;
            // Two forms are accepted because "EA+ : Energia Ativa Positiva" has a blank before the
            // colon while "ES: Energia Aparente (kVAh)" has none. Including the colon keeps a name
            // that is merely the start of another, such as "U" and "U12", from passing.
            EXPECT_TRUE(descricao.startsWith(nome + QLatin1Char(':')) ||
                        descricao.startsWith(nome + QLatin1String(" :")))
                << f.nome << " " << codigo << ": " << descricao.toStdString();
        }
        // Catches a row that was lost or added with a well-formed text, which the checks inside
        // the loop would let through.
        EXPECT_EQ(linhas, f.linhas) << f.nome;
    }
}
