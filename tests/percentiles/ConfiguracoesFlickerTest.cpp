// The flicker, full-scale and percentile settings windows end to end against the device
// simulator on loopback: what each reads when shown, what "Alterar" writes and in which order,
// its messages on each failure, the read-only level and one command at a time.
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "percentiles/ConfigPercentil.h"
#include "percentiles/Configflicker.h"
#include "percentiles/FormFundoescala.h"
#include "support/TimeoutsTeste.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <vector>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

// Two different unit ids, so the recorded requests show which one a window used: flicker and
// percentile settings go to 5, full scale goes to 6.
constexpr uint8_t kCadastro = 5;   // EnderecoCadastro
constexpr uint8_t kAtual = 6;      // EnderecoAtual
constexpr int kSerie = 7321;
const QString kSemComunicacao = QStringLiteral("Não foi possível comunicar com o medidor!");

// Text form of one request, so that a failed comparison can be read directly. "u5 f3:6x1" is unit
// 5, function 3, protocol address 6, one register. Protocol addresses count from zero: register
// 40007 shows as 6, 42201 as 2200 and coil 6 as 5.
QString Requisicao(const RequisicaoRegistrada& r) {
    return QStringLiteral("u%1 f%2:%3x%4").arg(r.unidade).arg(r.funcao).arg(r.endereco).arg(r.quantidade);
}
// Keeps the simulator's own order, so comparing two lists checks the sequence of requests as well
// as their content.
QStringList Requisicoes(const Simulador& sim) {
    QStringList l;
    for (const auto& r : sim.Requisicoes())
        l << Requisicao(r);
    return l;
}

// Each test calls Preparar for a simulated device, loads registers or a failure, queues the
// message it expects, then calls a window's click handler or show() directly. What the window did
// is read back from the simulator (requests, registers, coils), from dialogos_ (messages shown)
// and from its widgets. The windows live in global pointers that SetUp fills and TearDown empties,
// so they exist before the device does and read nothing until shown or clicked.
class Configuracoes : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormConfigFlicker = new TFormConfigFlicker();
        FormFundoDeEscala = new TFormFundoDeEscala();
        FormConfigPercentil = new TFormConfigPercentil();
    }
    void TearDown() override {
        // All three pointers must be non-null here, so a test that deletes a window has to put a
        // new one in its place at once. Every window is hidden before the first is deleted.
        for (QDialog* j : std::initializer_list<QDialog*>{FormConfigFlicker, FormFundoDeEscala, FormConfigPercentil})
            j->hide();
        // Deletion runs in reverse of creation, before the base fixture goes down, and each global
        // is reset so that it does not dangle until the next SetUp.
        delete FormConfigPercentil;
        FormConfigPercentil = nullptr;
        delete FormFundoDeEscala;
        FormFundoDeEscala = nullptr;
        delete FormConfigFlicker;
        FormConfigFlicker = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // One device answering at both unit ids; `observador` sees each request once applied.
    Simulador& Preparar(std::function<void(Simulador&, const RequisicaoRegistrada&)> observador = {}) {
        // The callback has to be handed over before the simulator it needs exists. This shared
        // cell starts null and is filled once Dispositivo has returned; until then requests go
        // unobserved. The callback holds its own share of the cell, so the cell outlives this
        // function, and the atomic allows the callback to run on another thread.
        auto alvo = std::make_shared<std::atomic<Simulador*>>(nullptr);
        Simulador& sim = Dispositivo(7, kCadastro, kSerie, 161, 2, 10, [alvo, observador](const RequisicaoRegistrada& r) {
            if (Simulador* s = alvo->load(); s && observador)
                observador(*s, r);
        });
        // The second unit id gets the same kSerie, so both ids stand for one device.
        sim.AdicionarUnidade(kAtual, kSerie);
        alvo->store(&sim);
        teste::Atual()->Modelo = 161;
        teste::Atual()->IP = sim.Endereco();
        // The two addresses of the current device must stay different, otherwise a window using
        // the wrong one would go unnoticed.
        teste::Atual()->EnderecoCadastro = kCadastro;
        teste::Atual()->Endereco = kAtual;
        return sim;
    }
};

// ---- Flicker settings ------------------------------------------------------------------------

TEST_F(Configuracoes, ConfigFlickerMostraOsValoresNominais) {
    Simulador& sim = Preparar();
    TFormConfigFlicker* j = FormConfigFlicker;
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Configuração do Flicker"));
    struct Caso {
        uint8_t alto;
        int antes;      // 0 none, 120 or 230 selected before the showing
        int depois;
    };
    // The choice comes from the high byte of 40007. With bit 1 clear (0x80, 0x00) the selection
    // stays as it was, even none. With bit 1 set, bit 7 picks the value: 0x82 gives 230 and 0x02
    // gives 120. 0x03 also gives 120 and replaces an earlier 230, so bit 0 plays no part.
    const Caso casos[] = {
        {0x82, 0, 230}, {0x02, 0, 120}, {0x80, 0, 0}, {0x00, 0, 0}, {0x80, 120, 120}, {0x00, 230, 230}, {0x03, 230, 120},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alto);
        // A checked radio button in an exclusive group cannot be unchecked with setChecked(false),
        // so the cases that start with nothing selected need a new window.
        delete FormConfigFlicker;
        j = FormConfigFlicker = new TFormConfigFlicker();
        if (c.antes)
            (c.antes == 120 ? j->RadioButton120_60 : j->RadioButton230_60)->setChecked(true);
        // 0x82 becomes 0x825A. The low byte is filler that must not influence the choice.
        sim.DefinirHolding(kCadastro, 40007, uint16_t(c.alto << 8 | 0x5A));
        sim.LimparRequisicoes();
        j->show();
        EXPECT_EQ(Requisicoes(sim), QStringList{QStringLiteral("u5 f3:6x1")});
        EXPECT_EQ(j->RadioButton120_60->isChecked(), c.depois == 120);
        EXPECT_EQ(j->RadioButton230_60->isChecked(), c.depois == 230);
        j->hide();
    }
    // A failed read is silent and touches nothing.
    sim.DefinirFalha(Falha::Excecao, 2);
    j->show();
    // The last case left 120 selected, so finding it still selected shows that the refused read
    // changed nothing.
    EXPECT_TRUE(j->RadioButton120_60->isChecked());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    sim.LimparFalha();
}

TEST_F(Configuracoes, ConfigFlickerAlterar) {
    struct Caso {
        const char* nome;
        int escolha;              // 120, 230 or 0 (none selected)
        uint16_t registro;        // 40007 before
        Falha falha;
        // Limits the failure to one function code, which decides the step that breaks: 3 the read,
        // 16 the register write, 5 the coil.
        uint8_t funcaoFalha;
        QStringList esperadas;    // requests after the read
        uint16_t gravado;         // 40007 afterwards
        QString mensagem;
        QString titulo;
        plataforma::Icone icone;
    };
    const QString sucesso = QStringLiteral("Configurações Alteradas com Sucesso!");
    const QString semReinicio = QStringLiteral("Falha na comunicação!\n\nDispositivo não foi reiniciado.");
    const QStringList escritaECoil{QStringLiteral("u5 f16:6x1"), QStringLiteral("u5 f5:5x0")};
    // "Alterar" changes bits 7 and 1 of the high byte and keeps the rest. 120 on 0x8533: 0x85
    // loses bit 7 and gains bit 1, giving 0x07, so 0x0733 is stored. 230 on 0x0444: 0x04 gains
    // both bits, giving 0x8644. With nothing selected the register is written back unchanged and
    // the coil still follows. When the coil is refused the register has already been stored:
    // 0x8000 has become 0x0200.
    const Caso casos[] = {
        {"120 com 0x85", 120, 0x8533, Falha::Nenhuma, 0, escritaECoil, 0x0733, sucesso, "Aviso", plataforma::Icone::Informacao},
        {"230 com 0x04", 230, 0x0444, Falha::Nenhuma, 0, escritaECoil, 0x8644, sucesso, "Aviso", plataforma::Icone::Informacao},
        {"nenhum", 0, 0x1122, Falha::Nenhuma, 0, escritaECoil, 0x1122, sucesso, "Aviso", plataforma::Icone::Informacao},
        {"leitura falha", 230, 0x0000, Falha::Excecao, 3, {}, 0x0000, QStringLiteral("Erro ao Configurar Flicker!"), "Aviso",
         plataforma::Icone::Informacao},
        {"escrita falha", 230, 0x0000, Falha::Excecao, 16, {QStringLiteral("u5 f16:6x1")}, 0x0000,
         QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"), "Erro", plataforma::Icone::Erro},
        {"coil falha", 120, 0x8000, Falha::Excecao, 5, escritaECoil, 0x0200, semReinicio, "Atenção", plataforma::Icone::Erro},
    };
    Simulador& sim = Preparar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        delete FormConfigFlicker;
        FormConfigFlicker = new TFormConfigFlicker();
        if (c.escolha)
            (c.escolha == 120 ? FormConfigFlicker->RadioButton120_60 : FormConfigFlicker->RadioButton230_60)->setChecked(true);
        sim.DefinirHolding(kCadastro, 40007, c.registro);
        // Cleared for each case, so that a coil found set afterwards was set by this case.
        sim.DefinirCoil(kCadastro, 6, false);
        // Exception code 2 is Modbus "illegal data address", which the windows report as -4.
        if (c.falha != Falha::Nenhuma)
            sim.DefinirFalha(c.falha, 2, -1, c.funcaoFalha);
        sim.LimparRequisicoes();
        // Queued before the click because the message comes up while the handler is still running.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagem);
        FormConfigFlicker->ButtonAlterarClick();
        QStringList depoisDaLeitura = Requisicoes(sim);
        ASSERT_FALSE(depoisDaLeitura.isEmpty());
        EXPECT_EQ(depoisDaLeitura.first(), QStringLiteral("u5 f3:6x1"));
        depoisDaLeitura.removeAll(QStringLiteral("u5 f3:6x1"));   // retries of a refused read
        // A refused write may be repeated too. Dropping duplicates keeps the first of each
        // request, so the order of the steps is checked but not the number of attempts.
        depoisDaLeitura.removeDuplicates();
        EXPECT_EQ(depoisDaLeitura, c.esperadas);
        EXPECT_EQ(sim.Holding(kCadastro, 40007), c.gravado);
        // Two expected requests mean that the coil was asked for. It was also asked for in "coil
        // falha", where the device refused it, hence the second condition.
        EXPECT_EQ(sim.Coil(kCadastro, 6), c.esperadas.size() == 2 && c.falha == Falha::Nenhuma);
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, c.titulo);
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, c.icone);
        EXPECT_EQ(dialogos_.Mostrados()[0].texto, c.mensagem);
        sim.LimparFalha();
        LimparEntreCasos({&sim});
    }
}

// ---- Full scale -------------------------------------------------------------------------------

TEST_F(Configuracoes, FundoDeEscalaLeAoMostrar) {
    Simulador& sim = Preparar();
    TFormFundoDeEscala* j = FormFundoDeEscala;
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Fundo De Escala"));
    // No answer: the -2 message, the edits stay empty.
    sim.DefinirFalha(Falha::Silencio);
    teste::TimeoutsCurtos();   // silent on purpose; replies are expected again below
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kSemComunicacao);
    j->show();
    j->hide();
    // The window was shown without a successful read, so none of the four edits may hold a number.
    for (QLineEdit* e : {j->EditTensaoff, j->EditTensaofn, j->EditCorrente, j->EditPotencias})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    sim.LimparFalha();
    teste::TimeoutsNominais();

    LimparEntreCasos({&sim});
    // Four floats, two registers each, least significant byte first: current, F-F voltage, power,
    // F-N voltage. 380.0f is 0x43BE0000, sent as 00 00 BE 43, so its registers are 0x0000 and
    // 0xBE43. The power is held in watts: 00 40 1C 46 is 10000.0f.
    const uint16_t valores[] = {0x0000, 0xA040, 0x0000, 0xBE43, 0x0040, 0x1C46, 0x0000, 0x5C43};
    for (int i = 0; i < 8; ++i)
        sim.DefinirHolding(kAtual, 40061 + i, valores[i]);
    j->show();
    // All eight registers, 40061 to 40068, come in a single request.
    EXPECT_EQ(Requisicoes(sim), QStringList{QStringLiteral("u6 f3:60x8")});
    EXPECT_EQ(j->EditCorrente->text(), QStringLiteral("5,00"));
    EXPECT_EQ(j->EditTensaoff->text(), QStringLiteral("380,00"));
    // 10000 W in the device is shown as 10,00 because the field is in kW.
    EXPECT_EQ(j->EditPotencias->text(), QStringLiteral("10,00"));
    EXPECT_EQ(j->EditTensaofn->text(), QStringLiteral("220,00"));
    j->hide();
    {
        // The decimal separator follows the locale in force at the time of the read, so the same
        // registers now give a point.
        teste::LocaleFixo c(QLocale::c());
        j->ButtonLerClick();
        EXPECT_EQ(j->EditTensaoff->text(), QStringLiteral("380.00"));
    }
    // A failing "Ler" keeps the texts.
    sim.DefinirFalha(Falha::Excecao, 2);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"));
    j->ButtonLerClick();
    EXPECT_EQ(j->EditTensaoff->text(), QStringLiteral("380.00"));
    sim.LimparFalha();
}

TEST_F(Configuracoes, FundoDeEscalaAlterar) {
    enum Desvio { Nenhum, Corrente, TensaoFN };
    Desvio desvio = Nenhum;
    // Captures desvio by reference, so each assignment below changes how the device behaves from
    // then on. The deviation is applied after the second block write (address 64), which comes
    // before the read-back.
    Simulador& sim = Preparar([&desvio](Simulador& s, const RequisicaoRegistrada& r) {
        // A device that stores something other than what was written.
        if (r.funcao == 16 && r.endereco == 64 && desvio == TensaoFN)
            s.DefinirHolding(kAtual, 40068, 0x5D43);
        // 00 00 A1 40 is 5.03125, a little off the 5 that was written.
        if (r.funcao == 16 && r.endereco == 64 && desvio == Corrente)
            s.DefinirHolding(kAtual, 40062, 0xA140);
    });
    TFormFundoDeEscala* j = FormFundoDeEscala;
    // The argument order is F-F, F-N, current, power, which differs from the register order.
    const auto preencher = [j](const char* ff, const char* fn, const char* i, const char* p) {
        j->EditTensaoff->setText(QString::fromUtf8(ff));
        j->EditTensaofn->setText(QString::fromUtf8(fn));
        j->EditCorrente->setText(QString::fromUtf8(i));
        j->EditPotencias->setText(QString::fromUtf8(p));
    };
    const auto holding = [&sim] {
        QList<uint16_t> l;
        for (int r = 40061; r <= 40068; ++r)
            l << sim.Holding(kAtual, r);
        return l;
    };
    const QList<uint16_t> zeros(8, 0);
    // The registers that 380 V, 220 V, 5 A and 10 kW must produce, with the power already
    // converted to 10000 W.
    const QList<uint16_t> programado{0x0000, 0xA040, 0x0000, 0xBE43, 0x0040, 0x1C46, 0x0000, 0x5C43};

    // An empty current: F-F and F-N rewritten, nothing sent.
    preencher("380", "220,5", "", "10");
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Verifique os Valores!"));
    j->Button1Click();
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
    // The fields are checked and reformatted in the order F-F, F-N, current, power. The empty
    // current stops the pass, which is why the power below still reads "10" and not "10,00".
    EXPECT_EQ(j->EditTensaoff->text(), QStringLiteral("380,00"));
    EXPECT_EQ(j->EditTensaofn->text(), QStringLiteral("220,50"));
    EXPECT_EQ(j->EditPotencias->text(), QStringLiteral("10"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // Neither is a text that is no finite number.
    for (const char* texto : {"abc", "inf", "nan", "1e39"}) {
        LimparEntreCasos({&sim});
        // "1e39" is a valid double but lies beyond the float32 range of about 3.4e38, so it has to
        // be refused like "inf".
        preencher("380", "220", texto, "10");
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Verifique os Valores!"));
        j->Button1Click();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0) << texto;
    }

    // The read-back differs in the current: -8, no coil.
    LimparEntreCasos({&sim});
    desvio = Corrente;
    preencher("380", "220", "5", "10");
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -8: ERROR_PROGRAMMING!"));
    j->Button1Click();
    // The eight registers go out as two writes of four, then six are read back: 40061 to 40066,
    // which hold current, F-F and power. The F-N voltage in 40067 and 40068 is not compared.
    EXPECT_EQ(Requisicoes(sim), (QStringList{QStringLiteral("u6 f16:60x4"), QStringLiteral("u6 f16:64x4"),
                                             QStringLiteral("u6 f3:60x6")}));
    EXPECT_FALSE(sim.Coil(kAtual, 6));
    // The kW field keeps the kW value: a second "Alterar" programs the same power.
    EXPECT_EQ(j->EditPotencias->text(), QStringLiteral("10,00"));

    // A phase voltage stored differently still passes; success closes the window.
    LimparEntreCasos({&sim});
    desvio = TensaoFN;
    // Reset so that the 1 expected further down was set during this pass.
    EstadoLeitura = 0;
    j->show();   // reads what the device holds now
    preencher("380", "220", "5", "10");
    // Drops the read made by show(), leaving just the requests of "Alterar".
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    j->Button1Click();
    EXPECT_EQ(Requisicoes(sim), (QStringList{QStringLiteral("u6 f16:60x4"), QStringLiteral("u6 f16:64x4"),
                                             QStringLiteral("u6 f3:60x6"), QStringLiteral("u6 f5:5x0")}));
    QList<uint16_t> esperado = programado;
    // Index 7 is register 40068, where the device kept 221 V in place of 220 V. The read-back
    // stops at 40066, so the change still counts as a success.
    esperado[7] = 0x5D43;
    EXPECT_EQ(holding(), esperado);
    EXPECT_TRUE(sim.Coil(kAtual, 6));
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
    EXPECT_EQ(EstadoLeitura, 1);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(j->EditPotencias->text(), QStringLiteral("10,00"));

    // A point locale: "220,5" becomes 220.5 and is sent as such.
    LimparEntreCasos({&sim});
    desvio = Nenhum;
    teste::LocaleFixo ponto(QLocale::c());
    preencher("220,5", "220", "5", "10");
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    j->Button1Click();
    EXPECT_EQ(j->EditTensaoff->text(), QStringLiteral("220.50"));
    EXPECT_EQ(sim.Holding(kAtual, 40063), 0x0080);   // 220.5f: 00 80 5C 43, least significant first
    EXPECT_EQ(sim.Holding(kAtual, 40064), 0x5C43);

    // A failing write stops at once.
    LimparEntreCasos({&sim});
    // Clears what the earlier passes stored; otherwise the second half would look written even
    // though its write fails.
    for (int r = 40061; r <= 40068; ++r)
        sim.DefinirHolding(kAtual, r, 0);
    // 40065 is where the second block starts, so the first write succeeds and the second is
    // refused.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 40065);
    preencher("380", "220", "5", "10");
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -4: ILEGAL_DATA_ADDRESS!"));
    j->Button1Click();
    QList<uint16_t> meio = zeros;
    // Current and F-F voltage are stored and the other four registers stay zero: a failure halfway
    // does not undo the first block.
    for (int i = 0; i < 4; ++i)
        meio[i] = programado[i];
    EXPECT_EQ(holding(), meio);
    EXPECT_FALSE(Requisicoes(sim).contains(QStringLiteral("u6 f3:60x6")));
    sim.LimparFalha();
}

// ---- Percentile settings ----------------------------------------------------------------------

TEST_F(Configuracoes, ConfigPercentilLeAEscolha) {
    Simulador& sim = Preparar();
    TFormConfigPercentil* j = FormConfigPercentil;
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Configurar Percentil"));
    // No item is selected until a read succeeds.
    EXPECT_EQ(j->ComboAgre->currentIndex(), -1);
    struct Caso {
        uint16_t agre, pst;
        QString textoAgre, textoPst;
    };
    // The high byte is the item index, counted from P95: 0x0300 is index 3, P98. An index above 4
    // falls back to P95, as with 0x0500 and 0xFFFF. The low byte is ignored, so 0x0001 and 0x0080
    // are index 0.
    const Caso casos[] = {
        {0x0300, 0x0100, "P98", "P96"}, {0x0000, 0x0400, "P95", "P99"}, {0x0500, 0x0200, "P95", "P97"},
        {0x0001, 0x0300, "P95", "P98"}, {0x0080, 0xFFFF, "P95", "P95"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.agre);
        sim.DefinirHolding(kCadastro, 42201, c.agre);
        sim.DefinirHolding(kCadastro, 42202, c.pst);
        sim.LimparRequisicoes();
        j->Button1Click();
        EXPECT_EQ(Requisicoes(sim), QStringList{QStringLiteral("u5 f3:2200x2")});
        EXPECT_EQ(j->ComboAgre->currentText(), c.textoAgre);
        EXPECT_EQ(j->ComboPST->currentText(), c.textoPst);
    }
    // A failed read is silent and keeps the choices.
    sim.DefinirFalha(Falha::Excecao, 2);
    j->show();
    EXPECT_EQ(j->ComboAgre->currentText(), QStringLiteral("P95"));
    EXPECT_EQ(j->ComboPST->currentText(), QStringLiteral("P95"));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    sim.LimparFalha();
}

TEST_F(Configuracoes, ConfigPercentilAlterarSegueORegistroDoDispositivo) {
    struct Caso {
        const char* nome;
        int modeloRegistro;        // stDisp[EnderecoCadastro].Modelo
        bool pst;
        // Expected x of the aggregation group: 8 beside the PST group, 72 when it stands alone.
        int esquerda;
        QByteArray dados;          // data bytes of the one function-16 request
    };
    // Model 161 in the device record gives both choices; 160 and an empty record give the
    // aggregation alone. Index 4 is sent as 04 00 and index 1 as 01 00. The explicit lengths are
    // needed because a QByteArray built from a plain literal would end at the first zero byte.
    const Caso casos[] = {
        {"161: duas escolhas", 161, true, 8, QByteArray("\x04\x00\x01\x00", 4)},
        {"160: só agregações", 160, false, 72, QByteArray("\x04\x00", 2)},
        {"registro nunca gravado", 0, false, 72, QByteArray("\x04\x00", 2)},
    };
    Simulador& sim = Preparar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        stDisp[kCadastro] = {};
        stDisp[kCadastro].Modelo = c.modeloRegistro;
        teste::Atual()->Modelo = 161;   // the current model does not decide
        sim.DefinirHolding(kCadastro, 42201, 0x0000);
        // Starts at zero so that the cases without PST can show that 42202 was left untouched.
        sim.DefinirHolding(kCadastro, 42202, 0x0000);
        FormConfigPercentil->show();
        EXPECT_EQ(EscreverPST, c.pst);
        EXPECT_EQ(FormConfigPercentil->GroupBoxPST->isVisible(), c.pst);
        EXPECT_EQ(FormConfigPercentil->GroupBoxAgre->x(), c.esquerda);
        // Chosen after show(), because showing reads the registers and would replace the choice
        // with index 0.
        FormConfigPercentil->ComboAgre->setCurrentIndex(4);
        FormConfigPercentil->ComboPST->setCurrentIndex(1);
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alterações Realizadas com Sucesso!"));
        FormConfigPercentil->ButtonAlterarClick();
        ASSERT_EQ(sim.Requisicoes().size(), 1);
        const RequisicaoRegistrada r = sim.Requisicoes()[0];
        EXPECT_EQ(Requisicao(r), QStringLiteral("u5 f16:2200x%1").arg(c.dados.size() / 2));
        // Skips the Modbus TCP header (7 bytes), the function (1), the address (2), the register
        // count (2) and the byte count (1), 13 in all, which leaves the register data.
        EXPECT_EQ(r.bytes.mid(13), c.dados);
        EXPECT_EQ(sim.Holding(kCadastro, 42201), 0x0400);
        EXPECT_EQ(sim.Holding(kCadastro, 42202), c.pst ? 0x0100 : 0x0000);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Nenhum);
        FormConfigPercentil->hide();
        LimparEntreCasos({&sim});
    }

    // A refused write: the request's error, the cursor back to normal, one attempt only.
    sim.DefinirFalha(Falha::Excecao, 3, -1, 16);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -5: ILEGAL_DATA_VALUE!"));
    // Switched on beforehand, so that finding it off afterwards shows that the handler restores
    // the cursor on failure too.
    dialogos_.CursorEspera(true);
    FormConfigPercentil->ButtonAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 1);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    sim.LimparFalha();
}

TEST_F(Configuracoes, ConfigPercentilSemEscolhaNaoEnviaNada) {
    Simulador& sim = Preparar();
    stDisp[kCadastro].Modelo = 161;
    // The first read fails: no item is selected in either combo.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    FormConfigPercentil->show();
    sim.LimparFalha();
    struct Caso {
        int agre, pst;
        QString textoPst;   // typed into the PST combo ("" = left as the index gives it)
    };
    // With both groups visible, one missing choice is enough to refuse. In the last case both
    // indexes are valid, but the typed "P100" is not in the list: setEditText leaves the index at
    // 2, so the text has to be checked as well.
    const Caso casos[] = {{-1, -1, {}}, {2, -1, {}}, {-1, 2, {}}, {2, 2, QStringLiteral("P100")}};
    for (const Caso& c : casos) {
        FormConfigPercentil->ComboAgre->setCurrentIndex(c.agre);
        FormConfigPercentil->ComboPST->setCurrentIndex(c.pst);
        if (!c.textoPst.isEmpty())
            FormConfigPercentil->ComboPST->setEditText(c.textoPst);
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Verifique os Valores!"));
        FormConfigPercentil->ButtonAlterarClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        // Messages pile up over these cases because nothing clears them in between, so the newest
        // one is the one to check.
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(dialogos_.Mostrados().last().icone, plataforma::Icone::Aviso);
    }
    // With the PST group hidden only the aggregation choice counts.
    stDisp[kCadastro].Modelo = 160;
    // The layout is decided on showing, and show() on a window that is already visible would not
    // trigger it again.
    FormConfigPercentil->hide();
    FormConfigPercentil->show();
    FormConfigPercentil->ComboAgre->setCurrentIndex(3);
    FormConfigPercentil->ComboPST->setCurrentIndex(-1);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alterações Realizadas com Sucesso!"));
    FormConfigPercentil->ButtonAlterarClick();
    EXPECT_EQ(Requisicoes(sim), QStringList{QStringLiteral("u5 f16:2200x1")});
    EXPECT_EQ(sim.Holding(kCadastro, 42201), 0x0300);
}

// ---- Common rules -----------------------------------------------------------------------------

TEST_F(Configuracoes, NivelRestritoNaoAlteraNada) {
    Simulador& sim = Preparar();
    stDisp[kCadastro].Modelo = 161;
    sim.DefinirHolding(kCadastro, 40007, 0x0200);
    // Set before the windows are shown, since the buttons are expected to be off as soon as they
    // appear.
    AcessoRestrito = 1;
    FormConfigFlicker->show();
    FormFundoDeEscala->show();
    FormConfigPercentil->show();
    EXPECT_FALSE(FormConfigFlicker->ButtonAlterar->isEnabled());
    EXPECT_FALSE(FormFundoDeEscala->Button1->isEnabled());
    EXPECT_FALSE(FormConfigPercentil->ButtonAlterar->isEnabled());
    // The restriction covers writing; the two read buttons stay available.
    EXPECT_TRUE(FormFundoDeEscala->ButtonLer->isEnabled());
    EXPECT_TRUE(FormConfigPercentil->Button1->isEnabled());
    // These choices differ from what the device holds, so a write that got through would be
    // visible: 230 would turn 0x0200 into 0x8200.
    FormConfigFlicker->RadioButton230_60->setChecked(true);
    FormFundoDeEscala->EditCorrente->setText(QStringLiteral("7"));
    FormConfigPercentil->ComboAgre->setCurrentIndex(4);
    sim.LimparRequisicoes();
    // Calling the handlers directly bypasses the disabled buttons, so each handler has to refuse
    // by itself, and without a message.
    FormConfigFlicker->ButtonAlterarClick();
    FormFundoDeEscala->Button1Click();
    FormConfigPercentil->ButtonAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(sim.Holding(kCadastro, 40007), 0x0200);
    EXPECT_FALSE(sim.Coil(kCadastro, 6));
    EXPECT_FALSE(sim.Coil(kAtual, 6));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(Configuracoes, UmComandoPorVez) {
    Simulador& sim = Preparar();
    stDisp[kCadastro].Modelo = 161;
    // Counts the checks that really ran. Without it, a reply that was never held would let the
    // test pass with nothing checked.
    int conferidos = 0;
    // While a reply is held, each window's buttons are off and a second command sends nothing.
    const auto conferir = [&](std::function<void()> segundo, std::vector<QPushButton*> botoes) {
        // Runs while the first command is still waiting for its reply. It tries the second
        // command, compares the request count, and then releases the reply so that the first
        // command can finish.
        return [&sim, &conferidos, segundo, botoes] {
            for (QPushButton* b : botoes)
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            const int antes = sim.QuantidadeRequisicoes();
            segundo();
            EXPECT_EQ(sim.QuantidadeRequisicoes(), antes);
            ++conferidos;
            sim.LiberarRetida();
        };
    };
    TFormFundoDeEscala* fe = FormFundoDeEscala;
    fe->EditTensaoff->setText(QStringLiteral("380"));
    fe->EditTensaofn->setText(QStringLiteral("220"));
    fe->EditCorrente->setText(QStringLiteral("5"));
    fe->EditPotencias->setText(QStringLiteral("10"));
    // Holds the reply to the first block write, so "Alterar" is caught before its second write and
    // its read-back.
    sim.DefinirFalha(Falha::Reter, 0, 1, 16);
    // Registered before the click because Button1Click does not return until the held reply has
    // been released.
    teste::QuandoRetida(sim, conferir([fe] { fe->Button1Click(); fe->ButtonLerClick(); }, {fe->Button1, fe->ButtonLer}));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    fe->Button1Click();
    EXPECT_EQ(conferidos, 1);
    EXPECT_TRUE(fe->Button1->isEnabled());

    TFormConfigFlicker* cf = FormConfigFlicker;
    // Holds the coil, the last step, so the window must stay blocked through the whole sequence
    // and not just for the first request.
    sim.DefinirFalha(Falha::Reter, 0, 1, 5);
    teste::QuandoRetida(sim, conferir([cf] { cf->ButtonAlterarClick(); }, {cf->ButtonAlterar}));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Configurações Alteradas com Sucesso!"));
    cf->ButtonAlterarClick();
    EXPECT_EQ(conferidos, 2);
    EXPECT_TRUE(cf->ButtonAlterar->isEnabled());

    TFormConfigPercentil* cp = FormConfigPercentil;
    // Here the command in progress is the read that show() starts, so reading blocks "Alterar" as
    // well.
    sim.DefinirFalha(Falha::Reter, 0, 1, 3);
    teste::QuandoRetida(sim, conferir([cp] { cp->ButtonAlterarClick(); cp->Button1Click(); },
                                      {cp->ButtonAlterar, cp->Button1}));
    cp->show();
    EXPECT_EQ(conferidos, 3);
    EXPECT_TRUE(cp->ButtonAlterar->isEnabled());
    sim.LimparFalha();
}

} // namespace
