// The model groups of RegrasModelo at the edges of their models, sub-models and firmware.
#include "core/RegrasModelo.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Pins down where each model rule switches between true and false, using tables of sample points
// rather than one test per rule. A rule is wrapped so that it takes model, version and firmware,
// and one nested loop compares its result with the expected answer for each point. The register
// lookups and the list helper are checked by direct calls, and three related multi-tariff rules
// share a table of their own because their edges differ. The tests keep no shared state and talk
// to no device, so they can run in any order.
struct Ponto {
    // The tables fill these fields by position: model, version, firmware, answer. Swapping version
    // and firmware still compiles but tests another point.
    int modelo;
    // Left at 0 in rows whose rule does not take a version; the wrapper drops it.
    int versao;
    int firmware;
    bool esperado;
};

struct Regra {
    // Typed by hand beside the wrapper and used only in the failure message, so keep it equal to
    // the function that the wrapper calls.
    const char* nome;
    // One signature for rules that take one, two or three arguments: each lambda leaves unnamed
    // what its rule does not use.
    std::function<bool(int modelo, int versao, int firmware)> regra;
    // Points usually come in pairs around an edge. For ModeloBancoMMB on model 176, firmware 37
    // and 66 give false while 38 and 65 give true, which fixes both ends of the range.
    std::vector<Ponto> pontos;
};

TEST(RegrasModelo, GruposNasBordas) {
    // Some groups have holes, so a plain range cannot replace them: ModeloLumbraOuDC accepts 246
    // and 248 but not 247, and ModeloPercentis on model 161 accepts versions 17 and 21 but not 18
    // to 20. A new rule needs only a new entry, as the loop takes its bounds from the array.
    const Regra regras[] = {
        {"ModeloSerie242", [](int m, int, int) { return ModeloSerie242(m); },
         {{241, 0, 0, false}, {242, 0, 0, true}, {244, 0, 0, true}, {250, 0, 0, true}, {251, 0, 0, false}}},
        {"ModeloFamiliaNova", [](int m, int, int) { return ModeloFamiliaNova(m); },
         {{159, 0, 0, false}, {160, 0, 0, true}, {161, 0, 0, true}, {176, 0, 0, true}, {177, 0, 0, false},
          {241, 0, 0, false}, {242, 0, 0, true}, {250, 0, 0, true}, {251, 0, 0, false}}},
        {"ModeloEnderecoProprio", [](int m, int, int) { return ModeloEnderecoProprio(m); },
         {{161, 0, 0, false}, {176, 0, 0, true}, {241, 0, 0, false}, {244, 0, 0, true}, {250, 0, 0, true},
          {251, 0, 0, false}}},
        {"ModeloFamilia147", [](int m, int, int) { return ModeloFamilia147(m); },
         {{146, 0, 0, false}, {147, 0, 0, true}, {148, 0, 0, true}, {149, 0, 0, false}}},
        {"ModeloLumbraDC", [](int m, int, int) { return ModeloLumbraDC(m); },
         {{243, 0, 0, false}, {244, 0, 0, true}, {245, 0, 0, false}}},
        {"ModeloLumbraOuDC", [](int m, int, int) { return ModeloLumbraOuDC(m); },
         {{242, 0, 0, false}, {243, 0, 0, true}, {244, 0, 0, true}, {246, 0, 0, true}, {247, 0, 0, false},
          {248, 0, 0, true}, {250, 0, 0, true}, {176, 0, 0, false}}},
        {"ModeloEstadoDispositivo", [](int m, int, int) { return ModeloEstadoDispositivo(m); },
         {{176, 0, 0, true}, {161, 0, 0, false}, {243, 0, 0, false}}},
        {"ModeloLeiauteNG", [](int m, int, int) { return ModeloLeiauteNG(m); },
         {{159, 0, 0, false}, {160, 0, 0, true}, {161, 0, 0, true}, {176, 0, 0, true}, {242, 0, 0, false}}},
        {"ModeloMemoriaMassaClassica", [](int m, int, int) { return ModeloMemoriaMassaClassica(m); },
         {{145, 0, 0, false}, {146, 0, 0, true}, {147, 0, 0, false}, {148, 0, 0, true}, {128, 0, 0, false}}},
        {"ModeloBancoMMB", [](int m, int, int f) { return ModeloBancoMMB(m, f); },
         {{176, 0, 37, false}, {176, 0, 38, true}, {176, 0, 65, true}, {176, 0, 66, false}, {161, 0, 40, false}}},
        {"ModeloIntervaloMMSegundos", [](int m, int, int f) { return ModeloIntervaloMMSegundos(m, f); },
         {{176, 0, 37, false}, {176, 0, 38, true}, {176, 0, 39, true}, {176, 0, 40, false}, {160, 0, 38, false}}},
        {"ModeloPalavrasMMInvertidas", [](int m, int, int f) { return ModeloPalavrasMMInvertidas(m, f); },
         {{176, 0, 37, false}, {176, 0, 38, true}, {176, 0, 90, true}, {161, 0, 90, false}}},
        {"ModeloSoTPeTC", [](int m, int, int) { return ModeloSoTPeTC(m); },
         {{68, 0, 0, true}, {96, 0, 0, false}, {114, 0, 0, false}}},
        {"ModeloSemTI", [](int m, int, int) { return ModeloSemTI(m); },
         {{68, 0, 0, true}, {114, 0, 0, true}, {115, 0, 0, false}, {96, 0, 0, false}}},
        {"ModeloDuasSeriais", [](int m, int, int) { return ModeloDuasSeriais(m); },
         {{149, 0, 0, false}, {151, 0, 0, true}}},
        {"ModeloSemBlocoRelacoes", [](int m, int, int) { return ModeloSemBlocoRelacoes(m); },
         {{1, 0, 0, true}, {113, 0, 0, false}, {68, 0, 0, false}}},
        {"ModeloNaoLocalizado", [](int m, int, int) { return ModeloNaoLocalizado(m); },
         {{0, 0, 0, true}, {1, 0, 0, false}}},
        {"ModeloInformaIP", [](int m, int, int f) { return ModeloInformaIP(m, f); },
         {{176, 0, 65, false}, {176, 0, 66, true}, {242, 0, 90, false}, {243, 0, 0, true}, {244, 0, 0, true},
          {246, 0, 0, true}, {247, 0, 90, false}, {248, 0, 0, true}, {250, 0, 0, true}, {161, 0, 90, false}}},
        {"ModeloLiberaEnderecoAoRemover", [](int m, int, int) { return ModeloLiberaEnderecoAoRemover(m); },
         {{176, 0, 0, true}, {242, 0, 0, false}}},
        {"ModeloPausaArmazenamento", [](int m, int v, int f) { return ModeloPausaArmazenamento(m, v, f); },
         {{161, 50, 14, false}, {161, 50, 15, true}, {161, 51, 12, false}, {161, 51, 13, true},
          {161, 49, 99, false}, {160, 50, 15, false}}},
        {"ModeloModoGravacaoNoDispositivo", [](int m, int, int) { return ModeloModoGravacaoNoDispositivo(m); },
         {{160, 0, 0, true}, {176, 0, 0, true}, {243, 0, 0, true}, {250, 0, 0, true}, {242, 0, 0, false},
          {244, 0, 0, false}, {247, 0, 0, false}, {148, 0, 0, false}}},
        {"ModeloEtiqueta", [](int m, int v, int) { return ModeloEtiqueta(m, v); },
         {{161, 48, 0, true}, {161, 49, 0, false}, {160, 48, 0, false}}},
        {"ModeloFlicker", [](int m, int, int) { return ModeloFlicker(m); }, {{161, 0, 0, true}, {160, 0, 0, false}}},
        {"ModeloPercentis", [](int m, int v, int) { return ModeloPercentis(m, v); },
         {{161, 17, 0, true}, {161, 18, 0, false}, {161, 19, 0, false}, {161, 20, 0, false}, {161, 21, 0, true},
          {160, 2, 0, false}}},
        {"ModeloPodeTerProdist", [](int m, int v, int) { return ModeloPodeTerProdist(m, v); },
         {{160, 2, 0, true}, {161, 19, 0, true}, {161, 20, 0, false}, {160, 20, 0, false}, {176, 2, 0, false}}},
        {"ModeloSempreProdist", [](int m, int v, int) { return ModeloSempreProdist(m, v); },
         {{161, 48, 0, false}, {161, 49, 0, true}, {161, 51, 0, true}, {161, 52, 0, false}, {160, 50, 0, false}}},
        {"ModeloCanaisMM20", [](int m, int, int f) { return ModeloCanaisMM20(m, f); },
         {{176, 0, 65, false}, {176, 0, 66, true}, {242, 0, 24, false}, {242, 0, 25, true}, {247, 0, 0, true},
          {243, 0, 0, true}, {250, 0, 0, true}, {251, 0, 99, false}, {161, 0, 99, false}}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong point,
    // labelled like a call: ModeloBancoMMB(176, 0, 66).
    for (const Regra& r : regras)
        for (const Ponto& p : r.pontos)
            EXPECT_EQ(r.regra(p.modelo, p.versao, p.firmware), p.esperado)
                << r.nome << "(" << p.modelo << ", " << p.versao << ", " << p.firmware << ")";
}

TEST(RegrasModelo, RegistrosPorModelo) {
    // Model 20 is tested with both neighbours, so turning the equality into a "from 20 on" or "up
    // to 20" comparison fails here.
    EXPECT_EQ(InicioBlocoRelacoes(20), 41001);
    EXPECT_EQ(InicioBlocoRelacoes(19), 40001);
    EXPECT_EQ(InicioBlocoRelacoes(21), 40001);
    EXPECT_EQ(RegistroNumeroSerie(1), 30027);
    // The serial number register moves between models 113 and 114; these two adjacent calls hold
    // that edge.
    EXPECT_EQ(RegistroNumeroSerie(113), 30027);
    EXPECT_EQ(RegistroNumeroSerie(114), 30001);
    EXPECT_EQ(RegistroNumeroSerie(161), 30001);
}

TEST(RegrasModelo, Em) {
    // A match in the middle and one at the end show that the search goes past the first element.
    EXPECT_TRUE(Em(5, {1, 5, 9}));
    EXPECT_TRUE(Em(9, {1, 5, 9}));
    // 4 lies between 1 and 5, so the list holds separate values, not the limits of a range.
    EXPECT_FALSE(Em(4, {1, 5, 9}));
    // An empty list matches nothing, not even 0.
    EXPECT_FALSE(Em(0, {}));
}

// The multi-tariff menu, its commands and its status register came on different firmware:
// each rule keeps its own edges.
TEST(RegrasModelo, MultitarifacaoTresRegras) {
    struct Caso {
        int modelo;
        int firmware;
        // Neither the menu nor the register implies the other: model 242 at firmware 60 has only
        // the menu of the two, and model 243 at firmware 20 only the register. In these rows,
        // commands are present whenever either one is.
        bool menu;
        bool comandos;
        bool registro;
    };
    // Model 243 gains the register at firmware 20 and the menu at 21, while model 246 gains the
    // menu at 12 and the register at 13. Models 244 and 161 stay false in all three columns even
    // at firmware 99.
    const Caso casos[] = {
        {176, 89, false, true, false}, {176, 90, true, true, true},   {242, 59, false, false, false},
        {242, 60, true, true, false},  {247, 60, true, true, false},  {243, 19, false, true, false},
        {243, 20, false, true, true},  {243, 21, true, true, true},   {248, 21, true, true, true},
        {246, 11, false, true, false}, {246, 12, true, true, false},  {246, 13, true, true, true},
        {250, 12, true, true, false},  {245, 11, false, true, false}, {245, 12, true, true, true},
        {249, 12, true, true, true},   {244, 99, false, false, false}, {161, 99, false, false, false},
    };
    for (const Caso& c : casos) {
        // The three checks below compare bare booleans; this trace adds the model and firmware to
        // any failure among them and ends with the loop pass.
        SCOPED_TRACE(testing::Message() << c.modelo << " fw " << c.firmware);
        EXPECT_EQ(ModeloMenuMultitarifacao(c.modelo, c.firmware), c.menu);
        EXPECT_EQ(ModeloMultitarifacao(c.modelo, c.firmware), c.comandos);
        EXPECT_EQ(ModeloRegistroMultitarifacao(c.modelo, c.firmware), c.registro);
    }
}

} // namespace
