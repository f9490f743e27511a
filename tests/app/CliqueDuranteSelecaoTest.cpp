// Clicks made while another device is being selected, over devices of the example maps each on
// its own loopback address: from the start of a grid click until the new device's view is laid
// out the previous device's commands cannot be clicked, so nothing clicked meanwhile acts on the
// new device later. And a sequence once seen to leave a reading window deaf: parameters
// cancelled, help, two selections, "Ler": the reading window still talks to its device.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "programming/alteraOld.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"

#include <QActionGroup>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

namespace {

using teste::DispositivoDeMapa;
using teste::RequisicaoRegistrada;

bool Escrita(const RequisicaoRegistrada& r) { return r.funcao == 5 || r.funcao == 6 || r.funcao == 15 || r.funcao == 16; }

// Rows 0, 1, 2 of the register.
const std::vector<DispositivoDeMapa> kDispositivos = {
    {"analisador-161-submodelos.txt", 4, "16150"},   // 161 sub-model 50, with "Pausar" and "Eventos"
    {"medidor-145-146.txt", 0, "14518"},             // 145
    {"gmg-68.txt", 0, "6801"},                       // 68
};

struct CliqueNaSelecao {
    const char* nome;
    QPushButton* TFormMain::*botao;
    int alvo;   // the row clicked in the grid
};

void PrintTo(const CliqueNaSelecao& c, std::ostream* saida) { *saida << c.nome; }

class CliqueDuranteSelecao : public teste::MapasServidosTeste,
                             public ::testing::WithParamInterface<CliqueNaSelecao> {};

TEST_P(CliqueDuranteSelecao, ComandoDoAnteriorNaoAgeNoNovo) {
    const CliqueNaSelecao& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 16150);
    QPushButton* botao = FormMain.Existente()->*c.botao;
    // The 161/50's control, as the operator sees it before clicking the other row.
    ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();

    teste::Simulador& alvo = *simuladores_[size_t(c.alvo)];
    alvo.LimparRequisicoes();
    dialogos_.Limpar();
    alvo.DefinirFalha(teste::Falha::Reter, 0, 1);
    bool retida = false;
    teste::QuandoChegar(
        alvo, [](const RequisicaoRegistrada&) { return true; },
        [&] {
            retida = true;
            // The selection is under way: the wait cursor, and nothing of the previous
            // device's can be clicked.
            EXPECT_TRUE(dialogos_.CursorEsperaLigado());
            EXPECT_FALSE(botao->isEnabled());
            EXPECT_FALSE(FormMain->BitBtnLer->isEnabled());
            EXPECT_FALSE(Inalcancavel(FormMain->MenuEventos).isEmpty());
            EXPECT_FALSE(Inalcancavel(FormMain->PopupLer).isEmpty());
            Fotografar(FormMain.Existente(), QStringLiteral("_selecionando_") + QLatin1String(c.nome));
            CliqueDoMouse(botao);
            QCoreApplication::processEvents();
            alvo.LiberarRetida();
        });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(c.alvo));
    ASSERT_TRUE(retida);
    // Whatever had been left waiting runs from the event loop.
    EXPECT_TRUE(teste::EsperarAte([] { return ComandoImediato(); }));
    QCoreApplication::processEvents();

    // The new device is current and shown, its commands clickable again; nothing was written
    // to it and no window opened.
    EXPECT_EQ(NSerieAtual, QString::fromLatin1(kDispositivos[size_t(c.alvo)].serie).toInt());
    EXPECT_EQ(FormMain->EditSerie->text().toInt(), QString::fromLatin1(kDispositivos[size_t(c.alvo)].serie).toInt());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    Fotografar(FormMain.Existente(), QStringLiteral("_") + QLatin1String(c.nome));
    EXPECT_TRUE(FormMain->BitBtnLer->isEnabled());
    EXPECT_TRUE(Inalcancavel(FormMain->PopupLer).isEmpty());
    for (const RequisicaoRegistrada& r : alvo.Requisicoes())
        EXPECT_FALSE(Escrita(r)) << int(r.funcao) << " " << r.endereco;
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, CliqueDuranteSelecao,
    ::testing::Values(CliqueNaSelecao{"Pausar_145", &TFormMain::BitBtnPausarArmazenamento, 1},
                      CliqueNaSelecao{"Eventos_145", &TFormMain::BitBtnLerEventos, 1},
                      CliqueNaSelecao{"Eventos_68", &TFormMain::BitBtnLerEventos, 2}),
    [](const ::testing::TestParamInfo<CliqueNaSelecao>& info) { return std::string(info.param.nome); });

// The commands a selection disabled come back as they were: what the device's view or the login
// had greyed stays greyed.
TEST_F(CliqueDuranteSelecao, ComandosVoltamComoEram) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    FormMain->BitBtnLerMM->setEnabled(false);
    FormMain->MenuMMLer->setEnabled(false);
    FormMain->SuspenderComandosDispositivo(true);
    FormMain->SuspenderComandosDispositivo(true);
    FormMain->SuspenderComandosDispositivo(false);
    EXPECT_FALSE(FormMain->BitBtnZerarUm->isEnabled());   // still one selection under way
    FormMain->SuspenderComandosDispositivo(false);
    EXPECT_TRUE(FormMain->BitBtnZerarUm->isEnabled());
    EXPECT_TRUE(FormMain->MenuComandos->isEnabled());
    EXPECT_FALSE(FormMain->BitBtnLerMM->isEnabled());
    EXPECT_FALSE(FormMain->MenuMMLer->isEnabled());
}

// A 152's reading window after parameters cancelled ("Não" to another device), a click on the
// help button, two grid selections and "Ler": its switch reads the 152, and its "Alterar" opens
// the parameter window, which reads it too.
TEST_F(CliqueDuranteSelecao, Leitura152AposAlterarCanceladoAjudaESelecoes) {
    const std::vector<DispositivoDeMapa> dispositivos = {{"supervisao-152.txt", 0, "15201"},
                                                         {"medidor-145-146.txt", 0, "14518"}};
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(dispositivos));
    teste::Simulador& s152 = *simuladores_[0];
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 15201);

    // "Alterar" → "Cancelar" → "Não".
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, static_cast<QDialog*>(FormAlteraOld));
        Clicar(FormAlteraOld->BitBtnCancelar);
        return janela->result();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("outro medidor"));
    ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAlterar));
    ASSERT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    // The help button, then two selections.
    dialogos_.EsperarMensagem();
    ASSERT_NO_FATAL_FAILURE(Clicar(FormMain->igHelpButton1));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_EQ(NSerieAtual, 15201);
    EXPECT_TRUE(ComandoImediato());
    dialogos_.Limpar();

    int lidosNoLaco = -1, lidosNosParametros = -1;
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, static_cast<QDialog*>(FormPomekLer));
        const int antes = s152.QuantidadeRequisicoes();
        LigarAte([&] { return s152.QuantidadeRequisicoes() >= antes + 10; });
        lidosNoLaco = s152.QuantidadeRequisicoes() - antes;
        const int antesParametros = s152.QuantidadeRequisicoes();
        dialogos_.EsperarModal([&](QDialog* parametros) {
            EXPECT_EQ(parametros, static_cast<QDialog*>(FormAlteraOld));
            lidosNosParametros = s152.QuantidadeRequisicoes() - antesParametros;
            Clicar(FormAlteraOld->BitBtnCancelar);
            return parametros->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("outro medidor"));
        Clicar(FormPomekLer->SpeedButtonAlterar);
        EXPECT_TRUE(teste::EsperarAte([&] { return lidosNosParametros >= 0; }));
        EXPECT_TRUE(teste::EsperarAte([] { return !FormPomekLer->isVisible(); }));
        return int(QDialog::Rejected);
    });
    ASSERT_NO_FATAL_FAILURE(Clicar(FormMain->BitBtnLer));
    EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0; }));
    EXPECT_GE(lidosNoLaco, 10);
    EXPECT_GE(lidosNosParametros, 1);
}

} // namespace
