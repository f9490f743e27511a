// The device's minima and maxima read by the 16-bit register views: which quantities the
// connection type shows, the THD limit, the two encodings, and the routine's reads, gate and
// error stop against the simulated meter.
#include "registerviews/VisoesTeste.h"

#include "core/DispositivoAtual.h"
#include "registerviews/MinMaxVisoes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include "support/DispositivoTeste.h"

namespace {

using teste::Simulador;
using teste::VisoesTeste;

// The texts of every read of a block whose registers all hold `w`.
QList<TextoMinMax> Bloco(bool maximo, Codificacao c, uint16_t w, int tl, float tp = 1.0f, float tc = 1.0f) {
    // Registers travel high byte first, so 100 is stored as 0x00 0x64. All twelve registers hold
    // the same word, so a quantity gets that word wherever it lies in its reply.
    uint8_t dados[24];
    for (int i = 0; i < 12; ++i) {
        dados[2 * i] = uint8_t(w >> 8);
        dados[2 * i + 1] = uint8_t(w & 0xFF);
    }
    QList<TextoMinMax> todos;
    // Reads 0 to 8 are appended in order, so first() in the tests below is the first quantity of
    // read 0.
    for (int i = 0; i < 9; ++i)
        todos << TextosMinMax(i, maximo, c, dados, tp, tc, tl);
    return todos;
}

// A hidden quantity stays in the list with an empty text, so the shown ones are picked by text and
// come out in read order.
QStringList Mostrados(const QList<TextoMinMax>& textos) {
    QStringList m;
    for (const TextoMinMax& t : textos)
        if (!t.texto.isEmpty())
            m << t.edit;
    return m;
}

// The result points into the caller's list, so that list must be a named object that outlives it.
// A name that is not in the list gives null, and the tests use the result directly, so the edit
// must be one the block really has.
const TextoMinMax* Achar(const QList<TextoMinMax>& textos, const char* edit) {
    for (const TextoMinMax& t : textos)
        if (t.edit == QLatin1String(edit))
            return &t;
    return nullptr;
}

TEST(MinMaxVisoes, CadaGrandezaUmaVezPorBloco) {
    // Connection type 0 hides nothing, so all 35 entries carry a text. The two blocks differ in
    // the names of their fields and labels.
    const QList<TextoMinMax> minimos = Bloco(false, Codificacao::Sinalizada, 100, 0);
    const QList<TextoMinMax> maximos = Bloco(true, Codificacao::Sinalizada, 100, 0);
    ASSERT_EQ(minimos.size(), 35);
    ASSERT_EQ(maximos.size(), 35);
    EXPECT_EQ(Mostrados(minimos).size(), 35);
    EXPECT_EQ(minimos.first().edit, "EditUFN1");
    EXPECT_EQ(minimos.first().rotulo, "LabelUFN1");
    EXPECT_EQ(maximos.first().edit, "EditMaxUFN1");
    EXPECT_EQ(maximos.first().rotulo, "LabelMaxUFN1");
    // This power factor has no label to update, so its label name is empty while the entry itself
    // is present.
    EXPECT_EQ(Achar(minimos, "EditMinPF0")->rotulo, "");
    EXPECT_EQ(Achar(maximos, "EditMaxINeutro")->rotulo, "LabelMaxINeutro");
}

TEST(MinMaxVisoes, LigacaoDois) {
    // Type 2 keeps L1, the frequency and the THD of L1. The comparison is on the whole list, so an
    // extra field or a changed read order fails too.
    const QList<TextoMinMax> t = Bloco(false, Codificacao::Sinalizada, 100, 2);
    EXPECT_EQ(Mostrados(t), QStringList({"EditUFN1", "EditI1", "EditMinP1", "EditMinQ1", "EditMinS1", "EditMinPF1",
                                         "EditMinFreq", "EditMinTHDU1", "EditMinTHDI1"}));
    // Every blanked quantity, the totals too, has its label back at the base unit.
    EXPECT_EQ(Achar(t, "EditMinS0")->unidade, "VA");
    EXPECT_EQ(Achar(t, "EditMinP0")->unidade, "W");
    EXPECT_EQ(Achar(t, "EditUFF1")->unidade, "V");
    EXPECT_EQ(Achar(t, "EditINeutro")->unidade, "A");
}

TEST(MinMaxVisoes, DiferencasDasDuasVisoesNaLigacaoQuatro) {
    // Only whether a text is present matters here. As a THD, 34000 is over the limit in both
    // encodings: taken unsigned in the signed view, and as 34000 - 32768 = 1232 in the offset one.
    // Both are above 1000, so a shown field has a text.
    const auto mostra = [](bool maximo, Codificacao c, const char* edit) {
        return Mostrados(Bloco(maximo, c, 34000, 4)).contains(QLatin1String(edit));
    };
    // With type 4 the two encodings disagree on two fields: the minimum THD of current L1 and the
    // maximum THD of voltage L3 are shown in the offset view only. The minimum THD of voltage L3
    // stays hidden there, so the rule also depends on the block.
    EXPECT_FALSE(mostra(false, Codificacao::Sinalizada, "EditMinTHDI1"));
    EXPECT_TRUE(mostra(false, Codificacao::Deslocada, "EditMinTHDI1"));
    EXPECT_FALSE(mostra(true, Codificacao::Sinalizada, "EditMaxTHDU3"));
    EXPECT_TRUE(mostra(true, Codificacao::Deslocada, "EditMaxTHDU3"));
    EXPECT_FALSE(mostra(false, Codificacao::Deslocada, "EditMinTHDU3"));
    for (const char* e : {"EditUFN2", "EditI1", "EditI2", "EditI3", "EditUFN0", "EditI0", "EditMinPF0", "EditMinS0",
                          "EditMinQ0", "EditMinP0", "EditINeutro", "EditMinFreq", "EditMinTHDU2", "EditMinTHDI2",
                          "EditMinTHDI3"})
        EXPECT_TRUE(mostra(false, Codificacao::Sinalizada, e)) << e;
    // A type in no list: frequency and the THD of L1 only.
    EXPECT_EQ(Mostrados(Bloco(false, Codificacao::Sinalizada, 100, 5)),
              QStringList({"EditMinFreq", "EditMinTHDU1", "EditMinTHDI1"}));
}

TEST(MinMaxVisoes, ValoresELimiteDoTHD) {
    // The expected texts use a decimal point, so the locale is fixed for the length of the test.
    teste::LocaleFixo c(QLocale::c());
    // THD words are tenths of a percent, capped at 100.0: 999 gives 99.9 and 1001 gives 100.0. In
    // the signed view the THD word is taken as unsigned, so 0x8000 is 32768 and is capped, while
    // the voltage reads the same word as -32768. The offset view subtracts 32768 first, so 33768
    // is 1000. There is no lower limit, as word 0 gives -3276.8.
    const struct {
        Codificacao c;
        uint16_t w;
        const char* thd;
        const char* tensao;
        const char* unidade;
    } casos[] = {
        {Codificacao::Sinalizada, 1000, "100.0", "22.889", "V"}, {Codificacao::Sinalizada, 1001, "100.0", "22.912", "V"},
        {Codificacao::Sinalizada, 999, "99.9", "22.866", "V"},   {Codificacao::Sinalizada, 0x8000, "100.0", "-750.023", "V"},
        {Codificacao::Deslocada, 33768, "100.0", "22.889", "V"}, {Codificacao::Deslocada, 33767, "99.9", "22.866", "V"},
        {Codificacao::Deslocada, 0, "-3276.8", "-750.023", "V"}, {Codificacao::Deslocada, 0x8000, "0.0", "0.000", "mV"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.w);
        const QList<TextoMinMax> t = Bloco(false, k.c, k.w, 0);
        EXPECT_EQ(Achar(t, "EditMinTHDU1")->texto, k.thd);
        EXPECT_EQ(Achar(t, "EditUFN1")->texto, k.tensao);
        EXPECT_EQ(Achar(t, "EditUFN1")->unidade, k.unidade);
    }
    // A ratio that is no number shows zero, as the formatting does for such a value.
    const QList<TextoMinMax> nan = Bloco(false, Codificacao::Sinalizada, 1000, 0, std::nanf(""), 1.0f);
    EXPECT_EQ(Achar(nan, "EditUFN1")->texto, "0.000");
    // The power factor does not use the ratios, so the bad TP leaves it alone: 1000 / 32768 =
    // 0.0305, shown as 0.031.
    EXPECT_EQ(Achar(nan, "EditMinPF0")->texto, "0.031");
}

class MinMaxVisao : public VisoesTeste {
protected:
    // The ratios and the connection type are set both in the meter's registers and in the current
    // device, so a pass finds nothing changed. Type 2 keeps the list of shown fields short.
    Simulador& Medidor(int modelo, int versao, int firmware) {
        Simulador& sim = SimuladoAtual(1, 6060, modelo, versao, firmware);
        DefinirRelacoes(sim, 1, 40001, 1.0f, 1.0f, 1, 2, 0);
        teste::Atual()->TP = 1.0f;
        teste::Atual()->TC = 1.0f;
        teste::Atual()->TipoLigacao = 2;
        return sim;
    }
    // One pass of `visao` with FormMinMax shown.
    static void UmaPassada(Simulador& sim, TFormVisaoInt16* visao) {
        // Both windows are opened before the request log is cleared, so the log holds the pass
        // alone. The stop is armed on the first request before the loop starts, because the
        // starting call returns only when the loop has ended; the pass under way is still
        // completed.
        visao->show();
        FormMinMax->show();
        sim.LimparRequisicoes();
        teste::QuandoChegarem(sim, 1, [visao] { visao->AlternarLeitura(); });
        visao->AlternarLeitura();
    }
};

TEST_F(MinMaxVisao, LeiturasDasDuasVisoes) {
    Simulador& sim = Medidor(148, 0, 10);
    // The view's own eleven input reads come first in a pass, and skipping them leaves those of
    // the minima and maxima.
    const int leiturasVisao = 11;
    // The offset view's registers lie 400 below the signed view's, for the minima and maxima as
    // well.
    for (const auto& [visao, d] : {std::pair<TFormVisaoInt16*, int>{FormInt16, 0}, {FormUint16, -400}}) {
        SCOPED_TRACE(d);
        UmaPassada(sim, visao);
        const QStringList leituras = LeiturasInput(sim).mid(leiturasVisao);
        QStringList esperadas;
        // Both blocks have the same layout, with the maxima 100 registers above the minima, so one
        // table of reads serves for the two.
        for (int bloco : {0, 100})
            for (const LeituraMinMax& l : kLeiturasMinMax)
                esperadas << QStringLiteral("%1x%2").arg(l.registro + d + bloco).arg(l.quantidade);
        EXPECT_EQ(leituras, esperadas);
        EXPECT_TRUE(FormMinMax->isVisible());
        visao->hide();
    }
}

TEST_F(MinMaxVisao, EscreveNaJanelaDeMinimosEMaximos) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Medidor(148, 0, 10);
    // Different words in the two blocks, so a value written to the wrong half of the window shows
    // up as a wrong text.
    for (int r = 38822; r <= 38858; ++r) {
        sim.DefinirInput(1, r, 1000);
        sim.DefinirInput(1, r + 100, 2000);
    }
    // The fields are found by object name, and a name that does not exist gives null.
    const auto edit = [](const char* n) { return FormMinMax->findChild<QLineEdit*>(QString::fromLatin1(n)); };
    const auto rotulo = [](const char* n) { return FormMinMax->findChild<QLabel*>(QString::fromLatin1(n)); };
    ASSERT_NE(edit("EditMinFreq"), nullptr);
    FormInt16->show();
    FormMinMax->show();
    // Marker texts: the energy cell has to keep its own, and the label of a blanked quantity has
    // to lose its prefix and go back to VA.
    edit("EditMinEAP")->setText(QStringLiteral("energia"));
    rotulo("LabelMaxS0")->setText(QStringLiteral("kVA"));
    sim.LimparRequisicoes();
    teste::QuandoChegarem(sim, 1, [] { FormInt16->AlternarLeitura(); });
    FormInt16->AlternarLeitura();
    // Connection type 2: U, I, P, Q, S, FP of L1, frequency and the THD of L1.
    EXPECT_EQ(edit("EditUFN1")->text(), "22.889");
    EXPECT_EQ(rotulo("LabelUFN1")->text(), "V");
    // The maximum is twice the minimum because its word is: 2000 * 750.023 / 32768 = 45.778.
    EXPECT_EQ(edit("EditMaxUFN1")->text(), "45.778");
    // The frequency is the word over 453.0209: 1000 gives 2.207 and 2000 gives 4.415.
    EXPECT_EQ(edit("EditMinFreq")->text(), "2.21");
    EXPECT_EQ(edit("EditMaxFreq")->text(), "4.41");
    EXPECT_EQ(edit("EditMinTHDU1")->text(), "100.0");
    EXPECT_EQ(edit("EditMinPF1")->text(), "0.031");
    // With both ratios at 1 the power is 2000 / 3.363305 = 594.653.
    EXPECT_EQ(edit("EditMaxP1")->text(), "594.653");
    EXPECT_EQ(rotulo("LabelMaxP1")->text(), "W");
    EXPECT_TRUE(edit("EditUFF1")->text().isEmpty());
    EXPECT_TRUE(edit("EditMaxS0")->text().isEmpty());
    EXPECT_EQ(rotulo("LabelMaxS0")->text(), "VA");
    // The energy and demand cells are not these routines'.
    EXPECT_EQ(edit("EditMinEAP")->text(), "energia");
}

TEST_F(MinMaxVisao, ForaDosModelosFechaSemPedir) {
    // Model 150 is outside the models that have these blocks. The pass itself closes the window
    // that UmaPassada has just opened.
    Simulador& sim = Medidor(150, 255, 20);
    UmaPassada(sim, FormInt16);
    EXPECT_FALSE(FormMinMax->isVisible());
    // An entry is the register, an "x" and the quantity, so its first five characters are the
    // register. The minimum block starts at 38822.
    for (const QString& l : LeiturasInput(sim))
        EXPECT_LT(l.left(5).toInt(), 38822) << l.toStdString();
}

TEST_F(MinMaxVisao, JanelaOcultaNadaLe) {
    Simulador& sim = Medidor(148, 0, 10);
    // FormMinMax is not shown here, so the pass makes only the view's own eleven input reads.
    FormInt16->show();
    sim.LimparRequisicoes();
    teste::QuandoChegarem(sim, 1, [] { FormInt16->AlternarLeitura(); });
    FormInt16->AlternarLeitura();
    EXPECT_EQ(LeiturasInput(sim).size(), 11);
}

TEST_F(MinMaxVisao, FalhaComParaLeituraParaAVisao) {
    Simulador& sim = Medidor(148, 0, 10);
    // Function 4 at 38829 answers with exception 2. That register is in the minimum block, so the
    // view's own reads succeed and the error comes from the second routine.
    sim.DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 38829);
    // The message is announced before the pass, because the dialog appears while the pass is still
    // running.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Não foi possível comunicar"));
    UmaPassada(sim, FormInt16);
    EXPECT_EQ(FormInt16->PainelStatus(0), QString::fromUtf8("STATUS: Erro de comunicação"));
    EXPECT_EQ(FormInt16->LeituraDesligada, 1);
    // The maximum block is not read.
    for (const QString& l : LeiturasInput(sim))
        EXPECT_LT(l.left(5).toInt(), 38922) << l.toStdString();

    // Unticked: the run goes on to the maximum block.
    LimparEntreCasos({&sim});
    FormInt16->CheckBoxPararErro->setChecked(false);
    FormInt16->hide();
    UmaPassada(sim, FormInt16);
    // This is the minimum block's read at 38852 moved up by 100, so the run got past the first
    // block.
    EXPECT_TRUE(LeiturasInput(sim).contains(QStringLiteral("38952x6")));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

} // namespace
