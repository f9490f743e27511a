// The reset windows, end to end against simulated devices on 127.0.0.x: which boxes they
// show and tick, which coils their buttons write to which unit of which device, and what the
// operator is asked and told.
#include "app/ComandosDispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include "core/Selecao.h"
#include "devices/Zerar.h"
#include "devices/Zerartodos.h"
#include "devices/Zerartodosp1p2.h"
#include "devices/Zerarump1p2.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace {

using namespace teste_comandos;

const QString kNenhuma = QStringLiteral("Nenhuma opção foi escolhida!");
const QString kEnviadoUm = QStringLiteral("Comando enviado para o dispositivo!");
const QString kPerguntaTodos = QStringLiteral("Deseja zerar contador(es) de TODOS os dispositivos?");

Caixa AvisoAtencao(const QString& texto) { return {QStringLiteral("Atenção"), texto, Icone::Aviso}; }

// Shared fixture for the reset windows. A test makes a simulated device current with Atual,
// scripts the message boxes, runs a window's handlers, then compares the boxes shown and the coils
// the simulator recorded. The windows are reached through the program's own global pointers, so
// those must be filled before a main window button is clicked.
class JanelasZerar : public ComandosDispositivo {
protected:
    // The base is set up first and torn down last, so the four windows exist only while the base's
    // environment does. FormZerarDC, which the DC tests use, is not created here.
    void SetUp() override {
        ComandosDispositivo::SetUp();
        FormZerarUm = new TFormZerarUm();
        FormZerarTodos = new TFormZerarTodos();
        FormZerarumP1P2 = new TFormZerarumP1P2();
        FormZerarTodosP1P2 = new TFormZerarTodosP1P2();
    }

    // Each global is set to null right after its delete, so nothing that runs later in the
    // teardown finds a pointer to a destroyed window.
    void TearDown() override {
        delete FormZerarUm;
        FormZerarUm = nullptr;
        delete FormZerarTodos;
        FormZerarTodos = nullptr;
        delete FormZerarumP1P2;
        FormZerarumP1P2 = nullptr;
        delete FormZerarTodosP1P2;
        FormZerarTodosP1P2 = nullptr;
        ComandosDispositivo::TearDown();
    }

    // The device of `sim` current, as after a click on its row.
    void Atual(const Simulador& sim, int modelo, int versao, int firmware, int unidade) {
        // The connection is made before the fields are filled in, so the model, version, firmware
        // and unit given here are the ones that stand when the test goes on.
        ConectarA(sim);
        auto a = teste::Atual();
        a->Modelo = modelo;
        a->Versao = versao;
        a->Firmware = firmware;
        // Both unit fields get the same value, so a write goes to `unidade` whichever of the two
        // the code under test reads.
        a->Endereco = a->EnderecoCadastro = unidade;
    }

    // The window opened by the main window's button, with `acao` done in it and the message
    // boxes `caixas` answered meanwhile.
    void Abrir(QPushButton* botao, QDialog* esperada, std::function<void(QDialog*)> acao,
               const std::vector<Caixa>& caixas = {}) {
        // The answer is registered before the click because the click does not return until the
        // modal window has closed. `acao` is captured by value and runs while the window is open.
        dialogos_.EsperarModal([esperada, acao](QDialog* janela) {
            EXPECT_EQ(janela, esperada);
            acao(janela);
            // Hands back the result the window's own buttons have set, so a test can still read
            // Accepted or Rejected from the window afterwards.
            return janela->result();
        });
        Roteiro(caixas);
        botao->click();
        // Nothing may be left waiting: a window or box that was scripted but did not appear fails
        // here.
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }

    // Collects the ticked boxes in findChildren order, hidden and disabled ones included. Tests
    // that compare the whole vector depend on that order, so their expected lists must follow it.
    static std::vector<QCheckBox*> Marcadas(const QDialog* janela) {
        std::vector<QCheckBox*> marcadas;
        for (QCheckBox* c : janela->findChildren<QCheckBox*>())
            if (c->isChecked())
                marcadas.push_back(c);
        return marcadas;
    }

    // Adds ticks without clearing others. setChecked also works on hidden or disabled boxes, which
    // lets a test tick something the operator could not.
    static void Marcar(std::initializer_list<QCheckBox*> caixas) {
        for (QCheckBox* c : caixas)
            c->setChecked(true);
    }
};

// ---- Reset of one device and of all devices ----------------------------------------------------

TEST_F(JanelasZerar, ZerarTodosEscreveOsNoveEFecha) {
    // The last four arguments are model, version, firmware and unit. They must agree with those
    // passed to Atual on the next line, so that the register and the current device describe the
    // same simulator.
    Simulador& sim = Registrado(2, 100, 147, 0, 0, 1);
    Atual(sim, 147, 0, 0, 1);
    // Comes after the connection, so that the requests and coils checked below are counted from
    // this point.
    LimparEntreCasos({&sim});
    const std::vector<Caixa> caixas = {Pergunta(kPerguntaTodos), Aviso(kEnviadoTodos)};
    Abrir(FormMain->BitBtnZerarTodos, FormZerarTodos, [](QDialog*) {
        // Opens with every box cleared; "Todos" ticks the nine.
        EXPECT_TRUE(Marcadas(FormZerarTodos).empty());
        FormZerarTodos->BitBtnTodos->click();
        EXPECT_EQ(Marcadas(FormZerarTodos).size(), 9u);
        FormZerarTodos->BitBtnZerarClick();
    }, caixas);
    ConferirCaixas(caixas);
    // Nine boxes give ten coils: the demand boxes bring coil 7, the synchronisation, with them,
    // and it goes after the demands and before 53. The order is part of the check.
    EXPECT_EQ(Coils(sim), Ligados(1, {5, 51, 50, 52, 1, 3, 2, 4, 7, 53}));
    EXPECT_EQ(FormZerarTodos->result(), QDialog::Accepted);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(JanelasZerar, TodosAlternaSoAsCaixasHabilitadas) {
    Abrir(FormMain->BitBtnZerarTodos, FormZerarTodos, [](QDialog*) {
        FormZerarTodos->CheckBoxDS->setEnabled(false);
        FormZerarTodos->BitBtnTodosClick();
        EXPECT_EQ(Marcadas(FormZerarTodos).size(), 8u);
        FormZerarTodos->CheckBoxDS->setEnabled(true);
        FormZerarTodos->CheckBoxDS->setChecked(true);
        FormZerarTodos->CheckBoxMax->setEnabled(false);
        FormZerarTodos->BitBtnTodosClick();
        EXPECT_EQ(Marcadas(FormZerarTodos), std::vector<QCheckBox*>{FormZerarTodos->CheckBoxMax});
        FormZerarTodos->CheckBoxMax->setEnabled(true);
        FormZerarTodos->BitBtnCancelarClick();
    });
    // The result comes from the cancel handler called inside the dialog; Abrir passes it through
    // unchanged.
    EXPECT_EQ(FormZerarTodos->result(), QDialog::Rejected);
}

TEST_F(JanelasZerar, ZerarUmEscreveOsCoilsMarcadosNaOrdem) {
    struct Caso {
        const char* nome;
        int modelo, firmware;
        uint8_t unidade;
        // Runs once the window is open, because showing it clears the ticks; boxes ticked earlier
        // would be lost.
        std::function<void()> marcar;
        // Coils expected on the wire in order, with the repeats of a refused write counted once.
        std::vector<int> coils;
        // Zero means that no refusal is set up.
        int falhaNoCoil = 0;         // coil the device refuses
        QString fim;                 // closing box
        QString tituloFim = QStringLiteral("Aviso");
        Icone iconeFim = Icone::Aviso;
    };
    TFormZerarUm* f = FormZerarUm;
    const QString falhaSincronismo = QStringLiteral("Demandas não foram sicronizadas!");
    // MDA alone gives {3, 7}: its own coil, then the synchronisation. On a 243 the order shows for
    // DR, where 7 goes before 8. With all 14 boxes ticked there are 15 coils, 7 being the extra
    // one.
    const std::vector<Caso> casos = {
        {"só MDA", 147, 0, 1, [f] { Marcar({f->CheckBoxMDA}); }, {3, 7}, 0, kEnviadoUm},
        {"as nove", 147, 0, 1, [f] { f->BitBtnTodosClick(); }, {5, 51, 50, 52, 1, 3, 2, 4, 7, 53}, 0, kEnviadoUm},
        {"só DR de um 243", 243, 20, 4, [f] { Marcar({f->CheckBoxDR}); }, {7, 8}, 0, kEnviadoUm},
        {"todas de um 243", 243, 20, 4, [f] { f->BitBtnTodosClick(); },
         {5, 51, 50, 52, 54, 1, 3, 2, 4, 7, 53, 8, 10, 9, 11}, 0, kEnviadoUm},
        // The synchronisation refused: neither the maxima nor the 242-family demands follow.
        {"sincronismo recusado", 243, 20, 4, [f] { Marcar({f->CheckBoxMDA, f->CheckBoxMax, f->CheckBoxDR}); },
         {3, 7}, 7, falhaSincronismo, QStringLiteral("Erro"), Icone::Erro},
        {"energia recusada", 147, 0, 1, [f] { Marcar({f->CheckBoxEAPos, f->CheckBoxEANeg, f->CheckBoxDA}); }, {5, 51},
         51, kFalhaContador, QStringLiteral("Atenção"), Icone::Erro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new simulator and register entry for each case, because the model decides which groups
        // the window offers.
        Simulador& sim = Registrado(2, 5150, c.modelo, 0, c.firmware, c.unidade);
        Atual(sim, c.modelo, 0, c.firmware, c.unidade);
        LimparEntreCasos({&sim});
        // The last two arguments choose what is refused: function 5, the write of a single coil,
        // at the given coil. Other coils are still accepted, so the sequence runs normally up to
        // that one.
        if (c.falhaNoCoil)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, c.falhaNoCoil);
        const std::vector<Caixa> caixas = {
            Pergunta(QStringLiteral("Deseja zerar contador(es) do dispositivo %1?").arg(sim.Endereco())),
            {c.tituloFim, c.fim, c.iconeFim}};
        // This window is still visible after a reset, whether it succeeded or failed, unlike the
        // window for all devices, which ends as Accepted.
        Abrir(FormMain->BitBtnZerarUm, FormZerarUm, [&](QDialog*) {
            c.marcar();
            FormZerarUm->BitBtnZerarClick();
            EXPECT_TRUE(FormZerarUm->isVisible()) << "stays open";
        }, caixas);
        ConferirCaixas(caixas);
        // A refused write is tried six times; the coils after it never go.
        std::vector<int> escritos;
        // Drops a coil equal to the one just before it. With coil 7 refused, 3, 7, 7, 7, 7, 7, 7
        // becomes 3, 7. A coil that came back later in the sequence would still appear and fail
        // the comparison.
        for (const Coil& coil : Coils(sim)) {
            EXPECT_EQ(coil.unidade, c.unidade);
            if (escritos.empty() || escritos.back() != coil.coil)
                escritos.push_back(coil.coil);
        }
        EXPECT_EQ(escritos, c.coils);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());

        // The socket is closed and the register emptied before the simulators go, so the next case
        // does not start on a connection to a device that no longer exists. `sim` must not be used
        // after the clear.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
    }
}

// A confirmed reset is written to its end. While the first coil's reply is awaited: in one
// case "Cancelar", greyed, does nothing and Esc asks the close, which acts once the sequence has
// ended; in the other the window is closed another way (as its reading window's close does):
// the coils still go out, and the failure of a later one is shown.
TEST_F(JanelasZerar, ZerarConfirmadoVaiAteOFim) {
    struct Caso {
        const char* nome;
        bool fecharPorFora;   // reject() meanwhile, instead of "Cancelar" and Esc
        // Zero for no refusal. The coil must come after 5, whose reply is the one held back.
        int falhaNoCoil;
        std::vector<int> coils;
        Caixa fim;
    };
    // With 50 refused, 5 and 51 have been taken and 52 onwards is not sent. The error box is
    // expected even though the window was closed by then.
    const std::vector<Caso> casos = {
        {"cancelar e esc", false, 0, {5, 51, 50, 52, 1, 3, 2, 4, 7, 53}, Aviso(kEnviadoUm)},
        {"fechada por fora", true, 0, {5, 51, 50, 52, 1, 3, 2, 4, 7, 53}, Aviso(kEnviadoUm)},
        {"fechada por fora e falha", true, 50, {5, 51, 50}, Erro(kFalhaContador)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Registrado(2, 5150, 147, 0, 0, 1);
        Atual(sim, 147, 0, 0, 1);
        LimparEntreCasos({&sim});
        // Holds back the reply to the first write, coil 5, so that the sequence is caught halfway.
        // The hold applies once, and the later coils are answered normally.
        sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 5, 5);
        if (c.falhaNoCoil)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, c.falhaNoCoil);
        // Filled in while the write is waiting and checked after the window has closed. Both start
        // false, so a callback that did not run also fails the test.
        bool cinza = false, abertaDurante = false;
        // Set up before the window opens, because the action has to run inside the wait that the
        // reset itself starts.
        teste::QuandoChegar(
            sim, [](const teste::RequisicaoRegistrada& r) { return r.funcao == 5; },
            [&] {
                cinza = !FormZerarUm->BitBtnCancelar->isEnabled() && !FormZerarUm->BitBtnZerar->isEnabled();
                if (c.fecharPorFora) {
                    // Hides the dialog while its own handler is still running further up the
                    // stack; the handler must go on writing regardless.
                    FormZerarUm->reject();
                } else {
                    FormZerarUm->BitBtnCancelar->click();
                    // Sent straight to the window, so it does not depend on which control has the
                    // focus. In Qt, Esc on a dialog asks for reject.
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(FormZerarUm, &esc);
                    // Taken before the reply is released: still visible here means that neither
                    // the click nor Esc closed the window in the middle of the sequence.
                    abertaDurante = FormZerarUm->isVisible();
                }
                // Without this the write would go on waiting for its reply, and the rest of the
                // sequence would not follow.
                sim.LiberarRetida();
            });
        const std::vector<Caixa> caixas = {
            Pergunta(QStringLiteral("Deseja zerar contador(es) do dispositivo %1?").arg(sim.Endereco())), c.fim};
        Abrir(FormMain->BitBtnZerarUm, FormZerarUm, [&](QDialog*) {
            FormZerarUm->BitBtnTodosClick();
            // A real click on the button, not a call of its handler, so the button's enabled state
            // matters as it does for the operator.
            FormZerarUm->BitBtnZerar->click();
        }, caixas);
        ConferirCaixas(caixas);
        std::vector<int> escritos;
        for (const Coil& coil : Coils(sim))
            if (escritos.empty() || escritos.back() != coil.coil)
                escritos.push_back(coil.coil);
        EXPECT_EQ(escritos, c.coils);
        EXPECT_TRUE(cinza);
        if (!c.fecharPorFora) {
            EXPECT_TRUE(abertaDurante);
        }
        // Closed in the end either way, its buttons given back.
        EXPECT_FALSE(FormZerarUm->isVisible());
        // The buttons were grey during the sequence. They must be enabled again on every way out,
        // the failure included, or the window could not be used at its next opening.
        EXPECT_TRUE(FormZerarUm->BitBtnCancelar->isEnabled());
        EXPECT_TRUE(FormZerarUm->BitBtnZerar->isEnabled());
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
    }
}

TEST_F(JanelasZerar, ZerarUmSemEscolhaNaoPerguntaNemEscreve) {
    Simulador& sim = Registrado(2, 100, 147, 0, 0, 1);
    Atual(sim, 147, 0, 0, 1);
    LimparEntreCasos({&sim});
    // Only a box the window does not show for this model: nothing was chosen.
    Abrir(FormMain->BitBtnZerarUm, FormZerarUm, [](QDialog*) {
        // On a 147 this group is hidden. The box inside it can still be ticked by code, and the
        // window must not count that tick as a choice.
        EXPECT_FALSE(FormZerarUm->GroupBoxDemandaTavik->isVisible());
        FormZerarUm->CheckBoxDR->setChecked(true);
        FormZerarUm->BitBtnZerarClick();
    }, {AvisoAtencao(kNenhuma)});
    ConferirCaixas({AvisoAtencao(kNenhuma)});
    // The refusal comes before any traffic: not even a read reaches the device.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // Cancel switches the communication off.
    Abrir(FormMain->BitBtnZerarUm, FormZerarUm, [](QDialog*) { FormZerarUm->BitBtnCancelar->click(); });
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
}

TEST_F(JanelasZerar, ZerarUmMostraOsGruposDoModelo) {
    struct Caso {
        int modelo, firmware;
        bool maximos, tavik, daHabilitada;
        std::size_t todos;   // boxes "Todos" ticks
    };
    // The totals come from nine common boxes plus five of the extra demand group. So 243 has 9 + 5
    // = 14, 247 loses the maxima box and has 13, and 242 with firmware 14 also loses the active
    // demand and has 12.
    const Caso casos[] = {
        {147, 0, true, false, true, 9},
        {243, 20, true, true, true, 14},
        {250, 20, true, true, true, 14},
        // No maxima box; older firmware cannot reset the active demand.
        {242, 14, false, true, false, 12},
        {247, 15, false, true, true, 13},
    };
    // One size for every model, the same at every opening.
    std::optional<QSize> tamanho;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        {
            // The block ends the life of `a` before the window is shown, so the window reads the
            // current device with the model and firmware already in place.
            auto a = teste::Atual();
            a->Modelo = c.modelo;
            a->Firmware = c.firmware;
        }
        FormZerarUm->CheckBoxDA->setChecked(true);
        FormZerarUm->show();
        QCoreApplication::processEvents();
        // The first model is compared with itself, since there is no earlier size. Each later one
        // is compared with the model before it.
        EXPECT_EQ(FormZerarUm->size(), tamanho.value_or(FormZerarUm->size()));
        tamanho = FormZerarUm->size();
        EXPECT_EQ(FormZerarUm->GroupBoxMaximos->isVisible(), c.maximos);
        EXPECT_EQ(FormZerarUm->GroupBoxDemandaTavik->isVisible(), c.tavik);
        EXPECT_EQ(FormZerarUm->CheckBoxES->isVisible(), c.tavik);
        EXPECT_EQ(FormZerarUm->CheckBoxMax->isEnabled(), c.maximos);
        EXPECT_EQ(FormZerarUm->CheckBoxDA->isEnabled(), c.daHabilitada);
        EXPECT_TRUE(Marcadas(FormZerarUm).empty());
        FormZerarUm->BitBtnTodosClick();
        EXPECT_EQ(Marcadas(FormZerarUm).size(), c.todos);
        EXPECT_EQ(FormZerarUm->CheckBoxDA->isChecked(), c.daHabilitada);
        FormZerarUm->BitBtnTodosClick();
        EXPECT_TRUE(Marcadas(FormZerarUm).empty());
        FormZerarUm->hide();
    }
}

// ---- Period windows ------------------------------------------------------------------------------

TEST_F(JanelasZerar, PeriodosEscolhemOsCoilsPelosGruposMarcados) {
    TFormZerarumP1P2* f = FormZerarumP1P2;
    // Ticks the 18 boxes that together make up period 2. When the set is complete the window sends
    // one coil for the whole period in place of one for each box.
    const auto Periodo2 = [f] {
        Marcar({f->CheckBoxEAPosPTP, f->CheckBoxEANegPTP, f->CheckBoxERPosPTP, f->CheckBoxERNegPTP,
                f->CheckBoxEAPosFPITP, f->CheckBoxEANegFPITP, f->CheckBoxERPosFPITP, f->CheckBoxERNegFPITP,
                f->CheckBoxEAPosFPCTP, f->CheckBoxEANegFPCTP, f->CheckBoxERPosFPCTP, f->CheckBoxERNegFPCTP,
                f->CheckBoxDAPTP, f->CheckBoxMDAPTP, f->CheckBoxDAFPITP, f->CheckBoxMDAFPITP, f->CheckBoxDAFPCTP,
                f->CheckBoxMDAFPCTP});
    };
    struct Caso {
        const char* nome;
        std::function<void()> marcar;
        std::vector<int> coils;
    };
    // Whole groups are replaced by a single coil. Period 2 complete gives 56, with period 1 added
    // it gives 54, period 1 alone gives 55, and everything gives 40 with 53 for the maxima. Coil 7
    // ends each list except that of period 1 alone.
    const std::vector<Caso> casos = {
        {"todas", [f] { f->BitBtnTodosP1P2Click(); }, {40, 53, 7}},
        {"só MDAPTP", [f] { Marcar({f->CheckBoxMDAPTP}); }, {61, 7}},
        {"período 2 e EA+ do totalizador", [&] { Periodo2(); Marcar({f->CheckBoxEAPosTotal}); }, {56, 7}},
        {"períodos 1 e 2", [&] { Periodo2(); Marcar({f->CheckBoxEnDmP1}); }, {54, 7}},
        {"só período 1", [f] { Marcar({f->CheckBoxEnDmP1}); }, {55}},
        {"um de cada grupo", [f] { Marcar({f->CheckBoxEnDmP1, f->CheckBoxERNegFPCTP, f->CheckBoxMaxTotal,
                                            f->CheckBoxDSTotal, f->CheckBoxEANegPTP}); },
         {2, 53, 59, 66, 55, 7}},
    };
    // With model 146 and version 16 the main window's button opens the period window, not the
    // ordinary one. Abrir checks this through the window it expects.
    Simulador& sim = Registrado(2, 100, 146, 16, 0, 1);
    Atual(sim, 146, 16, 0, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim});
        const std::vector<Caixa> caixas = {Pergunta(QStringLiteral("Deseja zerar contador(es) do dispositivo 1?")),
                                           Aviso(kEnviadoUm)};
        Abrir(FormMain->BitBtnZerarUm, FormZerarumP1P2, [&](QDialog*) {
            c.marcar();
            FormZerarumP1P2->BitBtnZerarumP1P2Click();
        }, caixas);
        ConferirCaixas(caixas);
        std::vector<Coil> esperados;
        for (int coil : c.coils)
            esperados.push_back({1, coil, true});
        EXPECT_EQ(Coils(sim), esperados);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        // The ticks stay for the next showing; only "Todos" clears them.
        const std::size_t marcadas = Marcadas(FormZerarumP1P2).size();
        EXPECT_GT(marcadas, 0u);
        Abrir(FormMain->BitBtnZerarUm, FormZerarumP1P2, [&](QDialog*) {
            EXPECT_EQ(Marcadas(FormZerarumP1P2).size(), marcadas);
            if (FormZerarumP1P2->Tag == 0)
                FormZerarumP1P2->BitBtnTodosP1P2Click();
            FormZerarumP1P2->BitBtnTodosP1P2Click();
            EXPECT_TRUE(Marcadas(FormZerarumP1P2).empty());
        });
    }
}

TEST_F(JanelasZerar, PeriodosFechamentoESincronismoRecusado) {
    Simulador& sim = Registrado(2, 100, 146, 19, 0, 1);
    Atual(sim, 146, 19, 0, 1);
    LimparEntreCasos({&sim});
    TFormZerarumP1P2* f = FormZerarumP1P2;

    // "Fechar Periodo": No sends nothing; Yes the closing coil.
    dialogos_.EsperarMensagem(BotaoNao, QStringLiteral("Executar o Fechamento do dispositivo 1?"));
    f->BitBtnFecharPeriodoClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    const std::vector<Caixa> fechamento = {Pergunta(QStringLiteral("Executar o Fechamento do dispositivo 1?")),
                                           AvisoAtencao(QStringLiteral("Fechamento executado!"))};
    LimparEntreCasos({&sim});
    Roteiro(fechamento);
    f->BitBtnFecharPeriodoClick();
    ConferirCaixas(fechamento);
    EXPECT_EQ(Coils(sim), Ligados(1, {75}));

    // A refused synchronisation has its own message.
    LimparEntreCasos({&sim});
    // Refuses the synchronisation alone; the demand coil before it is still taken.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 7);
    Marcar({f->CheckBoxDAPTP});
    const std::vector<Caixa> caixas = {Pergunta(QStringLiteral("Deseja zerar contador(es) do dispositivo 1?")),
                                       {QStringLiteral("Erro"), QStringLiteral("Demandas não foram sicronizadas!"),
                                        Icone::Erro}};
    Roteiro(caixas);
    f->BitBtnZerarumP1P2Click();
    ConferirCaixas(caixas);
    // Only the first write is compared, because the refused coil 7 is repeated after it. The
    // simulator's own state then shows that 62 was set and 7 was not.
    EXPECT_EQ(Coils(sim).front(), (Coil{1, 62, true}));
    EXPECT_TRUE(sim.Coil(1, 62));
    EXPECT_FALSE(sim.Coil(1, 7));

    // Nothing ticked: refused before the question.
    LimparEntreCasos({&sim});
    // The tick from the previous step is still there and has to be removed by hand for the window
    // to have nothing chosen.
    f->CheckBoxDAPTP->setChecked(false);
    dialogos_.EsperarMensagem(BotaoOk, kNenhuma);
    f->BitBtnZerarumP1P2Click();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // Cancel leaves the reading state at "starting".
    EstadoLeitura = kLeituraEmLaco;
    f->BitBtnCancelarP1P2Click();
    EXPECT_EQ(EstadoLeitura, kLeituraIniciando);
}

// ---- DC window -------------------------------------------------------------------------------------

TEST_F(JanelasZerar, DCZeraCadaGrandezaMarcadaNaOrdemDaTabela) {
    Simulador& sim = Registrado(2, 100, 244, 0, 0, 3);
    Atual(sim, 244, 0, 0, 3);
    LimparEntreCasos({&sim});
    TFormZerarDC* f = FormZerarDC;
    // This window asks with a warning icon and ends with an information icon, unlike the other
    // reset windows, so the boxes are spelled out in full.
    const std::vector<Caixa> caixas = {
        {QStringLiteral("Atenção"), QStringLiteral("Deseja realmente zerar as medições selecionadas?"), Icone::Aviso,
         BotaoSim},
        {QStringLiteral("Atenção"), kEnviadoUm, Icone::Informacao}};
    Roteiro(caixas);
    f->SpeedButtonSelecionarTodosClick();
    EXPECT_EQ(Marcadas(f).size(), 30u);
    f->BitBtnZerarClick();
    ConferirCaixas(caixas);
    // Thirty boxes give thirty coils, one each, with no synchronisation added. The order is not
    // numeric: some blocks of the table run downwards, such as 56, 55, 54 and 20 to 15.
    EXPECT_EQ(Coils(sim), Ligados(3, {50, 51, 52, 56, 55, 54, 1, 2, 3, 4, 5, 8, 20, 19, 18, 17, 16, 15, 9, 10, 11, 12,
                                      13, 14, 29, 28, 27, 26, 25, 24}));
    // Success clears the ticks and puts the Tag back to 0; after a failure the ticks stay.
    EXPECT_TRUE(Marcadas(f).empty());
    EXPECT_EQ(f->Tag, 0);
    EXPECT_EQ(dialogos_.Bips(), 0);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(f->CoilZerarDC(f->CheckBoxDPE3), 8);
    // Zero is the answer for no box, and it is not among the coils the window writes.
    EXPECT_EQ(f->CoilZerarDC(nullptr), 0);
}

TEST_F(JanelasZerar, DCFalhaNoTerceiroParaEMantemAsMarcas) {
    Simulador& sim = Registrado(2, 100, 244, 0, 0, 1);
    Atual(sim, 244, 0, 0, 1);
    LimparEntreCasos({&sim});
    TFormZerarDC* f = FormZerarDC;
    // Five boxes, written 51, 55, 2, 13, 27: the third is refused.
    const std::vector<QCheckBox*> cinco = {f->CheckBoxECI2, f->CheckBoxECE2, f->CheckBoxDPI2, f->CheckBoxMDPE2,
                                           f->CheckBoxMDCE1};
    for (QCheckBox* c : cinco)
        c->setChecked(true);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 2);
    // A part of the question's text is enough to match it.
    dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Deseja realmente zerar"));
    dialogos_.EsperarMensagem(BotaoOk, QStringLiteral("Erro ao enviar coil! "));
    f->BitBtnZerarClick();
    const auto& fim = dialogos_.Mostrados().back();
    EXPECT_EQ(fim.texto, QStringLiteral("Erro ao enviar coil! "));
    EXPECT_EQ(fim.titulo, QStringLiteral("Erro"));
    EXPECT_EQ(fim.icone, Icone::Erro);
    // One attempt each: the refused one is the last to arrive.
    EXPECT_EQ(Coils(sim), Ligados(1, {51, 55, 2}));
    EXPECT_TRUE(sim.Coil(1, 51));
    EXPECT_TRUE(sim.Coil(1, 55));
    EXPECT_FALSE(sim.Coil(1, 2));
    EXPECT_EQ(Marcadas(f), cinco);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(JanelasZerar, DCSemEscolhaRecusaEFecharLimpa) {
    Simulador& sim = Registrado(2, 100, 244, 0, 0, 1);
    Atual(sim, 244, 0, 0, 1);
    LimparEntreCasos({&sim});
    TFormZerarDC* f = FormZerarDC;
    dialogos_.EsperarMensagem(BotaoOk, kNenhuma);
    f->BitBtnZerarClick();
    // An assertion that stops the test, because the next line reads the first box shown.
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados().at(0).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(dialogos_.TextosMensagens().join('|').contains(kEnviadoUm));

    // Closed with ticks: the next opening shows none, and "Selecionar Todos" ticks all.
    dialogos_.EsperarModal([f](QDialog*) {
        f->SpeedButtonSelecionarTodosClick();
        f->CheckBoxDCI1->setChecked(false);
        return int(QDialog::Rejected);
    });
    plataforma::MostrarModal(f);
    EXPECT_TRUE(Marcadas(f).empty());
    // A single click must give all 30 again, so the close has to undo the earlier selection
    // completely; otherwise this click could clear instead of tick.
    f->SpeedButtonSelecionarTodosClick();
    EXPECT_EQ(Marcadas(f).size(), 30u);
    f->LimparSelecaoDC();

    // "Zerar Todos": coil 40, and no message when the device took it.
    LimparEntreCasos({&sim});
    dialogos_.EsperarMensagem(BotaoSim, QStringLiteral("Serão zeradas todas as energias"));
    f->SpeedButtonTodosClick();
    // One coil resets everything, in place of the thirty written box by box.
    EXPECT_EQ(Coils(sim), Ligados(1, {40}));
    // The one box is the question. The earlier refusal was dropped by LimparEntreCasos.
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Bips(), 0);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

// ---- Three devices -------------------------------------------------------------------------------

// Every walk through the register talks to each device as itself, whichever device is current:
// each gets its coils at its own unit id, and the period sets go only to the period model; a
// device silent on the way gets its writes all the same and the walk goes on. Afterwards the
// current device is the one it was, field by field, the grid back on its row; only the menu
// commands select the first row, as a click on it does. Answered No, nothing is sent.
TEST_F(JanelasZerar, CadaDispositivoRecebeNaSuaUnidadeEOsPeriodosSoQuemOsTem) {
    // A 147 at unit 1, a 176 at unit 5 and a period-model 146/16 at unit 1.
    Simulador& s147 = Registrado(2, 100, 147, 0, 0, 1);
    Simulador& s176 = Registrado(3, 200, 176, 0, 0, 5);
    Simulador& s146 = Registrado(4, 300, 146, 16, 0, 1);
    // UltimoMudo silences the third device while the second is current. RespondidoNao answers the
    // opening question with No.
    enum class Modo { Completo, UltimoMudo, RespondidoNao };
    struct Anterior {
        int linha;   // the current device's register row
        Simulador* sim;
        Modo modo;
    };
    // Each of the five starting points runs all nine commands, 45 rounds in total, so a round must
    // leave nothing behind that changes the next.
    const Anterior anteriores[] = {{0, &s147, Modo::Completo},
                                   {1, &s176, Modo::Completo},
                                   {2, &s146, Modo::Completo},
                                   {1, &s176, Modo::UltimoMudo},
                                   {1, &s176, Modo::RespondidoNao}};

    struct Caso {
        const char* nome;
        std::function<void()> executar;
        // The question must come first: the No rounds keep that one box and change its answer.
        std::vector<Caixa> caixas;
        std::vector<int> todos;      // coils of every device
        std::vector<int> periodos;   // the period model's own, after those
        bool soPeriodos = false;
        bool difusao = false;        // 3 and 4 to unit 0 first, over the connection open at the start
        bool selecionaPrimeiro = true;   // a menu command: the first row selected afterwards
    };
    TFormMain* m = FormMain;
    const QString vazio;
    // "máximos U e I" expects coil 53 twice in a row on each device; the repeat is part of the
    // expected sequence.
    const std::vector<Caso> casos = {
        {"energias", [m] { m->MenuEnergiasTodosClick(); },
         {SimNao(vazio, QStringLiteral("Deseja zerar energias de todos os dispositivos?")), Aviso(kEnviadoTodos)},
         {5, 50, 51, 52}, kPeriodosEnergias},
        {"demandas", [m] { m->MenuDemandasTodosClick(); },
         {Pergunta(QStringLiteral("Deseja zerar demanda de todos os dispositivos?")), Aviso(kEnviadoTodos)}, {1, 2},
         {62, 74, 68}},
        {"máxima demanda", [m] { m->MenuMaxDemTodosClick(); },
         {SimNao(vazio, QStringLiteral("Deseja zerar máxima demanda de todos os dispositivos?")), Aviso(kEnviadoTodos)},
         {3, 4}, {61, 73, 67}, false, true},
        {"máximos U e I", [m] { m->MenuMaxUITodosClick(); },
         {Pergunta(QStringLiteral("Deseja zerar máximos tensão e corrente trifásicos de todos os dispositivos?")),
          Aviso(kEnviadoTodos)},
         {53, 53}, {}},
        {"sincronizar", [m] { m->MenuSincronizarTodosClick(); },
         {SimNao(vazio, QStringLiteral("Deseja sincronizar todos os dispositivos?")), Aviso(kEnviadoTodos)}, {7}, {}},
        {"reiniciar", [m] { m->MenuReiniciarTodosClick(); },
         {SimNao(vazio, QStringLiteral("Reiniciar TODOS os dispositivos (contadores não serão zerados)?")),
          Aviso(kEnviadoTodos)},
         {6}, {}},
        {"janela de todos", [] {
             FormZerarTodos->FormShow();
             FormZerarTodos->BitBtnTodosClick();
             FormZerarTodos->BitBtnZerarClick();
         },
         {Pergunta(kPerguntaTodos), Aviso(kEnviadoTodos)}, {5, 51, 50, 52, 1, 3, 2, 4, 7, 53}, {}, false, false, false},
        {"janela de períodos de todos", [] {
             FormZerarTodosP1P2->CheckBoxMDAPTP->setChecked(true);
             FormZerarTodosP1P2->BitBtnZerarP1P2ZerarTodosClick();
             // Unticked again by hand, so the next round starts without it.
             FormZerarTodosP1P2->CheckBoxMDAPTP->setChecked(false);
         },
         {Pergunta(kPerguntaTodos), Aviso(kEnviadoTodos)}, {61, 7}, {}, true, false, false},
        {"fechamento de todos", [] { FormZerarTodosP1P2->BitBtnFecharPeriodoZerarTodosClick(); },
         {Pergunta(QStringLiteral("Executar o Fechamento de todos os dispositivos")),
          AvisoAtencao(QStringLiteral("Fechamento executado!"))},
         {75}, {}, true, false, false},
    };
    // The retried writes of a silent device repeat: compared without the repeats.
    const auto SemRepeticoes = [](std::vector<Coil> coils) {
        coils.erase(std::unique(coils.begin(), coils.end()), coils.end());
        return coils;
    };
    for (const Anterior& a : anteriores) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.nome << ", current before: row " << a.linha
                                            << (a.modo == Modo::UltimoMudo      ? ", the last one silent"
                                                : a.modo == Modo::RespondidoNao ? ", answered No"
                                                                                : ""));
            // Done in every round, because the menu commands move the selection to the first row.
            ASSERT_NO_FATAL_FAILURE(AtualDaLinha(a.linha));
            // A copy, not a reference: the walk changes the current device, and the comparison
            // afterwards needs the values from before.
            const ::Dispositivo antes = ::DispositivoAtual();
            const QString ultimoIP = UltimoIP();
            LimparEntreCasos({&s147, &s176, &s146});
            if (a.modo == Modo::UltimoMudo) {
                s146.DefinirFalha(Falha::Silencio);
                teste::TimeoutsCurtosSemResposta({&s146});
            }
            std::vector<Caixa> caixas = c.caixas;
            if (a.modo == Modo::RespondidoNao) {
                // Answered No, the command must end there, so the closing box is no longer
                // expected.
                caixas.resize(1);
                caixas[0].resposta = BotaoNao;
            }
            Roteiro(caixas);
            c.executar();
            ConferirCaixas(caixas);
            // The fault and the short timeouts are undone before the checks, so a failed check
            // does not carry them into the next round.
            s146.LimparFalha();
            teste::TimeoutsNominais();
            // Builds one device's expected writes. For "máxima demanda" with the 176 current, the
            // 176 gets 3 and 4 at unit 0 and again at unit 5. The 146 gets 3, 4, 61, 73, 67 at
            // unit 1.
            const auto Esperados = [&](const Simulador& sim, int unidade, bool periodos) {
                std::vector<Coil> esperados;
                if (a.modo == Modo::RespondidoNao)
                    return esperados;
                // Compared by address: the unit 0 writes go to the simulator that was current at
                // the start, and to no other.
                if (c.difusao && &sim == a.sim)
                    esperados = Ligados(0, {3, 4});
                if (c.soPeriodos && !periodos)
                    return esperados;
                for (int coil : c.todos)
                    esperados.push_back({unidade, coil, true});
                if (periodos)
                    for (int coil : c.periodos)
                        esperados.push_back({unidade, coil, true});
                return esperados;
            };
            EXPECT_EQ(Coils(s147), Esperados(s147, 1, false));
            EXPECT_EQ(Coils(s176), Esperados(s176, 5, false));
            if (a.modo == Modo::UltimoMudo)
                EXPECT_EQ(SemRepeticoes(Coils(s146)), SemRepeticoes(Esperados(s146, 1, true)));
            else
                EXPECT_EQ(Coils(s146), Esperados(s146, 1, true));

            // A menu command answered No must not move the selection either.
            const bool primeiro = c.selecionaPrimeiro && a.modo != Modo::RespondidoNao;
            if (primeiro) {
                EXPECT_EQ(::DispositivoAtual().Identidade(), (IdentidadeDispositivo{100, s147.Endereco()}));
                EXPECT_EQ(UltimoIP(), s147.Endereco());
            } else {
                EXPECT_EQ(::DispositivoAtual().Identidade(), antes.Identidade());
                EXPECT_TRUE(::DispositivoAtual() == antes);
                EXPECT_EQ(UltimoIP(), ultimoIP);
            }
            const int linha = primeiro ? 0 : a.linha;
            // The register counts records from 1 and the grid counts rows from 0, so grid row 1 is
            // record 2.
            EXPECT_EQ(Medidor()->RecNo(), linha + 1);
            EXPECT_EQ(LinhaDaGrade(), linha);
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        }
    }
}

// ---- Access level and looks ------------------------------------------------------------------------

TEST_F(JanelasZerar, NivelRestritoNenhumBotaoEnviaNada) {
    Simulador& sim = Registrado(2, 100, 146, 16, 0, 1);
    Atual(sim, 146, 16, 0, 1);
    LimparEntreCasos({&sim});
    AcessoRestrito = 1;
    FormZerarUm->show();
    FormZerarTodos->show();
    // Everything is ticked first, so the access level is what has to stop the buttons, not an
    // empty choice.
    FormZerarUm->BitBtnTodosClick();
    FormZerarTodos->BitBtnTodosClick();
    FormZerarumP1P2->BitBtnTodosP1P2Click();
    FormZerarTodosP1P2->BitBtnZerarTodosP1P2ZerarTodosClick();
    FormZerarDC->SpeedButtonSelecionarTodosClick();
    // click() is used, not the handlers, because in Qt a disabled button ignores it; calling a
    // handler would bypass that.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             FormZerarUm->BitBtnZerar, FormZerarTodos->BitBtnZerar, FormZerarumP1P2->BitBtnZerarumP1P2,
             FormZerarumP1P2->BitBtnFecharPeriodo, FormZerarTodosP1P2->BitBtnZerarP1P2ZerarTodos,
             FormZerarTodosP1P2->BitBtnFecharPeriodoZerarTodos, FormZerarDC->BitBtnZerar, FormZerarDC->SpeedButtonTodos})
        b->click();
    // Lets anything a click may have queued run before the checks that nothing happened.
    QCoreApplication::processEvents();
    // Any dialog would have failed the test.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    FormZerarUm->hide();
    FormZerarTodos->hide();
}

TEST_F(JanelasZerar, JanelasComSuasLegendas) {
    {
        // With model 243 and firmware 20 the single-device window shows all its groups, so their
        // captions are measured as well.
        auto a = teste::Atual();
        a->Modelo = 243;
        a->Firmware = 20;
    }
    const struct {
        QDialog* janela;
        const char* titulo;
    } janelas[] = {
        {FormZerarUm, "Zerar - Selecionar"},
        {FormZerarTodos, "Zerar - Todos"},
        {FormZerarumP1P2, "Zerar Selecionado do Período 1 e Período 2"},
        {FormZerarTodosP1P2, "Zerar Todos"},
        {FormZerarDC, "Zerar Energias, cargas e demandas DC"},
    };
    // Pictures are saved only when this environment variable names a folder; otherwise the test
    // just checks.
    const QString pasta = qEnvironmentVariable("XEL_CAPTURAS");
    for (const auto& j : janelas) {
        EXPECT_EQ(j.janela->windowTitle(), QString::fromUtf8(j.titulo));
        j.janela->show();
        // Check boxes are abstract buttons too, so this covers their captions as well as those of
        // hidden controls.
        for (const QAbstractButton* b : j.janela->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
        for (const QGroupBox* g : j.janela->findChildren<QGroupBox*>())
            EXPECT_FALSE(g->title().isEmpty()) << g->objectName().toStdString();
        // Every caption fits its control.
        for (const QAbstractButton* b : j.janela->findChildren<QAbstractButton*>()) {
            // Hidden controls are left out of the width check, since their layout may not have
            // given them a final size.
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
            }
        }
        if (!pasta.isEmpty())
            j.janela->grab().save(QDir(pasta).filePath(j.janela->objectName() + QStringLiteral(".png")));
        j.janela->hide();
    }
    EXPECT_EQ(FormZerarumP1P2->findChildren<QCheckBox*>().size(), 28);
    EXPECT_EQ(FormZerarTodosP1P2->findChildren<QCheckBox*>().size(), 28);
    EXPECT_EQ(FormZerarDC->findChildren<QCheckBox*>().size(), 30);
}

} // namespace
