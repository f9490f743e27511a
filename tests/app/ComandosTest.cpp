// The main window's commands: model, firmware and login gates, the windows they open, the
// mass-memory and clock module checks against a simulated device on loopback, and the
// commands whose program does not exist on this system.
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"

#include "app/Inicio.h"
#include "closing/HorosazonalDownload.h"
#include "closing/PresetContador.h"
#include "core/AlteraSenha.h"
#include "core/Cfg.h"
#include "core/Clock.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Selecao.h"
#include "core/SistemaCriptografia.h"
#include "core/Sobre.h"
#include "devices/Adicionar.h"
#include "devices/ProgIP_Mask_Gw.h"
#include "devices/Zerar.h"
#include "devices/Zerartodos.h"
#include "devices/Zerarump1p2.h"
#include "massmemory/LeituraMM.h"
#include "massmemory/Memoria.h"
#include "motor/DravikSocNovosCMDs.h"
#include "platform/Ambiente.h"
#include "platform/Registro.h"
#include "prodist/LeituraProdist.h"
#include "programming/alteraOld.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"
#include "supervision/ProSupervisao.h"
#include "tariffs/LeituraMultiTarifacao.h"
#include "tariffs/MultiTarifacao.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

using teste::Falha;
using teste::LinhaMedidor;

// Receives the desktop's "open" requests for local files instead of the desktop.
class AberturaArquivos : public QObject {
    Q_OBJECT
public:
    // Requests are kept in the order they arrive, so a test can check both how many files were
    // opened and which ones.
    QList<QUrl> abertos;
public slots:
    // QDesktopServices calls this slot by its name, given as the string "Abrir". Renaming it, or
    // changing its QUrl parameter, breaks the link at run time and not at compile time.
    void Abrir(const QUrl& url) { abertos << url; }
};

// Fixture that builds the windows the commands open and keeps them in their global pointers for
// the length of one test. A test queues the expected dialogs first and then triggers the command,
// because the command does not return until its modal window is answered.
class Comandos : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        Criar(FormLerMM);
        Criar(FormInt16);
        Criar(FormUint16);
        Criar(FormInt16Coravel);
        Criar(FormDravikSocNovos_CMD);
        Criar(FormLeituraProdist);
        Criar(FormClock);
        Criar(FormSobre);
        Criar(FormZerarUm);
        Criar(FormZerarumP1P2);
        Criar(FormZerarTodos);
        Criar(FormLeituraMultiTarifacao);
        Criar(FormMultiTarifacao);
        Criar(FormSistemaCriptografia);
        Criar(FormPassword);
        Criar(FormAlteraSenha);
        Criar(FormAdicionar);
        Criar(FormProgIP_Mask_Gw);
        Criar(FormAlteraOld);
        Criar(FormTelaCustom);
        Criar(FormMemoria);
        Criar(FormProg_Supervisao);
        // Tests start with an accepted login at the normal level. Those about the administrator
        // set LoginNormal to 0 themselves.
        LoginAceito = 1;
        LoginNormal = 1;
    }

    void TearDown() override {
        // The socket is dropped at once, without waiting for unsent data, while the windows still
        // exist.
        Conexao().ClientSocket->abort();
        // Windows go in the reverse order of their creation, so one created later, even inside a
        // test body, is gone before those it was created after.
        for (auto it = destruir_.rbegin(); it != destruir_.rend(); ++it)
            (*it)();
        // The stored functions refer to the globals and have done their work, so the list is
        // emptied before the base fixture tears down the rest.
        destruir_.clear();
        JanelaPrincipalTeste::TearDown();
    }

    // Creates a window in its global pointer and queues its destruction. The queued function holds
    // a reference to the global itself, not to the window, so it deletes whatever the global
    // points to at teardown and then leaves it null. A test can call this too, for a window that
    // SetUp does not create.
    template <typename T>
    void Criar(plataforma::Instancia<T>& global) {
        global = new T();
        destruir_.push_back([&global] {
            delete global;
            global = nullptr;
        });
    }

    // A registered device at 127.0.0.2 answering as `unidade`, made the current device.
    teste::Simulador& Atual(int modelo, int versao, int firmware, uint8_t unidade = 1) {
        auto& sim = Dispositivo(2, unidade, 4242, modelo, versao, firmware);
        Cadastrar({4242, sim.Endereco(), modelo, versao, firmware, unidade, QString()});
        // The current device is filled in by hand to match the row just registered, with no
        // selection dialog involved. A test can then change one field, such as Firmware, and leave
        // the simulator as it was.
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
        teste::Atual()->NSerie = 4242;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = unidade; }
        return sim;
    }

    // Changes just the three values the model gates look at. Serial number, address and unit stay
    // as they were, so a test of a gate needs neither a simulator nor a register row.
    void DefinirAtual(int modelo, int versao, int firmware) {
        teste::Atual()->Modelo = modelo;
        teste::Atual()->Versao = versao;
        teste::Atual()->Firmware = firmware;
    }

    // Expects `janela` shown modally next.
    void EsperarJanela(QDialog* janela) {
        // The function runs in place of the operator while the window is open. It captures the
        // pointer by value because it runs after this method has returned.
        dialogos_.EsperarModal([janela](QDialog* mostrada) {
            EXPECT_EQ(mostrada, janela) << mostrada->objectName().toStdString();
            return int(QDialog::Rejected);
        });
    }

    // Counts the modal windows shown since the test began, not since the last call, so expected
    // values grow through a test. Message boxes are left out; adding the comparison adds 1 for a
    // modal window and 0 otherwise.
    int Modais() const {
        int n = 0;
        for (const auto& d : dialogos_.Mostrados())
            n += d.tipo == teste::DialogoMostrado::Modal;
        return n;
    }

    // One destruction function for each window passed to Criar, in creation order; TearDown walks
    // it backwards.
    std::vector<std::function<void()>> destruir_;
};

// ---- Model rules --------------------------------------------------------------------------

TEST(RegrasComandos, VisaoDeRegistros) {
    struct Caso {
        int modelo, versao, firmware;
        bool abre;
    };
    // Most rows come in pairs around a limit. Model 144 with sub-model 255 opens at firmware 24
    // and not at 23, while with sub-model 18 even firmware 40 is refused. Model 150 with sub-model
    // 1 opens from 21, yet 149 with the same sub-model stays closed at 30.
    const Caso casos[] = {
        {147, 0, 0, true},     {147, 77, 3, true},     {148, 1, 200, true},   {176, 5, 1, true},
        {144, 255, 24, true},  {144, 255, 23, false},  {144, 18, 40, false},  {145, 255, 30, true},
        {145, 255, 29, false}, {146, 18, 10, true},    {146, 18, 9, false},   {146, 19, 40, false},
        {149, 255, 20, true},  {151, 255, 19, false},  {150, 255, 20, true},  {150, 1, 21, true},
        {150, 1, 20, false},   {149, 1, 30, false},    {152, 255, 0, true},   {152, 1, 99, false},
        {160, 255, 99, false}, {242, 255, 99, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ModeloVisaoRegistros(c.modelo, c.versao, c.firmware), c.abre)
            << c.modelo << "/" << c.versao << " firmware " << c.firmware;
}

TEST(RegrasComandos, MemoriaDeMassaEMultitarifacao) {
    struct Caso {
        int modelo, firmware;
        bool memoria, multitarifa;
    };
    // Models 242 and 247 gain both functions together between firmware 59 and 60. Models 128, 146
    // and 244 have mass memory without multi-tariff, so one answer cannot stand in for the other.
    const Caso casos[] = {
        {128, 0, true, false},  {146, 0, true, false},  {176, 0, true, true},   {243, 0, true, true},
        {244, 0, true, false},  {247, 59, false, false}, {247, 60, true, true}, {242, 59, false, false},
        {242, 60, true, true},  {250, 1, true, true},   {147, 99, false, false}, {1, 0, false, false},
    };
    // Both rules are checked on the same row, so a mistake that ties one to the other shows up as
    // a single failed expectation naming the model and firmware.
    for (const Caso& c : casos) {
        EXPECT_EQ(ModeloComMemoriaMassa(c.modelo, c.firmware), c.memoria) << c.modelo << " fw " << c.firmware;
        EXPECT_EQ(ModeloMultitarifacao(c.modelo, c.firmware), c.multitarifa) << c.modelo << " fw " << c.firmware;
    }
}

// ---- Register views and the other gated windows ------------------------------------------------

TEST_F(Comandos, VisaoDeRegistrosAbreSoParaOsModelosDaTabela) {
    // 147 opens whatever its firmware and sub-model, from the menu and from the pop-up.
    for (const auto& [versao, firmware] : {std::pair{0, 0}, std::pair{200, 3}}) {
        DefinirAtual(147, versao, firmware);
        // Queued before the click, since the click returns only after the window has been
        // answered.
        EsperarJanela(FormInt16);
        FormMain->InputRegisterInt16Click();
        EsperarJanela(FormUint16);
        FormMain->FormatoUINT16->trigger();
    }
    // 144 with firmware 23 does not; from 24 with sub-model 255 it does.
    DefinirAtual(144, 255, 23);
    // Nothing is queued for these three triggers, since they must show no window.
    FormMain->InputRegisterInt16Click();
    FormMain->InputRegisterUint16Click();
    FormMain->FormatoINT16->trigger();
    // Still the four windows of the loop above: two passes with two windows each.
    EXPECT_EQ(Modais(), 4);
    // One firmware step from the refused case, with model and sub-model unchanged, so the limit
    // itself makes the difference.
    DefinirAtual(144, 255, 24);
    EsperarJanela(FormUint16);
    FormMain->InputRegisterUint16Click();
    EXPECT_EQ(Modais(), 5);
}

TEST_F(Comandos, MultitarifacaoDo247SoAPartirDoFirmware60) {
    DefinirAtual(247, 0, 59);
    FormMain->MultiTarifacaoLeituraClick();
    FormMain->MultiTarifacaoConfigClick();
    // The refusal is silent: neither a window nor a message box appears.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // Just the firmware changes, from 59 to 60; the model stays 247.
    teste::Atual()->Firmware = 60;
    LoginNormal = 1;
    EsperarJanela(FormLeituraMultiTarifacao);
    FormMain->MultiTarifacaoLeituraClick();
    EsperarJanela(FormMultiTarifacao);
    FormMain->MultiTarifacaoConfigClick();
    EXPECT_EQ(Modais(), 2);
    // Both hide the device panel afterwards: the device must be selected again.
    EXPECT_FALSE(FormMain->MenuMM->isVisible());
    EXPECT_FALSE(FormMain->MenuComandos->isVisible());
}

TEST_F(Comandos, FuncoesDeFabricaSoComOAdministrador) {
    // The utility-format view, the module commands and the export settings.
    const auto Tentar = [this] {
        // The device values are ones for which these commands open their windows, as the second
        // run proves. A refusal in the first run therefore comes from the login level and not from
        // the model.
        DefinirAtual(146, 18, 10);
        FormMain->Int16Coravel1Click();
        FormMain->FormatoInt16Coravel->trigger();
        DefinirAtual(148, 1, 0);
        FormMain->DravikSocNovosComandos1Click();
        FormMain->MenuCriptografiaClick();
    };
    LoginNormal = 1;
    Tentar();
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // Same steps as before with the administrator's level. FormInt16Coravel is expected twice
    // because it is triggered from the menu and from the pop-up; the queue follows the order of
    // the calls in Tentar.
    LoginNormal = 0;
    EsperarJanela(FormInt16Coravel);
    EsperarJanela(FormInt16Coravel);
    EsperarJanela(FormDravikSocNovos_CMD);
    EsperarJanela(FormSistemaCriptografia);
    Tentar();
}

TEST_F(Comandos, NivelRestritoNaoIniciaEscritaNenhuma) {
    auto& sim = Atual(146, 16, 40);
    // Taken before the commands run, to show afterwards that none of them added or removed a
    // register row.
    const int linhas = Medidor()->RecordCount();
    // Requests from the setup are dropped, so the zero expected below covers the commands alone.
    sim.LimparRequisicoes();
    LoginNormal = 1;
    // The restricted level is a flag of its own on top of the normal login: LoginNormal stays 1
    // both here and in the second half of the test.
    AcessoRestrito = 1;
    using Metodo = void (TFormMain::*)();
    // Commands that must refuse the restricted level. A new one is covered by this test only once
    // it is listed here.
    const Metodo escritas[] = {
        &TFormMain::BitBtnZerarUmClick,       &TFormMain::BitBtnZerarTodosClick,
        &TFormMain::PopupAlterarClick,        &TFormMain::MenuDispAdicionarClick,
        &TFormMain::MenuAdicionaDispClick,    &TFormMain::MenuProgIPClick,
        &TFormMain::MenuProgIPviaMACClick,    &TFormMain::telacustomizada1Click,
        &TFormMain::MenuMemoConfigClick,      &TFormMain::MenuMMConfigurarClick,
        &TFormMain::MultiTarifacaoConfigClick, &TFormMain::HorosazonalDownloadClick,
        &TFormMain::ConfigTarifacao1Click,    &TFormMain::ButtonConfigTarifacaoClick,
        &TFormMain::MainMenuProgTipoEDPClick, &TFormMain::MainMenuPresetCont,
        &TFormMain::MenuSenhaClick,
    };
    // The handlers are called directly, not through their buttons or menu items. A disabled
    // control would hide a handler that does not refuse by itself.
    for (Metodo m : escritas)
        (FormMain->*m)();
    // Model 146 would not pass the model gate of every command, so these two run again with other
    // models. For instance, 146 has no multi-tariff while 176 has it at any firmware tested, which
    // leaves the login level as the reason for the refusal.
    DefinirAtual(152, 255, 0);
    FormMain->ProgSupervisaoClick();
    DefinirAtual(176, 0, 99);
    FormMain->MultiTarifacaoConfigClick();
    // The pop-up reset goes through the same refusal.
    FormMain->PopupZerar->trigger();

    // Three separate effects are ruled out: a dialog, a request to the device and a change in the
    // register.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(Medidor()->RecordCount(), linhas);

    // The same commands do open their windows at the normal level.
    AcessoRestrito = 0;
    DefinirAtual(146, 16, 40);
    EsperarJanela(FormZerarumP1P2);
    FormMain->BitBtnZerarUmClick();
    EsperarJanela(FormZerarTodos);
    DefinirAtual(1, 0, 0);
    FormMain->BitBtnZerarTodosClick();
    EsperarJanela(FormAdicionar);
    FormMain->MenuDispAdicionarClick();
    // EsperarJanela closes the window with Rejected, and the command reports that as a cancelled
    // addition.
    EXPECT_EQ(EstadoLeitura, kLeituraAdicaoCancelada);
}

TEST_F(Comandos, AlterarAbreAJanelaDoModeloEPerguntaPorOutro) {
    Atual(1, 0, 0);
    // The cursor is on the register's only row, not past it: the question comes.
    EsperarJanela(FormAlteraOld);
    // The question comes after the window closes. Answering No ends the command; Yes would ask for
    // another device.
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja alterar parâmetros de outro medidor?"));
    FormMain->PopupAlterarClick();
    // Even after No, the command leaves the reading state at selection and the register address at
    // 1, the unit this device was registered with.
    EXPECT_EQ(EstadoLeitura, kLeituraSelecionar);
    EXPECT_EQ(EnderecoCadastro, 1);
}

// ---- Mass memory and clock -----------------------------------------------------------------------

TEST_F(Comandos, LeituraDaMemoriaDeMassa) {
    // 242 below firmware 60 has none: no request at all.
    auto& sim = Atual(242, 0, 59, 5);
    // Makes the request count start at zero, so that it can prove the refusal happened without
    // asking the device.
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Função inválida! Este dispositivo não possui memória de massa."));
    FormMain->MenuMemoLerClick();
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // From 60: the module check at the device's unit id, then the reading window.
    teste::Atual()->Firmware = 60;
    // Unit 5 reports a status with bit 7 clear, which passes the module check.
    sim.DefinirStatusExcecao(5, 0x00);
    // The requests are inspected while the window is open. This proves the check was sent before
    // the window appeared, not merely at some point during the command.
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, FormLerMM);
        const auto reqs = sim.Requisicoes();
        // The empty test comes first because last() must not be called on an empty list. Function
        // 7 is the Modbus read of the exception status.
        EXPECT_TRUE(!reqs.isEmpty() && reqs.last().funcao == 7 && reqs.last().unidade == 5);
        return int(QDialog::Rejected);
    });
    FormMain->BitBtnLerMMClick();

    // A module reporting bit 7, or no answer to the check: at the normal level it stops.
    LoginNormal = 1;
    // 0x80 has bit 7 set and nothing else.
    sim.DefinirStatusExcecao(5, 0x80);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha no módulo de memória de massa"));
    FormMain->MenuMemoLerClick();
    // The status is good again, so the injected exception alone makes this check fail. It covers
    // the path where no status arrives, as opposed to a bad one.
    sim.DefinirStatusExcecao(5, 0x00);
    sim.DefinirFalha(Falha::Excecao, 4, -1, 7);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha no módulo de memória de massa"));
    FormMain->MenuMMLer->trigger();
    EXPECT_EQ(dialogos_.TextosMensagens().last(), QStringLiteral("Falha no módulo de memória de massa"));

    // The administrator is asked and may go on.
    LoginNormal = 0;
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja continuar?"));
    FormMain->MenuMemoLerClick();
    // Yes continues to the reading window despite the failed check. The total of two is this
    // window plus the one opened earlier at firmware 60.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja continuar?"));
    EsperarJanela(FormLerMM);
    FormMain->MenuMemoLerClick();
    EXPECT_EQ(Modais(), 2);
}

TEST_F(Comandos, MemoriaDeMassaSemCadastroAvisa) {
    // No device has been registered yet at this point, so the command has nothing to read from.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
    FormMain->MenuMemoLerClick();

    // With the device registered, its window opens for it as it is.
    auto& sim = Atual(176, 0, 90, 7);
    sim.DefinirStatusExcecao(7, 0);
    // A copy taken before the command, compared as a whole afterwards. The leading :: is needed
    // because the fixture has a method called Dispositivo that hides the type.
    const ::Dispositivo antes = ::DispositivoAtual();
    EsperarJanela(FormLerMM);
    FormMain->MenuMemoLerClick();
    EXPECT_EQ(::DispositivoAtual(), antes);
}

TEST_F(Comandos, BotaoDoRelogioVerificaOModuloAntes) {
    auto& sim = Atual(242, 0, 60, 3);
    // For model 242 a failed check is reported as a failed clock reading. Model 243 below gets the
    // mass-memory message for the same status.
    sim.DefinirStatusExcecao(3, 0x80);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha ao realizar a leitura do relogio!"));
    FormMain->BitBtnRelogioClick();
    // The failed path must also give the button back, or the operator could not try again.
    EXPECT_TRUE(FormMain->BitBtnRelogio->isEnabled());

    teste::Atual()->Modelo = 243;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha no módulo de memória de massa"));
    FormMain->BitBtnRelogioClick();

    // 0x7F sets all bits except bit 7, the opposite of 0x80. The window opening shows that the
    // lower seven bits do not count as a failure.
    sim.DefinirStatusExcecao(3, 0x7F);
    EsperarJanela(FormClock);
    FormMain->BitBtnRelogioClick();
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // The button the restricted login disabled stays disabled.
    AcessoRestrito = 1;
    // Disabled before the call, and the handler is called directly. The window still opens, but
    // the handler must put back the state it found instead of simply enabling the button.
    FormMain->BitBtnRelogio->setEnabled(false);
    EsperarJanela(FormClock);
    FormMain->BitBtnRelogioClick();
    EXPECT_FALSE(FormMain->BitBtnRelogio->isEnabled());
}

// ---- PRODIST ----------------------------------------------------------------------------------

TEST_F(Comandos, ProdistNomeiaAsFasesPeloTipoDeLigacao) {
    teste::Simulador& sim = Atual(161, 0, 0);
    struct Caso {
        int32_t tipo;
        const char* fases[3];
    };
    // Types 48 and 49 name the voltages by pairs of phases, the other two by single phases. Having
    // two values on each side shows the choice is not tied to one number.
    const Caso casos[] = {
        {48, {"U12", "U23", "U31"}},
        {49, {"U12", "U23", "U31"}},
        {0, {"U1", "U2", "U3"}},
        {3, {"U1", "U2", "U3"}},
    };
    for (const Caso& c : casos) {
        // The current device and the simulator are given the same type, so the expected names do
        // not depend on which of them is used.
        teste::Atual()->TipoLigacao = c.tipo;
        // The window reads the device's own connection type when it opens.
        sim.DefinirHolding(1, 40006, uint16_t(c.tipo << 8));
        // Labels are read while the window is open. Capturing the case by reference works because
        // the click below consumes this function before the loop moves on.
        dialogos_.EsperarModal([&c](QDialog* janela) {
            EXPECT_EQ(janela, FormLeituraProdist);
            TFormLeituraProdist* p = FormLeituraProdist;
            // Seven groups of three labels. DRP and DRC appear twice because the window has two
            // sets of labels for them, and both must follow the connection type.
            const struct {
                QLabel* rotulos[3];
                const char* indicador;
            } grupos[] = {
                {{p->LabelDRP_U1_1008, p->LabelDRP_U2_1008, p->LabelDRP_U3_1008}, "DRP"},
                {{p->LabelDRC_U1_1008, p->LabelDRC_U2_1008, p->LabelDRC_U3_1008}, "DRC"},
                {{p->LabelDRP_U1_Andamento, p->LabelDRP_U2_Andamento, p->LabelDRP_U3_Andamento}, "DRP"},
                {{p->LabelDRC_U1_Andamento, p->LabelDRC_U2_Andamento, p->LabelDRC_U3_Andamento}, "DRC"},
                {{p->LabelIMT_U1, p->LabelIMT_U2, p->LabelIMT_U3}, "IMT"},
                {{p->LabelITT_U1, p->LabelITT_U2, p->LabelITT_U3}, "ITT"},
                {{p->LabelILT_U1, p->LabelILT_U2, p->LabelILT_U3}, "ILT"},
            };
            // For type 48 the first group must read "DRP U12:", "DRP U23:" and "DRP U31:"; for
            // type 0 it must read "DRP U1:" and so on.
            for (const auto& g : grupos)
                for (int f = 0; f < 3; ++f)
                    EXPECT_EQ(g.rotulos[f]->text(),
                              QStringLiteral("%1 %2:").arg(QLatin1String(g.indicador), QLatin1String(c.fases[f])))
                        << "tipo " << c.tipo << " " << g.rotulos[f]->objectName().toStdString();
            return int(QDialog::Rejected);
        });
        FormMain->MenuProdistClick();
    }
}

// ---- Digital-input loop ---------------------------------------------------------------------

TEST_F(Comandos, LacoDasEntradasDigitaisAndaPelosRegistrosUsados) {
    // The device answers as unit 1 too, where a model 150 is addressed when it is chosen; the
    // loop's unit ids are the records of stDisp.
    Atual(150, 0, 0, 10).AdicionarUnidade(1, 4242);
    // Records in use with gaps between them, so that stepping to the next unit by adding one would
    // be noticed.
    for (int id : {3, 10, 20})
        stDisp[id].Usado = 1;
    std::vector<int32_t> vistos;
    // Queues one pass of the loop. The window notes the unit it was opened for and then sets
    // EstadoLeitura, which tells the command where to go next. The next state is captured by value
    // because the parameter is gone when the window runs; the rest lives in the test body.
    const auto Janela = [&](int32_t proximo) {
        dialogos_.EsperarModal([&, proximo](QDialog* janela) {
            EXPECT_EQ(janela, FormPresetContador);
            vistos.push_back(EnderecoAtual);
            EstadoLeitura = proximo;
            return int(QDialog::Rejected);
        });
    };
    // Created here because SetUp does not do it; TearDown destroys it with the others.
    Criar(FormPresetContador);
    // The selection keeps the grid's device (unit 10).
    dialogos_.EsperarModal([](QDialog*) {
        FormSelecioneDisp->BitBtnSelecionarClick();
        // Set after the choice, which addresses a model 150 as unit 1. The loop would otherwise
        // not start from record 10. The returned Rejected does not cancel anything: the choice was
        // made by the handler called above.
        teste::Atual()->Endereco = 10;
        return int(QDialog::Rejected);
    });
    Janela(kLeituraProximo);   // 10 → 20
    Janela(kLeituraProximo);   // none above 20: stays
    Janela(kLeituraPrimeiro);  // 3
    Janela(kLeituraAnterior);  // none below 3: stays
    Janela(kLeituraUltimo);    // 20
    Janela(kLeituraAnterior);  // 10
    Janela(kLeituraSair);
    FormMain->MainMenuPresetCont();
    // Each window records its unit before its own step is applied, so the list starts with 10 and
    // the final exit adds no entry after the last 10.
    EXPECT_EQ(vistos, (std::vector<int32_t>{10, 20, 20, 3, 3, 20, 10}));

    // A device without digital inputs never gets the window: the selection comes back until
    // it is cancelled.
    dialogos_.EsperarModal([](QDialog*) {
        FormSelecioneDisp->BitBtnSelecionarClick();
        // Changed after the choice, so the command finds a model without digital inputs where it
        // would have opened the window.
        teste::Atual()->Modelo = 1;
        return int(QDialog::Rejected);
    });
    // This second selection is reached only if the command asks again after the unsuitable device.
    // Cancel is what ends it.
    dialogos_.EsperarModal([](QDialog*) {
        FormSelecioneDisp->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    FormMain->MainMenuPresetCont();
    // Leaving by Cancel puts the unit in use back to the one in the register.
    EXPECT_EQ(EnderecoAtual, EnderecoCadastro);
}

// ---- Password, logo, log file, programs that do not exist here ------------------------------------

TEST_F(Comandos, AlterarSenhaConfirmaOOperadorAntes) {
    // A wrong confirmation (Cancel) opens nothing else.
    dialogos_.EsperarModal([](QDialog* janela) {
        // The caption belongs to this use of the password window: it asks for the current
        // password, before a new one can be set.
        EXPECT_EQ(janela, FormPassword);
        EXPECT_EQ(FormPassword->LabelPassword->text(), QStringLiteral("Digite a senha atual:"));
        FormPassword->BitBtnCancelarClick();
        return int(QDialog::Rejected);
    });
    FormMain->MenuSenhaClick();

    // Stands in for a correct password by setting the login result directly, so the test needs no
    // password of its own.
    dialogos_.EsperarModal([](QDialog*) {
        LoginAceito = 1;
        return int(QDialog::Accepted);
    });
    EsperarJanela(FormAlteraSenha);
    FormMain->MenuSenha->trigger();
}

TEST_F(Comandos, SobrePeloMenuEPeloLogo) {
    EsperarJanela(FormSobre);
    FormMain->MenuSobre->trigger();
    EsperarJanela(FormSobre);
    // The logo is a plain widget without a click method, so a mouse release is delivered to it.
    // sendEvent handles the event before returning and does not take ownership, which is why it
    // can live on the stack.
    QMouseEvent soltar(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(FormMain->ImageLogo2, &soltar);
    EXPECT_EQ(Modais(), 2);
}

TEST_F(Comandos, AgendaDeFechamentoLidaDeHoroPrg) {
    Criar(FormHorosazonalDownload);
    int encerramentos = 0;
    // The hook counts the requests to end the program, so the test can go on and check them.
    DefinirGanchoEncerramento([&] { ++encerramentos; });
    DefinirAtual(146, 19, 31);
    const QString caminho = QDir(plataforma::PastaPrograma()).filePath(QStringLiteral("horo.prg"));

    // Missing or short: the operator is told to remove it and the program ends; no window.
    for (int tamanho : {-1, 431}) {
        SCOPED_TRACE(tamanho);
        // Clears what an earlier pass left, so the -1 case really runs without a file.
        QFile::remove(caminho);
        if (tamanho >= 0) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(tamanho, '\x11'));
        }
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Remova o arquivo horo.prg"));
        FormMain->HorosazonalDownloadClick();
        EXPECT_EQ(Modais(), 0);
        // The main window closes once; the program ends through it.
        EXPECT_EQ(encerramentos, 1);
    }

    // A whole schedule is taken (only its first 432 bytes) and the window is shown.
    QFile::remove(caminho);
    // 500 bytes, 68 more than are taken. Neighbouring bytes differ (0, 7, 14 and so on, wrapping
    // past 255), so a copy shifted by one byte would not compare equal.
    QByteArray dados;
    for (int i = 0; i < 500; ++i)
        dados.append(char(i * 7));
    {
        // The inner block closes the file, and so writes it out, before the command reads it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    EsperarJanela(FormHorosazonalDownload);
    FormMain->HorosazonalDownloadClick();
    EXPECT_EQ(Modais(), 1);
    // Unchanged from the failed passes: a good schedule does not end the program.
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stHoro.data()), kTamanhoStHoro), dados.left(kTamanhoStHoro));
    // The hook refers to the local counter, so it is removed before that counter goes out of
    // scope.
    DefinirGanchoEncerramento({});
}

TEST_F(Comandos, ProgramasQueNaoExistemAquiMostramAviso) {
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("analisador não está disponível"));
    FormMain->Analisador->trigger();
    // The three help entries share one notice, and each is triggered separately so that none is
    // left without an action.
    for (QAction* a : {FormMain->MenuConteudo, FormMain->MenuUsando, FormMain->MenuOQue}) {
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("A ajuda não está disponível"));
        a->trigger();
    }
    // The main window's "?" button and the frame beside it give the same notice.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("A ajuda não está disponível"));
    FormMain->igHelpButton1->click();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("A ajuda não está disponível"));
    QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(FormMain->PanelQuadroWhatThisIs, &clique);
    // No scripted answer is left over, which proves that each control above really showed its box.
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // "Comunicação" has no action: never shown, never enabled.
    EXPECT_FALSE(FormMain->MenuComunicacao->isVisible());
    EXPECT_FALSE(FormMain->MenuComunicacao->isEnabled());

    // The diagram command still leaves its values for the diagram program, and the program
    // goes on.
    Atual(1, 0, 0);
    // The command takes its data from the last address and from the fields of the main window, so
    // these are filled before the click.
    DefinirUltimoIP(IPAtual);
    FormMain->EditSerie->setText(QStringLiteral("4242"));
    FormMain->EditDescricao->setText(QStringLiteral("Quadro 1"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("diagrama fasorial não está disponível"));
    FormMain->ButtonDiagramaClick();
    plataforma::Registro reg;
    // The values are read back through a separate registry object, as another program would read
    // them. ASSERT stops here if the key is missing, since the comparisons below would then mean
    // nothing.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\VESK\\FendroTCP\\DiagramaFasorial"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("endDiagrama")), IPAtual);
    EXPECT_EQ(reg.ReadString(QStringLiteral("nserieDiagrama")), QStringLiteral("4242"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("idiomaDiagrama")), QStringLiteral("br"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("descricaoDiagrama")), QStringLiteral("Quadro 1"));
    // The command ends with the reading state at start-up, and the main window still exists.
    EXPECT_EQ(EstadoLeitura, kLeituraIniciando);
    EXPECT_NE(FormMain, nullptr);
}

TEST_F(Comandos, ArquivoDeLogAbreNoVisualizadorDoSistema) {
    AberturaArquivos abertura;
    // From here on, requests to open file URLs go to the local object and not to a real viewer on
    // the machine running the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &abertura, "Abrir");
    const QString log = Caminho(QStringLiteral("dispositivo.log"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("linha\r\n");
    // Closed so the content is on disk before the command looks at the file.
    f.close();

    dialogos_.EsperarArquivo(QString());   // cancelled
    FormMain->MenuLogClick();
    // A name can be typed that does not exist; the command must not pass it on to the viewer.
    dialogos_.EsperarArquivo(Caminho(QStringLiteral("nao-existe.log")));
    FormMain->MenuLogClick();
    dialogos_.EsperarArquivo(log);
    FormMain->MenuLog->trigger();
    // The handler is a local object, so it is unregistered before it is destroyed, and before the
    // first ASSERT that could leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Three tries and one opening: the cancelled choice and the missing file never reached the
    // desktop.
    ASSERT_EQ(abertura.abertos.size(), 1);
    EXPECT_EQ(abertura.abertos.first(), QUrl::fromLocalFile(log));
    EXPECT_EQ(dialogos_.Mostrados().first().texto, QStringLiteral("Dravik-Log file (*.log)"));
}

TEST_F(Comandos, CriacaoTemporizadoresEOcultarPainel) {
    // Run-time captions of the command menu.
    EXPECT_EQ(FormMain->MenuMaxDem->text(), QStringLiteral("Máximas demandas"));
    EXPECT_EQ(FormMain->MenuReiniciar->text(), QStringLiteral("Reiniciar"));
    EXPECT_EQ(FormMain->MenuSincronizar->text(), QStringLiteral("Sincronizar"));
    EXPECT_EQ(FormMain->MenuReiniciarUm->text(), QStringLiteral("Selecionar"));

    struct Caso {
        QTimer* timer;
        int intervalo;
    };
    // In milliseconds: one second, five seconds and five minutes. None may run right after
    // creation, since they are started on demand.
    for (const Caso& c : {Caso{FormMain->TimerFechamento, 1000}, Caso{FormMain->TimerReadEDP, 5000},
                          Caso{FormMain->TimerLigaSD, 300000}}) {
        EXPECT_FALSE(c.timer->isActive()) << c.timer->objectName().toStdString();
        EXPECT_EQ(c.timer->interval(), c.intervalo);
    }
    const auto AguardarAte = [](const std::function<bool()>& condicao) { return teste::EsperarAte(condicao); };
    // The closing scheduler's tick arms the switch-on delay, which runs once and flags it.
    FormMain->TimerFechamento->setInterval(1);
    FormMain->TimerLigaSD->setInterval(1);
    FormMain->TimerFechamento->start();
    EXPECT_TRUE(AguardarAte([] { return FormMain->TimerLigaSD->isActive(); }));
    // Stopped before waiting for the flag; another tick could arm the delay again and make the
    // check that it is inactive fail.
    FormMain->TimerFechamento->stop();
    EXPECT_TRUE(AguardarAte([] { return AtrasoLigaSDDecorrido == 1; }));
    // Inactive after a single run, so the delay does not repeat by itself.
    EXPECT_FALSE(FormMain->TimerLigaSD->isActive());

    PrimeiraAtivacao = 1;   // no start-up login on show
    FormMain->show();
    // Items are made visible first, and the main window is shown, because a widget in a hidden
    // window reports itself as not visible. Without this the checks after hiding would pass even
    // if nothing had been hidden.
    FormMain->MenuMM->setVisible(true);
    FormMain->qualidadedeenergia->setVisible(true);
    FormMain->GroupBoxParametros->setVisible(true);
    FormMain->BitBtnRelogio->setVisible(true);
    FormMain->OcultarPainelDispositivo();
    for (QAction* a : {FormMain->MenuMM, FormMain->qualidadedeenergia, FormMain->MenuComandos})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // The casts give the list one element type, which a loop over a braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(FormMain->GroupBoxParametros), static_cast<QWidget*>(FormMain->BitBtnLer),
                       static_cast<QWidget*>(FormMain->BitBtnZerarUm), static_cast<QWidget*>(FormMain->BitBtnLerMM),
                       static_cast<QWidget*>(FormMain->BitBtnRelogio),
                       static_cast<QWidget*>(FormMain->PanelQuadroWhatThisIs)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    // A feature window opened with the main window hidden gives it back when it closes.
    DefinirAtual(147, 0, 0);
    dialogos_.EsperarModal([](QDialog*) {
        // Checked from inside the feature window, the only moment when the main window is expected
        // to be hidden.
        EXPECT_FALSE(FormMain->isVisible());
        return int(QDialog::Rejected);
    });
    FormMain->InputRegisterInt16Click();
    EXPECT_TRUE(FormMain->isVisible());
    FormMain->hide();
}

} // namespace

#include "ComandosTest.moc"
