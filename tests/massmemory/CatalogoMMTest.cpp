// The quantity catalogues of the mass-memory configuration: what each device is offered,
// how the codes a device keeps are read back as list items, and the partitioned catalogue.
#include "massmemory/CatalogoMM.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Both ends are included, and a start above the end gives an empty list.
QList<int> Faixa(int a, int b) {
    QList<int> r;
    for (int n = a; n <= b; ++n)
        r.append(n);
    return r;
}

// Joins the parts in the order given, without sorting or removing duplicates. Where the result is
// compared with a whole list, the parts must therefore be given in rising order.
QList<int> Juntar(std::initializer_list<QList<int>> partes) {
    QList<int> r;
    for (const QList<int>& p : partes)
        r += p;
    return r;
}

// Comparing as `std::string` lets a failed check print readable text.
std::string Texto(const QString& s) { return s.toStdString(); }

// The two lists need not cover the whole catalogue. The count closes the gap: together with the
// listed numbers it catches extra or repeated entries that neither list names.
struct CasoOferta {
    const char* nome;
    DispositivoMM dispositivo;
    QList<int> presentes;
    QList<int> ausentes;
    int quantidade = -1;   // -1: not checked
};

// Each case checks membership, order, count and the agreement between numbers and texts for one
// combination of model, version, firmware and flags.
TEST(CatalogoMM, CadaDispositivoRecebeASuaSelecao) {
    // Counts follow from the ranges: 160/19 has 7 + 4 + 3 + 8 = 22, and 146/18 has 20 + 4 + 3 + 6
    // + 1 = 34. The 247 case is 140 less the four numbers 31, 34, 36 and 39, so 136. The first 176
    // case needs no count, as its two lists together cover 1 to 371. The 146/255 pair shows
    // firmware 30 adding number 81.
    const CasoOferta casos[] = {
        {"160/19", {160, 19, 10}, Juntar({Faixa(1, 7), Faixa(13, 16), Faixa(38, 40), Faixa(290, 297)}), {8, 37, 50, 298}, 22},
        {"161/18", {161, 18, 10}, Juntar({Faixa(1, 36), Faixa(38, 43), Faixa(290, 297)}), {37, 44, 47, 50, 170}, 50},
        {"160/0 tudo", {160, 0, 10}, Faixa(1, 297), {298, 371}, 297},
        {"176 fw95 só consumo", {176, 0, 95, false, true}, Juntar({Faixa(1, 49), Faixa(290, 320), Faixa(369, 371)}),
         Juntar({Faixa(50, 289), Faixa(321, 368)})},
        {"176 fw65", {176, 0, 65, true, true}, Juntar({Faixa(1, 49), Faixa(290, 306)}), {307, 317, 321, 369}, 66},
        {"176 fw90 multitarifa", {176, 0, 90, true, true}, Faixa(321, 368), {369}},
        {"247 fw70 dois flags", {247, 0, 70, true, true}, Juntar({Faixa(90, 140), {30, 32, 35, 37}}), {31, 34, 36, 39}, 136},
        {"243 sem flags", {243, 0, 30}, Juntar({Faixa(1, 89)}), Faixa(90, 140), 89},
        {"244", {244, 0, 30}, Faixa(1, 91), {92}, 91},
        {"146/255 fw29", {146, 255, 29}, Faixa(1, 44), {45, 81}, 44},
        {"146/255 fw30", {146, 255, 30}, Juntar({Faixa(1, 44), {81}}), {45}, 45},
        {"146/16", {146, 16, 10}, Faixa(1, 80), {81}, 80},
        {"148", {148, 0, 10}, Juntar({Faixa(1, 44), {81}}), {45}, 45},
        {"146/18", {146, 18, 10}, Juntar({Faixa(3, 22), Faixa(26, 29), Faixa(34, 36), Faixa(39, 44), {81}}),
         {1, 2, 23, 30, 37, 45}, 34},
        {"128", {128, 0, 10}, Faixa(1, 33), {34, 81}, 33},
        {"242 fw59", {242, 0, 59, true, true}, Faixa(1, 33), {34, 90}, 33},
    };
    for (const CasoOferta& c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<int> numeros = NumerosOferecidosMM(c.dispositivo);
        EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
        for (int n : c.presentes)
            EXPECT_TRUE(numeros.contains(n)) << n;
        for (int n : c.ausentes)
            EXPECT_FALSE(numeros.contains(n)) << n;
        if (c.quantidade >= 0) {
            EXPECT_EQ(numeros.size(), c.quantidade);
        }
        const QStringList textos = GrandezasOferecidasMM(c.dispositivo);
        // Must stop the test on a mismatch, since the loop below reads both lists with the same
        // index. Row i of the texts has to carry number i of the other list.
        ASSERT_EQ(textos.size(), numeros.size());
        for (int i = 0; i < textos.size(); ++i)
            EXPECT_EQ(NumeroDoItem(textos[i]), numeros[i]) << Texto(textos[i]);
    }
    // Compares one offer as a whole, which settles content and order at once.
    EXPECT_EQ(NumerosOferecidosMM({160, 19, 10}), Juntar({Faixa(1, 7), Faixa(13, 16), Faixa(38, 40), Faixa(290, 297)}));
}

// Pins the first and last texts of the generated runs, where a wrong step or start would show, and
// some fixed texts whose exact spacing matters.
TEST(CatalogoMM, TextosExatosEGerados) {
    // Analyser harmonics take 40 numbers a phase from 50: U2 starts at 50 + 40 = 90, I1 at 50 + 3
    // x 40 = 170, and harmonic 40 of I3 is 50 + 5 x 40 + 39 = 289. Tariffs take six numbers each,
    // so B follows A at 321 + 6 = 327 and P2 starts at 321 + 4 x 6 = 345. The AC catalogue repeats
    // this tariff run from 90, ending at 137.
    const struct {
        CatalogoMM catalogo;
        int numero;
        const char* texto;
    } casos[] = {
        {CatalogoMM::Antigo, 1, "001 - Tensão Trifásica (V)"},
        {CatalogoMM::Antigo, 27, "027 - Energia Reativa Positiva(kVArh)"},
        {CatalogoMM::Antigo, 48, "048 - ER-P Energia reativa negativa na ponta Período 1"},
        {CatalogoMM::Antigo, 81, "081 - Corrente de neutro (A)"},
        {CatalogoMM::Analisador, 49, "049 - THD por Agrup. Corrente Linha 3 (%)"},
        {CatalogoMM::Analisador, 50, "050 - Harmônica 1 Fase U1"},
        {CatalogoMM::Analisador, 89, "089 - Harmônica 40 Fase U1"},
        {CatalogoMM::Analisador, 90, "090 - Harmônica 1 Fase U2"},
        {CatalogoMM::Analisador, 170, "170 - Harmônica 1 Fase I1"},
        {CatalogoMM::Analisador, 289, "289 - Harmônica 40 Fase I3"},
        {CatalogoMM::Analisador, 320, "320 - Delta Energia Reativa Negativa"},
        {CatalogoMM::Analisador, 321, "321 - Energia Ativa Pos. A P1"},
        {CatalogoMM::Analisador, 326, "326 - Demanda Ativa A P1"},
        {CatalogoMM::Analisador, 327, "327 - Energia Ativa Pos. B P1"},
        {CatalogoMM::Analisador, 345, "345 - Energia Ativa Pos. A P2"},
        {CatalogoMM::Analisador, 368, "368 - Demanda Ativa D P2"},
        {CatalogoMM::Analisador, 371, "371 - Cons. Parcial 3"},
        {CatalogoMM::AC, 89, "089 - Energia Aparente F3"},
        {CatalogoMM::AC, 90, "090 - Energia Ativa Pos. A P1"},
        {CatalogoMM::AC, 137, "137 - Demanda Ativa D P2"},
        {CatalogoMM::AC, 140, "140 - Valor Parcial Controle Consumo G3"},
        {CatalogoMM::DC, 56, "056 - Carga da Rede  (Ah)"},
        {CatalogoMM::DC, 60, "060 - Demanda Potência Imp.  (W)"},
        {CatalogoMM::DC, 91, "091 - Máx. Dem. Corrente Exp. C3 (A)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto(TextoGrandezaMM(c.catalogo, c.numero)), c.texto);
    for (CatalogoMM c : {CatalogoMM::Antigo, CatalogoMM::Analisador, CatalogoMM::AC, CatalogoMM::DC}) {
        // Numbers just outside the catalogue, 0 and size + 1, give an empty text, which the
        // reading of codes below relies on.
        EXPECT_TRUE(TextoGrandezaMM(c, 0).isEmpty());
        EXPECT_TRUE(TextoGrandezaMM(c, TamanhoCatalogoMM(c) + 1).isEmpty());
        for (int n = 1; n <= TamanhoCatalogoMM(c); ++n) {
            const QString t = TextoGrandezaMM(c, n);
            EXPECT_EQ(NumeroDoItem(t), n);
            // The prefix, as in "001 - ", is 6 characters long, so a longer text proves that a
            // name follows it.
            EXPECT_GT(t.size(), 6) << n;
        }
    }
}

// A code has no meaning without its device: 100 is number 81 on a 148 but 48 on a 146/16, and 6 is
// number 2 in the DC table but 3 in the AC one.
TEST(CatalogoMM, CodigosLidosDeVolta) {
    const struct {
        const char* nome;
        int modelo, versao, firmware, codigo;
        const char* texto;   // "" = no item
    } casos[] = {
        {"neutro no 148", 148, 0, 10, 100, "081 - Corrente de neutro (A)"},
        {"período no 146/16", 146, 16, 10, 100, "048 - ER-P Energia reativa negativa na ponta Período 1"},
        {"período não lido com neutro", 148, 0, 10, 94, ""},
        {"período sem neutro", 146, 16, 10, 94, "045 - EA+P Energia ativa positiva na ponta Período 1"},
        {"DC", 244, 0, 30, 6, "002 - Corrente Total (A)"},
        {"AC", 243, 0, 30, 6, "003 - Tensão Fase-Fase 2-3 (V)"},
        {"176 consumo", 176, 0, 95, 6002, "370 - Cons. Parcial 2"},
        {"analisador ímpar", 160, 0, 10, 3, ""},
        {"antigo ímpar", 146, 0, 10, 3, ""},
        {"AC ímpar", 243, 0, 30, 3, ""},
        {"DC ímpar", 244, 0, 30, 3, ""},
        {"analisador vazio", 176, 0, 95, 65535, ""},
        {"antigo vazio", 146, 0, 10, 255, ""},
        {"AC vazio", 245, 0, 30, 65535, ""},
        {"DC vazio", 244, 0, 30, 65535, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The family is found first, because it selects both the table that turns the code into a
        // number and the catalogue that supplies the text. An unknown code ends as a number
        // outside the catalogue and so as an empty text.
        const FamiliaCatalogoMM familia = FamiliaConfigMM(c.modelo, c.versao, c.firmware);
        const int numero = CodigoParaNumeroFamilia(familia, c.modelo, c.versao, c.firmware, c.codigo);
        EXPECT_EQ(Texto(TextoGrandezaMM(CatalogoDaFamilia(familia), numero)), c.texto);
    }
    // The cases above see just an empty text, so the number returned for an unknown code is pinned
    // here: 65535 for a 176, 255 for a 146.
    EXPECT_EQ(CodigoParaNumeroMM(176, 0, 95, 65535), 65535);
    EXPECT_EQ(CodigoParaNumeroMM(146, 0, 10, 3), 255);
}

// Every list number survives the trip to its code and back, so the two directions of each
// table agree; the older table loses the period quantities on a device with neutral current.
TEST(CatalogoMM, NumeroCodigoNumero) {
    for (int n = 1; n <= 371; ++n)
        EXPECT_EQ(CodigoParaNumeroMM(176, 0, 95, NumeroParaCodigoMM(176, n)), n) << n;
    for (int n = 1; n <= 140; ++n)
        EXPECT_EQ(CodigoParaNumeroLumbra(NumeroParaCodigoLumbra(n)), n) << n;
    for (int n = 1; n <= 91; ++n)
        EXPECT_EQ(CodigoParaNumeroLumbraDC(NumeroParaCodigoLumbraDC(n)), n) << n;
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(CodigoParaNumeroMM(146, 16, 10, NumeroParaCodigoMM(146, n)), n) << n;
    for (int n = 1; n <= 81; ++n) {
        // Numbers 48 and 81 share code 100 in the older table. With neutral current that code
        // reads as 81, so 48 comes back as 81; the rest of 45 to 80 come back as 255 and 1 to 44
        // as themselves.
        const int esperado = n == 48 ? 81 : (n >= 45 && n <= 80 ? 255 : n);
        EXPECT_EQ(CodigoParaNumeroMM(148, 0, 10, NumeroParaCodigoMM(148, n)), esperado) << n;
    }
    // Outside its range the older and the analyser tables answer 255, while the AC and DC
    // functions return the number unchanged: 0 stays 0 and 372 stays 372. 304 is inside the
    // analyser table, giving 9000, but past the end of the AC and DC ones.
    const struct {
        int numero, antigo, analisador, ac, dc;
    } codigos[] = {
        {1, 2, 2, 2, 2},          {34, 84, 68, 112, 214},   {39, 200, 3001, 132, 226}, {48, 100, 3010, 212, 248},
        {81, 100, 4062, 1212, 352}, {0, 255, 255, 0, 0},   {372, 255, 255, 372, 372},  {304, 255, 9000, 304, 304},
    };
    for (const auto& c : codigos) {
        EXPECT_EQ(NumeroParaCodigoMM(146, c.numero), c.antigo) << c.numero;
        EXPECT_EQ(NumeroParaCodigoMM(160, c.numero), c.analisador) << c.numero;
        EXPECT_EQ(NumeroParaCodigoLumbra(c.numero), c.ac) << c.numero;
        EXPECT_EQ(NumeroParaCodigoLumbraDC(c.numero), c.dc) << c.numero;
    }
}

// Pairs of cases stand on either side of a firmware limit: 33 and 34 on the 243, 26 and 27 on the
// 244, 65 and 66 on the 176. On the 242, going from 59 to 60 changes the family as well as the
// slots. The 148 and 128 share a family but have 10 and 6 slots, so the family alone does not give
// the count.
TEST(CatalogoMM, FamiliasESlots) {
    const struct {
        int modelo, versao, firmware;
        FamiliaCatalogoMM familia;
        int quantidade;
    } casos[] = {
        {243, 0, 33, FamiliaCatalogoMM::AC, 20},    {243, 0, 34, FamiliaCatalogoMM::AC, 50},       {242, 0, 59, FamiliaCatalogoMM::Antiga, 6},
        {242, 0, 60, FamiliaCatalogoMM::AC, 20},    {247, 0, 67, FamiliaCatalogoMM::AC, 50},       {244, 0, 26, FamiliaCatalogoMM::DC, 20},
        {244, 0, 27, FamiliaCatalogoMM::DC, 50},    {176, 0, 65, FamiliaCatalogoMM::Modelo176, 10}, {176, 0, 66, FamiliaCatalogoMM::Modelo176, 20},
        {161, 20, 1, FamiliaCatalogoMM::Analisador, 10}, {146, 18, 1, FamiliaCatalogoMM::Modelo146_18, 10},
        {148, 1, 1, FamiliaCatalogoMM::Antiga, 10}, {128, 0, 1, FamiliaCatalogoMM::Antiga, 6},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FamiliaConfigMM(c.modelo, c.versao, c.firmware), c.familia) << c.modelo << "/" << c.firmware;
        EXPECT_EQ(SlotsMM(c.modelo, c.versao, c.firmware), c.quantidade) << c.modelo << "/" << c.firmware;
    }
}

// The two directions mark a failure differently: a number out of range gives code 255, an unknown
// code gives number 65535. Code 9000 is number 298 here but 304 in the analyser catalogue, so the
// functions of the two catalogues must not be mixed.
TEST(CatalogoParticionada, NumerosECodigos) {
    EXPECT_EQ(NumeroParaCodigoGrandeza(0), 255);
    EXPECT_EQ(NumeroParaCodigoGrandeza(345), 255);
    EXPECT_EQ(NumeroParaCodigoGrandeza(344), 9111);
    EXPECT_EQ(NumeroParaCodigoGrandeza(298), 9000);
    EXPECT_EQ(NumeroParaCodigoGrandeza(297), 214);
    // From 298 to 332 the codes rise by two, 9000 + 2 x 34 = 9068, so 9001 falls between entries.
    // From 333 they rise by one, 9100 + 11 = 9111 for number 344, so 9112 is past the end.
    for (int codigo : {0, 3, 76, 3012, 65535, 9001, 9112})
        EXPECT_EQ(CodigoParaNumeroGrandeza(codigo), 65535) << codigo;
    EXPECT_EQ(CodigoParaNumeroGrandeza(9100), 333);
    EXPECT_EQ(CodigoParaNumeroGrandeza(9068), 332);
    for (int n = 1; n <= kGrandezasParticionada; ++n)
        EXPECT_EQ(CodigoParaNumeroGrandeza(NumeroParaCodigoGrandeza(n)), n) << n;
    // Entries 1 to 297 are the analysers' own.
    for (int n = 1; n <= 297; ++n) {
        EXPECT_EQ(NumeroParaCodigoGrandeza(n), NumeroParaCodigoMM(161, n)) << n;
        EXPECT_EQ(TextoGrandezaParticionada(n), TextoGrandezaMM(CatalogoMM::Analisador, n)) << n;
    }
    // From 298 on this catalogue goes its own way with averages. The first, a middle and the last
    // text are checked, then the number after the end.
    EXPECT_EQ(Texto(TextoGrandezaParticionada(298)), "298 - Tensão Trifásica Média (V)");
    EXPECT_EQ(Texto(TextoGrandezaParticionada(332)), "332 - FP de Deslocamento Linha 3 Média");
    EXPECT_EQ(Texto(TextoGrandezaParticionada(344)), "344 - THD de agrupamento da Corrente da fase 3 Média");
    EXPECT_TRUE(TextoGrandezaParticionada(345).isEmpty());
}

// The lists overlap on purpose of the checks below: 290 to 297 belong to both, so 1 to 297 gives
// 297 items and 290 to 344 gives 55.
TEST(CatalogoParticionada, ListasInstantaneasEMedias) {
    QListWidget instantaneas;
    QListWidget medias;
    // An item left from an earlier filling. If the filler appended without clearing, the count
    // would be 298 and row 0 would not be number 1.
    instantaneas.addItem(QStringLiteral("resto"));
    PreencherGrandezasInstantaneas(&instantaneas);
    PreencherGrandezasMedias(&medias);
    ASSERT_EQ(instantaneas.count(), 297);
    ASSERT_EQ(medias.count(), 55);
    EXPECT_EQ(Texto(instantaneas.item(0)->text()), "001 - Tensão Trifásica (V)");
    EXPECT_EQ(Texto(instantaneas.item(296)->text()), "297 - Demanda Aparente");
    // Row i of the averages holds number 290 + i, so row 54 is 344; in the instantaneous list row
    // i holds i + 1.
    EXPECT_EQ(Texto(medias.item(0)->text()), "290 - Energia Ativa Positiva");
    EXPECT_EQ(Texto(medias.item(54)->text()), "344 - THD de agrupamento da Corrente da fase 3 Média");
    EXPECT_EQ(instantaneas.findItems(QStringLiteral("290 - "), Qt::MatchStartsWith).size(), 1);
    EXPECT_EQ(medias.findItems(QStringLiteral("290 - "), Qt::MatchStartsWith).size(), 1);
}

} // namespace
