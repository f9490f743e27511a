// The classic minima and maxima window: layouts, clearing on show, the reset, the text file
// and the printout.
#include "minmax/MinMaxTeste.h"

#include "minmax/TextoMinMax.h"
#include "platform/Tempo.h"
#include "reports/Relatorio.h"
#include "reports/ImpressaoTeste.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include <QFile>
#include <QToolButton>

namespace {

using teste::Falha;
using teste::kUnidadeMM;
using teste::Simulador;

class JanelaMinMax : public teste::MinMaxTeste {
protected:
    void TearDown() override {
        // The window is closed before the base fixture takes its own setup down.
        FormMinMax->hide();
        MinMaxTeste::TearDown();
    }

    // Shows the window for a device that is not connected (the layout reads no device).
    void Mostrar(int modelo, int versao, int firmware, int endereco = kUnidadeMM) {
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
        teste::Atual()->Endereco = endereco;
        // Qt ignores show() on a window that is already visible. Hiding first makes every call a
        // real showing, so the layout and the clearing run again.
        FormMinMax->hide();
        FormMinMax->show();
    }

    // Asks for the widget's own hidden flag. isVisible() would also depend on the parents being
    // shown.
    static bool Visivel(const QWidget* w) { return !w->isHidden(); }
};

TEST_F(JanelaMinMax, LeiautePorDispositivo) {
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
        int largura, altura;
        // Position of the maxima voltage and current box: (408, 5) puts it beside the minima box,
        // (8, 141) below it in the compact layout.
        QPoint maximosUI;
        bool pqs, thd, freq;
        // Checked even where the frequency boxes are hidden, as in the compact row. Among the rows
        // that show them, those without THD have them 88 pixels higher, 269 instead of 357.
        int topoFreq;
        // With porFase the frequency box holds one frequency for each phase; without it, one
        // frequency and the highest voltage and current.
        bool porFase, neutro;
        int topoBotoes;
    };
    // Window height and button row move together: model 240 is 77 pixels shorter than the other
    // wide layouts (430 against 507), and its buttons sit 77 pixels higher (357 against 434).
    const Caso casos[] = {
        {"145 compacto", 145, 255, 30, 416, 362, {8, 141}, false, false, false, 357, false, true, 290},
        {"146 firmware 29", 146, 255, 29, 812, 507, {408, 5}, true, true, true, 357, false, true, 434},
        {"208", 208, 0, 0, 812, 507, {408, 5}, true, false, true, 269, true, true, 434},
        {"176", 176, 255, 80, 812, 507, {408, 5}, true, true, true, 357, true, true, 434},
        {"240", 240, 0, 0, 812, 430, {408, 5}, true, false, true, 269, false, false, 357},
        {"147 completo", 147, 255, 10, 812, 507, {408, 5}, true, true, true, 357, false, true, 434},
    };
    // All rows use the same window, so each layout must also undo the one before it. The second
    // row, for example, has to show the PQS and THD boxes that the compact row hid.
    TFormMinMax* f = FormMinMax;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Mostrar(k.modelo, k.versao, k.firmware);
        EXPECT_EQ(f->size(), QSize(k.largura, k.altura));
        EXPECT_EQ(f->GroupBoxMedicaoMin->pos(), QPoint(8, 5));
        EXPECT_EQ(f->GroupBoxMedicaoMax->pos(), k.maximosUI);
        for (QGroupBox* g : {f->GroupBoxMedicaoMinPQS, f->GroupBoxMedicaoMaxPQS})
            EXPECT_EQ(Visivel(g), k.pqs);
        for (QGroupBox* g : {f->GroupBoxMedicaoMinTHD, f->GroupBoxMedicaoMaxTHD})
            EXPECT_EQ(Visivel(g), k.thd);
        for (QGroupBox* g : {f->GroupBoxMedicaoMinUIFreq, f->GroupBoxMedicaoMaxUIFreq}) {
            EXPECT_EQ(Visivel(g), k.freq);
            EXPECT_EQ(g->y(), k.topoFreq);
        }
        for (QGroupBox* g : {f->GroupBoxMedicaoMinEnergia, f->GroupBoxMedicaoMaxEnergia, f->GroupBoxMedicaoMinDemanda,
                             f->GroupBoxMedicaoMaxDemanda})
            EXPECT_FALSE(Visivel(g));
        // The captions can be read whether or not their labels are shown, so they are compared in
        // every row.
        const QStringList legendas = k.porFase ? QStringList{"FA", "FB", "FC"} : QStringList{"Freq", "UMáx", "IMáx"};
        EXPECT_EQ(f->LabelMinGrandeza1->text(), legendas[0]);
        EXPECT_EQ(f->LabelMaxGrandeza2->text(), legendas[1]);
        EXPECT_EQ(f->LabelMaxGrandeza3->text(), legendas[2]);
        // The list mixes edits and labels, and the loop needs a single pointer type, hence the
        // casts.
        for (QWidget* w : {static_cast<QWidget*>(f->EditMinUmax), static_cast<QWidget*>(f->EditMaxImax),
                           static_cast<QWidget*>(f->LabelMinGrandeza3), static_cast<QWidget*>(f->LabelMaxUmax)})
            EXPECT_EQ(Visivel(w), k.porFase);
        // The same unit labels serve both meanings: all must read Hz when the fields hold phase
        // frequencies, and go back to V and A when a later row uses another layout.
        if (k.porFase) {
            for (QLabel* l : {f->LabelMinFreq, f->LabelMinUmax, f->LabelMinImax, f->LabelMaxUmax, f->LabelMaxImax})
                EXPECT_EQ(l->text(), QStringLiteral("Hz"));
        } else {
            EXPECT_EQ(f->LabelMinUmax->text(), QStringLiteral("V"));
            EXPECT_EQ(f->LabelMaxImax->text(), QStringLiteral("A"));
        }
        for (QWidget* w : {static_cast<QWidget*>(f->LabelIN), static_cast<QWidget*>(f->EditINeutro),
                           static_cast<QWidget*>(f->LabelINmax), static_cast<QWidget*>(f->EditMaxINeutro)})
            EXPECT_EQ(Visivel(w), k.neutro);
        // The four buttons on one row inside the window, none covering another.
        const QToolButton* botoes[] = {f->SpeedButtonSalvar, f->SpeedButtonImprimir, f->SpeedButtonZerar,
                                       f->SpeedButtonFechar};
        for (size_t i = 0; i < std::size(botoes); ++i) {
            EXPECT_EQ(botoes[i]->y(), k.topoBotoes);
            EXPECT_LE(botoes[i]->geometry().right(), k.largura);
            // Starting at i + 1 compares each pair once, six pairs for four buttons, and keeps a
            // button from being compared with itself.
            for (size_t j = i + 1; j < std::size(botoes); ++j)
                EXPECT_FALSE(botoes[i]->geometry().intersects(botoes[j]->geometry())) << i << " " << j;
        }
        EXPECT_EQ(f->SpeedButtonFechar->text(), QStringLiteral("Fechar"));
        EXPECT_EQ(f->SpeedButtonZerar->text(), QStringLiteral("Zerar"));
    }
}

TEST_F(JanelaMinMax, LeiauteCompactoPeloRegistroGravadoESemDispositivo) {
    // stDisp is global and outlives the test, so the record starts from empty here and is emptied
    // again at the end.
    stDisp[kUnidadeMM] = {};
    stDisp[kUnidadeMM].Modelo = 146;
    stDisp[kUnidadeMM].Firmware = 10;
    stDisp[kUnidadeMM].Versao = 18;
    // The device values passed here do not ask for the compact layout by themselves: with version
    // 17 in the record, the same 1, 0, 0 gives the full one below. The compact size therefore
    // comes from the stored record, found by the address.
    Mostrar(1, 0, 0);
    EXPECT_EQ(FormMinMax->size(), QSize(416, 362));
    // A record that does not qualify, and no device after a cancelled selection.
    stDisp[kUnidadeMM].Versao = 17;
    EXPECT_EQ(EscolherLeiauteMinMax(1, 0, 0, kUnidadeMM), LeiauteMinMax::Completo);
    // These addresses get the full layout as a fallback. The check calls the choice directly,
    // without showing the window.
    for (int endereco : {-1, 256, 100000})
        EXPECT_EQ(EscolherLeiauteMinMax(1, 0, 0, endereco), LeiauteMinMax::Completo) << endereco;
    // The same fallback seen through the window, which must grow from 416 × 362 back to 812 × 507.
    Mostrar(1, 0, 0, -1);
    EXPECT_EQ(FormMinMax->size(), QSize(812, 507));
    stDisp[kUnidadeMM] = {};
}

TEST_F(JanelaMinMax, MostrarDeNovoEsvaziaOsValoresEMantemAsUnidades) {
    // A sample from each group of value fields on both sides, looked up by object name. A field
    // added to the window is not covered until its name is listed here.
    const char* const nomes[] = {
        "EditUFN0",    "EditUFN3",     "EditUFF2",     "EditI0",       "EditI3",       "EditINeutro",
        "EditMinP0",   "EditMinQ2",    "EditMinS3",    "EditMinPF1",   "EditMinTHDU1", "EditMinTHDI3",
        "EditMinFreq", "EditMaxUFN1",  "EditMaxUFF3",  "EditMaxI2",    "EditMaxINeutro", "EditMaxP3",
        "EditMaxQ0",   "EditMaxS1",    "EditMaxPF0",   "EditMaxTHDU2", "EditMaxTHDI1", "EditMaxFreq",
    };
    for (int modelo : {147, 147}) {   // the same device twice
        Mostrar(modelo, 255, 10);
        for (const char* n : nomes)
            Em(FormMinMax, QString::fromLatin1(n))->setText(QStringLiteral("1,000"));
        // Set after the window is shown, so that a later showing which rewrote the units would be
        // noticed: kV must still be there at the end.
        FormMinMax->LabelUFN0->setText(QStringLiteral("kV"));
        FormMinMax->EditMinEAP->setText(QStringLiteral("5"));
    }
    // The third showing of the same model. The values must go even though neither the device nor
    // the layout changed.
    Mostrar(147, 255, 10);
    for (const char* n : nomes)
        EXPECT_EQ(Texto(FormMinMax, QString::fromLatin1(n)), QString()) << n;
    EXPECT_EQ(FormMinMax->LabelUFN0->text(), QStringLiteral("kV"));
    // The energy boxes are not the window's to clear.
    EXPECT_EQ(FormMinMax->EditMinEAP->text(), QStringLiteral("5"));
}

TEST_F(JanelaMinMax, ZerarEscreveACoil53) {
    Simulador& sim = Medidor(147, 255, 10, 0);
    FormMinMax->show();
    // Forgets whatever traffic the setup and the showing caused, so that only the reset is
    // examined below.
    sim.LimparRequisicoes();
    FormMinMax->SpeedButtonZerar->click();
    // One write (a second attempt only when a loaded machine let the first time out).
    ASSERT_GE(sim.QuantidadeRequisicoes(), 1);
    // Function 5 is the Modbus write of a single coil. Coils are numbered from 1 but addressed
    // from 0, so coil 53 travels as 52. The value follows the seven header bytes, the function
    // byte and the two address bytes, hence offset 10; FF 00 means on. The explicit length of 2
    // keeps the zero byte in the expected array.
    for (const teste::RequisicaoRegistrada& q : sim.Requisicoes()) {
        EXPECT_EQ(q.funcao, 5);
        EXPECT_EQ(q.unidade, kUnidadeMM);
        EXPECT_EQ(q.endereco, 52);
        EXPECT_EQ(q.bytes.mid(10, 2), QByteArray("\xFF\x00", 2));
    }
    // The simulator counts coils from 1, unlike the address in the request.
    EXPECT_TRUE(sim.Coil(kUnidadeMM, 53));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(JanelaMinMax, ZerarSemRespostaAvisaENaoMudaValores) {
    Simulador& sim = Medidor(147, 255, 10, 0);
    FormMinMax->show();
    FormMinMax->EditUFN1->setText(QStringLiteral("219,000"));
    // Set only after the window is open, so that the reset is what meets the silence.
    sim.DefinirFalha(Falha::Silencio);
    teste::TimeoutsCurtos();   // the device is silent on purpose
    // The answer to the message is prepared before the click, because the handler shows the
    // message before it returns.
    dialogos_.EsperarMensagem();
    FormMinMax->SpeedButtonZerarClick();
    // Stops the test when there is no message, since first() needs a non-empty list.
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().first().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados().first().texto, QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."));
    EXPECT_EQ(dialogos_.Mostrados().first().icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    // The failure path must also put the normal cursor back, and the lines below check that it
    // leaves the old value and the window in place.
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(FormMinMax->EditUFN1->text(), QStringLiteral("219,000"));
    EXPECT_TRUE(FormMinMax->isVisible());
}

TEST_F(JanelaMinMax, ZerarNoNivelRestritoNaoEnviaNada) {
    Simulador& sim = Medidor(147, 255, 10, 0);
    // Set before the window is shown, and the button is found disabled right after.
    AcessoRestrito = 1;
    FormMinMax->show();
    EXPECT_FALSE(FormMinMax->SpeedButtonZerar->isEnabled());
    sim.LimparRequisicoes();
    // Calls the handler directly, because click() does nothing on a disabled button. This proves
    // that the handler checks the access level itself.
    FormMinMax->SpeedButtonZerarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(sim.Coil(kUnidadeMM, 53));
    // The access level is global; left at 1 it would restrict the tests that follow.
    AcessoRestrito = 0;
}

TEST_F(JanelaMinMax, ZerarDuranteUmaRequisicaoEsperaElaTerminar) {
    Simulador& sim = Medidor(147, 255, 10, 0);
    FormMinMax->show();
    sim.LimparRequisicoes();
    {
        // While this object lives a request counts as running, so the reset is held back and
        // nothing is sent inside the block. Its destruction at the closing brace lets the reset go
        // out without a second click.
        RequisicaoEmCurso emCurso;   // a request of the reading loop waiting for its reply
        FormMinMax->SpeedButtonZerarClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    }
    EXPECT_GE(sim.QuantidadeRequisicoes(), 1);
    EXPECT_TRUE(sim.Coil(kUnidadeMM, 53));
}

// ---- Text file and printout ------------------------------------------------------------

class SaidaMinMax : public JanelaMinMax {
protected:
    void SetUp() override {
        JanelaMinMax::SetUp();
        // A fixed clock makes the date and time of the headers constant, so the expected texts can
        // be written out in full.
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)); });
        TFormPomekLer* l = FormPomekLer;
        l->EditModelo->setText(QStringLiteral("93"));
        l->EditNSerie->setText(QStringLiteral("0004242"));
        l->EditEnd->setText(QStringLiteral("127.0.0.2"));
        l->EditDescr->setText(QStringLiteral("Painel"));
        l->EditVersao->setText(QStringLiteral("3.7"));
        l->EditTP->setText(QStringLiteral("1,00"));
        l->EditTC->setText(QStringLiteral("200,00"));
        // A ratio is written only when its label is visible. With all five hidden the parameter
        // section has a heading and no rows; the test that wants the TC row shows that label
        // again.
        for (QLabel* r : {l->LabelTP, l->LabelTC, l->LabelKE, l->LabelTL, l->LabelTI})
            r->hide();
    }

    // Returns the raw bytes, opened without text translation, so line ends and encoding can be
    // checked. The file dialog's answer is queued before the handler opens it. EXPECT is used for
    // the open because ASSERT cannot appear in a function that returns a value.
    QByteArray Salvar() {
        const QString caminho = Caminho(QStringLiteral("minmax.txt"));
        dialogos_.EsperarArquivo(caminho);
        FormMinMax->SpeedButtonSalvarClick();
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QString Latin1(const QByteArray& b) { return QString::fromLatin1(b); }
};

TEST_F(SaidaMinMax, ArquivoDeUmLeiauteSemTHDEnergiaEDemanda) {
    Mostrar(145, 255, 30);
    FormMinMax->EditUFN0->setText(QStringLiteral("220,512"));
    FormMinMax->EditMaxI1->setText(QStringLiteral("5,250"));
    // The unit in the file is taken from the label beside the value, so changing this one turns A
    // into kA in a single cell.
    FormMinMax->LabelMaxI1->setText(QStringLiteral("kA"));
    const QByteArray b = Salvar();
    // A cell is 15 characters wide: the value right-aligned in 9, a space, and the unit padded to
    // 5. So 5,250 with kA gives four spaces, the number, a space, kA and three spaces. Empty
    // values keep their width and unit. The power, power factor and frequency rows are written
    // although the compact window hides those boxes.
    const QString esperado = QString::fromUtf8(
        "Software...: Xelorread TCP/IP Versão 1.99                        Data..: 05/03/26  \r\n"
        "Código.....: 93                                             Hora..: 14:07:09  \r\n"
        "Série......: 0004242   \r\n"
        "Endereço IP: 127.0.0.2 \r\n"
        "Descrição..: Painel    \r\n"
        "Versão.....: 3.7       \r\n"
        "\r\n"
        "PARÂMETROS DE CONFIGURAÇÃO\r\n"
        "\r\n"
        "MÍNIMOS - INSTANTÂNEAS\r\n"
        ";          Trifásico;        L1;             L2;             L3\r\n"
        "U....:;  220,512 V    ;          V    ;          V    ;          V    \r\n"
        "I....:;          A    ;          A    ;          A    ;          A    \r\n"
        "P....:;          W    ;          W    ;          W    ;          W    \r\n"
        "Q....:;          VAr  ;          VAr  ;          VAr  ;          VAr  \r\n"
        "S....:;          VA   ;          VA   ;          VA   ;          VA   \r\n"
        "FP...:;               ;               ;               ;               \r\n"
        "F....:;          Hz   \r\n"
        "\r\n"
        "MÁXIMOS - INSTANTÂNEAS\r\n"
        ";          Trifásico;        L1;             L2;             L3\r\n"
        "U....:;          V    ;          V    ;          V    ;          V    \r\n"
        "I....:;          A    ;    5,250 kA   ;          A    ;          A    \r\n"
        "P....:;          W    ;          W    ;          W    ;          W    \r\n"
        "Q....:;          VAr  ;          VAr  ;          VAr  ;          VAr  \r\n"
        "S....:;          VA   ;          VA   ;          VA   ;          VA   \r\n"
        "FP...:;               ;               ;               ;               \r\n"
        "F....:;          Hz   \r\n"
        "\r\n");
    EXPECT_EQ(Latin1(b), esperado);
    // Single-byte text: Í is the byte 0xCD.
    EXPECT_TRUE(b.contains(QByteArray("M\xCDNIMOS - INSTANT\xC2NEAS\r\n")));
}

TEST_F(SaidaMinMax, BlocosOpcionais) {
    struct Caso {
        const char* nome;
        int modelo;
        // Goes into the TipoLigacao field of the stored record. For model 246 the values 48 and 0
        // bring the phase-to-phase block and 1 leaves it out; model 244 has no such block even
        // with 48.
        int tlGravado;
        const char* thdMin;   // text of EditMinTHDU1
        const char* neutroMax;
        bool faseFase, thdMinimo, neutroMaximo;
    };
    // The THD block and the neutral row depend on the values: a single non-empty field is enough
    // to bring them in.
    const Caso casos[] = {
        {"246 delta", 246, 48, "", "", true, false, false},
        {"246 estrela", 246, 0, "", "", true, false, false},
        {"246 bifásico", 246, 1, "", "", false, false, false},
        {"244 nunca", 244, 48, "", "", false, false, false},
        {"147 THD mínimo", 147, 0, "2,5", "", false, true, false},
        {"147 neutro máximo", 147, 0, "", "1,000", false, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        stDisp[kUnidadeMM].TipoLigacao = k.tlGravado;
        // Showing the window also empties its fields, so the THD or neutral value of one row does
        // not reach the next. The fields must be filled after this call.
        Mostrar(k.modelo, 255, 50);
        FormMinMax->EditMaxFreq->setText(QStringLiteral("60,00"));   // a value read: the file is written
        FormMinMax->EditMinTHDU1->setText(QString::fromUtf8(k.thdMin));
        FormMinMax->EditMaxINeutro->setText(QString::fromUtf8(k.neutroMax));
        const QString t = Latin1(Salvar());
        EXPECT_EQ(t.contains(QString::fromUtf8("MÍNIMOS - FASE-FASE\r\n;           L12;            L23;            L31\r\n")),
                  k.faseFase);
        EXPECT_EQ(t.contains(QString::fromUtf8("MÁXIMOS - FASE-FASE")), k.faseFase);
        EXPECT_EQ(t.contains(QString::fromUtf8("MÍNIMOS - THD U E I\r\n")), k.thdMinimo);
        // No row fills a maximum THD field, so that block stays out even when the minimum one is
        // written: each side decides for itself.
        EXPECT_FALSE(t.contains(QString::fromUtf8("MÁXIMOS - THD U E I")));
        if (k.thdMinimo) {
            // One THD value brings both rows of the block, with empty cells for the rest. The
            // block also ends with a blank line before the captions of the frequency row.
            EXPECT_TRUE(t.contains(QString::fromUtf8("THD U:;      2,5 %    ;          %    ;          %    \r\n"
                                                     "THD I:;          %    ;          %    ;          %    \r\n\r\n"
                                                     ";          Freq;           UMáx;           IMáx\r\n")));
        }
        EXPECT_EQ(t.contains(QStringLiteral("IN...:;    1,000 A    \r\n")), k.neutroMaximo);
        EXPECT_FALSE(t.contains(QStringLiteral("ENERGIAS")) || t.contains(QStringLiteral("DEMANDAS")));
        EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n\r\n")));
    }
    stDisp[kUnidadeMM] = {};
}

TEST_F(SaidaMinMax, RelacoesVisiveisEFalhasDoArquivo) {
    Mostrar(147, 255, 10);
    FormPomekLer->LabelTC->show();
    FormMinMax->EditUFN0->setText(QStringLiteral("220,512"));   // a value read: the file is written
    const QString t = Latin1(Salvar());
    // Only TC appears, as the other ratio labels are still hidden. The final M begins the minima
    // heading, so nothing else stands between them.
    EXPECT_TRUE(t.contains(QString::fromUtf8("PARÂMETROS DE CONFIGURAÇÃO\r\nTC...:   200,00\r\n\r\nM")));

    // Cancelled: nothing written, nothing shown.
    dialogos_.EsperarArquivo(QString());
    FormMinMax->SpeedButtonSalvarClick();
    // The file dialogs count too: one from the successful save and one from the cancelled one. A
    // third entry would be an unwanted message.
    EXPECT_EQ(dialogos_.Mostrados().size(), 2);

    // A file that cannot be created, and one that takes the open but not the data.
    QStringList destinos{Caminho(QStringLiteral("nao/existe/minmax.txt"))};
    // On Linux this device accepts the open and then fails every write for lack of space. The
    // error must therefore be noticed while writing, not only when opening. Systems without it
    // test the first path alone.
    if (QFile::exists(QStringLiteral("/dev/full")))
        destinos << QStringLiteral("/dev/full");
    for (const QString& destino : destinos) {
        SCOPED_TRACE(destino.toStdString());
        dialogos_.EsperarArquivo(destino);
        dialogos_.EsperarMensagem();
        FormMinMax->SpeedButtonSalvarClick();
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("Erro de arquivo!"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
    }
}

TEST_F(SaidaMinMax, ImpressaoComecaDeUmMemoVazio) {
    Mostrar(147, 255, 10);
    FormMinMax->EditMinFreq->setText(QStringLiteral("60,01"));
    FormImprime->QRMemo->append(QStringLiteral("de outra impressão"));
    QStringList primeira;
    // The callback copies the memo while the print dialog is open, when the text is already
    // complete. The argument false declines the dialog, so nothing is printed.
    dialogos_.EsperarImpressao(false, [&] { primeira = *FormImprime->QRMemo; });
    FormMinMax->SpeedButtonImprimirClick();
    EXPECT_TRUE(dialogos_.Impressos().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);   // the print dialog only, no message
    ASSERT_FALSE(primeira.isEmpty());
    EXPECT_FALSE(primeira.contains(QStringLiteral("de outra impressão")));
    EXPECT_EQ(primeira[0], QString::fromUtf8("Software...: Xelorread TCP/IP Versão 1.99                            Data..: 05/03/26"));
    EXPECT_EQ(primeira[2], QString::fromUtf8("Série......: 0004242"));
    EXPECT_EQ(primeira[4], QString::fromUtf8("Descrição..: Painel"));
    // A heading carries its two line breaks inside its own entry. The minima heading follows at
    // once, at index 7, because no ratio is visible.
    EXPECT_EQ(primeira[6], QString::fromUtf8("\r\n\r\nPARÂMETROS DE CONFIGURAÇÃO"));
    EXPECT_EQ(primeira[7], QString::fromUtf8("\r\n\r\nMÍNIMOS - INSTANTÂNEAS"));
    EXPECT_TRUE(primeira.contains(QString::fromUtf8("F....:       60,01  Hz   ")));

    // Printed lines: each heading after two empty lines.
    const QStringList linhas = FormImprime->QuickRep2->LinhasMemo();
    const qsizetype titulo = linhas.indexOf(QString::fromUtf8("MÍNIMOS - INSTANTÂNEAS"));
    // Protects the two lookups before the heading, which would otherwise use a negative index.
    ASSERT_GE(titulo, 2);
    EXPECT_EQ(linhas[titulo - 1], QString());
    EXPECT_EQ(linhas[titulo - 2], QString());

    dialogos_.EsperarImpressao(true);
    FormMinMax->SpeedButtonImprimirClick();
    ASSERT_EQ(dialogos_.Impressos().size(), 1);
    EXPECT_GE(teste::PaginasPdf(dialogos_.Impressos().first()), 1);
    // The second print gives the same text as the first. Had it been added to what the first left
    // behind, the memo would be twice as long.
    EXPECT_EQ(*FormImprime->QRMemo, primeira);
}

TEST_F(SaidaMinMax, ImpressaoDoTHDEmLinhas) {
    Mostrar(176, 255, 80);
    FormMinMax->EditMinTHDU1->setText(QStringLiteral("2,5"));
    dialogos_.EsperarImpressao(false);
    FormMinMax->SpeedButtonImprimirClick();
    // A reference to the live memo, which still holds its text after the declined print.
    const QStringList& m = *FormImprime->QRMemo;
    // indexOf compares whole entries, so the line breaks in front of the heading are part of the
    // search.
    const qsizetype i = m.indexOf(QString::fromUtf8("\r\n\r\nMÍNIMOS - THD U E I"));
    ASSERT_GE(i, 0);
    // Makes sure that the entries read below, up to i + 4, exist.
    ASSERT_LT(i + 5, m.size());
    EXPECT_EQ(m[i + 1], QStringLiteral("               L1                  L2                  L3\n"));
    EXPECT_EQ(m[i + 2], QStringLiteral("THD U:        2,5   %                   %                   %    \n"));
    EXPECT_EQ(m[i + 3], QStringLiteral("THD I:              %                   %                   %    \n\r\n"));
    // Model 176 has a frequency for each phase, so the captions are FA, FB and FC, as in its
    // window layout.
    EXPECT_EQ(m[i + 4], QStringLiteral("  FA           FB           FC\n"));
    EXPECT_FALSE(m.contains(QString::fromUtf8("\r\n\r\nMÁXIMOS - THD U E I")));
    // The THD I row prints one empty line after it; its trailing LF leaves nothing.
    const QStringList linhas = FormImprime->QuickRep2->LinhasMemo();
    const qsizetype l = linhas.indexOf(QStringLiteral("THD I:              %                   %                   %    "));
    ASSERT_GE(l, 0);
    // The entry ends in LF, CR, LF: the first LF closes the row and the CR LF closes one empty
    // line. The captions must then come directly after it.
    EXPECT_EQ(linhas[l + 1], QString());
    EXPECT_EQ(linhas[l + 2], QStringLiteral("  FA           FB           FC"));
}

} // namespace
