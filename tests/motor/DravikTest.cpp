// The motor-module status window against the simulated meter: layout by login, one status
// pass, the commands of the "Send" button, the polling loops and the reading window's side.
#include "motor/MotorTeste.h"

#include "core/Emulador.h"
#include "core/LacoOperador.h"
#include "motor/StatusDravik.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "support/Espera.h"
#include "support/DispositivoTeste.h"
#include "support/FormasDeFechar.h"
#include "support/VarreduraComandos.h"

#include "app/Main.h"
#include "core/Principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using teste::MotorTeste;
using teste::RequisicaoRegistrada;

class Dravik : public MotorTeste {
protected:
    TFormDravik* J() { return FormDravik; }
    QStringList Comandos() {
        QStringList itens;
        for (int i = 0; i < J()->ComboBoxComando->count(); ++i)
            itens << J()->ComboBoxComando->itemText(i);
        return itens;
    }
    QString Enviar(int item) {
        J()->ComboBoxComando->setCurrentIndex(item);
        J()->ButtonEnviarClick();
        return J()->StaticTextResposta->text();
    }
};

TEST_F(Dravik, LayoutByLogin) {
    const struct {
        uint8_t login;
        int altura;
        bool leitura;
        QStringList comandos;
    } casos[] = {
        {1, 425, false, {"Start New Data", "Start New Update", "Send Version", "Send Iterations"}},
        {0, 525, true, {"Start New Data", "Start New Update", "Send Version", "Send Iterations", "Clear Error"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.login);
        LoginNormal = c.login;
        J()->show();
        EXPECT_EQ(J()->height(), c.altura);
        EXPECT_EQ(J()->windowTitle(), "DravikSoC");
        EXPECT_EQ(J()->ButtonRead->isVisible(), c.leitura);
        EXPECT_EQ(J()->ButtonStop->isVisible(), c.leitura);
        EXPECT_TRUE(J()->ButtonExit->isVisible());
        for (QLabel* l : {J()->Label1, J()->Label2, J()->Label3, J()->Label4, J()->StaticText1, J()->StaticText2,
                          J()->StaticText3, J()->StaticText4})
            EXPECT_EQ(l->isVisible(), c.leitura);
        EXPECT_EQ(Comandos(), c.comandos);
        EXPECT_EQ(J()->ComboBoxComando->currentIndex(), 0);
        EXPECT_EQ(J()->LarguraPainel(0), J()->width() - 149);
        // Idle: the red LED.
        EXPECT_TRUE(J()->ImageLedVermelho->isVisible());
        EXPECT_FALSE(J()->ImageLedVerde->isVisible());
        J()->hide();
    }
    EXPECT_EQ(J()->Label1->text(), "30207");
    EXPECT_EQ(J()->Label2->text(), "30208");
    EXPECT_EQ(J()->Label3->text(), "30210");
    EXPECT_EQ(J()->Label4->text(), "30212");
}

TEST_F(Dravik, StatusPassShowsModeStateAndLastCommand) {
    const struct {
        uint16_t r30207;
        uint16_t r30212;
        const char* modo;
        int lampada;
        uint32_t cor;
        const char* estado;
        const char* comando;
        const char* resultado;
    } casos[] = {
        {0x0013, 0x8400, "IMPROVE", 1, dravik::kLima, "Motor OK", "Command: Send Version", "COMM_OK"},
        {0x0000, 0x5555, "UNKNOWN", 0, dravik::kPreto, "No data", "", "STARTING"},
        {0x0066, 0x1234, "UNKNOWN", 0, dravik::kPreto, "UNKNOWN", "Command: Unknown", "UNKNOWN"},
        {0x0077, 0x0000, "UNKNOWN", 0, dravik::kPreto, "UNKNOWN", "Command: None", "COMM_OK"},
        {0x0032, 0x8666, "LEARN", 3, dravik::kAmbar, "Watch Load", "Command: Clear Error", "FAIL"},
        {0x0051, 0xFFFF, "CHECK", 5, dravik::kVermelho, "Stop", "Command: Comm Error", "COMM_ERROR"},
        {0x0045, 0x8205, "Update", 4, dravik::kVermelhoEscuro, "Perform Maintenance", "Command: Start New Data",
         "COMM_ERROR_BSY"},
        {0x0024, 0x8501, "MONITOR", 2, dravik::kAmarelo, "Watch Line", "Command: Send Iterations", "COMM_ERROR_CMD"},
    };
    // The reading window polls: its motor box follows.
    EstadoLeitura = kLeituraEmLaco;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        sim_->DefinirInput(1, 30207, c.r30207);
        sim_->DefinirInput(1, 30212, c.r30212);
        LerStatusDravik(J());
        EXPECT_EQ(J()->StaticTextModo->text(), c.modo);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(J()->Lampada(i)->Cor(), i == c.lampada ? c.cor : dravik::kPreto) << i;
        EXPECT_EQ(FormPomekLer->EditModo->text(), c.modo);
        EXPECT_EQ(FormPomekLer->EditStatus->text(), c.estado);
        EXPECT_EQ(FormPomekLer->Shape->Cor(), c.cor);
        EXPECT_EQ(J()->PainelStatus(0), c.comando);
        EXPECT_EQ(J()->PainelStatus(1), c.resultado);
    }
}

TEST_F(Dravik, StatusPassShowsFlagsAndRawRegisters) {
    sim_->DefinirInput(1, 30207, 0xF213);
    sim_->DefinirInput(1, 30208, 0x0102);
    sim_->DefinirInput(1, 30209, 0x000A);
    sim_->DefinirInput(1, 30210, 0x01F4);
    sim_->DefinirInput(1, 30211, 0x0014);
    sim_->DefinirInput(1, 30212, 0x8400);
    FormPomekLer->EditModo->setText("antes");
    // The reading window not polling: its motor box stays as it was.
    EstadoLeitura = kLeituraSair;
    LerStatusDravik(J());
    for (QCheckBox* c : {J()->CheckBoxBusy, J()->CheckBoxNoise, J()->CheckBoxHardware, J()->CheckBoxApplication,
                         J()->CheckBoxConnection})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(J()->StaticText1->text(), "F2 13");
    EXPECT_EQ(J()->StaticText2->text(), "01 02 00 0A");
    EXPECT_EQ(J()->StaticText3->text(), "01 F4 00 14");
    EXPECT_EQ(J()->StaticText4->text(), "84 00");
    EXPECT_EQ(FormPomekLer->EditModo->text(), "antes");
    // Version and counters come only from their commands.
    EXPECT_TRUE(J()->StaticTextMaior->text().isEmpty());
    EXPECT_TRUE(J()->StaticTextTotal->text().isEmpty());

    sim_->DefinirInput(1, 30207, 0x0C13);   // bits 2 and 3 are not shown
    LerStatusDravik(J());
    for (QCheckBox* c : {J()->CheckBoxBusy, J()->CheckBoxNoise, J()->CheckBoxHardware, J()->CheckBoxApplication,
                         J()->CheckBoxConnection})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
}

TEST_F(Dravik, StartCommandsRefusedInCheckModes) {
    const struct {
        uint16_t r30207;
        int item;
        const char* resposta;
        QList<int> coils;
    } casos[] = {
        {0x0003, 0, "DEVICE IN CHECK MODE", {}},
        {0x0011, 1, "DEVICE IN CHECK MODE", {}},
        {0x0007, 0, "DEVICE IN CHECK MODE", {}},
        {0x0012, 0, "RECEIVED", {86, 82}},
        {0x0014, 1, "RECEIVED", {86, 83}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.r30207);
        LimparEntreCasos({sim_});
        sim_->DefinirInput(1, 30207, c.r30207);
        EXPECT_EQ(Enviar(c.item), c.resposta);
        EXPECT_EQ(CoilsEscritas(), c.coils);
    }
    LimparEntreCasos({sim_});
    sim_->DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 30207);
    EXPECT_EQ(Enviar(0), "NO STATUS");
    EXPECT_TRUE(CoilsEscritas().isEmpty());
}

TEST_F(Dravik, SendVersionChecksTheModuleAndItsEcho) {
    sim_->DefinirInput(1, 30208, 0x0102);
    sim_->DefinirInput(1, 30209, 0x000A);

    // A command still pending: coil 86 only.
    sim_->DefinirInput(1, 30212, 0x8400);
    EXPECT_EQ(Enviar(2), "NO RESPONSE");
    EXPECT_EQ(CoilsEscritas(), QList<int>{86});

    const struct {
        uint16_t eco;
        const char* resposta;
        bool valores;
    } casos[] = {
        {0x8401, "BAD RESPONSE", false},
        {0x8400, "RECEIVED 01 02 00 0A", true},
        {0x0000, "RECEIVED 01 02 00 0A", true},
        {0x8501, "RECEIVED 01 02 00 0A", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.eco);
        LimparEntreCasos({sim_});
        sim_->DefinirInput(1, 30212, 0);
        AoLigarCoil(84, 30212, c.eco);
        J()->StaticTextMaior->setText("x");
        EXPECT_EQ(Enviar(2), c.resposta);
        EXPECT_EQ(CoilsEscritas(), (QList<int>{86, 84}));
        EXPECT_EQ(J()->StaticTextMaior->text(), c.valores ? "1" : "");
        EXPECT_EQ(J()->StaticTextMenor->text(), c.valores ? "2" : "");
        EXPECT_EQ(J()->StaticTextOEM->text(), c.valores ? "10" : "");
    }
}

TEST_F(Dravik, SendVersionReadsAsReceivedWhateverTheWordOrderLeft) {
    sim_->DefinirInput(1, 30208, 0x0102);
    sim_->DefinirInput(1, 30209, 0x000A);
    sim_->DefinirInput(1, 30212, 0);
    // A window before left the device's float order reversing every four bytes.
    OrdemFloat[0] = 0x01;
    OrdemFloat[1] = 0x23;
    SemReordenar = 0;
    EXPECT_EQ(Enviar(2), "RECEIVED 01 02 00 0A");
    EXPECT_EQ(J()->StaticTextOEM->text(), "10");
    EXPECT_EQ(SemReordenar, 0);
}

TEST_F(Dravik, SendIterationsAndClearError) {
    sim_->DefinirInput(1, 30210, 0x01F4);
    sim_->DefinirInput(1, 30211, 0xFFFF);
    sim_->DefinirInput(1, 30212, 0);
    AoLigarCoil(85, 30212, 0x8500);
    EXPECT_EQ(Enviar(3), "RECEIVED 01 F4 FF FF");
    EXPECT_EQ(J()->StaticTextTotal->text(), "500");
    EXPECT_EQ(J()->StaticTextAtualizacao->text(), "65535");
    EXPECT_EQ(CoilsEscritas(), (QList<int>{86, 85}));

    LimparEntreCasos({sim_});
    sim_->DefinirInput(1, 30212, 0);
    AoLigarCoil(85, 30212, 0x8502);
    EXPECT_EQ(Enviar(3), "BAD RESPONSE");
    EXPECT_TRUE(J()->StaticTextTotal->text().isEmpty());

    LoginNormal = 0;
    J()->show();
    LimparEntreCasos({sim_});
    EXPECT_EQ(Enviar(4), "RECEIVED");
    EXPECT_EQ(CoilsEscritas(), QList<int>{86});
    LimparEntreCasos({sim_});
    sim_->DefinirFalha(teste::Falha::Excecao, 2, -1, 5);
    EXPECT_EQ(Enviar(4), "NO RESPONSE");
    J()->hide();
}

TEST_F(Dravik, RestrictedLoginSendsNothing) {
    AcessoRestrito = 1;
    sim_->DefinirInput(1, 30207, 0x0012);
    // The button is greyed at that level, and enabled again for another login.
    J()->show();
    EXPECT_FALSE(J()->ButtonEnviar->isEnabled());
    J()->hide();
    J()->StaticTextResposta->setText("antes");
    EXPECT_EQ(Enviar(0), "antes");
    EXPECT_EQ(sim_->QuantidadeRequisicoes(), 0);

    // "Clear Error" left in the list by an administrator showing: not sent after a normal login.
    AcessoRestrito = 0;
    LoginNormal = 0;
    J()->show();
    EXPECT_TRUE(J()->ButtonEnviar->isEnabled());
    LoginNormal = 1;
    EXPECT_EQ(Enviar(4), "");
    EXPECT_EQ(sim_->QuantidadeRequisicoes(), 0);
    J()->hide();
}

TEST_F(Dravik, LedsAlternateWhileBlinkingAndRestRed) {
    LoginNormal = 0;
    J()->show();
    bool antes = J()->ImageLedVerde->isVisible();
    for (int i = 0; i < 3; ++i) {
        PiscaLedDravik(J(), 1);
        EXPECT_NE(J()->ImageLedVerde->isVisible(), antes);
        EXPECT_NE(J()->ImageLedVermelho->isVisible(), J()->ImageLedVerde->isVisible());
        antes = J()->ImageLedVerde->isVisible();
    }
    PiscaLedDravik(J(), 0);
    EXPECT_FALSE(J()->ImageLedVerde->isVisible());
    EXPECT_TRUE(J()->ImageLedVermelho->isVisible());
    // The LEDs lie over the status bar's third panel.
    EXPECT_EQ(J()->ImageLedVermelho->parentWidget(), J()->StatusBar);
    J()->hide();
}

TEST_F(Dravik, ReadLoopPollsUntilStopped) {
    LoginNormal = 0;
    J()->show();
    sim_->DefinirInput(1, 30207, 0x0013);
    // Stop from the window's own button once a few passes have been read.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        EXPECT_FALSE(J()->ButtonRead->isEnabled());
        if (Leituras(30207) >= 4)
            J()->ButtonStopClick();
    });
    relogio.start(1);
    J()->ButtonReadClick();
    relogio.stop();
    EXPECT_EQ(J()->LeituraEmCurso, 0);
    EXPECT_TRUE(J()->ButtonRead->isEnabled());
    EXPECT_TRUE(J()->ImageLedVermelho->isVisible());
    EXPECT_FALSE(J()->ImageLedVerde->isVisible());
    EXPECT_GE(Leituras(30207), 4);
    EXPECT_EQ(J()->StaticTextModo->text(), "IMPROVE");

    // Closing the window ends the loop; the next showing starts afresh.
    QTimer::singleShot(0, [&] { J()->ButtonExitClick(); });
    J()->ButtonReadClick();
    EXPECT_FALSE(J()->isVisible());
    J()->show();
    EXPECT_TRUE(J()->StaticTextModo->text().isEmpty());
    EXPECT_TRUE(J()->StaticText1->text().isEmpty());
    EXPECT_TRUE(J()->PainelStatus(0).isEmpty());
    EXPECT_EQ(J()->Lampada(1)->Cor(), dravik::kPreto);
    EXPECT_TRUE(J()->ImageLedVermelho->isVisible());
    J()->hide();
}

// The module's polling loop ends with its window, whichever way the window ends: "Sair", the
// close box or Escape, pressed while a status request is on its way, stop the loop after that
// request; nothing more is read.
TEST_F(Dravik, ReadLoopEndsWithTheWindowWhicheverWayItCloses) {
    LoginNormal = 0;
    sim_->DefinirInput(1, 30207, 0x0013);
    for (const teste::FormaDeFechar& forma : teste::FormasDeFechar([this] { J()->ButtonExit->click(); }, "Sair")) {
        SCOPED_TRACE(forma.nome);
        sim_->LimparRequisicoes();
        J()->show();
        bool parou = false;
        teste::QuandoChegar(
            *sim_, [](const RequisicaoRegistrada& r) { return r.funcao == 4 && r.endereco + 30001 == 30207; },
            [&] {
                forma.fechar(J());
                parou = J()->LeituraEmCurso == 0;
                // Whatever the closing did, the loop ends here, so a failure does not hang the test.
                J()->LeituraEmCurso = 0;
            });
        J()->ButtonReadClick();
        EXPECT_TRUE(parou);
        EXPECT_FALSE(J()->isVisible());
        const int lidas = Leituras(30207);
        plataforma::ProcessarEventos();
        EXPECT_EQ(Leituras(30207), lidas);
        EXPECT_FALSE(LacoEmAndamento());
    }
}

// "Read" clicked while another polling loop's request waits for its reply: nothing of the
// module is read inside that wait nor between that loop's requests; the module's loop starts
// from the event loop once the other has returned.
TEST_F(Dravik, ReadWaitsForTheRunningLoopToReturn) {
    LoginNormal = 0;
    J()->show();
    sim_->DefinirInput(1, 30207, 0x0013);
    int lidasNoOutroLaco = -1;
    {
        const LacoEmCurso outro("laço da janela de leitura");
        sim_->DefinirFalha(teste::Falha::Reter, 0, 1, 3);
        teste::QuandoChegar(
            *sim_, [](const RequisicaoRegistrada& r) { return r.funcao == 3; },
            [&] {
                J()->ButtonRead->click();
                QCoreApplication::processEvents();
                sim_->LiberarRetida();
            });
        uint8_t b[2] = {};
        EXPECT_EQ(LerHoldingRegisters(1, 40001, 1, b, sizeof b), 1);
        // The other loop goes on: its next pass processes events.
        plataforma::ProcessarEventos();
        lidasNoOutroLaco = Leituras(30207);
    }
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (Leituras(30207) >= 3)
            J()->ButtonStopClick();
    });
    relogio.start(1);
    EXPECT_TRUE(teste::EsperarAte([&] { return Leituras(30207) >= 3 && J()->LeituraEmCurso == 0; }));
    relogio.stop();
    EXPECT_EQ(lidasNoOutroLaco, 0);
    EXPECT_TRUE(J()->ButtonRead->isEnabled());
    EXPECT_FALSE(LacoEmAndamento());
    J()->hide();
}

// "Read" clicked while the reading window polls, one of its requests held: the module window
// reads alone, so the reading window's switch goes off at once and its loop returns after the
// request it is in; the module's loop starts right then, not when the operator next touches the
// reading window.
TEST_F(Dravik, ReadSwitchesThePollingReadingWindowOffAndStartsAfterItsRequest) {
    LoginNormal = 0;
    sim_->DefinirInput(1, 30207, 0x0013);
    FormPomekLer->show();
    J()->show();
    int retida = -1;   // the held request's place in the log
    bool clicado = false;
    teste::QuandoChegarem(*sim_, 6, [&] {
        retida = sim_->QuantidadeRequisicoes();
        sim_->DefinirFalha(teste::Falha::Reter, 0, 1);
        teste::QuandoChegarem(*sim_, retida + 1, [&] {
            J()->ButtonRead->click();
            clicado = true;
            // The switch is off at once; nothing of the module is sent inside the held wait.
            EXPECT_EQ(ComunicacaoDesligada, 1);
            EXPECT_FALSE(FormPomekLer->BOT_DESLIGADO->isHidden());
            EXPECT_EQ(Leituras(30207), 0);
            sim_->LiberarRetida();
        });
    });
    teste::Quando([&] { return Leituras(30207) >= 2; }, [&] { J()->ButtonStopClick(); });
    FormPomekLer->BOT_DESLIGADOClick();
    ASSERT_TRUE(clicado);
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    EXPECT_TRUE(teste::EsperarAte([&] { return Leituras(30207) >= 2 && J()->LeituraEmCurso == 0; }));

    // Between the held request and the module's first read, at most two of the reading loop's.
    const QList<RequisicaoRegistrada> log = sim_->Requisicoes();
    int primeira = -1;
    for (int i = 0; i < log.size() && primeira < 0; ++i)
        if (log[i].funcao == 4 && log[i].endereco + 30001 == 30207)
            primeira = i;
    ASSERT_GT(primeira, retida);
    EXPECT_LE(primeira - retida - 1, 2);
    EXPECT_TRUE(J()->ButtonRead->isEnabled());
    EXPECT_FALSE(LacoEmAndamento());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    J()->hide();
    FormPomekLer->hide();
}

TEST_F(Dravik, FailedStatusReadStopsOnlyWithParaLeitura) {
    sim_->DefinirInput(1, 30207, 0x0013);
    // Normal login, reading window not polling: its "&DravikSoC" button runs the loop.
    EstadoLeitura = kLeituraSair;
    FormPomekLer->CheckBoxPararErro->setChecked(false);
    bool falhando = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (!falhando && Leituras(30207) >= 2) {
            falhando = true;
            sim_->DefinirFalhaNoEndereco(teste::Falha::Excecao, 2, -1, 4, 30207);
        }
        if (Leituras(30207) >= 6)
            J()->ButtonStopClick();
    });
    relogio.start(1);
    FormPomekLer->SpeedButtonDravikClick();
    relogio.stop();
    // Unticked: polling went on over the failures, the last good values kept.
    EXPECT_GE(Leituras(30207), 6);
    EXPECT_TRUE(J()->isVisible());
    EXPECT_EQ(J()->StaticTextModo->text(), "IMPROVE");
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // Ticked: the reading window's error stop ends the loop and closes this window.
    FormPomekLer->CheckBoxPararErro->setChecked(true);
    dialogos_.EsperarMensagem();
    EstadoLeitura = kLeituraSair;
    FormPomekLer->SpeedButtonDravikClick();
    EXPECT_EQ(J()->LeituraEmCurso, 0);
    EXPECT_FALSE(J()->isVisible());
    EXPECT_TRUE(FormPomekLer->LabelCodErro->text().startsWith("ERRO -"));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(Dravik, AdministratorButtonSwitchesTheReadingWindowOff) {
    LoginNormal = 0;
    EstadoLeitura = kLeituraEmLaco;
    ComunicacaoDesligada = 0;
    FormPomekLer->SpeedButtonDravikClick();
    EXPECT_TRUE(J()->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    EXPECT_EQ(ComunicacaoDesligada, 1);
    EXPECT_FALSE(FormPomekLer->BOT_DESLIGADO->isHidden());
    // The administrator polls with Read and Stop: nothing was read.
    EXPECT_EQ(J()->LeituraEmCurso, 0);
    EXPECT_EQ(Leituras(30207), 0);
    J()->hide();
}

// "Read" running with the main window on screen (the reading window closed): every command of
// the main window is answered at once with why nothing happens ("Stop" first), the grid is
// greyed, and nothing opens once the loop has stopped. The reading window's switch is answered
// the same way instead of being refused without a word.
TEST_F(Dravik, ComandosDaPrincipalRespondidosDuranteORead) {
    LoginNormal = 0;
    sim_->DefinirInput(1, 30207, 0x0013);
    FormMain->show();
    principal::HabilitarMenus(true);
    J()->show();
    teste::VarreduraComandos varredura(
        dialogos_, teste::ComandosDaPrincipal(QStringLiteral("Pressione \"Stop\" na janela do módulo")));
    ASSERT_GE(varredura.Quantos(), 40u);
    bool gradeCinza = false;
    bool chave = false;
    int leiturasDaJanela = -1;
    teste::Quando(
        [&] {
            if (Leituras(30207) < 1)
                return false;
            if (!varredura.Terminada()) {
                varredura.Passo();
                return false;
            }
            return true;
        },
        [&] {
            gradeCinza = !FormMain->DBGridCadastro->isEnabled();
            // The reading window's switch: answered, no reading loop inside this one.
            FormPomekLer->show();
            leiturasDaJanela = sim_->QuantidadeRequisicoes() - Leituras(30207);
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Pressione \"Stop\""));
            FormPomekLer->BOT_DESLIGADOClick();
            chave = true;
            teste::Quando([&] { return dialogos_.Pendentes() == 0 && Leituras(30207) >= 3; },
                          [&] { J()->ButtonStopClick(); });
        });
    J()->ButtonReadClick();
    EXPECT_TRUE(teste::EsperarAte([&] { return J()->LeituraEmCurso == 0 && !LacoEmAndamento(); }));
    ASSERT_TRUE(chave);
    EXPECT_TRUE(gradeCinza);
    EXPECT_EQ(sim_->QuantidadeRequisicoes() - Leituras(30207), leiturasDaJanela);
    // Nothing was kept for the loop's end.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ComandoImediato());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados())
        EXPECT_TRUE(teste::MostradoPelaVarredura(d)) << qPrintable(d.texto);
    EXPECT_EQ(dialogos_.Mostrados().size(), qsizetype(varredura.Quantos()) + 1);
    EXPECT_TRUE(FormMain->DBGridCadastro->isEnabled());
    FormPomekLer->hide();
    J()->hide();
    FormMain->hide();
}

// The loop is for the device current when it started: once another device is current (however
// it became so) none of its requests goes out, neither to the new device nor to the one it
// left, it stops by itself and its readings go.
TEST_F(Dravik, ReadParaQuandoODispositivoDeixaDeSerOAtual) {
    LoginNormal = 0;
    sim_->DefinirInput(1, 30207, 0x0013);
    teste::Simulador& outro = Dispositivo(3, 1, 777, 148);
    J()->show();
    int aoTrocar = -1;
    teste::QuandoChegarem(*sim_, sim_->QuantidadeRequisicoes() + 3, [&] {
        aoTrocar = sim_->QuantidadeRequisicoes();
        auto d = teste::Atual();
        d->NSerie = 777;
        d->IP = outro.Endereco();
    });
    J()->ButtonReadClick();
    EXPECT_TRUE(teste::EsperarAte([&] { return !LacoEmAndamento(); }));
    ASSERT_GE(aoTrocar, 3);
    // At most the request already on its way when the change came.
    EXPECT_LE(sim_->QuantidadeRequisicoes() - aoTrocar, 1);
    EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(J()->StaticTextModo->text().isEmpty());
    EXPECT_TRUE(J()->StaticText1->text().isEmpty());
    EXPECT_EQ(J()->Lampada(1)->Cor(), dravik::kPreto);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    J()->hide();
}

// The reading window moving on to another device while "Read" runs stops the loop first, so
// that the move is not held up until "Stop": the loop returns within the request it is in,
// and what the module window showed goes with the device it leaves.
TEST_F(Dravik, NavegacaoDaLeituraParaORead) {
    sim_->DefinirInput(1, 30207, 0x0013);
    EstadoLeitura = kLeituraSair;
    FormPomekLer->show();
    int aoNavegar = -1;
    teste::QuandoChegarem(*sim_, sim_->QuantidadeRequisicoes() + 3, [&] {
        ASSERT_TRUE(LacoEmAndamento());
        ASSERT_FALSE(J()->StaticTextModo->text().isEmpty());
        aoNavegar = Leituras(30207);
        FormPomekLer->SpeedButtonProximoClick();
    });
    // Normal login, reading window not polling: its button runs the module's loop.
    FormPomekLer->SpeedButtonDravikClick();
    EXPECT_TRUE(teste::EsperarAte([&] { return !LacoEmAndamento(); }));
    ASSERT_GE(aoNavegar, 1);
    EXPECT_LE(Leituras(30207) - aoNavegar, 1);
    EXPECT_EQ(EstadoLeitura, kLeituraProximo);
    EXPECT_EQ(J()->LeituraEmCurso, 0);
    EXPECT_TRUE(J()->StaticTextModo->text().isEmpty());
    J()->hide();
}

} // namespace
