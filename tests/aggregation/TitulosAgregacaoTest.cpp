// The column-title tables of the aggregation grid, compared as whole lists for every family
// and both tables, and what each fill leaves outside its range.
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "platform/Estado.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// Checks the column titles that the fill functions write into the global tables TitulosArquivo,
// TitulosGrade and TitulosConcessionaria. The helpers build each expected list block by block in
// table order, so the index of an entry follows from the lengths of the blocks before it.
// Preencher sets model, version and wiring code on the shared current device and then calls the
// matching fill. The tables outlive a fill, so a test marks them or calls ResetarEstado first
// where it must tell written entries from leftovers. U decodes the UTF-8 literals, which the
// accented titles need.
QString U(const char* s) { return QString::fromUtf8(s); }

QStringList Textos(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* t : textos) l << U(t);
    return l;
}

// Both ends are included and the extra orders follow as given: De(2, 7, {9, 11}) yields 2 to 7,
// then 9 and 11, eight orders in all.
std::vector<int> De(int de, int ate, std::initializer_list<int> depois = {}) {
    std::vector<int> v;
    for (int o = de; o <= ate; ++o) v.push_back(o);
    v.insert(v.end(), depois);
    return v;
}

// "<prefixo><fase><separador><ordem>" for phases 1 to 3 and every order given.
QStringList Harmonicas(const char* prefixo, const char* separador, const std::vector<int>& ordens) {
    QStringList l;
    // The phase is the outer loop, so all orders of phase 1 come before phase 2. With the 34
    // orders of sub-model 4, V3-35 is entry 2*34 + 33 = 101 of its block, and 110 of the table
    // after the nine wiring entries. An empty order list yields no titles, which is how a family
    // without current harmonics is expressed.
    for (int fase = 1; fase <= 3; ++fase)
        for (int o : ordens) l << QStringLiteral("%1%2%3%4").arg(U(prefixo)).arg(fase).arg(U(separador)).arg(o);
    return l;
}

// Fifteen orders, so the current harmonics of the families that use it take 45 entries.
const std::vector<int> kImparesAte25 = De(2, 7, {9, 11, 13, 15, 17, 19, 21, 23, 25});

// Nine titles for either wiring, which is why the harmonics of these families start at entry 9
// whatever the connection.
QStringList Fiacao(bool linha) {
    return linha ? Textos({"V12", "V23", "V31", "THD V12", "THD V23", "THD V31", "THD_A V12", "THD_A V23", "THD_A V31"})
                 : Textos({"V1", "V2", "V3", "THD V1", "THD V2", "THD V3", "THD_A V1", "THD_A V2", "THD_A V3"});
}

// Yields 41 titles, or 50 with `sub48`, which has two frequency entries instead of one and eight
// more before the last. The grid differs from the file just in the shorter displacement factor
// titles.
QStringList Fechamento(bool grade, bool sub48) {
    QStringList l = Textos({"Desequilíbrio de Tensão (K)", "PST Fase 1", "PST Fase 2", "PST Fase 3"});
    l << (sub48 ? Textos({"Frequência IEC", "Frequência F1"}) : Textos({"Frequência"}));
    l << Textos({"V0", "V12", "V23", "V31", "I0", "IN", "I1", "I2", "I3", "P0", "P1", "P2", "P3", "S0", "S1",
                 "S2", "S3", "Q0", "Q1", "Q2", "Q3", "FP0", "FP1", "FP2", "FP3"});
    l << (grade ? Textos({"FP D 0", "FP D 1", "FP D 2", "FP D 3"})
                : Textos({"FP de Deslocamento 0", "FP de Deslocamento 1", "FP de Deslocamento 2",
                          "FP de Deslocamento 3"}));
    l << Textos({"THD I1", "THD I2", "THD I3", "THD_A I1", "THD_A I2", "THD_A I3"});
    if (sub48)
        l << Textos({"EA+", "ER+", "EA-", "ER-", "MDA", "DA", "MDS", "DS"});
    // CS closes the list in both forms, so its index is the list length minus one: 166 for version
    // 7 and 151 for version 48.
    l << QStringLiteral("CS");
    return l;
}

// The list of one of the other families: wiring block, voltage and current harmonics, closing.
QStringList Familia(bool grade, bool linha, const std::vector<int>& tensao, const std::vector<int>& corrente,
                    bool sub48 = false) {
    // The block lengths add up to the family's range: version 7 gives 9 + 3*24 + 3*15 + 41 = 167
    // titles, entries 0 to 166.
    QStringList l = Fiacao(linha);
    l << Harmonicas(grade ? "Har.V" : "Harmonica V", "-", tensao);
    // The current titles have spaces around the hyphen and the voltage titles do not, as in
    // "Harmonica I1 - 2" against "Harmonica V1-2". Q4 uses the bare hyphen for both.
    l << Harmonicas(grade ? "Har.I" : "Harmonica I", " - ", corrente);
    l << Fechamento(grade, sub48);
    return l;
}

// The lists of sub-models 51 (`correntes`) and 50, the distortion parts long or short.
QStringList Q4(bool correntes, bool partesLongas, bool grade, bool linha) {
    const QStringList v = linha ? Textos({"V12", "V23", "V31"}) : Textos({"V1", "V2", "V3"});
    QStringList l;
    // Averages take entries 0-2 and minimums 3-5, then the minimum frequency sits at 6, before the
    // maximums at 7-9. Entries 6, 10 and 11 are therefore the ones in this opening part that do
    // not depend on the wiring.
    for (const QString& n : v) l << n + U(" Médio");
    for (const QString& n : v) l << n + U(" Mínimo");
    l << U("Freq. IEC Mín");
    for (const QString& n : v) l << n + U(" Máximo");
    l << U("Freq. IEC Máx") << U("Desequilíbrio");
    // Adds four titles per name. The first has the THD prefix in either form; `partesLongas`
    // decides it for the other three, so V1 gives "THD V1" and then "THD V1-DTT1Par" or
    // "V1-DTT1Par".
    const auto Partes = [&](const QString& n) {
        l << QStringLiteral("THD ") + n;
        for (const char* p : {"Par", "Impar", "Trip"})
            l << (partesLongas ? QStringLiteral("THD ") : QString()) + n + QStringLiteral("-DTT1") + U(p);
    };
    for (const QString& n : v) Partes(n);
    // Orders 2 to 40 are 39 per phase, so this block fills entries 24 to 140.
    l << Harmonicas("Harmonica V", "-", De(2, 40));
    l << Textos({"PST Fase 1", "PST Fase 2", "PST Fase 3", "PLT Fase 1", "PLT Fase 2", "PLT Fase 3"});
    // The current and power part is 12 + 12 + 117 + 16 = 157 titles, inserted before the three
    // event counts. Those end the list at entry 149 without it and at 306 with it.
    if (correntes) {
        l << Textos({"I1 Médio", "I2 Médio", "I3 Médio", "IN Médio", "I1 Mínimo", "I2 Mínimo", "I3 Mínimo",
                     "IN Mínimo", "I1 Máximo", "I2 Máximo", "I3 Máximo", "IN Máximo"});
        for (const char* i : {"I1", "I2", "I3"}) Partes(U(i));
        l << Harmonicas("Harmonica I", "-", De(2, 40));
        l << (grade ? Textos({"FP Desloc F1", "FP Desloc F2", "FP Desloc F3", "FP Desloc Total", "Pot Ativa F1",
                              "Pot Ativa F2", "Pot Ativa F3", "Pot Ativa Total", "Pot Reativa F1", "Pot Reativa F2",
                              "Pot Reativa F3", "Pot Reat Total", "Pot Apar F1", "Pot Apar F2", "Pot Apar F3",
                              "Pot Apar Total"})
                    : Textos({"FP Deslocamento F1", "FP Deslocamento F2", "FP Deslocamento F3",
                              "FP Deslocamento Total", "Potência Ativa F1", "Potência Ativa F2",
                              "Potência Ativa F3", "Potência Ativa Total", "Potência Reativa F1",
                              "Potência Reativa F2", "Potência Reativa F3", "Potência Reativa Total",
                              "Potência Aparente F1", "Potência Aparente F2", "Potência Aparente F3",
                              "Potência Aparente Total"}));
    }
    l << Textos({"Qntd Ev. Momentâneos", "Qntd Ev. Temporários", "Qntd Ev. Longa Duração"});
    return l;
}

// Copies the half-open range from `de` up to but not including `ate`, so equal bounds give an
// empty list.
QStringList Tabela(const QString* t, int de, int ate) {
    QStringList l;
    for (int i = de; i < ate; ++i) l << t[i];
    return l;
}

// A text that is none of the expected titles, so an entry still holding it was not written by the
// fill.
const QString kMarca = QStringLiteral("antes");

// Overwrites both tables in full, which also removes the titles left by the previous case.
void Marcar() {
    for (QString* t : {TitulosGrade, TitulosArquivo})
        for (int i = 0; i < kTitulosAgregacao; ++i) t[i] = kMarca;
}

// The device must be set before the fill is called, because the fills are given no version or
// wiring code. Versions 50 and 51 have fills of their own; any other version goes through the
// common one.
void Preencher(int versao, int tipo) {
    teste::Atual()->Modelo = 161;
    teste::Atual()->Versao = versao;
    teste::Atual()->TipoLigacao = tipo;
    if (versao == 50)
        PreencheTitulosQ41(nullptr);
    else if (versao == 51)
        PreencheTitulosQ42(nullptr);
    else
        PreencheTitulosAgregacao();
}

class TitulosAgregacao : public teste::TesteAmbiente {};

TEST_F(TitulosAgregacao, ListasInteirasPorFamiliaELigacao) {
    struct Caso {
        int versao, tipo;
        QStringList arquivo, grade;
    };
    // Entries used per list: 34 and 19 voltage orders for versions 4 and 39, and 18 voltage with
    // 13 current orders for version 48, whose voltage and current lists both begin at order 1
    // instead of 2.
    const std::vector<int> v4 = De(2, 35), v39 = De(2, 15, {17, 19, 21, 23, 25});
    const std::vector<int> v48 = De(1, 15, {17, 19, 21}), i48 = De(1, 7, {9, 11, 13, 15, 17, 19});
    // Wiring codes 0, 1 and 2 expect phase titles, 48 and 49 line-to-line ones. The long
    // distortion titles swap sides between the last two versions: 51 has them in the file and 50
    // in the grid.
    const Caso casos[] = {
        {7, 0, Familia(false, false, De(2, 25), kImparesAte25), Familia(true, false, De(2, 25), kImparesAte25)},
        {24, 49, Familia(false, true, De(2, 25), kImparesAte25), Familia(true, true, De(2, 25), kImparesAte25)},
        {4, 1, Familia(false, false, v4, {}), Familia(true, false, v4, {})},
        {39, 48, Familia(false, true, v39, kImparesAte25), Familia(true, true, v39, kImparesAte25)},
        {48, 49, Familia(false, true, v48, i48, true), Familia(true, true, v48, i48, true)},
        {5, 2, Familia(false, false, De(2, 40), {}), Familia(true, false, De(2, 40), {})},
        {51, 0, Q4(true, true, false, false), Q4(true, false, true, false)},
        {51, 48, Q4(true, true, false, true), Q4(true, false, true, true)},
        {50, 48, Q4(false, false, false, true), Q4(false, true, true, true)},
        {50, 1, Q4(false, false, false, false), Q4(false, true, true, false)},
    };
    for (const Caso& c : casos) {
        Marcar();
        Preencher(c.versao, c.tipo);
        // One length serves both tables, since the file and grid lists differ in wording and not
        // in the number of entries.
        const int n = int(c.arquivo.size());
        EXPECT_EQ(Tabela(TitulosArquivo, 0, n), c.arquivo) << c.versao << "/" << c.tipo;
        EXPECT_EQ(Tabela(TitulosGrade, 0, n), c.grade) << c.versao << "/" << c.tipo;
        // Nothing past the family's range is written.
        EXPECT_EQ(Tabela(TitulosArquivo, n, kTitulosAgregacao), QStringList(kTitulosAgregacao - n, kMarca)) << c.versao;
        EXPECT_EQ(Tabela(TitulosGrade, n, kTitulosAgregacao), QStringList(kTitulosAgregacao - n, kMarca)) << c.versao;
    }
    // The list lengths and the anchors the screen and the files rely on.
    struct Ancora {
        int versao, tipo, entrada;
        const char* arquivo;
        const char* grade;
    };
    // Indexes are written out here instead of coming from the list helpers. For version 7, "FP D
    // 3" is at 9 + 72 + 45 + 4 + 1 + 25 + 3 = 159. Version 6 is checked here alone, with the same
    // last voltage harmonic, order 40, as version 5 above.
    const Ancora ancoras[] = {
        {7, 0, 9, "Harmonica V1-2", "Har.V1-2"},       {7, 0, 81, "Harmonica I1 - 2", "Har.I1 - 2"},
        {7, 0, 166, "CS", "CS"},                        {7, 0, 159, "FP de Deslocamento 3", "FP D 3"},
        {48, 49, 0, "V12", "V12"},                      {48, 49, 106, "Frequência IEC", "Frequência IEC"},
        {48, 49, 143, "EA+", "EA+"},                    {48, 49, 151, "CS", "CS"},
        {4, 0, 110, "Harmonica V3-35", "Har.V3-35"},    {39, 48, 23, "Harmonica V1-17", "Har.V1-17"},
        {6, 0, 125, "Harmonica V3-40", "Har.V3-40"},    {51, 0, 13, "THD V1-DTT1Par", "V1-DTT1Par"},
        {51, 0, 299, "Potência Reativa Total", "Pot Reat Total"},
        {51, 0, 306, "Qntd Ev. Longa Duração", "Qntd Ev. Longa Duração"},
        {50, 48, 13, "V12-DTT1Par", "THD V12-DTT1Par"}, {50, 48, 149, "Qntd Ev. Longa Duração", "Qntd Ev. Longa Duração"},
    };
    for (const Ancora& a : ancoras) {
        Marcar();
        Preencher(a.versao, a.tipo);
        EXPECT_EQ(TitulosArquivo[a.entrada], U(a.arquivo)) << a.versao << " entrada " << a.entrada;
        EXPECT_EQ(TitulosGrade[a.entrada], U(a.grade)) << a.versao << " entrada " << a.entrada;
    }
}

TEST_F(TitulosAgregacao, LigacaoDesconhecidaEPreenchimentosSeguidos) {
    // Code 3 in a fresh run: the wiring entries stay empty, the rest is written.
    Preencher(7, 3);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(TitulosArquivo[i].isEmpty()) << i;
    EXPECT_EQ(TitulosArquivo[9], QStringLiteral("Harmonica V1-2"));
    // Clears the titles of the version 7 fill; its harmonics start at entry 9 and would otherwise
    // fill places that must be seen empty below.
    plataforma::ResetarEstado();
    Preencher(51, 3);
    // These are the entries named after a voltage: average, minimum, maximum and the distortion
    // block 12-23. The gaps at 6, 10 and 11 are frequency and unbalance, which need no wiring.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        EXPECT_TRUE(TitulosGrade[i].isEmpty()) << i;
    }
    EXPECT_EQ(TitulosGrade[6], U("Freq. IEC Mín"));
    EXPECT_EQ(TitulosGrade[11], U("Desequilíbrio"));
    // A known code, then code 3: the wiring entries keep the last known titles.
    Preencher(7, 48);
    Preencher(7, 3);
    EXPECT_EQ(TitulosArquivo[0], QStringLiteral("V12"));

    // Sub-model 4 after 51 rewrites 0-151 and keeps 152-306; a second fill changes nothing.
    Preencher(51, 0);
    // The upper bound is excluded, so this takes entries 152 to 306, the last one version 51
    // writes.
    const QStringList cauda = Tabela(TitulosArquivo, 152, 307);
    Preencher(4, 0);
    EXPECT_EQ(Tabela(TitulosArquivo, 152, 307), cauda);
    // Follows the nine wiring titles and 3*34 voltage harmonics, with no current harmonics
    // between, so it proves that version 4 did overwrite the lower entries.
    EXPECT_EQ(TitulosArquivo[111], U("Desequilíbrio de Tensão (K)"));
    const QStringList uma = Tabela(TitulosGrade, 0, kTitulosAgregacao);
    Preencher(4, 0);
    EXPECT_EQ(Tabela(TitulosGrade, 0, kTitulosAgregacao), uma);
}

} // namespace

namespace {

// This fill is checked without setting a version or wiring code: its titles are one fixed list,
// with the double quotes stored as part of the text.
TEST_F(TitulosAgregacao, ConcessionariaSessentaTitulosEntreAspas) {
    const char* const fixos[] = {
        "Van avg [V]",   "Vbn avg [V]",   "Vcn avg [V]",   "Van min [V]",      "Vbn min [V]",        "Vcn min [V]",
        "Van max [V]",   "Vbn max [V]",   "Vcn max [V]",   "Uab avg [V]",      "Ubc avg [V]",        "Uca avg [V]",
        "Uab min [V]",   "Ubc min [V]",   "Uca min [V]",   "Uab max [V]",      "Ubc max [V]",        "Uca max [V]",
        "Freq min [Hz]", "Freq max [Hz]", "Status",        "FDV avg [%]",      "DTTVa avg [%]",      "DTTParVa avg [%]",
        "DTTImparVa avg [%]", "DTTTripVa avg [%]", "DTTVb avg [%]", "DTTParVb avg [%]", "DTTImparVb avg [%]",
        "DTTTripVb avg [%]",  "DTTVc avg [%]",     "DTTParVc avg [%]", "DTTImparVc avg [%]", "DTTTripVc avg [%]",
    };
    QStringList esperado;
    for (const char* t : fixos) esperado << QStringLiteral("\"%1\"").arg(U(t));
    // The 34 fixed titles are followed by orders 2 to 27, 26 more, which makes 60. Two spaces
    // stand between the order and "avg".
    for (int ordem = 2; ordem <= 27; ++ordem) esperado << QStringLiteral("\"Va %1  avg [%]\"").arg(ordem);
    ASSERT_EQ(esperado.size(), 60);

    // Entries past 59 keep what they hold; the other tables are not touched.
    TitulosConcessionaria[60] = QStringLiteral("x");
    TitulosArquivo[0] = QStringLiteral("y");
    // The second pass shows that filling again neither appends nor quotes the titles twice.
    for (int vez = 0; vez < 2; ++vez) {
        PreencheTitulosConcessionaria();
        EXPECT_EQ(QStringList(TitulosConcessionaria, TitulosConcessionaria + 60), esperado) << vez;
    }
    EXPECT_EQ(TitulosConcessionaria[20], QStringLiteral("\"Status\""));
    // Six letters and the two quotes.
    EXPECT_EQ(TitulosConcessionaria[20].size(), 8);
    // Harmonics begin at entry 34 with order 2, so order 11 is at 34 + 9 = 43.
    EXPECT_EQ(TitulosConcessionaria[43], QStringLiteral("\"Va 11  avg [%]\""));
    EXPECT_EQ(TitulosConcessionaria[60], QStringLiteral("x"));
    EXPECT_EQ(TitulosArquivo[0], QStringLiteral("y"));
    plataforma::ResetarEstado();
    PreencheTitulosConcessionaria();
    // After the reset even the "x" set above is gone, so an entry that is not empty here would
    // have been written by the fill.
    for (int i = 60; i < kTitulosAgregacao; ++i) EXPECT_TRUE(TitulosConcessionaria[i].isEmpty()) << i;
}

} // namespace
