// The newer analysers' minima and maxima: their window, the harmonic window and the reader.
#include "minmax/MinMaxTeste.h"

#include "core/Selecao.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "reading/PomekLer.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include <QToolButton>

namespace {

using teste::Falha;
using teste::FloatsLsb;
using teste::kUnidadeMM;
using teste::PalavrasMM;
using teste::Simulador;

// Listed by position in the float block that starts at 31003, two registers each: index 12,
// `Freq`, is at 31027 and index 20, `Q0`, at 31043. The two nulls hold the places of floats that
// `ConferirCheias` does not check, and keep the later names at their right index.
const char* const kFloatsNG[] = {"U0",  "U12", "U23", "U31", "U1", "U2", "U3", "I0",  "In",  "I1", "I2",  "I3", "Freq",
                                 nullptr, nullptr, "FreqIEC", "P0", "P1", "P2", "P3", "Q0", "Q1", "Q2", "Q3", "S0", "S1",
                                 "S2",  "S3",  "FP0", "FP1", "FP2", "FP3", "FP0D", "FP1D", "FP2D", "FP3D", "Deseq"};
// One name per 16-bit word of the THD block, in register order. In this window the side comes at
// the end of the name, as in "EditTHDU1Min", not after "Edit".
const char* const kTHDNG[] = {"THDU1", "THDU2", "THDU3", "THDI1", "THDI2", "THDI3",
                              "THD_AG_U1", "THD_AG_U2", "THD_AG_U3", "THD_AG_I1", "THD_AG_I2", "THD_AG_I3"};

// Fixture for `LeMinMaxNG`. The reader takes only the reading window as argument but writes to the
// two global windows made here, and asks for harmonics only while the harmonic one is visible.
class MinMaxNG : public teste::MinMaxTeste {
protected:
    void SetUp() override {
        MinMaxTeste::SetUp();
        // The base set-up runs first and the windows come after it; `TearDown` undoes this in
        // reverse, so the windows are gone before the base cleans up.
        FormMinMax_NG = new TFormMinMax_NG();
        FormMinMax_Harm = new TFormMinMax_Harm();
    }
    void TearDown() override {
        delete FormMinMax_Harm;
        // The global pointers are cleared at once, so nothing that runs later can reach a deleted
        // window through them.
        FormMinMax_Harm = nullptr;
        delete FormMinMax_NG;
        FormMinMax_NG = nullptr;
        MinMaxTeste::TearDown();
    }

    // Both float blocks: every value `valor`; both THD blocks: every word `palavra`.
    static void Areas(Simulador& sim, float valor = 13800, uint16_t palavra = 123) {
        // 37 floats cover every index of `kFloatsNG`, the two unnamed ones included, in 74
        // registers.
        QByteArray f;
        for (int i = 0; i < 37; ++i)
            f += FloatsLsb({valor});
        QByteArray w;
        for (int i = 0; i < 12; ++i)
            w += PalavrasMM({palavra});
        for (int base : {0, 1000}) {
            sim.DefinirInputBytes(kUnidadeMM, 31003 + base, f);
            // Float blocks are 1000 registers apart but THD blocks only 200: base 0 gives 33201
            // and base 1000 gives 33401.
            sim.DefinirInputBytes(kUnidadeMM, 33201 + 200 * (base / 1000), w);
        }
    }

    // Every cell of both sides: filled exactly when named in `cheias`.
    void ConferirCheias(const QStringList& cheias) {
        for (const char* lado : {"Min", "Max"}) {
            // The two arrays have different sizes, so both are cast to a plain pointer to share
            // the loop. The length is lost in the cast and is found again below by comparing
            // addresses.
            for (const char* const* lista : {static_cast<const char* const*>(kFloatsNG), static_cast<const char* const*>(kTHDNG)}) {
                const size_t n = lista == kFloatsNG ? std::size(kFloatsNG) : std::size(kTHDNG);
                for (size_t i = 0; i < n; ++i) {
                    if (!lista[i])
                        continue;
                    const QString nome = QStringLiteral("Edit") + QString::fromLatin1(lista[i]) + QString::fromLatin1(lado);
                    // Fails both for a listed cell left empty and for an unlisted one that has
                    // text.
                    EXPECT_EQ(!Texto(FormMinMax_NG, nome).isEmpty(), cheias.contains(QString::fromLatin1(lista[i])))
                        << nome.toStdString();
                }
            }
        }
    }

    // Harm("U1", 2, "Min") reads the cell "EditHarmU1H2Min".
    static QString Harm(const char* grandeza, int ordem, const char* lado) {
        return Texto(FormMinMax_Harm, QStringLiteral("EditHarm%1H%2%3").arg(QString::fromLatin1(grandeza)).arg(ordem).arg(
                                          QString::fromLatin1(lado)));
    }

    // Function 3 is the Modbus read of holding registers. The recorded addresses count from zero,
    // so address 6 is register 40007.
    static QList<int> Holding(const Simulador& sim) {
        QList<int> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 3)
                r << 40001 + q.endereco;
        return r;
    }
};

TEST_F(MinMaxNG, CelulasPorTipoDeLigacaoESubmodelo) {
    struct Caso {
        const char* nome;
        int modelo, versao, tl;
        QStringList cheias;
    };
    const QStringList todasTHD = {"THDU1", "THDU2", "THDU3", "THDI1", "THDI2", "THDI3",
                                  "THD_AG_U1", "THD_AG_U2", "THD_AG_U3", "THD_AG_I1", "THD_AG_I2", "THD_AG_I3"};
    const QStringList correntes = {"I0", "I1", "I2", "I3", "In", "P0", "P1", "P2", "P3", "Q0", "Q1", "Q2", "Q3",
                                   "S0", "S1", "S2", "S3", "FP0", "FP1", "FP2", "FP3", "FP0D", "FP1D", "FP2D", "FP3D"};
    // The version separates submodels of one model. 160 with version 3 has the grouped THD and,
    // for delta, the unbalance; with version 18 it has neither. 161 with version 5 fills only
    // voltage, frequency, unbalance and voltage THD cells, though the connection type hides
    // nothing.
    const Caso casos[] = {
        {"monofásico", 160, 3, 2,
         {"U1", "I1", "P1", "Q1", "S1", "FP1", "FP1D", "Freq", "FreqIEC", "THDU1", "THDI1", "THD_AG_U1", "THD_AG_I1"}},
        {"delta", 160, 3, 48,
         QStringList{"U0", "U12", "U23", "U31", "Freq", "FreqIEC", "Deseq", "I0", "I1", "I2", "I3", "P0", "P1", "P2", "P3",
                     "Q0", "Q1", "Q2", "Q3", "S0", "S1", "S2", "S3", "FP0", "FP1", "FP2", "FP3", "FP0D", "FP1D", "FP2D",
                     "FP3D"} + todasTHD},
        {"bifásico", 160, 3, 1,
         {"U0", "U1", "U3", "I0", "I1", "I3", "P0", "P1", "P3", "Q0", "Q1", "Q3", "S0", "S1", "S3", "FP0", "FP1", "FP3",
          "FP0D", "FP1D", "FP3D", "Freq", "FreqIEC", "THDU1", "THDU3", "THDI1", "THDI3", "THD_AG_U1", "THD_AG_U3",
          "THD_AG_I1", "THD_AG_I3"}},
        {"161 só tensão", 161, 5, 0,
         {"U0", "U12", "U23", "U31", "U1", "U2", "U3", "Freq", "FreqIEC", "Deseq", "THDU1", "THDU2", "THDU3",
          "THD_AG_U1", "THD_AG_U2", "THD_AG_U3"}},
        {"160 sem agrupamento", 160, 18, 0,
         QStringList{"U0", "U12", "U23", "U31", "U1", "U2", "U3", "Freq", "FreqIEC", "THDU1", "THDU2", "THDU3", "THDI1",
                     "THDI2", "THDI3"} + correntes},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Simulador& sim = Medidor(k.modelo, k.versao, 10, k.tl);
        // All registers hold a value for every case, so an empty cell is the reader's decision and
        // not a missing reading.
        Areas(sim);
        LeMinMaxNG(FormPomekLer);
        // The window is the same for all cases, so a cell filled by one, such as `U12` in delta,
        // must be empty again in the next.
        ConferirCheias(k.cheias);
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(MinMaxNG, TextosDasCelulas) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(160, 3, 10, 0);
    QByteArray f;
    for (int i = 0; i < 37; ++i)
        f += FloatsLsb({0});
    // Replaces the four bytes of one float; the index is the position in `kFloatsNG`, so index 20
    // starts at byte 80.
    const auto por = [&f](int indice, const QByteArray& bytes) { f.replace(4 * indice, 4, bytes); };
    por(0, FloatsLsb({220.512f}));                 // U0
    // The three reactive powers test the number of decimals around 100 k: 99000 gives "99.000
    // kVAr", while 150000 and -100000 give two decimals. The limit itself belongs to the shorter
    // form and the sign does not count.
    por(20, FloatsLsb({150000}));                  // Q0
    por(21, FloatsLsb({99000}));                   // Q1
    por(22, FloatsLsb({-100000}));                 // Q2
    por(28, FloatsLsb({0.95f}));                   // FP0
    por(36, FloatsLsb({1.5f}));                    // Deseq
    sim.DefinirInputBytes(kUnidadeMM, 31003, f);
    // Changed after the minima block was handed over, so the minimum keeps 1.5 % and only the
    // maximum shows "NAN", without a unit.
    por(36, QByteArray("\xFF\xFF\xFF\x7F", 4));   // the unbalance's own NaN
    sim.DefinirInputBytes(kUnidadeMM, 32003, f);
    // Hundredths of a percent, with no limit at 100 as in the older readers: 0xFFFF gives 655.35
    // and 0x0145, which is 325, gives 3.25.
    sim.DefinirInputBytes(kUnidadeMM, 33201, PalavrasMM({0xFFFF, 0x0145}));
    LeMinMaxNG(FormPomekLer);
    // Exact texts, blanks included. A zero voltage is shown in mV while a zero frequency stays in
    // Hz, and a power factor has no unit but keeps the blank after the number.
    const std::pair<const char*, const char*> esperados[] = {
        {"EditU0Min", "220.512 V"},    {"EditU1Min", "0.000 mV"},      {"EditFreqMin", "0.000 Hz"},
        {"EditFP0Min", "0.950 "},      {"EditQ0Min", "150.00 kVAr"},   {"EditQ1Min", "99.000 kVAr"},
        {"EditQ2Min", "-100.00 kVAr"}, {"EditDeseqMin", "1.500 %"},    {"EditTHDU1Min", "655.35 %"},
        {"EditTHDU2Min", "3.25 %"},    {"EditDeseqMax", "NAN"},        {"EditTHDU1Max", "0.00 %"},
    };
    for (const auto& [nome, texto] : esperados)
        EXPECT_EQ(Texto(FormMinMax_NG, QString::fromLatin1(nome)), QString::fromLatin1(texto)) << nome;
}

TEST_F(MinMaxNG, BlocoQueFalha) {
    Simulador& sim = Medidor(160, 3, 10, 0);
    Areas(sim);
    // Shown so that the harmonic blocks are part of the reading too; with this window hidden,
    // 35003 would not be requested at all.
    FormMinMax_Harm->show();
    FormMinMax_NG->findChild<QLineEdit*>(QStringLiteral("EditU1Min"))->setText(QStringLiteral("antigo"));
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 31003);
    FormPomekLer->CheckBoxPararErro->setChecked(false);
    sim.LimparRequisicoes();
    LeMinMaxNG(FormPomekLer);
    EXPECT_EQ(Texto(FormMinMax_NG, QStringLiteral("EditU1Min")), QStringLiteral("antigo"));
    EXPECT_FALSE(Texto(FormMinMax_NG, QStringLiteral("EditU1Max")).isEmpty());
    // With the box unticked, one failed block costs only its own cells: the THD, the maxima and
    // the harmonics are still requested.
    for (int r : {33201, 32003, 33401, 35003})
        EXPECT_TRUE(Leituras(sim).contains(r)) << r;

    // Ticked, the THD minima failing: the minima written, the reading stopped there.
    sim.LimparFalha();
    // The failure moves to the second block of the sequence, so the test can tell what was written
    // before it from what was not asked for after it.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 33201);
    FormPomekLer->CheckBoxPararErro->setChecked(true);
    EstadoLeitura = kLeituraEmLaco;
    FormMinMax_NG->findChild<QLineEdit*>(QStringLiteral("EditU1Min"))->setText(QStringLiteral("antigo"));
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem();
    LeMinMaxNG(FormPomekLer);
    // The float minima had already arrived and were written when the THD block failed; stopping
    // does not take them back.
    EXPECT_NE(Texto(FormMinMax_NG, QStringLiteral("EditU1Min")), QStringLiteral("antigo"));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    const QList<int> l = Leituras(sim);
    EXPECT_FALSE(l.contains(32003));
    EXPECT_FALSE(l.contains(33401));
    EXPECT_FALSE(l.contains(35003));
    FormPomekLer->CheckBoxPararErro->setChecked(false);
}

TEST_F(MinMaxNG, HarmonicasSoComAJanelaVisivelESufixos) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        int versao;
        int registro40007;   // -1: not set
        // Whether the reader is expected to ask for register 40007, which it does for version 48
        // but not for 39, 50 or 51.
        bool le40007;
        const char* tensao;
        const char* corrente;
    };
    // For version 48 the value of 40007 selects V and A or percent. The other versions have fixed
    // suffixes, and 39 differs from 50 and 51 only in the current. The voltage percent has one
    // blank when 40007 is not read and two when it is.
    const Caso casos[] = {
        // The suffixes " V", " A" and " %" follow the blank after the number.
        {48, 0x0006, true, "1.25  V", "1.25  A"}, {48, 0x0000, true, "1.25  %", "1.25  %"},
        {39, -1, false, "1.25 %", "1.25  A"},     {50, -1, false, "1.25 %", "1.25  %"},
        {51, -1, false, "1.25 %", "1.25  %"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.versao * 1000 + k.registro40007);
        Simulador& sim = Medidor(161, k.versao, 10, 0);
        if (k.registro40007 >= 0)
            sim.DefinirHolding(kUnidadeMM, 40007, uint16_t(k.registro40007));
        // 35003 starts the minima of `U1` and 35243 those of `I1`. The first float of a block is
        // harmonic 2, since the order-2 cells are the ones compared below.
        sim.DefinirInputBytes(kUnidadeMM, 35003, FloatsLsb({0.0125f}));
        sim.DefinirInputBytes(kUnidadeMM, 35243, FloatsLsb({0.0125f}));
        // First reading with the harmonic window hidden: neither a harmonic block nor 40007 may be
        // requested.
        FormMinMax_Harm->hide();
        sim.LimparRequisicoes();
        LeMinMaxNG(FormPomekLer);
        for (int r : Leituras(sim))
            EXPECT_LT(r, 35000) << r;
        EXPECT_TRUE(Holding(sim).isEmpty());

        FormMinMax_Harm->show();
        // Cleared again, so that the requests of the second reading are judged alone.
        sim.LimparRequisicoes();
        LeMinMaxNG(FormPomekLer);
        EXPECT_EQ(Holding(sim).contains(40007), k.le40007);
        EXPECT_EQ(Harm("U1", 2, "Min"), QString::fromLatin1(k.tensao));
        EXPECT_EQ(Harm("I1", 2, "Min"), QString::fromLatin1(k.corrente));
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(MinMaxNG, BlocosHarmonicosPorLigacaoESubmodelo) {
    struct Caso {
        int modelo, versao, tl;
        QList<int> blocos;
    };
    // Blocks are 80 registers apart in the order U1, U2, U3, I1, I2, I3, and the maxima are 1000
    // higher. Type 2 therefore reads 35003 and 35243, type 1 skips the second phase, and version
    // 17 reads voltages only.
    const Caso casos[] = {
        {160, 3, 2, {35003, 35243, 36003, 36243}},
        {160, 3, 1, {35003, 35163, 35243, 35403, 36003, 36163, 36243, 36403}},
        {160, 17, 0, {35003, 35083, 35163, 36003, 36083, 36163}},
    };
    FormMinMax_Harm->show();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.versao * 100 + k.tl);
        Simulador& sim = Medidor(k.modelo, k.versao, 10, k.tl);
        // Old text in cells that some cases do not read, to prove that a skipped block is emptied
        // and not just left alone.
        for (const char* q : {"U2", "I1", "I2", "I3"})
            FormMinMax_Harm->findChild<QLineEdit*>(QStringLiteral("EditHarm%1H5Max").arg(QString::fromLatin1(q)))
                ->setText(QStringLiteral("antigo"));
        sim.LimparRequisicoes();
        LeMinMaxNG(FormPomekLer);
        QList<int> harmonicas;
        for (int r : Leituras(sim))
            if (r >= 35000)
                harmonicas << r;
        EXPECT_EQ(harmonicas, k.blocos);
        // Version 17 has no current blocks, so its current cells must be empty. Order 5, marked
        // above, is within the range checked.
        if (k.versao == 17) {
            for (const char* q : {"I1", "I2", "I3"})
                for (const char* lado : {"Min", "Max"})
                    for (int h = 2; h <= 7; ++h)
                        EXPECT_EQ(Harm(q, h, lado), QString()) << q << h << lado;
        }
        if (k.tl == 2) {
            EXPECT_EQ(Harm("U2", 5, "Max"), QString());
        }
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

TEST_F(MinMaxNG, FalhasDasHarmonicas) {
    Simulador& sim = Medidor(160, 3, 10, 0);
    FormMinMax_Harm->show();
    FormMinMax_Harm->findChild<QLineEdit*>(QStringLiteral("EditHarmU2H3Min"))->setText(QStringLiteral("antigo"));
    // 35083 holds the minima of `U2`.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 35083);
    FormPomekLer->CheckBoxPararErro->setChecked(false);
    sim.LimparRequisicoes();
    LeMinMaxNG(FormPomekLer);
    EXPECT_EQ(Harm("U2", 3, "Min"), QStringLiteral("antigo"));
    const QList<int> l = Leituras(sim);
    // The last occurrence is used because the same block may be requested more than once; what
    // matters is that the request after it is for the next block, 35163.
    const qsizetype falha = l.lastIndexOf(35083);
    ASSERT_GE(falha, 0);
    ASSERT_LT(falha + 1, l.size());
    EXPECT_EQ(l[falha + 1], 35163);
    // The second half needs another model, so the first device is released here, in the same order
    // as between the cases of a loop.
    LimparEntreCasos({&sim}, kFecharSocket);
    simuladores_.clear();

    // 40007 unreadable on 161/49: nothing changes and no message, whatever the box says.
    Simulador& outro = Medidor(161, 49, 10, 0);
    // Function 3, not 4: this time the settings register fails and the input registers still
    // answer.
    outro.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40007);
    FormPomekLer->CheckBoxPararErro->setChecked(true);
    EstadoLeitura = kLeituraEmLaco;
    FormMinMax_Harm->findChild<QLineEdit*>(QStringLiteral("EditHarmU1H2Min"))->setText(QStringLiteral("antigo"));
    outro.LimparRequisicoes();
    LeMinMaxNG(FormPomekLer);
    EXPECT_EQ(Harm("U1", 2, "Min"), QStringLiteral("antigo"));
    // The box is ticked, yet the state stays as it was. A failure of 40007 skips the harmonics
    // without stopping the reading loop, unlike a failed block in `BlocoQueFalha`.
    EXPECT_EQ(EstadoLeitura, kLeituraEmLaco);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    for (int r : Leituras(outro))
        EXPECT_LT(r, 35000) << r;
    FormPomekLer->CheckBoxPararErro->setChecked(false);
}

TEST_F(MinMaxNG, LeiautesDaJanela) {
    TFormMinMax_NG* f = FormMinMax_NG;
    const auto grupo = [f](const char* nome) { return f->findChild<QGroupBox*>(QString::fromLatin1(nome)); };
    // The window takes its layout from the current device when it is shown, so setting model and
    // version is enough and no simulator is needed.
    teste::Atual()->Modelo = 160;
    teste::Atual()->Versao = 19;
    f->show();
    // Version 19 of model 160 has the full layout but no access to the harmonics.
    EXPECT_FALSE(f->SpeedButtonHarmonicas->isEnabled());
    EXPECT_EQ(f->size(), QSize(1000, 712));
    EXPECT_EQ(f->SpeedButtonZerar->y(), 642);
    EXPECT_EQ(f->SpeedButtonZerar->text(), QStringLiteral("Zerar MinMax"));
    EXPECT_EQ(f->SpeedButtonHarmonicas->text(), QStringLiteral("Harmônicas"));
    f->close();

    teste::Atual()->Modelo = 161;
    teste::Atual()->Versao = 50;
    f->show();
    EXPECT_TRUE(f->SpeedButtonHarmonicas->isEnabled());
    // Without the current, power and power factor groups the window is 450 high instead of 712,
    // and the groups that remain move up: the THD maxima go from 416 to 150.
    EXPECT_EQ(f->size(), QSize(1000, 450));
    EXPECT_EQ(f->GroupBoxMin_NG->size(), QSize(480, 370));
    EXPECT_EQ(f->SpeedButtonFechar->y(), 380);
    const char* const ocultos[] = {"GroupBoxMinI", "GroupBoxMinPot", "GroupBoxMinFP", "GroupBoxMaxI", "GroupBoxMaxPot",
                                   "GroupBoxMaxFP"};
    const char* const celulas[] = {"EditTHDI1Min", "EditTHD_AG_I3Min", "EditTHDI2Max", "LabelTHD_AG_I1Max"};
    for (const char* n : ocultos)
        EXPECT_TRUE(grupo(n)->isHidden()) << n;
    for (const char* n : celulas)
        EXPECT_TRUE(f->findChild<QWidget*>(QString::fromLatin1(n))->isHidden()) << n;
    EXPECT_EQ(grupo("GroupBoxMaxTHD")->y(), 150);
    EXPECT_EQ(grupo("GroupBoxDeseqMin")->y(), 310);

    // Still open while the reading window moves to another device: the layout stays.
    teste::Atual()->Modelo = 160;
    teste::Atual()->Versao = 3;
    // Calling show on a window that is already visible does not lay it out again; only the close
    // and show below do.
    f->show();
    EXPECT_EQ(f->size(), QSize(1000, 450));
    f->close();
    f->show();
    EXPECT_EQ(f->size(), QSize(1000, 712));
    for (const char* n : ocultos)
        EXPECT_FALSE(grupo(n)->isHidden()) << n;
    for (const char* n : celulas)
        EXPECT_FALSE(f->findChild<QWidget*>(QString::fromLatin1(n))->isHidden()) << n;
    EXPECT_EQ(grupo("GroupBoxMaxTHD")->y(), 416);
    // A click on a disabled button does nothing in Qt, so this also proves that the button is
    // enabled for version 3. The first window must stay open behind the harmonic one.
    f->SpeedButtonHarmonicas->click();
    EXPECT_TRUE(FormMinMax_Harm->isVisible());
    EXPECT_TRUE(f->isVisible());
    f->close();
    FormMinMax_Harm->close();
}

TEST_F(MinMaxNG, ZerarNasDuasJanelas) {
    // Both windows have the same button and must behave alike, so they are treated through their
    // common base class.
    for (QDialog* janela : {static_cast<QDialog*>(FormMinMax_NG), static_cast<QDialog*>(FormMinMax_Harm)}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        QToolButton* zerar = janela->findChild<QToolButton*>(QStringLiteral("SpeedButtonZerar"));
        Simulador& sim = Medidor(161, 3, 10, 0);
        janela->show();
        sim.LimparRequisicoes();
        // The count so far is kept, because the check below is for exactly one more beep.
        const int bips = dialogos_.Bips();
        dialogos_.EsperarMensagem();
        zerar->click();
        EXPECT_TRUE(sim.Coil(kUnidadeMM, 53));
        ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("Comando enviado para o dispositivo!"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
        EXPECT_EQ(dialogos_.Bips(), bips + 1);

        // Clicked while a request of the reading loop waits: sent once it has ended.
        sim.DefinirCoil(kUnidadeMM, 53, false);
        dialogos_.EsperarMensagem();
        {
            // While this object lives, a request counts as running and the click is held back. The
            // command goes out when the block ends, which is why its message is queued before the
            // block.
            RequisicaoEmCurso emCurso;
            zerar->click();
            EXPECT_FALSE(sim.Coil(kUnidadeMM, 53));
        }
        EXPECT_TRUE(sim.Coil(kUnidadeMM, 53));
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));

        // Unreachable: the failure message, the cells kept.
        janela->findChild<QLineEdit*>()->setText(QStringLiteral("antigo"));
        sim.DefinirFalha(Falha::Silencio);
        teste::TimeoutsCurtos();   // silent on purpose; the next window expects replies again
        dialogos_.EsperarMensagem();
        zerar->click();
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."));
        // The wait cursor must be off again after the failure as well, and the cells keep their
        // text because nothing was reset.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        EXPECT_EQ(janela->findChild<QLineEdit*>()->text(), QStringLiteral("antigo"));
        sim.LimparFalha();
        teste::TimeoutsNominais();

        // Restricted level: nothing sent.
        AcessoRestrito = 1;
        // Hidden and shown again because the button takes its state from the access level when the
        // window is shown.
        janela->hide();
        janela->show();
        EXPECT_FALSE(zerar->isEnabled());
        sim.DefinirCoil(kUnidadeMM, 53, false);
        sim.LimparRequisicoes();
        // The handler is called directly, since a disabled button would swallow the click. It has
        // to refuse by itself at the restricted level.
        if (janela == FormMinMax_NG)
            FormMinMax_NG->SpeedButtonZerarClick();
        else
            FormMinMax_Harm->SpeedButtonZerarClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        // A global shared by both rounds: the second window needs full access again at its start.
        AcessoRestrito = 0;
        LimparEntreCasos({&sim}, kFecharSocket);
        simuladores_.clear();
    }
}

} // namespace
