// The windows that stay open beside a device's reading window, while the current device
// changes under them (the reading window's navigation, or the main window's grid once the
// reading window is left): they close with the reading window, and a click on one of their
// device commands that was still waiting when the device changed does nothing on the next
// device and is answered. And a click behind a request that never gets its reply is answered
// too, though the polling loop that waited says nothing of its time-out. Devices of the
// example maps, each on a loopback address of its own.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "grouping/AgrupAgreg.h"
#include "minmax/MinMax.h"
#include "minmax/MinMaxNG.h"
#include "minmax/Minmaxharmonicas.h"
#include "motor/dravik.h"
#include "reading/PomekLer.h"
#include "supervision/Supervisao_alarmes.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {

using teste::DispositivoDeMapa;
using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

const QString kNaoExecutado = QStringLiteral("Comando não executado");

bool Escrita(const RequisicaoRegistrada& r) { return r.funcao == 5 || r.funcao == 6 || r.funcao == 15 || r.funcao == 16; }

// How the current device changes while the side window is open.
enum class Troca { Proximo, GradeAposSair };

struct JanelaLateral {
    const char* nome;
    DispositivoDeMapa anterior;   // row 0: the device whose reading window opens it
    DispositivoDeMapa proximo;    // row 1: the next device
    void (TFormPomekLer::*abrir)();
    std::function<QWidget*()> janela;
    std::function<void()> comando;   // a device command of the window, clicked
    Troca troca;
};

void PrintTo(const JanelaLateral& j, std::ostream* saida) { *saida << j.nome; }

const DispositivoDeMapa k161{"analisador-161.txt", 0, "0022161"};
const DispositivoDeMapa k160{"analisador-161.txt", 1, "16060"};
const DispositivoDeMapa k152{"supervisao-152.txt", 0, "15201"};
const DispositivoDeMapa k145{"medidor-145-146.txt", 0, "14518"};
const DispositivoDeMapa k148{"medidor-148.txt", 0, "0012345"};
const DispositivoDeMapa k244{"lumbra-dc-244.txt", 0, "24424"};

QWidget* MinMaxNG() { return FormMinMax_NG.Existente(); }
QWidget* Agrupamento() { return FormAgrupAgreg.Existente(); }
QWidget* Alarmes() { return FormSPV_Alarmes.Existente(); }
void ZerarMinMax() { FormMinMax_NG->SpeedButtonZerar->click(); }
void LerAgrupamento() { FormAgrupAgreg->mnuTHDdeAgrupamento->trigger(); }
void ResetarAlarmes() { FormSPV_Alarmes->SpeedButtonReset->click(); }

class JanelaLateralNaTroca : public teste::MapasServidosTeste {
protected:
    Simulador& Sim(int i) { return *simuladores_[size_t(i)]; }

    // In the reading window: the minima and maxima window opened, then the polling loop switched
    // on (it polls until something ends it) with its first input-register read held; `aoReter`
    // runs while that read waits, and ends the hold its own way.
    static void MinMaxComLeituraRetida(Simulador& sim, std::function<void()> aoReter) {
        FormPomekLer->SpeedButtonMinMaxClick();
        sim.LimparRequisicoes();
        sim.DefinirFalha(Falha::Reter, 0, 1, 4);
        teste::QuandoChegar(
            sim, [](const RequisicaoRegistrada& r) { return r.funcao == 4; }, std::move(aoReter));
        FormPomekLer->BOT_DESLIGADOClick();
    }

    // The first request `sim` gets from now on is held; `aoReter` runs while it waits, then it
    // is released.
    static void ReterPrimeira(Simulador& sim, bool& retida, std::function<void()> aoReter) {
        sim.LimparRequisicoes();
        sim.DefinirFalha(Falha::Reter, 0, 1);
        teste::QuandoChegar(
            sim, [](const RequisicaoRegistrada&) { return true; },
            [&sim, &retida, aoReter] {
                retida = true;
                aoReter();
                sim.LiberarRetida();
            });
    }
};

class JanelaLateralNaTrocaTabela : public JanelaLateralNaTroca, public ::testing::WithParamInterface<JanelaLateral> {};

TEST_P(JanelaLateralNaTrocaTabela, FechaComALeituraEOCliqueQueEsperavaNaoAgeNoProximo) {
    const JanelaLateral& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({c.anterior, c.proximo}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, QString::fromLatin1(c.anterior.serie).toInt());
    Simulador& proximo = Sim(1);
    bool retida = false, abertaAntes = false, fechadaNaTroca = false;
    const auto clicarNaTroca = [&] {
        fechadaNaTroca = c.janela() && !c.janela()->isVisible();
        // Its command run after the change (the window closed by then, so only a click queued
        // before could arrive now): judged as the closed window's, never the next device's.
        // The click made before the change, on a window still open, is the test below.
        c.comando();
    };
    dialogos_.EsperarModal([&](QDialog*) {
        (FormPomekLer.Existente()->*c.abrir)();
        abertaAntes = c.janela() && c.janela()->isVisible();
        if (c.troca == Troca::Proximo) {
            ReterPrimeira(proximo, retida, clicarNaTroca);
            FormPomekLer->SpeedButtonProximoClick();
        } else {
            FormPomekLer->SpeedButtonFecharClick();
        }
        return int(QDialog::Rejected);
    });
    // The answer waits for the next device's selection: after its reading window has opened.
    if (c.troca == Troca::Proximo)
        dialogos_.EsperarModal([](QDialog*) {
            EstadoLeitura = kLeituraSair;
            return int(QDialog::Rejected);
        });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("o dispositivo selecionado mudou"));
    Sim(0).LimparRequisicoes();
    Clicar(FormMain->BitBtnLer);
    if (c.troca == Troca::GradeAposSair) {
        fechadaNaTroca = c.janela() && !c.janela()->isVisible();
        ReterPrimeira(proximo, retida, [&] { c.comando(); });
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    }
    EXPECT_TRUE(abertaAntes);
    EXPECT_TRUE(retida);
    EXPECT_TRUE(fechadaNaTroca);
    EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() == 0 && ComandoImediato(); }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    QCoreApplication::processEvents();
    EXPECT_EQ(NSerieAtual, QString::fromLatin1(c.proximo.serie).toInt());
    // Answered once, and nothing written to either device.
    EXPECT_EQ(dialogos_.TextosMensagens().filter(kNaoExecutado).size(), 1)
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    for (int i : {0, 1})
        for (const RequisicaoRegistrada& r : Sim(i).Requisicoes())
            EXPECT_FALSE(Escrita(r)) << i << ": " << int(r.funcao) << " " << r.endereco;
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, JanelaLateralNaTrocaTabela,
    ::testing::Values(
        JanelaLateral{"MinMax_Proximo", k161, k160, &TFormPomekLer::SpeedButtonMinMaxClick, MinMaxNG, ZerarMinMax,
                      Troca::Proximo},
        JanelaLateral{"MinMax_Grade", k161, k160, &TFormPomekLer::SpeedButtonMinMaxClick, MinMaxNG, ZerarMinMax,
                      Troca::GradeAposSair},
        JanelaLateral{"Agrupamento_Proximo", k161, k160, &TFormPomekLer::SpeedButtonAgregAgrupClick, Agrupamento,
                      LerAgrupamento, Troca::Proximo},
        JanelaLateral{"Agrupamento_Grade", k161, k160, &TFormPomekLer::SpeedButtonAgregAgrupClick, Agrupamento,
                      LerAgrupamento, Troca::GradeAposSair},
        JanelaLateral{"Alarmes_Proximo", k152, k145, &TFormPomekLer::SpeedButtonSupervisaoClick, Alarmes,
                      ResetarAlarmes, Troca::Proximo},
        JanelaLateral{"Alarmes_Grade", k152, k145, &TFormPomekLer::SpeedButtonSupervisaoClick, Alarmes,
                      ResetarAlarmes, Troca::GradeAposSair}),
    [](const ::testing::TestParamInfo<JanelaLateral>& info) { return std::string(info.param.nome); });

// The motor module's window stays open when the reading window moves on or is left: its "Read"
// and "Enviar" grey from the device change (the navigation, a grid click) until the window is
// shown for a device again or the device it shows is current again (the navigation back to
// it); its "Stop" and "Exit" stay usable. The device it shows chosen again (in the selection
// dialog) is no change.
TEST_F(JanelaLateralNaTroca, ModuloDoMotorFicaAbertoComSeusComandosCinzas) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k148, k161}, true));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 12345);
    // Read and Enviar clickable, Stop and Exit clickable, in that order.
    const auto estado = [] {
        std::vector<bool> e;
        for (QPushButton* b : {FormDravik->ButtonRead, FormDravik->ButtonEnviar, FormDravik->ButtonStop,
                               FormDravik->ButtonExit})
            e.push_back(FormDravik->isVisible() && b->isEnabled());
        return e;
    };
    const std::vector<bool> usavel{true, true, true, true}, cinza{false, false, true, true};
    std::vector<std::vector<bool>> vistos;
    dialogos_.EsperarModal([&](QDialog*) {
        FormPomekLer->SpeedButtonDravikClick();
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonProximoClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(NSerieAtual, 22161);
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonAnteriorClick();
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([&](QDialog*) {
        EXPECT_EQ(NSerieAtual, 12345);
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonDravikClick();
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    Clicar(FormMain->BitBtnLer);
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    vistos.push_back(estado());
    // "Ler" from the menu: the device chosen in the selection dialog is the 148 again, the
    // device the window shows, so its commands stay usable.
    EsperarSelecao();
    dialogos_.EsperarModal([&](QDialog*) {
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonDravikClick();
        vistos.push_back(estado());
        FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispLer));
    EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    vistos.push_back(estado());
    EXPECT_EQ(vistos, (std::vector<std::vector<bool>>{usavel, cinza, usavel, usavel, usavel, usavel, usavel, cinza}));
    FormDravik->close();
}

// The 161's reading window polling, its minima and maxima window open; that window's "Zerar"
// clicked while a request of the loop waits, then "Próximo", which moves to the 160 (its first
// request held): coil 53 is written to neither device, and the click is answered.
TEST_F(JanelaLateralNaTroca, ZerarClicadoAntesDaNavegacaoNaoZeraO160) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k161, k160}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 22161);
    Simulador& s161 = Sim(0);
    Simulador& s160 = Sim(1);
    bool retida = false;
    dialogos_.EsperarModal([&](QDialog*) {
        // The 161's loop request in progress when "Zerar" is clicked: the click waits behind
        // it, and "Próximo" is clicked before it returns.
        MinMaxComLeituraRetida(s161, [&] {
            FormMinMax_NG->SpeedButtonZerar->click();
            ReterPrimeira(s160, retida, [] {});
            FormPomekLer->SpeedButtonProximoClick();
            s161.LiberarRetida();
        });
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarModal([](QDialog*) {
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kNaoExecutado);
    Clicar(FormMain->BitBtnLer);
    EXPECT_TRUE(retida);
    EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() == 0 && ComandoImediato(); }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(NSerieAtual, 16060);
    EXPECT_FALSE(s160.Coil(1, 53));
    EXPECT_FALSE(s161.Coil(1, 53));
    for (Simulador* s : {&s161, &s160})
        for (const RequisicaoRegistrada& r : s->Requisicoes())
            EXPECT_FALSE(Escrita(r)) << int(r.funcao) << " " << r.endereco;
}

// "Zerar" of the minima and maxima window clicked while the polling loop's request waits, then
// the reading window's "Próximo", "Anterior" or "Fechar", and that request ends without a valid
// reply: the click is answered with the true reason (the operator moved on, the device did not
// fail), and for a navigation only once the next device's reading window has opened, so that
// the box never holds up its selection.
TEST_F(JanelaLateralNaTroca, ComandoPendenteNaNavegacaoDizOMotivoVerdadeiro) {
    const struct {
        const char* nome;
        int inicio;                      // row of the device the reading window opens for
        void (TFormPomekLer::*botao)();
        const char* motivo;
    } casos[] = {
        {"proximo", 0, &TFormPomekLer::SpeedButtonProximoClick, "o dispositivo selecionado mudou"},
        {"anterior", 1, &TFormPomekLer::SpeedButtonAnteriorClick, "o dispositivo selecionado mudou"},
        {"fechar", 0, &TFormPomekLer::SpeedButtonFecharClick, "o comando não está mais disponível"},
    };
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k161, k160}));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool navegacao = c.botao != &TFormPomekLer::SpeedButtonFecharClick;
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(c.inicio));
        ASSERT_TRUE(Aguardar([] { return ComandoImediato(); }));
        Simulador& atual = Sim(c.inicio);
        Simulador& outro = Sim(1 - c.inicio);
        dialogos_.Limpar();
        bool clicado = false;
        dialogos_.EsperarModal([&](QDialog*) {
            MinMaxComLeituraRetida(atual, [&] {
                clicado = true;
                FormMinMax_NG->SpeedButtonZerar->click();
                (FormPomekLer.Existente()->*c.botao)();
                // The held reply goes with its connection: the request ends without one.
                atual.DefinirFalha(Falha::Derrubar, 0, -1, 4);
                atual.ReiniciarConexoes();
            });
            return int(QDialog::Rejected);
        });
        // Its answer after the next device's reading window: the selection did not wait for it.
        if (navegacao)
            dialogos_.EsperarModal([](QDialog*) {
                FormPomekLer->SpeedButtonFecharClick();
                return int(QDialog::Rejected);
            });
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.motivo));
        Clicar(FormMain->BitBtnLer);
        EXPECT_TRUE(clicado);
        EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() == 0 && ComandoImediato(); }))
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos_.TextosMensagens().filter(kNaoExecutado).size(), 1)
            << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        const DispositivoDeMapa linhas[] = {k161, k160};
        EXPECT_EQ(NSerieAtual, QString::fromLatin1(linhas[navegacao ? 1 - c.inicio : c.inicio].serie).toInt());
        for (Simulador* s : {&atual, &outro}) {
            EXPECT_FALSE(s->Coil(1, 53));
            for (const RequisicaoRegistrada& r : s->Requisicoes())
                EXPECT_FALSE(Escrita(r)) << int(r.funcao) << " " << r.endereco;
        }
        atual.LimparFalha();
    }
}

// "Zerar" of the minima and maxima window clicked while the reading window's polling loop waits
// on a device that has gone silent: the loop says nothing of its time-out, the reset is not
// sent, and one message says why.
TEST_F(JanelaLateralNaTroca, ZerarAtrasDeUmDispositivoMudoERespondido) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({k161}));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    Simulador& s161 = Sim(0);
    bool clicado = false;
    dialogos_.EsperarModal([&](QDialog*) {
        FormPomekLer->SpeedButtonMinMaxClick();
        s161.LimparRequisicoes();
        s161.DefinirFalha(Falha::Silencio, 0, -1, 4);
        teste::QuandoChegar(
            s161, [](const RequisicaoRegistrada& r) { return r.funcao == 4; },
            [&] {
                clicado = true;
                FormMinMax_NG->SpeedButtonZerar->click();
            });
        // Switched off once the click has been answered.
        teste::Quando([this] { return dialogos_.Pendentes() == 0; },
                      [] {
                          if (ComunicacaoDesligada == 0)
                              FormPomekLer->BOT_DESLIGADOClick();
                      });
        FormPomekLer->BOT_DESLIGADOClick();
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("o dispositivo não respondeu"));
    Clicar(FormMain->BitBtnLer);
    s161.LimparFalha();
    EXPECT_TRUE(clicado);
    EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() == 0 && ComandoImediato(); }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_FALSE(s161.Coil(1, 53));
    for (const RequisicaoRegistrada& r : s161.Requisicoes())
        EXPECT_FALSE(Escrita(r)) << int(r.funcao) << " " << r.endereco;
}

// A device command of a window beside the reading window (the minima and maxima reset of the
// 161's own window, of its harmonics window and of the 148's window; the reset of the supervision
// alarms), or one the reading window's polling loop carries out for its own buttons (the DC
// meter's minima and maxima reset, its hour-meter reset once confirmed), its coil's reply held
// while the operator moves on ("Próximo"), leaves the reading window or closes the command's
// window; then the reply is released, or the device stays silent. The command runs as it would
// with its window open (a silent device gets all six attempts, and nothing reaches the other
// device) and its outcome is told exactly once: the success message where the window has one,
// the failure message otherwise, after the next device's reading window has opened when he
// moved on.
enum class Lateral { MinMaxNG, Harmonicas, MinMaxClassico, Alarmes, LacoMinMaxDC, LacoHorimetroDC };
enum class Fim { Proximo, FecharLeitura, FecharJanela };

struct ResultadoComando {
    const char* nome;
    Lateral lateral;
    Fim fim;
    bool mudo;   // the device leaves the coil unanswered from the held reply on
};

void PrintTo(const ResultadoComando& c, std::ostream* saida) { *saida << c.nome; }

class ResultadoDoComando : public JanelaLateralNaTroca, public ::testing::WithParamInterface<ResultadoComando> {};

TEST_P(ResultadoDoComando, DitoUmaVezComoComAJanelaAberta) {
    const ResultadoComando& c = GetParam();
    const QString kEnviado = QStringLiteral("Comando enviado para o dispositivo!");
    const QString kFalhou = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");
    const QString kPerguntaHorimetro = QStringLiteral("O horímetro será zerado, deseja prosseguir?");
    const QString kHorimetroFalhou = QStringLiteral("Erro: -2 ao tentar zerar o horímetro-3");
    const bool classico = c.lateral == Lateral::MinMaxClassico, alarmes = c.lateral == Lateral::Alarmes;
    const bool horimetro = c.lateral == Lateral::LacoHorimetroDC;
    const bool laco = horimetro || c.lateral == Lateral::LacoMinMaxDC;
    const int coil = alarmes ? 88 : horimetro ? 62 : 53;
    // Only the newer analysers' windows announce a reset that went through.
    const QString falhou = horimetro ? kHorimetroFalhou : kFalhou;
    const QString esperado = c.mudo ? falhou : (classico || alarmes || laco) ? QString() : kEnviado;
    const DispositivoDeMapa& primeiro = classico ? k148 : alarmes ? k152 : laco ? k244 : k161;
    const DispositivoDeMapa& segundo = classico ? k161 : alarmes ? k145 : laco ? k161 : k160;
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({primeiro, segundo}));
    Simulador& alvo = Sim(0);
    Simulador& outro = Sim(1);
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Aguardar([] { return ComandoImediato(); }));
    for (Simulador* s : {&alvo, &outro}) {
        s->DefinirCoil(1, coil, false);
        s->LimparRequisicoes();
    }
    dialogos_.Limpar();
    const int bips = dialogos_.Bips();
    bool retida = false;
    dialogos_.EsperarModal([&](QDialog*) {
        QDialog* janela = nullptr;
        QToolButton* botao = nullptr;
        switch (c.lateral) {
        case Lateral::LacoMinMaxDC:
        case Lateral::LacoHorimetroDC:
            janela = FormPomekLer.Existente();
            botao = horimetro ? FormPomekLer->SpeedButtonZerarHorimetro : FormPomekLer->SpeedButtonZerarMinMaxDC;
            break;
        case Lateral::MinMaxNG:
        case Lateral::Harmonicas:
            FormPomekLer->SpeedButtonMinMaxClick();
            janela = FormMinMax_NG.Existente();
            botao = FormMinMax_NG->SpeedButtonZerar;
            if (c.lateral == Lateral::Harmonicas) {
                FormMinMax_NG->SpeedButtonHarmonicasClick();
                janela = FormMinMax_Harm.Existente();
                botao = FormMinMax_Harm->SpeedButtonZerar;
            }
            break;
        case Lateral::MinMaxClassico:
            FormPomekLer->SpeedButtonMinMaxClick();
            janela = FormMinMax.Existente();
            botao = FormMinMax->SpeedButtonZerar;
            break;
        case Lateral::Alarmes:
            FormPomekLer->SpeedButtonSupervisaoClick();
            janela = FormSPV_Alarmes.Existente();
            botao = FormSPV_Alarmes->SpeedButtonReset;
            break;
        }
        EXPECT_TRUE(janela && janela->isVisible());
        // A silent device: every attempt's reply is held, so none can pass whenever the hook
        // comes; from the hook on the device stays silent, and those attempts end soon.
        alvo.DefinirFalha(Falha::Reter, 0, c.mudo ? -1 : 1, 5);
        teste::QuandoRetida(alvo, [&] {
            retida = true;
            if (c.fim == Fim::Proximo)
                FormPomekLer->SpeedButtonProximoClick();
            else if (c.fim == Fim::FecharLeitura)
                FormPomekLer->SpeedButtonFecharClick();
            else
                janela->close();
            if (c.mudo) {
                alvo.DefinirFalha(Falha::Silencio, 0, -1, 5);
                teste::TimeoutsCurtosSemResposta({&alvo});
            } else {
                alvo.LiberarRetida();
            }
        });
        if (laco) {
            // The button leaves its request for the polling loop: clicked once the loop polls,
            // carried out in the loop's pass.
            teste::QuandoChegar(
                alvo, [](const RequisicaoRegistrada& r) { return r.funcao == 4; }, [botao] { botao->click(); });
            FormPomekLer->BOT_DESLIGADOClick();
        } else {
            botao->click();
        }
        if (c.fim == Fim::FecharJanela)
            FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    if (horimetro)
        dialogos_.EsperarMensagem(plataforma::BotaoSim, kPerguntaHorimetro);
    if (c.fim == Fim::Proximo)
        dialogos_.EsperarModal([](QDialog*) {
            FormPomekLer->SpeedButtonFecharClick();
            return int(QDialog::Rejected);
        });
    if (!esperado.isEmpty())
        dialogos_.EsperarMensagem(plataforma::BotaoOk, esperado);
    Clicar(FormMain->BitBtnLer);
    EXPECT_TRUE(retida);
    EXPECT_TRUE(Aguardar([this] { return dialogos_.Pendentes() == 0 && ComandoImediato(); }))
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    QCoreApplication::processEvents();
    alvo.LimparFalha();
    alvo.LiberarRetida();
    teste::TimeoutsNominais();
    QStringList esperados;
    if (horimetro)
        esperados << kPerguntaHorimetro;
    if (!esperado.isEmpty())
        esperados << esperado;
    EXPECT_EQ(dialogos_.TextosMensagens(), esperados);
    if (!esperado.isEmpty()) {
        ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
        EXPECT_EQ(dialogos_.Mostrados().last().titulo,
                  !c.mudo ? QStringLiteral("Aviso") : horimetro ? QStringLiteral("Erro") : QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, c.mudo ? plataforma::Icone::Erro : plataforma::Icone::Aviso);
    }
    EXPECT_EQ(dialogos_.Bips(), bips + (esperado.isEmpty() ? 0 : 1));
    EXPECT_EQ(NSerieAtual, QString::fromLatin1((c.fim == Fim::Proximo ? segundo : primeiro).serie).toInt());
    // The command's writes only, to its own device: all six attempts when it stays silent; once
    // answered, the attempts up to the answer (one, unless the held reply came after its time-out).
    int escritas = 0;
    for (const RequisicaoRegistrada& r : alvo.Requisicoes()) {
        if (!Escrita(r))
            continue;
        ++escritas;
        EXPECT_EQ(r.funcao, 5);
        EXPECT_EQ(r.endereco + 1, coil);
    }
    if (c.mudo) {
        EXPECT_EQ(escritas, 6);
    } else {
        EXPECT_GE(escritas, 1);
        EXPECT_TRUE(alvo.Coil(1, coil));
    }
    for (const RequisicaoRegistrada& r : outro.Requisicoes())
        EXPECT_FALSE(Escrita(r)) << int(r.funcao) << " " << r.endereco;
    EXPECT_FALSE(outro.Coil(1, coil));
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, ResultadoDoComando,
    ::testing::Values(ResultadoComando{"NG_proximo_respondido", Lateral::MinMaxNG, Fim::Proximo, false},
                      ResultadoComando{"NG_proximo_mudo", Lateral::MinMaxNG, Fim::Proximo, true},
                      ResultadoComando{"NG_fechar_leitura_respondido", Lateral::MinMaxNG, Fim::FecharLeitura, false},
                      ResultadoComando{"NG_fechar_leitura_mudo", Lateral::MinMaxNG, Fim::FecharLeitura, true},
                      ResultadoComando{"NG_fechar_janela_respondido", Lateral::MinMaxNG, Fim::FecharJanela, false},
                      ResultadoComando{"NG_fechar_janela_mudo", Lateral::MinMaxNG, Fim::FecharJanela, true},
                      ResultadoComando{"harmonicas_proximo_respondido", Lateral::Harmonicas, Fim::Proximo, false},
                      ResultadoComando{"harmonicas_proximo_mudo", Lateral::Harmonicas, Fim::Proximo, true},
                      ResultadoComando{"harmonicas_fechar_janela_respondido", Lateral::Harmonicas, Fim::FecharJanela, false},
                      ResultadoComando{"harmonicas_fechar_janela_mudo", Lateral::Harmonicas, Fim::FecharJanela, true},
                      ResultadoComando{"classico_proximo_respondido", Lateral::MinMaxClassico, Fim::Proximo, false},
                      ResultadoComando{"classico_proximo_mudo", Lateral::MinMaxClassico, Fim::Proximo, true},
                      ResultadoComando{"alarmes_proximo_respondido", Lateral::Alarmes, Fim::Proximo, false},
                      ResultadoComando{"alarmes_proximo_mudo", Lateral::Alarmes, Fim::Proximo, true},
                      ResultadoComando{"alarmes_fechar_leitura_mudo", Lateral::Alarmes, Fim::FecharLeitura, true},
                      ResultadoComando{"laco_minmax_dc_proximo_respondido", Lateral::LacoMinMaxDC, Fim::Proximo, false},
                      ResultadoComando{"laco_minmax_dc_proximo_mudo", Lateral::LacoMinMaxDC, Fim::Proximo, true},
                      ResultadoComando{"laco_minmax_dc_fechar_leitura_mudo", Lateral::LacoMinMaxDC, Fim::FecharLeitura,
                                       true},
                      ResultadoComando{"laco_horimetro_proximo_respondido", Lateral::LacoHorimetroDC, Fim::Proximo, false},
                      ResultadoComando{"laco_horimetro_proximo_mudo", Lateral::LacoHorimetroDC, Fim::Proximo, true},
                      ResultadoComando{"laco_horimetro_fechar_leitura_mudo", Lateral::LacoHorimetroDC,
                                       Fim::FecharLeitura, true}),
    [](const ::testing::TestParamInfo<ResultadoComando>& info) { return std::string(info.param.nome); });

} // namespace
