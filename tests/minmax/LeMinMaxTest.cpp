// The readers of the minima and maxima the devices record: the classic window's and the
// Min/Max tab of the reading window, against the simulator.
#include "minmax/MinMaxTeste.h"

#include "core/Geral.h"
#include "core/Selecao.h"
#include "minmax/GrandezasMinMax.h"
#include "minmax/LeMinMaxAC.h"
#include "reading/PomekLer.h"

namespace {

using teste::Falha;
using teste::FloatsLsb;
using teste::kUnidadeMM;
using teste::PalavrasMM;
using teste::Simulador;

// Every cell name after its side prefix, with the text a value of 13800 (or 0.9 for power
// factors, 60 for frequencies, word 123 for THD) gives.
struct Celula {
    const char* nome;
    // Null for power factors, frequency and THD, which makes `ConferirCheias` skip the unit label
    // of those cells.
    const char* unidadeBase;
};
// `NomeEdit` and `NomeRotulo` put a prefix before these names, so each must match the ending of a
// widget's object name exactly. Cells such as `EditMinUmax` are not listed, so `Marcar` and
// `ConferirCheias` leave them alone and a test has to check them by itself.
const Celula kCelulas[] = {
    {"UFN0", "V"}, {"UFN1", "V"}, {"UFN2", "V"}, {"UFN3", "V"}, {"UFF1", "V"}, {"UFF2", "V"},  {"UFF3", "V"},
    {"I0", "A"},   {"I1", "A"},   {"I2", "A"},   {"I3", "A"},   {"INeutro", "A"},
    {"P0", "W"},   {"P1", "W"},   {"P2", "W"},   {"P3", "W"},   {"Q0", "VAr"}, {"Q1", "VAr"}, {"Q2", "VAr"},
    {"Q3", "VAr"}, {"S0", "VA"},  {"S1", "VA"},  {"S2", "VA"},  {"S3", "VA"},  {"PF0", nullptr}, {"PF1", nullptr},
    {"PF2", nullptr}, {"PF3", nullptr}, {"Freq", nullptr}, {"THDU1", nullptr}, {"THDU2", nullptr},
    {"THDU3", nullptr}, {"THDI1", nullptr}, {"THDI2", nullptr}, {"THDI3", nullptr},
};

// True for voltages and currents, `INeutro` included. In the classic window the minima of these
// cells have no "Min" in their names, and `NomeEdit` uses this test to leave it out.
bool UI(const QString& n) {
    return n.startsWith(QLatin1String("UF")) || n.startsWith(QLatin1Char('I'));
}

// Fixture for both readers. `LeMinMax` fills the global `FormMinMax` and sends requests only while
// that window is visible; `LeMinMaxAC` fills the window passed to it. The helpers load the
// simulator and compare the whole cell table, so a test states just which cells should be full.
class LeitoresMinMax : public teste::MinMaxTeste {
protected:
    void TearDown() override {
        // Most tests of the classic reader leave its window shown. It is hidden before the base
        // clean-up, so that no later test finds it visible by accident.
        FormMinMax->hide();
        MinMaxTeste::TearDown();
    }

    // The classic areas: every float 13800 (power factors 0.9, frequency 60), THD words 123.
    static void AreasClassicas(Simulador& sim) {
        // The maxima lie 300 registers above the minima, block by block: 30417 becomes 30717 and
        // the THD words at 30601 become 30901.
        for (int base : {0, 300}) {
            sim.DefinirInputBytes(kUnidadeMM, 30417 + base, FloatsLsb({13800, 13800, 13800, 13800, 13800, 13800}));
            // A float takes two registers, so the third value, 0.9, lands on 30407 and the
            // seventh, 60, on 30415. Both registers are also requested on their own in the full
            // list of `ClassicoPedidosPorModelo`, so they must hold a power factor and a
            // frequency.
            sim.DefinirInputBytes(kUnidadeMM, 30403 + base, FloatsLsb({13800, 13800, 0.9f, 13800, 13800, 13800, 60}));
            sim.DefinirInputBytes(kUnidadeMM, 30485 + base, FloatsLsb({13800, 13800, 13800}));
            sim.DefinirInputBytes(kUnidadeMM, 30501 + base, FloatsLsb({13800}));
            sim.DefinirInputBytes(kUnidadeMM, 30429 + base, FloatsLsb({13800, 13800, 13800, 13800, 13800, 13800}));
            sim.DefinirInputBytes(kUnidadeMM, 30441 + base, FloatsLsb({13800, 13800, 13800, 0.9f, 0.9f, 0.9f}));
            sim.DefinirInputBytes(kUnidadeMM, 30601 + base, PalavrasMM({123, 123, 123, 123, 123, 123}));
        }
    }

    // The newer areas, the same values.
    static void AreasAC(Simulador& sim) {
        // Here the maxima are 1000 registers above the minima, not 300 as in the classic areas.
        for (int base : {0, 1000}) {
            sim.DefinirInputBytes(kUnidadeMM, 31003 + base, FloatsLsb({13800, 13800, 13800, 13800}));
            // Six floats reach register 31022, so the next call writes 31021 and 31022 a second
            // time. Both calls must use the same value there, or the later one wins.
            sim.DefinirInputBytes(kUnidadeMM, 31011 + base, FloatsLsb({13800, 13800, 13800, 13800, 13800, 13800}));
            sim.DefinirInputBytes(kUnidadeMM, 31021 + base, FloatsLsb({13800, 13800, 13800}));
            sim.DefinirInputBytes(kUnidadeMM, 31027 + base, FloatsLsb({60, 250, 5}));
            QByteArray p;
            // Twelve powers and then four power factors make one block of sixteen floats, 32
            // registers from 31035.
            for (int i = 0; i < 12; ++i)
                p += FloatsLsb({13800});
            p += FloatsLsb({0.9f, 0.9f, 0.9f, 0.9f});
            sim.DefinirInputBytes(kUnidadeMM, 31035 + base, p);
        }
        // The THD maxima are 200 registers above the minima instead of 1000, so these two blocks
        // stay outside the loop.
        sim.DefinirInputBytes(kUnidadeMM, 33201, PalavrasMM({123, 123, 123, 123, 123, 123}));
        sim.DefinirInputBytes(kUnidadeMM, 33401, PalavrasMM({123, 123, 123, 123, 123, 123}));
    }

    // Cell `nome` of a side: its edit's and unit label's names in the classic window or the tab.
    static QString NomeEdit(const QString& nome, bool maximos, bool classico) {
        // "UFN0" as a minimum gives "EditUFN0" in the classic window but "EditMinUFN0" in the tab;
        // "P0" gives "EditMinP0" in both. Maxima have "Max" everywhere.
        return QStringLiteral("Edit") + (maximos ? QStringLiteral("Max") : classico && UI(nome) ? QString() : QStringLiteral("Min")) +
               nome;
    }
    static QString NomeRotulo(const QString& nome, bool maximos, bool classico) {
        // Swaps the four letters of "Edit" for "Label", so "EditMinP0" becomes "LabelMinP0" and
        // the naming rule is kept in one place.
        return NomeEdit(nome, maximos, classico).replace(0, 4, QStringLiteral("Label"));
    }

    // Checks that exactly the cells of `cheias` hold a value on both sides; the others are
    // empty with the bare unit.
    void ConferirCheias(QObject* janela, bool classico, const QStringList& cheias) {
        // Call it after one of the area helpers: the expected "k" before the unit holds only
        // because the values are 13800, shown as 13.800 with the unit kV, kA, kW, kVAr or kVA.
        for (bool maximos : {false, true}) {
            for (const Celula& c : kCelulas) {
                const QString n = QString::fromLatin1(c.nome);
                const QString edit = NomeEdit(n, maximos, classico);
                SCOPED_TRACE(edit.toStdString());
                const bool cheia = cheias.contains(n);
                // Compares in both directions: a cell missing from `cheias` fails when it has
                // text, just as a listed one fails when it is empty.
                EXPECT_EQ(!Texto(janela, edit).isEmpty(), cheia);
                if (c.unidadeBase) {
                    const QString u = QString::fromLatin1(c.unidadeBase);
                    EXPECT_EQ(Unidade(janela, NomeRotulo(n, maximos, classico)), cheia ? QStringLiteral("k") + u : u);
                }
            }
        }
    }

    // Marks every cell, so an untouched one can be told from an emptied one.
    static void Marcar(QObject* janela, bool classico) {
        // Only the edits are marked, not the unit labels. A name with no widget is passed over in
        // silence here, so a missing cell has to show up in the later comparison.
        for (bool maximos : {false, true})
            for (const Celula& c : kCelulas)
                if (auto* e = janela->findChild<QLineEdit*>(NomeEdit(QString::fromLatin1(c.nome), maximos, classico)))
                    e->setText(QStringLiteral("antigo"));
    }
};

// ---- The quantity table ------------------------------------------------------------------

TEST(TabelaMinMax, QuantidadesPorTipoDeLigacao) {
    using G = GrandezaMinMax;
    struct Caso {
        int tl;
        // Quantities expected to be shown; any other one is expected to be hidden, so each row
        // describes its connection type completely.
        std::initializer_list<G> mostradas;
    };
    // Rows 17 and 80 differ only in `THDUL2`. Types 6 and -1 keep just the frequency and the THD
    // of the first phase, which is what remains when neither phase nor three-phase quantities are
    // shown.
    const Caso casos[] = {
        {2, {G::UL1, G::IL1, G::PQSFL1, G::Frequencia, G::THDL1}},
        {3, {G::UITrifasico, G::PQSFTrifasico, G::Frequencia, G::THDL1}},
        {4, {G::UL2, G::IL1, G::IL2, G::IL3, G::UITrifasico, G::INeutro, G::Frequencia, G::THDL1}},
        {17, {G::UL1, G::UL2, G::UL3, G::IL1, G::IL3, G::UITrifasico, G::PQSFTrifasico, G::Frequencia, G::THDL1,
              G::THDL3}},
        {80, {G::UL1, G::UL2, G::UL3, G::IL1, G::IL3, G::UITrifasico, G::PQSFTrifasico, G::Frequencia, G::THDL1,
              G::THDUL2, G::THDL3}},
        {6, {G::Frequencia, G::THDL1}},
        {-1, {G::Frequencia, G::THDL1}},
    };
    for (const Caso& k : casos) {
        // Relies on the enumerators running without gaps from 0 to `THDL3`. A quantity added after
        // `THDL3` would not be checked until this limit is moved.
        for (int g = 0; g <= int(G::THDL3); ++g) {
            const bool esperado = std::find(k.mostradas.begin(), k.mostradas.end(), G(g)) != k.mostradas.end();
            EXPECT_EQ(MostraGrandezaMinMax(G(g), k.tl), esperado) << "TL " << k.tl << " grandeza " << g;
        }
    }
    // Types 0 and 5 show everything; 1, 48 and 49 all but some.
    for (int g = 0; g <= int(G::THDL3); ++g) {
        EXPECT_TRUE(MostraGrandezaMinMax(G(g), 0));
        EXPECT_TRUE(MostraGrandezaMinMax(G(g), 5));
    }
    // Spot checks: one quantity hidden for type 1, one hidden for 48, and one that stays shown for
    // 49.
    EXPECT_FALSE(MostraGrandezaMinMax(G::UL2, 1));
    EXPECT_FALSE(MostraGrandezaMinMax(G::UFaseFase, 48));
    EXPECT_TRUE(MostraGrandezaMinMax(G::THDIL2, 49));
}

// ---- The classic reader ------------------------------------------------------------------

TEST_F(LeitoresMinMax, ClassicoEquilibradoSoTrifasicosFrequenciaETHDL1) {
    // The expected texts have a decimal point, so the locale is fixed for the length of the test;
    // otherwise the result would depend on the machine's settings.
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(147, 255, 10, 3);
    AreasClassicas(sim);
    FormMinMax->show();
    Marcar(FormMinMax, true);
    FormMinMax->EditMinUmax->setText(QStringLiteral("antigo"));
    LeMinMax();
    // The last argument of `Medidor` is the connection type, here 3. These names are the cells of
    // that row in the quantity table: three-phase values, frequency and first-phase THD. The other
    // cells were marked, so the reader has to empty them itself.
    ConferirCheias(FormMinMax, true, {"UFN0", "I0", "P0", "Q0", "S0", "PF0", "Freq", "THDU1", "THDI1"});
    EXPECT_EQ(FormMinMax->EditUFN0->text(), QStringLiteral("13.800"));
    EXPECT_EQ(FormMinMax->EditMaxPF0->text(), QStringLiteral("0.900"));
    EXPECT_EQ(FormMinMax->EditMinFreq->text(), QStringLiteral("60.00"));
    EXPECT_EQ(FormMinMax->EditMaxTHDI1->text(), QStringLiteral("12.3"));
    // The further frequency cells are not this reader's.
    EXPECT_EQ(FormMinMax->EditMinUmax->text(), QStringLiteral("antigo"));
}

TEST_F(LeitoresMinMax, ClassicoMonofasicoEsvaziaOsTrifasicosComUnidadeNua) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(148, 1, 10, 2);
    AreasClassicas(sim);
    FormMinMax->show();
    // Preset to a prefixed unit, because a label that already held the bare unit would pass even
    // if the reader did not touch it. Type 2 hides the three-phase powers, so their labels must go
    // back to W, VA and VAr.
    for (QLabel* l : {FormMinMax->LabelMinP0, FormMinMax->LabelMaxS0, FormMinMax->LabelMaxQ0})
        l->setText(QStringLiteral("MW"));
    LeMinMax();
    ConferirCheias(FormMinMax, true, {"UFN1", "I1", "P1", "Q1", "S1", "PF1", "Freq", "THDU1", "THDI1"});
}

TEST_F(LeitoresMinMax, ClassicoTHDEmDecimos) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(152, 255, 10, 0);
    // Each word is in tenths of a percent and the text stops at 100.0: 57 gives 5.7 and 1000 gives
    // exactly 100.0, while 1001, 1234 and 65535 are all cut to 100.0.
    sim.DefinirInputBytes(kUnidadeMM, 30601, PalavrasMM({1234, 57, 1000, 1001, 0, 65535}));
    FormMinMax->show();
    LeMinMax();
    const char* const esperados[] = {"100.0", "5.7", "100.0", "100.0", "0.0", "100.0"};
    QLineEdit* const edits[] = {FormMinMax->EditMinTHDU1, FormMinMax->EditMinTHDU2, FormMinMax->EditMinTHDU3,
                                FormMinMax->EditMinTHDI1, FormMinMax->EditMinTHDI2, FormMinMax->EditMinTHDI3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(edits[i]->text(), QString::fromLatin1(esperados[i])) << i;
}

TEST_F(LeitoresMinMax, ClassicoPedidosPorModelo) {
    struct Caso {
        int modelo, versao, firmware;
        QList<int> leituras;
        bool fecha;
    };
    // Four blocks for the minima, then the same four 300 registers higher. The order counts, since
    // the lists are compared element by element.
    const QList<int> basicas = {30417, 30403, 30485, 30501, 30717, 30703, 30785, 30801};
    const QList<int> todas = {30417, 30403, 30485, 30501, 30429, 30441, 30407, 30415, 30601,
                              30717, 30703, 30785, 30801, 30729, 30741, 30707, 30715, 30901};
    // The rows sit on the limits: model 145 is read from firmware 30 on but not at 29, and model
    // 152 is read with version 255 but not with version 1. A device that is not read gets no
    // request at all and its window is closed.
    const Caso casos[] = {
        {176, 255, 80, basicas, false}, {145, 255, 30, basicas, false}, {146, 18, 5, basicas, false},
        {147, 0, 0, todas, false},      {152, 255, 1, todas, false},    {152, 1, 1, {}, true},
        {208, 0, 0, {}, true},          {144, 255, 40, {}, true},       {145, 255, 29, {}, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo);
        Simulador& sim = Medidor(k.modelo, k.versao, k.firmware, 0);
        FormMinMax->show();
        // Cleared after the window is shown, so that only the requests of `LeMinMax` are compared.
        sim.LimparRequisicoes();
        LeMinMax();
        EXPECT_EQ(Leituras(sim), k.leituras);
        EXPECT_EQ(FormMinMax->isVisible(), !k.fecha);
        FormMinMax->hide();
        // The clean-up takes the address of `sim`, so it must come before `simuladores_` is
        // emptied. The next case gets its own device from `Medidor`.
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
    // Hidden: nothing.
    Simulador& sim = Medidor(147, 0, 0, 0);
    // The loop has hidden the window. Model 147 has the full request list above, so zero requests
    // here can only come from the window being hidden.
    sim.LimparRequisicoes();
    LeMinMax();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(LeitoresMinMax, ClassicoBlocoQueFalhaMantemOsTextos) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(147, 255, 10, 0);
    AreasClassicas(sim);
    // Function 4 is the Modbus read of input registers. Only the block at 30485 fails, which holds
    // the phase-to-phase minima.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30485);
    FormMinMax->show();
    Marcar(FormMinMax, true);
    sim.LimparRequisicoes();
    LeMinMax();
    // A failed block leaves the previous texts: its cells are neither emptied nor set to zero.
    for (QLineEdit* e : {FormMinMax->EditUFF1, FormMinMax->EditUFF2, FormMinMax->EditUFF3})
        EXPECT_EQ(e->text(), QStringLiteral("antigo"));
    EXPECT_EQ(FormMinMax->EditINeutro->text(), QStringLiteral("13.800"));
    EXPECT_EQ(FormMinMax->EditMaxUFF2->text(), QStringLiteral("13.800"));
    const QList<int> l = Leituras(sim);
    // The blocks after the failed one are still requested, both the next minimum, 30501, and the
    // maxima at 30785, and no message interrupts them.
    EXPECT_TRUE(l.contains(30501));
    EXPECT_TRUE(l.contains(30785));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// The device is gone: no box gets a value (never zeros) and the window saves no file of
// blanks; once a value has come, the save is offered again.
TEST_F(LeitoresMinMax, ClassicoSemDispositivoNaoMostraNemSalva) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(147, 255, 10, 0);
    AreasClassicas(sim);
    FormMinMax->show();
    sim.Parar();
    LeMinMax();
    for (const Celula& k : kCelulas)
        for (bool maximos : {false, true})
            EXPECT_TRUE(Texto(FormMinMax, NomeEdit(QString::fromLatin1(k.nome), maximos, true)).isEmpty())
                << k.nome << maximos;
    // Queued before the click, because the message box opens inside the call and needs its answer
    // ready.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
    FormMinMax->SpeedButtonSalvarClick();
    // Exactly one box in total, so the failed reading before it showed none of its own. The
    // assertion also protects the index used next.
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);

    LimparEntreCasos();
    // One filled cell is enough for the save to go on to the file dialog.
    FormMinMax->EditMaxFreq->setText(QStringLiteral("60.000"));
    dialogos_.EsperarArquivo(QString());   // the file dialog comes; cancelled
    FormMinMax->SpeedButtonSalvarClick();
    // Nothing left pending proves that the file dialog was really asked for.
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

// ---- The Min/Max tab ---------------------------------------------------------------------

TEST_F(LeitoresMinMax, TabOrdemDosPedidos) {
    struct Caso {
        int modelo, firmware;
        bool neutro, thd;
    };
    const Caso casos[] = {
        {176, 80, true, true},  {243, 36, false, false}, {243, 37, false, true}, {245, 29, false, true},
        {246, 26, false, false}, {248, 99, false, false}, {249, 29, false, true}, {250, 27, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo * 100 + k.firmware);
        Simulador& sim = Medidor(k.modelo, 255, k.firmware, 0);
        sim.DefinirInputBytes(kUnidadeMM, 33013, PalavrasMM({1}));
        sim.LimparRequisicoes();
        LeMinMaxAC(FormPomekLer);
        QList<int> esperado;
        for (int base : {0, 1000}) {
            // The blocks are not requested in the order of their addresses, and the test fixes
            // that order. `+` binds tighter than `<<`, so each item appended is a register with
            // its base added.
            esperado << 31011 + base << 31021 + base << 31003 + base << 31017 + base << 31005 + base;
            if (k.neutro)
                esperado << 31019 + base;
            esperado << 31035 + base << 31027 + base;
            // The resolution query, then the THD words and the query again.
            if (k.thd && k.modelo != 176)
                esperado << 33013;
            // Model 176 reads the THD words without the query. For the others with THD, each side
            // gives 33013, the words, 33013.
            if (k.thd)
                esperado << (base ? 33401 : 33201);
            if (k.thd && k.modelo != 176)
                esperado << 33013;
        }
        EXPECT_EQ(Leituras(sim), esperado);
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(LeitoresMinMax, TabTHDEmCentesimos) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(243, 255, 40, 0);
    sim.DefinirInputBytes(kUnidadeMM, 33013, PalavrasMM({1}));
    // With 33013 at 1 the words are hundredths, shown with one decimal: 250 gives 2.5, 1 gives
    // 0.0, and 12345, which would be 123.45, stops at 100.0.
    sim.DefinirInputBytes(kUnidadeMM, 33201, PalavrasMM({250, 12345, 0, 1, 10000, 10001}));
    LeMinMaxAC(FormPomekLer);
    const char* const esperados[] = {"2.5", "100.0", "0.0", "0.0", "100.0", "100.0"};
    const char* const nomes[] = {"THDU1", "THDU2", "THDU3", "THDI1", "THDI2", "THDI3"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Texto(FormPomekLer, QStringLiteral("EditMin") + QString::fromLatin1(nomes[i])),
                  QString::fromLatin1(esperados[i]))
            << i;
}

TEST_F(LeitoresMinMax, TabCelulasPorTipoDeLigacao) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        int tl;
        QStringList cheias;
    };
    const Caso casos[] = {
        {17, {"UFN0", "UFN1", "UFN2", "UFN3", "I0", "I1", "I3", "P0", "Q0", "S0", "PF0", "Freq", "THDU1", "THDU3",
              "THDI1", "THDI3"}},
        {80, {"UFN0", "UFN1", "UFN2", "UFN3", "I0", "I1", "I3", "P0", "Q0", "S0", "PF0", "Freq", "THDU1", "THDU2",
              "THDU3", "THDI1", "THDI3"}},
        {6, {"Freq", "THDU1", "THDI1"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tl);
        Simulador& sim = Medidor(176, 255, 80, k.tl);
        AreasAC(sim);
        // The neutral current has a value on both sides, so an empty `INeutro` comes from the
        // connection type and not from a missing reading.
        sim.DefinirInputBytes(kUnidadeMM, 31019, FloatsLsb({13800}));
        sim.DefinirInputBytes(kUnidadeMM, 32019, FloatsLsb({13800}));
        Marcar(FormPomekLer, false);
        LeMinMaxAC(FormPomekLer);
        ConferirCheias(FormPomekLer, false, k.cheias);
        // These two cells are outside `kCelulas` and are filled for every connection type tried
        // here, even type 6.
        for (const char* n : {"EditMinUmax", "EditMaxImax"})
            EXPECT_EQ(Texto(FormPomekLer, QString::fromLatin1(n)).isEmpty(), false) << n;
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(LeitoresMinMax, TabBlocoQueFalha) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(176, 255, 80, 0);
    AreasAC(sim);
    // 31021 holds the minima of the phase currents. `I0` comes from 31017 and the maxima from
    // 32021, so those cells must still be filled.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 31021);
    FormPomekLer->CheckBoxPararErro->setChecked(false);
    Marcar(FormPomekLer, false);
    sim.LimparRequisicoes();
    LeMinMaxAC(FormPomekLer);
    EXPECT_EQ(FormPomekLer->EditMinI1->text(), QStringLiteral("antigo"));
    EXPECT_EQ(FormPomekLer->EditMinI0->text(), QStringLiteral("13.800"));
    EXPECT_EQ(FormPomekLer->EditMaxI2->text(), QStringLiteral("13.800"));
    EXPECT_TRUE(Leituras(sim).contains(33401));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // Ticked: the reading stops at the failed block.
    FormPomekLer->CheckBoxPararErro->setChecked(true);
    // Set to the looping state first, so that the change to `kLeituraSair` can be seen.
    EstadoLeitura = kLeituraEmLaco;
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem();
    LeMinMaxAC(FormPomekLer);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(ComunicacaoDesligada, 1);
    const QList<int> l = Leituras(sim);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), 31011);
    // Last and not merely present: nothing may be requested after the failed block. Comparing the
    // last element also allows the same block to be asked for more than once.
    EXPECT_EQ(l.last(), 31021);
    EXPECT_FALSE(l.contains(31003));
    FormPomekLer->CheckBoxPararErro->setChecked(false);
}

TEST_F(LeitoresMinMax, TabMaximosDo176NaOrdemDoDispositivo) {
    Simulador& sim = Medidor(176, 255, 80, 0);
    // The device's float order swaps the two registers of a float.
    const uint8_t recebido[4] = {0x43, 0x66, 0x80, 0x00};
    OrdemFloat[0] = 0x10;
    OrdemFloat[1] = 0x32;
    SemReordenar = 0;
    uint8_t reordenado[4] = {};
    ReordenarPalavras(recebido, 4, OrdemFloat[0], OrdemFloat[1], reordenado);
    uint32_t bits = 0, bitsSemOrdem = 0;
    // Byte 3 ends up as the highest one. The received bytes, taken as they are, give 0x00806643;
    // the reordered ones go through the same steps, so the two numbers differ only by the order.
    for (int i = 3; i >= 0; --i) {
        bits = bits << 8 | reordenado[i];
        bitsSemOrdem = bitsSemOrdem << 8 | recebido[i];
    }
    QString u;
    const QString esperado = FormatarGrandeza(bits, QStringLiteral("V"), u);
    // If both orders gave the same text, the checks below could not tell whether the reader had
    // reordered the bytes.
    ASSERT_NE(esperado, FormatarGrandeza(bitsSemOrdem, QStringLiteral("V"), u));
    const QByteArray bruto(reinterpret_cast<const char*>(recebido), 4);
    // The same raw bytes go to the minimum and the maximum, so both sides must come out with the
    // one reordered text.
    sim.DefinirInputBytes(kUnidadeMM, 31003, bruto);
    sim.DefinirInputBytes(kUnidadeMM, 32003, bruto);
    LeMinMaxAC(FormPomekLer);
    EXPECT_EQ(FormPomekLer->EditMinUFN0->text(), esperado);
    EXPECT_EQ(FormPomekLer->EditMaxUFN0->text(), esperado);
}

} // namespace
