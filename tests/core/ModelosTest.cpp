// Model names, the firmware alert (check, timer and window) and the connection-type field.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Modelos.h"
#include "devices/Alert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These tests drive the model-name lookup, the firmware check and two windows, mostly from tables
// of cases that pair an input with its expected result. The firmware tests share one path: the
// check decides from model and firmware, and an alert opens a modal window that the scripted
// dialogs in dialogos_ answer and record. Each expected modal must therefore be queued before the
// call that opens it. The timer test reaches the same check through the main window, which takes
// model and firmware from the current device.
class Modelos : public teste::JanelaPrincipalTeste {};

TEST(NomeModeloTest, FormasDeExibicaoEDeArquivo) {
    struct Caso {
        int modelo;
        const char* exibicao;
        const char* arquivo;
    };
    // The name lookup uses the whole number: 16 gives "Bexal", but 256 + 16 = 272 falls back to
    // "NSerie" instead of wrapping to 16.
    const Caso casos[] = {
        {242, "Xelor 100", "Xelor100"},   {247, "Xelor 100", "Xelor100"},
        {149, "QUADRIX 05", "QUADRIX_05"}, {151, "QUADRIX 05", "QUADRIX_05"},
        {116, "Pomek D", "Pomek_D"},       {128, "Pomek D", "Pomek_D"},
        {0, "NSerie", "NSerie"},           {208, "QUADRIX Série 2", "QUADRIX_S_2"},
        {48, "Tarnel-03D", "Tarnel_03D"},  {250, "Lumbra Vistor RW", "Lumbra_Vistor_RW"},
        {16, "Bexal", "Bexal"},            {256 + 16, "NSerie", "NSerie"},
    };
    for (const Caso& c : casos) {
        // fromUtf8 is needed because "QUADRIX Série 2" holds a non-ASCII letter.
        EXPECT_EQ(NomeModelo(true, c.modelo), QString::fromUtf8(c.exibicao)) << c.modelo;
        EXPECT_EQ(NomeModelo(false, c.modelo), QString::fromUtf8(c.arquivo)) << c.modelo;
    }
}

TEST_F(Modelos, AlertaDeFirmwareNosLimitesDeCadaModelo) {
    struct Caso {
        int modelo;
        int firmware;
        bool alerta;
    };
    // Pairs sit on either side of a model's limit: 245 alerts at 30 but not at 29, while 244 needs
    // 31. Models 161 and 0 stay silent even at 200 and 255. In the last row 501 & 255 = 245, so it
    // alerts like the first.
    const Caso casos[] = {
        {245, 30, true},  {245, 29, false}, {249, 30, true},  {244, 30, false}, {244, 31, true},
        {176, 102, true}, {176, 101, false}, {242, 71, true}, {247, 70, false}, {243, 38, true},
        {248, 37, false}, {246, 28, true},  {250, 27, false}, {161, 200, false}, {0, 255, false},
        {256 + 245, 30, true},   // the low 8 bits decide
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.firmware);
        EXPECT_EQ(FirmwareMaisRecente(c.modelo, c.firmware), c.alerta);
        if (c.alerta)
            dialogos_.EsperarModal(QDialog::Accepted);
        // The record of shown windows grows across the cases, so each case compares against its
        // own starting count.
        const int antes = int(dialogos_.Mostrados().size());
        VerificarVersaoFirmware(c.modelo, c.firmware);
        ASSERT_EQ(int(dialogos_.Mostrados().size()), antes + (c.alerta ? 1 : 0));
        if (c.alerta) {
            EXPECT_EQ(dialogos_.Mostrados().last().texto, QStringLiteral("FormAlert"));
        }
    }
}

TEST_F(Modelos, TemporizadorDoAlertaDisparaUmaVez) {
    // As created: a 50 ms timer already running; at start-up no device is loaded, so it
    // shows nothing.
    delete FormMain;
    FormMain = new TFormMain();
    EXPECT_TRUE(FormMain->TimerAlertaVersaoFirmware->isActive());
    EXPECT_EQ(FormMain->TimerAlertaVersaoFirmware->interval(), 50);
    // Calling the handler directly avoids waiting out the interval, and shows that the handler
    // itself stops the timer.
    FormMain->TimerAlertaVersaoFirmwareTimer();
    EXPECT_FALSE(FormMain->TimerAlertaVersaoFirmware->isActive());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    teste::Atual()->Modelo = 245;
    teste::Atual()->Firmware = 30;
    // Restarted so that the inactive state checked below comes from this second run, not from the
    // first.
    FormMain->TimerAlertaVersaoFirmware->start();
    dialogos_.EsperarModal(QDialog::Accepted);
    FormMain->TimerAlertaVersaoFirmwareTimer();
    EXPECT_FALSE(FormMain->TimerAlertaVersaoFirmware->isActive());
}

TEST_F(Modelos, TipoDeLigacaoSempreComDoisDigitos) {
    QLineEdit* tl = FormMain->EditTL;
    EXPECT_EQ(tl->maxLength(), 2);
    const struct {
        const char* digitado;
        const char* mostrado;
    } casos[] = {{"7", "07"}, {"", "00"}, {"48", "48"}, {"0", "00"}};
    for (const auto& c : casos) {
        // Starting from "99" makes every case a real change of text, so a value left by the
        // previous case cannot pass for the result.
        tl->setText(QStringLiteral("99"));
        tl->setText(QLatin1String(c.digitado));
        EXPECT_EQ(tl->text(), QLatin1String(c.mostrado)) << c.digitado;
    }
}

TEST_F(Modelos, JanelaDeAlertaSoComOsDoisTextosEOK) {
    EXPECT_EQ(FormAlert->windowTitle(), QStringLiteral("Atenção"));
    // The checks run inside the callback because isVisible() is true for a child widget only while
    // its window is shown.
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, FormAlert);
        EXPECT_EQ(janela->height(), 163);
        EXPECT_EQ(FormAlert->Button1->y(), 96);
        EXPECT_EQ(FormAlert->Button1->text(), QStringLiteral("OK"));
        EXPECT_TRUE(FormAlert->Label1->isVisible());
        EXPECT_TRUE(FormAlert->Label2->isVisible());
        EXPECT_TRUE(FormAlert->Label1->text().startsWith(
            QStringLiteral("A versão do firmware do medidor é mais recente que a suportada pelo software.")));
        EXPECT_EQ(FormAlert->Label2->text(),
                  QStringLiteral("Por favor, consulte o suporte para saber mais sobre as atualizações do software."));
        for (QLabel* contato : {FormAlert->LabelSuporte, FormAlert->LabelSite, FormAlert->LabelEmail})
            EXPECT_FALSE(contato->isVisible());
        // Only what lies above the window's bottom edge can be seen.
        EXPECT_LE(FormAlert->Button1->geometry().bottom(), janela->height());
        FormAlert->Button1Click();
        EXPECT_FALSE(janela->isVisible());
        return int(QDialog::Accepted);
    });
    // 102 is the lowest firmware that alerts for model 176, so this call opens the window and runs
    // the callback above.
    VerificarVersaoFirmware(176, 102);
}

} // namespace
