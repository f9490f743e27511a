// The later blocks of the classic pass against the device simulator on loopback: digital
// inputs and outputs with their requests, the status words, the start counter, the partial
// consumption, the two-decimal THD flag, the inputs/outputs tab set-up and the grouping feed.
#include "reading/LacoLeituraTeste.h"

#include "core/Password.h"
#include "grouping/LeitoresAgrupAgreg.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "reading/BlocosLeitura.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include "support/DispositivoTeste.h"

namespace {

using teste::Falha;
using teste::Simulador;

QStringList Itens(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Coil writes (function 5) of the log, by 1-based coil number.
QList<int> Coils(const Simulador& sim) {
    // Repeated writes of one coil appear as repeated numbers, so a list with a single element also
    // proves that nothing was retried.
    QList<int> r;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 5)
            r << q.endereco + 1;
    return r;
}

class BlocosLeitura : public LacoClassico {
protected:
    // AcessoRestrito is global; it goes back to the normal login so that a restricted case does
    // not affect the next test.
    void TearDown() override {
        AcessoRestrito = 0;
        LacoClassico::TearDown();
    }
    // A model-146 device with three inputs on its inputs/outputs tab.
    Simulador& TresEntradas() {
        // Version 19 matters: with it 146 shows the EDP3 group, while with 255 the group is
        // hidden.
        Simulador& sim = Preparar(146, 19, 10, 0);
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEntradasSaidas);
        // Confirms that the page really became current, because setCurrentWidget does nothing for
        // a widget that is not a page of the tab control.
        EXPECT_EQ(FormPomekLer->PageControl1->currentWidget(), FormPomekLer->TabSheetEntradasSaidas);
        sim.DefinirDiscreta(kUnidade, 10001, true);    // EDP1
        sim.DefinirDiscreta(kUnidade, 10005, true);    // EDP3
        // Each float takes two registers, so the three counters lie at 30095, 30097 and 30099.
        sim.DefinirInputBytes(kUnidade, 30095, Floats({12.0f, 0.5f, 3.0f}));
        return sim;
    }
};

TEST_F(BlocosLeitura, EntradasSaidasContadoresEPedidos) {
    // The counter texts use the decimal separator of the locale; "0.5" below needs the C locale.
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = TresEntradas();
    TFormPomekLer* j = FormPomekLer;
    // Stands in for the reset button: the reading loop picks the request up, writes coil 22 and
    // sets the field back to 0.
    PedidosTelaLeitura.ZerarEDP2 = 1;
    Rodar(sim, 30);
    EXPECT_EQ(j->EditEDP1Estado->text(), QStringLiteral("LIGADA"));
    EXPECT_EQ(j->EditEDP2Estado->text(), QStringLiteral("DESLIGADA"));
    EXPECT_EQ(j->EditSD1Estado->text(), QStringLiteral("DESLIGADA"));
    EXPECT_EQ(j->EditEDP3Estado->text(), QStringLiteral("LIGADA"));
    EXPECT_EQ(j->EditEDP1Cont->text(), QStringLiteral("12"));
    EXPECT_EQ(j->EditEDP2Cont->text(), QStringLiteral("0.5"));
    EXPECT_EQ(j->EditEDP3Cont->text(), QStringLiteral("3"));
    // The counter reset is written once, over many passes.
    EXPECT_EQ(Coils(sim), QList<int>{22});
    EXPECT_EQ(PedidosTelaLeitura.ZerarEDP2, 0);
    // Five inputs asked from 10001 on this model.
    bool discretas = false;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 2) {
            discretas = true;
            EXPECT_EQ(q.endereco, 0);
            // Starting at offset 0, five inputs reach 10005, where the state of EDP3 is.
            EXPECT_EQ(q.quantidade, 5);
        }
    // Without this check the loop above would also pass if no state read had been made at all.
    EXPECT_TRUE(discretas);

    // A failing state read puts the error text into the four state fields.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 2);
    // Counters come from a different function code than the states, so the fault set above for
    // function 2 concerns the four state fields.
    Rodar(sim, 12);
    for (QLineEdit* e : {j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado})
        EXPECT_EQ(e->text(), QStringLiteral("ERRO: %1").arg(kExcecaoEnderecoIlegal)) << e->objectName().toStdString();
}

TEST_F(BlocosLeitura, FalhaDaSaidaUmAvisaUmaVezSemRepetir) {
    Simulador& sim = TresEntradas();
    TFormPomekLer* j = FormPomekLer;
    // The fault is tied to function 5 at coil 31, so state reads still work and later passes can
    // refresh the screen.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 5, 31);
    PedidosTelaLeitura.LigarSD1 = 1;
    // The beep counter is compared as a difference, so beeps before this point do not count.
    const int bipsAntes = dialogos_.Bips();
    // The answer has to be queued before the loop runs, since the box opens while Rodar is still
    // working.
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    // Enough requests for several passes after the failed write.
    Rodar(sim, 40);
    // One box over 40 requests shows that the failed request is not taken up again. ASSERT
    // protects the call to first() below, which needs a non-empty list.
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    const auto& caixa = dialogos_.Mostrados().first();
    EXPECT_EQ(caixa.titulo, QStringLiteral("Erro"));
    // The write reports kSemResposta although the simulator answers with an exception; a state
    // read in the same situation reports the exception itself.
    EXPECT_EQ(caixa.texto,
              QStringLiteral("Erro: %1 ao tentar ligar a saída digital-1").arg(kSemResposta));
    EXPECT_EQ(dialogos_.Bips() - bipsAntes, 1);
    // The output keeps the state the device reports; the request is gone.
    EXPECT_EQ(j->EditSD1Estado->text(), QStringLiteral("DESLIGADA"));
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 0);
    const QList<int> coils = Coils(sim);
    ASSERT_FALSE(coils.isEmpty());
    // Retries make the number of writes variable, so this checks that every one of them went to
    // coil 31.
    EXPECT_EQ(coils.count(31), coils.size());
    // Every write of coil 31 is the wrapper's one request (its retries), all before the box:
    // the passes after it write nothing.
    int ultimaCoil = -1, ultimoPedido = 0;
    const auto log = sim.Requisicoes();
    for (int i = 0; i < log.size(); ++i)
        if (log[i].funcao == 5)
            ultimaCoil = i;
    // Counts the state reads made after the last coil write. At least one is needed: it proves
    // that the loop went on and had the chance to write again.
    for (int i = ultimaCoil + 1; i < log.size(); ++i)
        ultimoPedido += log[i].funcao == 2;
    EXPECT_GE(ultimoPedido, 1) << "no pass after the failed write";
}

// The read-only login resets nothing: a pending reset is dropped and the reset buttons are
// greyed. The output buttons are not affected by the login: SD1 "Ligar" writes its coil.
TEST_F(BlocosLeitura, AcessoRestritoDescartaZerarEApagaSeusBotoesMasAcionaSaidas) {
    Simulador& sim = TresEntradas();
    TFormPomekLer* j = FormPomekLer;
    // Set before the loop runs, because the state of the buttons is decided when reading is
    // switched on.
    AcessoRestrito = 1;
    PedidosTelaLeitura.ZerarEDP1 = 1;
    Rodar(sim, 20);
    EXPECT_TRUE(Coils(sim).isEmpty());
    EXPECT_EQ(PedidosTelaLeitura.ZerarEDP1, 0);
    // The element type is spelled out because the buttons may be of different classes, and a
    // braced list cannot deduce a common pointer type from them.
    for (QWidget* w : std::initializer_list<QWidget*>{j->ButtonEDP1Reset, j->ButtonEDP3Reset, j->sbZerarParciais,
                                                      j->SpeedButtonZerarHorimetro})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{j->ButtonSD1Ligar, j->ButtonSD1Desligar})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The click just records the request; the coil is written by the loop in the following Rodar.
    j->ButtonSD1Ligar->click();
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 1);
    Rodar(sim, 20);
    EXPECT_EQ(Coils(sim), QList<int>{31});
    EXPECT_TRUE(sim.Coil(kUnidade, 31));
    EXPECT_EQ(PedidosTelaLeitura.LigarSD1, 0);
    // The normal login gets the resets back at the next switch-on.
    AcessoRestrito = 0;
    Rodar(sim, 3);
    EXPECT_TRUE(j->ButtonSD1Ligar->isEnabled());
    EXPECT_TRUE(j->ButtonEDP1Reset->isEnabled());
}

TEST(StatusLeitura, BitsETextos) {
    // ListaBitsStatus writes the value of each set bit in ascending order from index 0 and leaves
    // zeros behind them: 0xA1 = 1 + 32 + 128.
    int32_t codigos[15] = {};
    ListaBitsStatus(0xA1, codigos);
    EXPECT_EQ(codigos[0], 1);
    EXPECT_EQ(codigos[1], 32);
    EXPECT_EQ(codigos[2], 128);
    EXPECT_EQ(codigos[3], 0);
    // The 7 is a leftover from an earlier use; with no bit set the function still has to overwrite
    // it with 0.
    int32_t zero[15] = {7};
    ListaBitsStatus(0, zero);
    EXPECT_EQ(zero[0], 0);
    // Nine set bits show that bits above the first byte count too: the ninth is 256, at index 8.
    int32_t nove[15] = {};
    ListaBitsStatus(0x1FF, nove);
    EXPECT_EQ(nove[8], 256);

    struct Caso {
        int modelo, versao, firmware;
        TextoStatus funcao;
        int grupo, codigo;
        const char* texto;
    };
    // The same group and code change meaning with model, version and firmware: group 1 code 32 on
    // 242 is the battery from firmware 50 and the internal memory at 49. On 176, group 1 code 4
    // changes between versions 88 and 89. Code 64 of group 2 even contains a tab in its text on
    // 176 with version 1.
    const Caso casos[] = {
        {244, 255, 10, TextoStatusMedidor, 2, 64, "(064) - Erro no módulo Wifi"},
        {176, 1, 10, TextoStatusMedidor, 2, 64, "(064) - Erro no módulo \tEthernet"},
        {176, 89, 10, TextoStatusMedidor, 1, 4, "(004) - RTC - Bateria fraca"},
        {176, 88, 10, TextoStatusMedidor, 1, 4, "(004) - Overflow do Pulso de Energia"},
        {242, 255, 50, TextoStatusMedidor, 1, 32, "(032) - RTC - Bateria fraca"},
        {242, 255, 49, TextoStatusMedidor, 1, 32, "(032) - Erro memória interna"},
        {243, 255, 1, TextoStatusMedidor, 1, 64, "(064) - RTC - Erro de sincronia"},
        {146, 255, 1, TextoStatusMedidor, 1, 64, "(064) - Bateria fraca"},
        {243, 255, 1, TextoStatusMedidor, 2, 2, "(002) - Config. inc. Mód. comunicação"},
        {160, 255, 1, TextoStatusMedidor, 2, 2, "(002) - Fora da faixa de freqüência"},
        {176, 255, 88, TextoStatusMedidor, 2, 16, "(016) - Sistema Reiniciado com Fast Reset"},
        {245, 255, 14, TextoStatusMedidor, 2, 16, "(016) - Alarme de curva de carga ativado"},
        {245, 255, 13, TextoStatusMedidor, 2, 16, "(016) - Conexão Incorreta dos TC's"},
        {146, 255, 1, TextoStatusMedidor, 3, 1, "Tipo indefinido!"},
        {176, 255, 64, TextoStatusModulo, 1, 64, "(064) - Sem internet"},
        {176, 255, 64, TextoStatusModulo, 2, 8, "(008) - IP da rede Wi-Fi é inválido"},
        {176, 255, 64, TextoStatusModulo, 2, 16, "antes"},   // no line: the text stays
        {176, 255, 81, TextoStatusLoRa, 1, 2, "(002) - Erro ao receber downlink de confirmação"},
        {176, 255, 81, TextoStatusLoRa, 1, 4, "antes"},
        {176, 255, 81, TextoStatusLoRa, 0, 1, "Tipo indefinido!"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        // The text functions take no device argument and read these shared fields, so they must be
        // set before each call. They are zeroed again at the end of the test.
        teste::Atual()->Modelo = k.modelo;
        teste::Atual()->Versao = k.versao;
        teste::Atual()->Firmware = k.firmware;
        // A known starting text shows whether the function wrote anything; rows that expect
        // "antes" are codes without a text.
        QString t = QStringLiteral("antes");
        k.funcao(k.grupo, k.codigo, t);
        EXPECT_EQ(t, QString::fromUtf8(k.texto));
    }
    // A set bit with no text adds no line.
    EXPECT_EQ(LinhasStatus(TextoStatusModulo, 2, 0x18), QStringList{QStringLiteral("(008) - IP da rede Wi-Fi é inválido")});
    // 0x0C is 4 + 8, and neither bit has a text in this group, so the list stays empty.
    EXPECT_TRUE(LinhasStatus(TextoStatusLoRa, 1, 0x0C).isEmpty());
    { auto atual_ = teste::Atual(); atual_->Modelo = atual_->Versao = atual_->Firmware = 0; }
}

TEST_F(BlocosLeitura, StatusDoMedidorEPartidasACadaPasso) {
    Simulador& sim = Preparar(146, 255, 10, 0);
    TFormPomekLer* j = FormPomekLer;
    FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
    // 0x05 is bits 1 and 4, which gives the two lines expected below, in ascending order.
    sim.DefinirStatusExcecao(kUnidade, 0x05);
    // 40000 lies above 32767, so a counter read as a signed 16-bit number would show a negative
    // value.
    sim.DefinirPartidas(kUnidade, 40000);
    Rodar(sim, 12);
    EXPECT_EQ(Itens(j->ListBoxStatusMedidor),
              (QStringList{QStringLiteral("(001) - Inversão ou Falta de Fase"),
                           QStringLiteral("(004) - Overflow do Pulso de Energia")}));
    EXPECT_EQ(j->EditPartidas->text(), QStringLiteral("40000"));
    sim.DefinirStatusExcecao(kUnidade, 0);
    Rodar(sim, 12);
    // A status of 0 is shown as a line of its own, not as an empty list.
    EXPECT_EQ(Itens(j->ListBoxStatusMedidor), QStringList{QStringLiteral("(000) - Funcionamente correto")});
    // A failing status read keeps the list.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 7);
    // The device now has a different status, so the unchanged list proves that the failed read was
    // ignored and not that nothing had changed.
    sim.DefinirStatusExcecao(kUnidade, 0x80);
    Rodar(sim, 12);
    EXPECT_EQ(Itens(j->ListBoxStatusMedidor), QStringList{QStringLiteral("(000) - Funcionamente correto")});
}

TEST_F(BlocosLeitura, ConsumoParcialComFonteEZerar) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Preparar(176, 255, 70, 0);
    TFormPomekLer* j = FormPomekLer;
    QByteArray codigos;
    // Each code is stored as two bytes, high byte first. The code selects label and unit for the
    // value at the same position, and 0 marks an unused place.
    for (int codigo : {200, 96, 0})
        codigos.append(char(codigo >> 8)).append(char(codigo & 0xFF));
    sim.DefinirHoldingBytes(kUnidade, 45002, codigos);
    sim.DefinirInputBytes(kUnidade, 36001, Floats({0.25f, 1500.0f, 5.0f}));
    // A recognisable label for the unused place: the reading has to leave it alone, while the
    // labels of the other places are replaced.
    j->LabelG3Consumo->setText(QStringLiteral("Grandeza 3"));
    EXPECT_TRUE(LeConsumoParcial(j));
    // Energy arrives in thousands and is shown in Wh: 0.25 becomes 250.000. The pulse count in the
    // next place is shown unscaled.
    EXPECT_EQ(j->EditConsumoParcial1->text(), QStringLiteral("250.000"));
    EXPECT_EQ(j->LabelG1Consumo->text(), QStringLiteral("EA+"));
    EXPECT_EQ(j->LabelUnitG1Consumo->text(), QStringLiteral("Wh"));
    EXPECT_EQ(j->EditConsumoParcial2->text(), QStringLiteral("1500"));
    EXPECT_EQ(j->LabelUnitG2Consumo->text(), QStringLiteral("Pulsos"));
    // The device does supply 5.0 here, but with code 0 the value is not shown.
    EXPECT_EQ(j->EditConsumoParcial3->text(), QStringLiteral("Não definida"));
    EXPECT_EQ(j->LabelG3Consumo->text(), QStringLiteral("Grandeza 3"));
    EXPECT_TRUE(Coils(sim).isEmpty());

    struct Caso {
        int resposta;
        bool falha;
        QList<int> coils;
        bool resultado;
    };
    // Refusing counts as success and writes nothing, confirming writes coil 110, and a failed
    // write makes the whole block return false.
    const Caso casos[] = {
        {plataforma::BotaoNao, false, {}, true},
        {plataforma::BotaoSim, false, {110}, true},
        {plataforma::BotaoSim, true, {110}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.resposta);
        // The simulator is kept across the cases, so the log and the fault of the previous one
        // have to be cleared before counting writes.
        sim.LimparRequisicoes();
        sim.LimparFalha();
        if (k.falha)
            sim.DefinirFalha(Falha::Excecao, 2, -1, 5);
        PedidosTelaLeitura.ZerarParciais = 1;
        // The confirmation is queued first; the failing case queues a second answer for the error
        // box that follows it.
        dialogos_.EsperarMensagem(k.resposta, QStringLiteral("Os valores de consumo parcial serão zerados"));
        if (k.falha)
            dialogos_.EsperarMensagem(plataforma::BotaoOk);
        EXPECT_EQ(LeConsumoParcial(j), k.resultado);
        // The request is gone after a refusal, a success and a failure alike, so the question does
        // not come back on the next pass.
        EXPECT_EQ(PedidosTelaLeitura.ZerarParciais, 0);
        const QList<int> coils = Coils(sim);
        // A failed write may be retried, so the case compares whether coils were written and which
        // one, not how often.
        EXPECT_EQ(coils.isEmpty(), k.coils.isEmpty());
        for (int coil : coils)
            EXPECT_EQ(coil, 110);
        if (k.falha) {
            EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
            EXPECT_EQ(dialogos_.Mostrados().last().texto,
                      QStringLiteral("Erro: %1 ao tentar zerar o consumo-3").arg(kSemResposta));
        }
    }
    // Values not read: the error text, and a pending reset waits.
    sim.LimparFalha();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 36001);
    PedidosTelaLeitura.ZerarParciais = 1;
    // No answer is queued here: the block gives up after the failed value read, before it would
    // ask for confirmation.
    EXPECT_FALSE(LeConsumoParcial(j));
    EXPECT_EQ(j->EditConsumoParcial1->text(), QStringLiteral("Erro leitura"));
    EXPECT_EQ(PedidosTelaLeitura.ZerarParciais, 1);
}

TEST_F(BlocosLeitura, ResolucaoCentesimalMantemAOrdemDoDispositivo) {
    Simulador& sim = Preparar(242, 255, 69, 0);
    // Below the firmware that has the register: no request.
    sim.LimparRequisicoes();
    // With firmware 69 the answer comes without any traffic, which the empty request log confirms.
    EXPECT_FALSE(TemResolucaoCentesimal(FormPomekLer, kUnidade));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // The firmware is changed in the shared device record, which the function consults on every
    // call, so no new connection is needed.
    teste::Atual()->Firmware = 70;
    // Just 1 means two decimals; 2 is a valid answer but gives false, so the test is not for a
    // value other than zero.
    for (const auto& [valor, esperado] : {std::pair{2, false}, {1, true}}) {
        sim.DefinirInput(kUnidade, 33013, uint16_t(valor));
        sim.LimparRequisicoes();
        EXPECT_EQ(TemResolucaoCentesimal(FormPomekLer, kUnidade), esperado);
        ASSERT_EQ(sim.QuantidadeRequisicoes(), 1);
        EXPECT_EQ(sim.Requisicoes().first().endereco, 33013 - 30001);
    }

    // A device with its own word order: an energy read after the check decodes as before it.
    sim.DefinirInputBytes(kUnidade, 30201, QByteArray("\x40\x49\x0f\xdb", 4));
    // LerFloat gets the bytes alone and takes the word order from the globals set below, so the
    // same registers decode differently when those change.
    const auto energia = [&] {
        uint8_t b[16] = {};
        EXPECT_EQ(LerInputRegisters(kUnidade, 30201, 2, b, sizeof b), 2);
        return LerFloat(b);
    };
    // An order other than the usual one is set on purpose. If the check replaced it and did not
    // put it back, the energy read afterwards would come out wrong.
    SemReordenar = 0;
    OrdemFloat[0] = 0x01;
    OrdemFloat[1] = 0x23;
    // Reference value taken before the check; the comparison after it uses the same registers and
    // the same order.
    const float antes = energia();
    EXPECT_TRUE(TemResolucaoCentesimal(FormPomekLer, kUnidade));
    EXPECT_EQ(SemReordenar, 0);
    EXPECT_EQ(OrdemFloat[0], 0x01);
    EXPECT_EQ(OrdemFloat[1], 0x23);
    EXPECT_EQ(energia(), antes);
    // The check is not trivial: taken as received, the same bytes give another value.
    SemReordenar = 85;
    EXPECT_NE(energia(), antes);
}

TEST(EntradasSaidasLeitura, GruposPorModeloEPonto) {
    struct Caso {
        const char* nome;
        int modelo, versao, firmware;
        bool restrito;
        uint8_t ponto;
        bool edp3Visivel, edp3Habilitado, sd2Visivel, sd2Habilitado, largura;
    };
    // On 243 the last number decides between two uses: 27 and 31 enable SD-2 and grey EDP-3, 15
    // does the reverse and 0 leaves both enabled. The width group appears on 176 from firmware 64,
    // or at firmware 10 with version 3. Visible and enabled are separate: on 242 at firmware 36
    // both groups are shown but greyed.
    const Caso casos[] = {
        {"146/19", 146, 19, 10, false, 0, true, true, false, true, false},
        {"clássico", 146, 255, 10, false, 0, false, true, true, true, false},
        {"176 fw 63", 176, 2, 63, false, 0, true, true, true, true, false},
        {"176 fw 64", 176, 2, 64, false, 0, true, true, true, true, true},
        {"176 sub 3", 176, 3, 10, false, 0, true, true, true, true, true},
        {"242 fw 36", 242, 255, 36, false, 0, true, false, true, false, true},
        {"243 ponto 27", 243, 255, 1, false, 27, true, false, true, true, true},
        {"243 ponto 15", 243, 255, 1, false, 15, true, true, true, false, true},
        {"243 ponto 31", 243, 255, 1, false, 31, true, false, true, true, true},
        {"243 ponto 0", 243, 255, 1, false, 0, true, true, true, true, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const PreparoEntradasSaidas p = CalcularEntradasSaidas(k.modelo, k.versao, k.firmware, k.restrito, k.ponto);
        // The results are maps keyed by widget name, and value() gives false for a missing key, so
        // a group left out counts as hidden or disabled.
        EXPECT_EQ(p.visiveis.value(QStringLiteral("GroupBoxEDP3")), k.edp3Visivel);
        EXPECT_EQ(p.habilitados.value(QStringLiteral("GroupBoxEDP3")), k.edp3Habilitado);
        EXPECT_EQ(p.visiveis.value(QStringLiteral("GroupBoxSD2")), k.sd2Visivel);
        EXPECT_EQ(p.habilitados.value(QStringLiteral("GroupBoxSD2")), k.sd2Habilitado);
        EXPECT_EQ(p.visiveis.value(QStringLiteral("GroupBoxLargura")), k.largura);
        EXPECT_TRUE(p.habilitados.value(QStringLiteral("ButtonEDP1Reset")));
    }
    EXPECT_EQ(CalcularEntradasSaidas(146, 19, 1, false, 0).textos.value(QStringLiteral("GroupBoxEDP3")),
              QStringLiteral("EDP3"));
    EXPECT_EQ(CalcularEntradasSaidas(146, 255, 1, false, 0).textos.value(QStringLiteral("GroupBoxSD2")),
              QStringLiteral("SD2"));
    // The read-only login greys the resets; the output buttons stay as at every login.
    const PreparoEntradasSaidas restrito = CalcularEntradasSaidas(146, 255, 1, true, 0);
    // The default passed to value() is the wrong answer on purpose: a reset button missing from
    // the map reads as enabled and fails. The output buttons below use false for the same reason.
    for (const char* n : {"ButtonEDP1Reset", "ButtonEDP2Reset", "ButtonEDP3Reset", "SpeedButtonZerarHorimetro",
                          "sbZerarParciais"})
        EXPECT_FALSE(restrito.habilitados.value(QString::fromLatin1(n), true)) << n;
    for (const char* n : {"ButtonSD1Ligar", "ButtonSD1Desligar", "ButtonSD2Ligar", "ButtonSD2Desligar"})
        EXPECT_TRUE(restrito.habilitados.value(QString::fromLatin1(n), false)) << n;
    // Parameter number that holds the point configuration: 48 on 244 and 72 on 243. 0 means the
    // model has none.
    EXPECT_EQ(ItemConfiguracaoPonto(244), 48);
    EXPECT_EQ(ItemConfiguracaoPonto(243), 72);
    EXPECT_EQ(ItemConfiguracaoPonto(242), 0);
}

TEST_F(BlocosLeitura, LigarLeAConfiguracaoDoPontoNaFamiliaNova) {
    Simulador& sim = Preparar(243, 255, 1, 0);
    // 0x1b is 27, low byte first, under parameter 72 as expected for 243. By the table of the
    // previous test this greys EDP-3 and enables SD-2.
    sim.DefinirParametro(kUnidade, 72, QByteArray("\x1b\x00", 2));
    sim.DefinirPartidas(kUnidade, 1);
    sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
    Rodar(sim, 4);
    EXPECT_FALSE(FormPomekLer->GroupBoxEDP3->isEnabled());
    EXPECT_TRUE(FormPomekLer->GroupBoxSD2->isEnabled());
    // Looks for the parameter request itself, function 0x79, so the group states above cannot
    // merely be leftovers from an earlier device.
    bool pedido = false;
    for (const auto& q : sim.Requisicoes())
        pedido = pedido || q.funcao == 0x79;
    EXPECT_TRUE(pedido);
    // Switching a classic device on after a three-input one brings SD-2 back.
    FormPomekLer->EditSD2Estado->setText(QStringLiteral("x"));
    // The first device and its connection are dropped before the second is prepared, so that the
    // loop connects anew and sets the tab up again.
    simuladores_.clear();
    Conexao().ClientSocket->abort();
    Simulador& classico = Preparar(146, 255, 10, 0);
    Rodar(classico, 2);
    // isHidden reports the widget's own setting. isVisible would also be false when the page or
    // the window around it is not shown.
    EXPECT_FALSE(FormPomekLer->GroupBoxSD2->isHidden());
    EXPECT_TRUE(FormPomekLer->GroupBoxEDP3->isHidden());
    // The text placed there before the change has to be gone, so no state of the previous device
    // remains on the screen.
    EXPECT_EQ(FormPomekLer->EditSD2Estado->text(), QString());
}

TEST_F(BlocosLeitura, AgrupamentosEAgregacoesDoAnalisador) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        const char* nome;
        int versao;
        QList<std::pair<int, int>> lidos;       // (register, count) that must be asked
        QList<int> ausentes;                    // registers never asked
        int blocos80;                           // 40-value reads in the first pass
    };
    const Caso casos[] = {
        {"160", 255, {{30069, 6}, {30059, 2}, {30075, 2}, {33001, 6}, {37267, 80}, {37261, 6}, {37519, 2},
                      {37983, 2}, {37985, 6}, {37007, 80}, {37001, 6}, {37259, 2}}, {}, 2},
        // The extended sub-model has no 150/180-cycle registers: that view is skipped, and
        // nothing is asked at a register made from 0.
        {"161/50", 50, {{37013, 80}, {37001, 6}, {37277, 2}, {37985, 6}}, {37007, 30001 + 35535}, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts with a new simulator, a closed connection and cleared screens;
        // otherwise requests and cells of the previous model could satisfy the checks.
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        Simulador& sim = Preparar(k.versao == 50 ? 161 : 160, k.versao, 40, 0);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirHolding(kUnidade, 40007, 1);
        // Clock in BCD, one field per byte: 30 seconds, 15 minutes, 14 hours, then 17, 03 and 26
        // for the date. Bytes 0 and 4 do not appear in the result, which status panel 5 shows as
        // 17/03/26 14:15:30.
        sim.DefinirHoldingBytes(kUnidade, 42001, QByteArray("\x00\x30\x15\x14\x00\x17\x03\x26", 8));
        sim.DefinirInputBytes(kUnidade, 30069, Floats({0.9f, 0.8f, 0.7f}));
        sim.DefinirInputBytes(kUnidade, 30027, Floats({60.0f}));
        // Three time stamps of four bytes, one per phase: 10 00 12 34 stands for 12:34:10, with
        // the seconds first. Together they fill the six registers read at 37985.
        sim.DefinirInputBytes(kUnidade, 37985, QByteArray("\x10\x00\x12\x34\x11\x00\x12\x34\x12\x00\x12\x34", 12));
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
        FormAgrupAgreg->mnuLer_QEnergia->setChecked(true);
        LerAgrupAgreg = 1;
        // The dialog starts with every box ticked; these cases read three of them.
        FormSelReg_THDHarmonicos->CheckBoxMarcarTodos->setChecked(false);
        FormSelReg_THDHarmonicos->CheckBoxTHDs->setChecked(true);
        FormSelReg_THDHarmonicos->CheckBoxAgregCiclosFase1U->setChecked(true);
        FormSelReg_THDHarmonicos->CheckBoxAgreg10minFase1U->setChecked(true);
        // Switching on empties the grids and asks for new seeds.
        FormAgrupAgreg->StringGridQEnergia->SetCells(1, 1, QStringLiteral("velho"));
        Rodar(sim, 40);
        // The reads of the first pass: up to the second slave-id request.
        QList<std::pair<int, int>> lidos;
        // A slave-id request, function 17, opens each pass, so the second one marks the end of the
        // first pass. Later passes are left out because they would inflate the block count below.
        int passos = 0;
        for (const auto& q : sim.Requisicoes()) {
            passos += q.funcao == 17;
            if (passos > 1)
                break;
            // The log holds offsets; adding 30001 gives the register numbers used in the table.
            if (q.funcao == 4)
                lidos << std::pair{30001 + q.endereco, int(q.quantidade)};
        }
        for (const auto& l : k.lidos)
            EXPECT_TRUE(lidos.contains(l)) << l.first;
        // The entry 30001 + 35535 is what a register of 0 would look like here: 0 - 30001 wraps in
        // 16 bits to offset 35535.
        for (int r : k.ausentes)
            for (const auto& l : lidos)
                EXPECT_NE(l.first, r);
        // Both flags are used up by the run: once the restart has been handled, later passes must
        // not seed the extremes again.
        EXPECT_EQ(ReiniciarAgrupAgreg, 0);
        EXPECT_EQ(PrimeiraLeituraAgrupAgreg, 0);
        EXPECT_EQ(FormAgrupAgreg->PainelStatusBar2(5), QStringLiteral("17/03/26 14:15:30"));
        // A block of 80 registers carries 40 values of two registers each. The number of such
        // blocks shows how many harmonic views were read, two on 160 and one on 161/50.
        int harmonicos = 0;
        for (const auto& l : lidos)
            harmonicos += l.second == 80;
        EXPECT_EQ(harmonicos, k.blocos80);
        EXPECT_EQ(FormAgrupAgreg->EditAgreg10mU1->text(), QStringLiteral("12:34:10"));
        // Each pass retitles the grouping window.
        EXPECT_EQ(FormAgrupAgreg->StringGridQEnergia->Cells(0, 4), QStringLiteral("FP Trifásico"));
        if (k.versao != 50) {
            EXPECT_EQ(FormAgrupAgreg->StringGridQEnergia->Cells(1, 1), QStringLiteral("0.900"));
            EXPECT_EQ(FormAgrupAgreg->StringGridQEnergia->Cells(1, 5), QStringLiteral("60.000 Hz"));
        }
    }
    // The switch is global, so it is turned off to keep later tests from reading the grouping
    // blocks.
    LerAgrupAgreg = 0;
}

TEST_F(BlocosLeitura, ReinicioSemeiaTodosOsBlocosDaPassagem) {
    teste::LocaleFixo c(QLocale::c());
    // The device clock: valid, a day of 45, a nibble above 9; the last two leave panel 5 as
    // it was and the pass goes on.
    const struct {
        const char* relogio;
        const char* painel;
    } casos[] = {{"\x00\x30\x15\x14\x00\x17\x03\x26", "17/03/26 14:15:30"},
                 {"\x00\x30\x15\x14\x00\x45\x03\x26", "antes"},
                 {"\x00\x30\x1A\x14\x00\x17\x03\x26", "antes"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.painel);
        simuladores_.clear();
        Conexao().ClientSocket->abort();
        LimparEntreCasos({}, kEsvaziarCadastro);
        Simulador& sim = Preparar(160, 255, 40, 0);
        sim.DefinirHoldingBytes(kUnidade, 42901, QByteArray("\x32\x10", 2));
        sim.DefinirHolding(kUnidade, 40007, 1);
        // The length is explicit because the first clock byte is zero and would end the string at
        // once.
        sim.DefinirHoldingBytes(kUnidade, 42001, QByteArray(k.relogio, 8));
        sim.DefinirInputBytes(kUnidade, 30069, Floats({0.9f, 0.8f, 0.7f}));
        // 0x00C8 is 200 in hundredths, shown as 2.000 %.
        sim.DefinirInputBytes(kUnidade, 33001, QByteArray("\x00\xC8", 2));   // 2.00 %
        FormPomekLer->PageControl1->setCurrentWidget(FormPomekLer->TabSheetEnergiasDemandas);
        FormAgrupAgreg->mnuLer_QEnergia->setChecked(true);
        LerAgrupAgreg = 1;
        FormSelReg_THDHarmonicos->CheckBoxMarcarTodos->setChecked(false);
        FormSelReg_THDHarmonicos->CheckBoxTHDs->setChecked(true);
        // Marks the panel so that a rejected clock can be told from one that was shown: the marker
        // must survive in the second and third case.
        FormAgrupAgreg->DefinirPainelStatusBar2(5, QStringLiteral("antes"));
        // Extremes from an earlier reading, wider than anything this one reads.
        GradeAgrupAgreg1 = FormAgrupAgreg->StringGridTHD;
        // The first call seeds the extremes with 0.1 and the second widens them to 9.0. The new
        // readings, 0.9 and 2.0, lie between the two, so without a restart the extreme columns
        // would stay as they are.
        for (auto [valor, reiniciar] : {std::pair{0.1f, 1}, std::pair{9.0f, 0}}) {
            MostrarValorQualidadeEnergia(0, valor, uint8_t(reiniciar), 1, 1, FormAgrupAgreg->StringGridQEnergia,
                                         FormAgrupAgreg->StringGridQEnergiaHorario);
            MostrarValorTHD(0, valor, uint8_t(reiniciar), 1, 1);
        }
        // Switching on asks for a restart: its pass seeds power quality and THD alike and
        // waits once at its end.
        int esperasDoReinicio = 0;
        // Counts pauses of 500 ms made while the first-reading flag is still set. One in total
        // means that power quality and THD share a single wait instead of having one each.
        plataforma::ObservarPausas([&](int ms) { esperasDoReinicio += ms == 500 && PrimeiraLeituraAgrupAgreg == 1; });
        Rodar(sim, 40);
        // The observer refers to a local variable of this loop body, so it has to be removed
        // before that variable goes out of scope.
        plataforma::ObservarPausas({});
        EXPECT_EQ(esperasDoReinicio, 1);
        EXPECT_EQ(ReiniciarAgrupAgreg, 0);
        // Columns 2 and 3 hold the extremes; after seeding both equal the current reading.
        EXPECT_EQ(FormAgrupAgreg->StringGridQEnergia->Cells(2, 1), QStringLiteral("0.900"));
        EXPECT_EQ(FormAgrupAgreg->StringGridQEnergia->Cells(3, 1), QStringLiteral("0.900"));
        EXPECT_EQ(FormAgrupAgreg->StringGridTHD->Cells(2, 1), QStringLiteral("2.000 %"));
        EXPECT_EQ(FormAgrupAgreg->StringGridTHD->Cells(3, 1), QStringLiteral("2.000 %"));
        EXPECT_EQ(FormAgrupAgreg->PainelStatusBar2(5), QString::fromLatin1(k.painel));
        const QList<int> lidos = Leituras(sim);
        // The THD block is read in every case, so an unusable clock does not cut the pass short.
        EXPECT_TRUE(lidos.contains(33001));
        // A rejected clock is passed over silently; no box may appear.
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
    LerAgrupAgreg = 0;
}

} // namespace
