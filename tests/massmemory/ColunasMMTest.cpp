// Column titles from the channel codes of the older meters and of the newer analysers.
#include "massmemory/ColunasMM.h"
#include "massmemory/DownloadMM.h"

#include <gtest/gtest.h>

#include <ostream>

// Sits in the global namespace because gtest finds PrintTo by argument-dependent lookup, and
// QString is a global type. Inside the unnamed namespace below it would not be found, and failures
// would print the string in gtest's generic form.
void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// Decodes as UTF-8, so accented titles such as "Tensão" compare character by character with the
// returned text.
QString U(const char* texto) { return QString::fromUtf8(texto); }

// The code is an int so that the same row type can hold a classic code, the negative -4 and the
// 16-bit 65535.
struct Esperado {
    int codigo;
    const char* titulo;
    const char* curto;
};

TEST(ColunasMM, ClassicasPorCodigo) {
    const Esperado casos[] = {
        {2, "U: Tensão Trifásica (V)", "U"},
        {14, "F: Freqüência (Hz)", "F"},
        {66, "DS: Demanda Aparente (kVA)", "DS"},
        {86, "U21: Tensão Fase/Fase Linha 2 (V)", "UFF 2-3"},
        {92, "I Máx: Corrente Máxima", "I Máx"},
        {201, "THD U2: Distorção Harmônica Total Tensão Linha 2 (%)", "THD U2"},
        {206, "Dravik: Status Dravik", "Status Dravik"},
        // Outside the table: two empty texts, an earlier short name cleared.
        {0, "", ""}, {1, "", ""}, {68, "", ""}, {82, "", ""}, {94, "", ""}, {100, "", ""},
        {199, "", ""}, {207, "", ""}, {255, "", ""},
    };
    for (const Esperado& c : casos) {
        // Starts non-empty on purpose: for a code outside the table the function must clear the
        // short name, not merely leave it alone.
        QString curto = QStringLiteral("anterior");
        // The codes of this table lie between 0 and 255, so the narrowing cast changes none of
        // them.
        EXPECT_EQ(NomeColunaMM(static_cast<uint8_t>(c.codigo), curto), U(c.titulo)) << c.codigo;
        EXPECT_EQ(curto, U(c.curto)) << c.codigo;
    }
}

TEST(ColunasMM, ClassicasTem45Codigos) {
    int nomeados = 0;
    // An int counter can reach 256 and end the loop; a uint8_t would wrap from 255 to 0 and run
    // forever.
    for (int codigo = 0; codigo <= 255; ++codigo) {
        QString curto;
        const bool tem = !NomeColunaMM(static_cast<uint8_t>(codigo), curto).isEmpty();
        // Title and short name come as a pair: both filled or both empty.
        EXPECT_EQ(tem, !curto.isEmpty()) << codigo;
        nomeados += tem;
    }
    EXPECT_EQ(nomeados, 45);
}

// Unlike the classic lookup, an unnamed code returns the title "0" with an empty short name.
// Harmonics take every second number: 4092 is (4092 - 4080) / 2 + 1 = 7, so U2 H7, while the odd
// 4001 is unlisted. Each phase spans 80 codes, so I3 starts at 4400 and 4478 is its harmonic 40.
TEST(ColunasMM, NovasPorCodigoERegras) {
    const Esperado casos[] = {
        {65535, "0", ""},
        {0, "0", ""},
        {-4, "0", ""},
        {111, "EDP2S: Status da EDP-2", "EDP2S"},
        {200, "EA+ : Energia Ativa Positiva", "EA+"},
        {3007, "THD_A U2: Distorção Harmônica Total por Agrupamento Tensão Linha 2 (%)", "THDA U2"},
        {4000, "U1 H1: Harmônica 1 Fase U1 (%)", "U1 H1"},
        {4080, "U2 H1: Harmônica 1 Fase U2 (%)", "U2 H1"},
        {4092, "U2 H7: Harmônica 7 Fase U2 (%)", "U2 H7"},
        {4240, "I1 H1: Harmônica 1 Fase I1 (%)", "I1 H1"},
        {4478, "I3 H40: Harmônica 40 Fase I3 (%)", "I3 H40"},
        {5100, "P1AEA: Energia Ativa Pos. A P1", "P1AEA: Energia Ativa Pos. A P1"},
        {5146, "P1DDA: Demanda Ativa D P1", "P1DDA: Demanda Ativa D P1"},
        {5208, "P2AMDA: Max. Demanda Ativa A P2", "P2AMDA: Max. Demanda Ativa A P2"},
        {6002, "C. Parc. 2: Consumo Parcial G2", "C. Parc. 2: Consumo Parcial G2"},
        {9000, "TEMP: Temperatura", "TEMP"},
        {9024, "IO2V: Entrada analógica 2", "IO2V"},
        // Unlisted.
        {75, "0", ""}, {76, "0", ""}, {93, "0", ""}, {4001, "0", ""}, {4480, "0", ""},
        {5148, "0", ""}, {5248, "0", ""}, {9002, "0", ""}, {9026, "0", ""},
    };
    for (const Esperado& c : casos) {
        QString curto = QStringLiteral("anterior");
        EXPECT_EQ(NomeColunaMMNG(c.codigo, curto), U(c.titulo)) << c.codigo;
        EXPECT_EQ(curto, U(c.curto)) << c.codigo;
    }
}

TEST(ColunasMM, NovasTem368Codigos) {
    int nomeados = 0;
    for (int codigo = 0; codigo <= 0xFFFF; ++codigo) {
        QString curto;
        NomeColunaMMNG(codigo, curto);
        // Counts by the short name, since the title of an unnamed code is "0" and so never empty.
        nomeados += !curto.isEmpty();
    }
    EXPECT_EQ(nomeados, 368);
}

// ---- The grid's columns.

struct CasoTitulos {
    // The names are given as sparse slot and text pairs; slots not listed stay empty.
    const char* nome;
    int modelo, versao, firmware;
    std::initializer_list<std::pair<int, const char*>> nomes;
    QStringList esperado;
};

// The grid runs to the last named slot within the model's limit, so a gap keeps a blank column and
// trailing unnamed slots get none. With the motor, slot 1 becomes three columns and slot 10 moves
// from column 12 to 14.
TEST(ColunasMM, TitulosDaGrade) {
    const QString B = QStringLiteral("Bloco"), D = QStringLiteral("Data"), H = QStringLiteral("Hora"),
                  CS = QStringLiteral("CS");
    const CasoTitulos casos[] = {
        {"148/1 com motor", 148, 1, 10, {{1, "Dravik"}, {2, "U"}, {10, "P"}},
         {B, D, H, "Erro Dravik", "Modo Dravik", "Status Motor", "U", "", "", "", "", "", "", "", "P", CS}},
        {"148/1 sem nome no 1: sem motor", 148, 1, 10, {{2, "U"}, {3, "I"}}, {B, D, H, "", "U", "I", CS}},
        {"146 com um vazio no meio", 146, 0, 0, {{1, "U"}, {3, "I"}}, {B, D, H, "U", "", "I", CS}},
        {"146 só 10 slots", 146, 0, 0, {{1, "U"}, {11, "X"}}, {B, D, H, "U", CS}},
        {"176 fw 66: 20 slots", 176, 0, 66, {{20, "Z"}},
         {B, D, H, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Z", CS}},
        {"176 fw 65: 10 slots", 176, 0, 65, {{1, "U"}, {20, "Z"}}, {B, D, H, "U", CS}},
        {"nada nomeado", 160, 0, 0, {}, {B, D, H, CS}},
    };
    for (const CasoTitulos& c : casos) {
        // Slots count from 1 to 50, so index 0 stays unused. Declaring the array inside the loop
        // keeps names from leaking into the next case.
        QString nomes[51];
        for (auto [slot, nome] : c.nomes)
            nomes[slot] = QString::fromUtf8(nome);
        EXPECT_EQ(TitulosColunasMM(c.modelo, c.versao, c.firmware, nomes), c.esperado) << c.nome;
    }
}

TEST(ColunasMM, SlotsDaGradePorModelo) {
    struct Caso {
        int modelo, firmware, quantos;
    };
    // Neighbouring firmwares pin each threshold: 243 goes from 20 to 50 slots at firmware 34, 244
    // at 27 and 247 at 67.
    const Caso casos[] = {{128, 0, 10}, {146, 0, 10},  {160, 0, 10},  {176, 65, 10}, {176, 66, 20},
                          {243, 33, 20}, {243, 34, 50}, {244, 26, 20}, {244, 27, 50}, {242, 60, 20},
                          {247, 66, 20}, {247, 67, 50}, {246, 24, 50}, {245, 25, 20}, {249, 26, 50}};
    for (const Caso& c : casos)
        EXPECT_EQ(SlotsGradeMM(c.modelo, c.firmware), c.quantos) << c.modelo << " fw " << c.firmware;
}

TEST(ColunasMM, DicaPorColuna) {
    struct Caso {
        int coluna, modelo, versao, firmware;
        bool motor;
        int slot;
    };
    // The general rule is slot = column - 2, so column 22 gives 20. In the motor grid columns 3 to
    // 5 share slot 1 and later ones use column - 4, so column 14 gives 10. Slot 0 means no hint,
    // as for the fixed columns and for column 23 of the 243.
    const Caso casos[] = {
        {3, 148, 1, 10, true, 1},  {5, 148, 1, 10, true, 1},  {6, 148, 1, 10, true, 2},
        {14, 148, 1, 10, true, 10}, {15, 148, 1, 10, true, 0},
        // Below firmware 10 the motor grid's hints follow the general rule.
        {4, 148, 1, 9, true, 2},
        {2, 160, 0, 0, false, 0},  {3, 160, 0, 0, false, 1},  {22, 176, 0, 70, false, 20},
        {23, 243, 0, 40, false, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SlotDicaColunaMM(c.coluna, c.modelo, c.versao, c.firmware, c.motor), c.slot)
            << "coluna " << c.coluna << " modelo " << c.modelo;
}

} // namespace
