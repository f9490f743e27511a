// The analysers' parameter window end to end against the device simulator on loopback: the
// opening by model, the texts it shows, the checks, the write pass, the campaign restart and
// "Cadastro", each judged by the requests the device received.
#include "AlteraNGTeste.h"
#include "programming/DispositivoIgual.h"

#include "core/Conexao.h"
#include "core/Principal.h"
#include "platform/Tempo.h"
#include "support/DialogosRoteiro.h"
#include "support/Espera.h"
#include "support/FormasDeFechar.h"
#include "support/TimeoutsTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace alteraold_teste {
namespace {

// Scripts the answers to the window's dialogs, edits its fields, calls its button handlers
// directly and then compares the simulator's request log, the register row and the current-device
// globals with what should be left. Preparado sets up device and row before the window reads them,
// so a test that needs other device values sets them between Preparado and AbrirNG. Aberto also
// opens the window and empties the log, so a zero request count after it means the press itself
// sent nothing. FormAlterarNG, EstadoLeitura and dialogos_ are shared by the rows of a table,
// which is why the loops reset them between rows.
class JanelaAlteraNG : public AlteraNG {
protected:
    // Events run until the window has closed.
    static bool Fechou() { return teste::EsperarAte([] { return !FormAlterarNG->isVisible(); }); }

    // A 161 of that sub-model (firmware 30) ready for a complete pass: a nominal voltage
    // inside its limits, its identity in the slave id and its register row holding the ratios
    // it holds.
    Simulador& Preparado(int versao = 48) {
        Simulador& sim = Analisador(161, versao, 30);
        // The nominal voltage goes into both banks because the pass writes it at 41008 for
        // sub-model 20 and at 40008 for sub-model 48; either kind then opens with the same 220 V.
        for (int registro : {40008, 41008})
            sim.DefinirHoldingBytes(kUnidade, registro, Floats({220.0f}));
        QByteArray id;
        // The id bytes are model, sub-model, firmware and a zero: 161, 48 and 30 give A1 30 1E 00.
        // A pass asks for this identification before it writes the general settings, so it has to
        // name a known model.
        id.append(char(161)).append(char(versao)).append(char(30)).append('\0');
        sim.DefinirSlaveId(kUnidade, id);
        // Sub-model 20 opens with a TP of 2 from the bank at 41001, the others with 1, so the row
        // is given the same ratio. Without this, row and meter would already disagree before a
        // test edits anything.
        RelacoesNoCadastro(versao == 20 ? 2.0f : 1.0f, 5.0f, 48);
        return sim;
    }

    // The same, opened, with the request log emptied.
    Simulador& Aberto(int versao = 48) {
        Simulador& sim = Preparado(versao);
        AbrirNG();
        // An enabled button shows that the opening read everything it needed. A failed read leaves
        // it disabled, and the handlers would then do nothing.
        EXPECT_TRUE(FormAlterarNG->BitBtnAlterar->isEnabled());
        sim.LimparRequisicoes();
        return sim;
    }

    // Unit id 7 typed, where another device answers, and "Alterar": the pass asks to register
    // that device ("Sim"), and the window closes asking the main window for it.
    void PedirAdicaoNaUnidade7() {
        FormAlterarNG->EditEnd->setText("7");
        // The first expectation names no text because it answers the campaign question, which the
        // pass asks ahead of the one about adding the device. The script is consumed in order, so
        // the two cannot be swapped.
        dialogos_.EsperarMensagem(plataforma::BotaoSim)
            .EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja adicionar este dispositivo?"));
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_TRUE(Fechou());
        // These two globals are how the closed window hands its request over: the state code asks
        // for an add, and the address tells which unit id to add.
        EXPECT_EQ(EstadoLeitura, kLeituraAdicionar);
        EXPECT_EQ(EnderecoAdicionar, 7);
    }

    // Requests that change the device: writes of coils and registers, and the unit-id
    // assignment by serial number.
    static int Alteracoes(const Simulador& sim) {
        int n = 0;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 5 || q.funcao == 6 || q.funcao == 15 || q.funcao == 16 || q.funcao >= 0x70)
                ++n;
        return n;
    }
};

// ---- Opening -------------------------------------------------------------------------------

TEST_F(JanelaAlteraNG, AberturaPorModelo) {
    // The expected texts use a decimal comma, as in "2,00", so the locale is fixed for the
    // duration of the test instead of depending on the machine that runs it.
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        int modelo, versao, firmware;
        bool flicker, percentil, fundoEscala, estendido, tag;
        const char* modeloTexto;
    };
    // The number in the model text is the sub-model less 9, in two digits: 12 gives Q03, 20 gives
    // Q11, 48 gives Q39 and 50 gives Q41. Firmware 39 for sub-model 20 sits just below the limit
    // of 40 at which its ratios stop coming from the bank at 41001.
    for (const Caso c : {Caso{160, 12, 10, false, false, false, false, false, "Quadrix NG Q03"},
                         Caso{161, 20, 39, true, false, true, false, false, "Quadrix NG Q11"},
                         Caso{161, 48, 30, true, true, false, true, true, "Quadrix NG Q39"},
                         Caso{161, 50, 30, true, true, false, true, false, "Quadrix NG Q41"}}) {
        SCOPED_TRACE(testing::Message() << c.modelo << "/" << c.versao);
        // The socket is closed and the register emptied while the previous simulator still exists;
        // the simulators are destroyed only afterwards. The macro is needed because a fatal
        // failure inside the helper returns from the helper alone, and the loop would otherwise go
        // on with a half-cleared state.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        Simulador& sim = Analisador(c.modelo, c.versao, c.firmware);
        AbrirNG();
        TFormAlterarNG* j = FormAlterarNG;
        EXPECT_EQ(j->GroupBoxFlicker->isEnabled(), c.flicker);
        // isEnabledTo asks about the PST box relative to its parent, ignoring whether the parent
        // itself is disabled. Sub-model 20 needs this: flicker is on but the percentile box is
        // off, so plain isEnabled would report false for a PST box that was left enabled.
        EXPECT_EQ(j->GroupBoxPST->isEnabledTo(j->GroupBoxPercentil), c.flicker);
        EXPECT_EQ(j->FlickerHabilitadoNG, c.flicker);
        EXPECT_EQ(j->GroupBoxPercentil->isEnabled(), c.percentil);
        EXPECT_EQ(j->PercentilHabilitadoNG, c.percentil);
        // The read log has to agree with the screen: the percentile registers are requested only
        // from a device whose percentile group is enabled. The same pairing is checked below for
        // the full scale at 40061.
        EXPECT_EQ(Leu(sim, 42201), c.percentil);
        // isHidden reports whether the widget itself was hidden, while isVisible would also be
        // false because some ancestor is not on screen. The negated form therefore tests the
        // window's own choice.
        EXPECT_EQ(!j->GroupBoxFE->isHidden(), c.fundoEscala);
        EXPECT_EQ(Leu(sim, 40061), c.fundoEscala);
        EXPECT_EQ(Leu(sim, 41007), c.versao == 20);
        EXPECT_EQ(Leu(sim, 41008), c.versao == 20);
        EXPECT_EQ(Leu(sim, 41001), c.versao == 20);
        EXPECT_EQ(!j->GroupBoxCampanhaMedicao->isHidden(), c.estendido);
        EXPECT_EQ(!j->GroupBoxHarm->isHidden(), c.estendido);
        EXPECT_EQ(!j->ComboBoxTempoRetorno->isHidden(), c.estendido);
        EXPECT_EQ(!j->EditDescricaoTAG->isHidden(), c.tag);
        EXPECT_EQ(j->EditModelo->text(), QString::fromLatin1(c.modeloTexto));
        EXPECT_TRUE(j->BitBtnAlterar->isEnabled());
        EXPECT_TRUE(j->BitBtnAlterareReinicia->isEnabled());
        if (c.tag) {
            EXPECT_EQ(j->EditDescricaoTAG->text(), QStringLiteral("ABC"));
        }
        // Sub-model 50 offers no TC or TI to edit; both fields must be empty as well as disabled,
        // so that no leftover text looks like a value read from the meter.
        if (c.versao == 50) {
            EXPECT_FALSE(j->EditTC->isEnabled());
            EXPECT_FALSE(j->EditTI->isEnabled());
            EXPECT_TRUE(j->EditTC->text().isEmpty());
            EXPECT_TRUE(j->EditTI->text().isEmpty());
        }
        // Sub-model 20 below firmware 40 takes its ratios from the bank at 41001.
        EXPECT_EQ(j->EditTP->text(), c.versao == 20 ? QStringLiteral("2,00") : QStringLiteral("1,00"));
        // Leaving by "Cancelar" has to set the exit code and raise no dialog, which also shows
        // that the opening of this model gave no warning.
        j->BitBtnCancelarClick();
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
}

// Loads raw register bytes chosen at the edges of the formatting rules, opens the window and
// compares each field's text. Nothing is written, so a failure here points at the reading and
// formatting side alone.
TEST_F(JanelaAlteraNG, TextosMostradosEmPortugues) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Analisador(161, 48, 30);
    sim.DefinirHoldingBytes(kUnidade, 42201, Hex("07000300"));
    QByteArray relacoes = Floats({1.0f, 5.0f});
    // After the two floats, TP and TC, come four bytes of which the third is the connection type
    // and the fourth the TI. Here type 03 selects the list entry whose text starts with 49, so the
    // stored code and the number shown differ.
    relacoes.append(Hex("00000300"));
    sim.DefinirHoldingBytes(kUnidade, 40001, relacoes);
    // The order is adequate lower, adequate upper, critical lower, critical upper. 999.99 and 1000
    // straddle the change of unit: the first stays in volts as "999,990", the second switches its
    // field to kilovolts as "1,000".
    sim.DefinirHoldingBytes(kUnidade, 42031, Floats({207.0f, 999.99f, 190.0f, 1000.0f}));
    // The first float is the dip threshold and the third the swell threshold. As a float32, 0.005
    // is slightly below 0.005, so with two decimals it becomes 0.00 and the field holds "0000";
    // 110 becomes the digits "11000", displayed as "110,00".
    sim.DefinirHoldingBytes(kUnidade, 42011, Floats({0.005f, 2.0f, 110.0f, 2.0f, 10.0f, 2.0f}));
    // The third byte is the firmware: 0x17 is 23, shown as "2.3".
    sim.DefinirSlaveId(kUnidade, Hex("00011700"));
    AbrirNG();
    TFormAlterarNG* j = FormAlterarNG;
    EXPECT_EQ(j->ComboAgre->currentText(), QStringLiteral("P95"));
    EXPECT_EQ(j->ComboPST->currentText(), QStringLiteral("P98"));
    EXPECT_EQ(j->ComboBoxTL->currentText(), QString::fromUtf8("49 - Trifásico Delta 2 Elementos"));
    EXPECT_TRUE(j->RadioButtonkiloVolt->isChecked());
    EXPECT_EQ(j->MaskEditTensaoNominal->text(), QStringLiteral("13,800"));
    EXPECT_TRUE(j->RadioButtonV_AdequadaSup->isChecked());
    EXPECT_EQ(j->MaskEditAdequadaSup->text(), QStringLiteral("999,990"));
    EXPECT_TRUE(j->RadioButtonkV_CriticaSup->isChecked());
    EXPECT_EQ(j->MaskEditCriticaSup->text(), QStringLiteral("1,000"));
    EXPECT_EQ(TextoEventoNG(j->MaskEditDipThreshold), QStringLiteral("0000"));
    EXPECT_EQ(TextoEventoNG(j->MaskEditSwellThreshold), QStringLiteral("11000"));
    EXPECT_EQ(j->MaskEditSwellThreshold->displayText(), QStringLiteral("110,00"));
    EXPECT_EQ(j->EditFirmware->text(), QStringLiteral("2.3"));
    EXPECT_EQ(j->MaskEditContraste->text(), QStringLiteral("100"));
    EXPECT_EQ(j->EditTP->text(), QStringLiteral("1,00"));
    EXPECT_TRUE(j->RadioButton60Hz->isChecked());
    EXPECT_TRUE(j->RadioButtonTAEventosLinear->isChecked());
    EXPECT_TRUE(j->RadioButtonSubgrupo->isChecked());
    EXPECT_EQ(j->ComboBoxTempoRetorno->currentText(), QString::fromUtf8("Não"));
    // Sub-model 255 has no number after the name.
    EXPECT_EQ(alteracao_ng::TextoModelo(255), QStringLiteral("Quadrix NG Q"));
}

// Makes one read of the opening fail and checks that the warning is left to the timer: the window
// opens with its button disabled, then the next tick shows the messages and closes it. A failed
// read of the limits has a message of its own ahead of the general one.
TEST_F(JanelaAlteraNG, LeituraQueFalhaAvisaNoTiqueSeguinte) {
    struct Caso {
        int registro;
        Falha falha;
        QStringList mensagens;
    };
    for (const Caso& c :
         {Caso{40007, Falha::Excecao, {QStringLiteral("O dispositivo esta desconectado!")}},
          Caso{42031, Falha::MenosRegistros,
               {QString::fromUtf8("Falha na leitura dos limites de Tensão Adequada e Crítica!"),
                QStringLiteral("O dispositivo esta desconectado!")}}}) {
        SCOPED_TRACE(c.registro);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
        Simulador& sim = Analisador(161, 48, 30);
        // The fault is tied to function 3 and to one register, so every other read of the opening
        // still succeeds. It has to be set before AbrirNG, since the opening does the reading.
        sim.DefinirFalhaNoEndereco(c.falha, c.falha == Falha::Excecao ? 2 : 1, -1, 3, c.registro);
        for (int i = 0; i < c.mensagens.size(); ++i)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, c.mensagens[i]);
        // Starting from the looping state makes the final check on kLeituraSair meaningful: the
        // code can only have got there through the window's closing.
        EstadoLeitura = kLeituraEmLaco;
        AbrirNG();
        EXPECT_FALSE(FormAlterarNG->BitBtnAlterar->isEnabled());
        ASSERT_TRUE(Fechou());
        // Comparing the whole list fixes both the order of the messages and their number, so a
        // warning repeated by a second tick would fail here.
        EXPECT_EQ(dialogos_.TextosMensagens(), c.mensagens);
        EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("AVISO"));
        EXPECT_EQ(principal::PainelStatus(1), QStringLiteral("Desconectado"));
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_FALSE(FormAlterarNG->Timer1->isActive());
    }
}

// Opens the window with the socket already closed. It must still show what is known without the
// device, such as the serial number padded to seven digits (4321 as "0004321"), while both write
// buttons stay disabled and the handlers refuse even when called directly.
TEST_F(JanelaAlteraNG, SemConexaoNaoLeNemGrava) {
    Simulador& sim = Analisador(161, 48, 30);
    // abort drops the connection at once, without waiting for pending data, so the socket is
    // closed before the window looks at it. The log is emptied afterwards so that only requests of
    // this opening could count.
    Conexao().ClientSocket->abort();
    ASSERT_FALSE(SocketAtivo());
    sim.LimparRequisicoes();
    AbrirNG();
    TFormAlterarNG* j = FormAlterarNG;
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(principal::PainelStatus(1), QStringLiteral("Desconectado"));
    EXPECT_FALSE(j->BitBtnAlterar->isEnabled());
    EXPECT_FALSE(j->BitBtnAlterareReinicia->isEnabled());
    EXPECT_EQ(j->EditNSerie->text(), QStringLiteral("0004321"));
    // The handlers themselves refuse too: nothing is asked, sent or stored.
    j->BitBtnAlterarClick();
    j->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(j->isVisible());
    // The ticks that follow do not warn: the window was never read.
    ASSERT_TRUE(j->Timer1->isActive());
    // Waiting for two ticks proves that the timer's handler had its chance to warn; checking
    // straight after the opening would pass even if a warning were about to come. The counter's
    // connection is removed before the test ends because the lambda holds a reference to a local
    // variable.
    int tiques = 0;
    const auto contagem = QObject::connect(j->Timer1, &QTimer::timeout, j, [&tiques] { ++tiques; });
    EXPECT_TRUE(teste::EsperarAte([&tiques] { return tiques >= 2; }));
    QObject::disconnect(contagem);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(j->isVisible());
}

// ---- Checks before anything is sent ------------------------------------------------------

TEST_F(JanelaAlteraNG, CamposRecusadosNadaEnviam) {
    // Checks that one bad field stops the pass with its own message, with no request sent and the
    // window still open and usable. Each row's edit is a function applied to a freshly opened
    // window, so a row exercises one fault and not the remains of the row before.
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        std::function<void(TFormAlterarNG*)> editar;
        bool pergunta;   // the campaign question comes after the description and tag checks
        QStringList mensagens;
    };
    // An inconsistent limit is reported as this common prefix followed by the sentence for the
    // pair at fault, so the expected message is put together in the same way.
    const QString p = QStringLiteral("Valor dos limites inconsistentes. \n");
    const std::vector<Caso> casos = {
        {"TP 10000", [](TFormAlterarNG* j) { j->EditTP->setText("10000"); }, true, {QString::fromUtf8("TP inválido!")}},
        {"TP -1", [](TFormAlterarNG* j) { j->EditTP->setText("-1"); }, true, {QString::fromUtf8("TP inválido!")}},
        // A ratio of 0 would scale every value the analyser shows to zero.
        {"TP 0", [](TFormAlterarNG* j) { j->EditTP->setText("0"); }, true, {QString::fromUtf8("TP inválido!")}},
        {"TC 0,00", [](TFormAlterarNG* j) { j->EditTC->setText("0,00"); }, true, {QString::fromUtf8("TC inválido!")}},
        {"elevação 99,99", [](TFormAlterarNG* j) { j->MaskEditSwellThreshold->setText("09999"); }, true,
         {QString::fromUtf8(alteracao_ng::kMsgElevacao)}},
        {"evento em branco", [](TFormAlterarNG* j) { j->MaskEditDipHisterese->clear(); }, true,
         {QString::fromUtf8("Valor inválido!")}},
        {"limites adequados trocados",
         [](TFormAlterarNG* j) {
             // Only the adequate pair is out of order, with upper 230 below lower 240. The
             // critical pair, 250 over 200, encloses both values and is in order, so the message
             // has to name the adequate limits.
             j->MaskEditAdequadaSup->setText("230");
             j->MaskEditAdequadaInf->setText("240");
             j->MaskEditCriticaSup->setText("250");
             j->MaskEditCriticaInf->setText("200");
         },
         true, {p + QString::fromUtf8("Verifique os Limites Para Tensão Adequada.")}},
        {"nominal acima", [](TFormAlterarNG* j) {
             j->RadioButtonVolt->setChecked(true);
             j->MaskEditTensaoNominal->setText("254");
         },
         true, {QString::fromUtf8(alteracao_ng::kMsgNominalInconsistente)}},
        {"endereço 0", [](TFormAlterarNG* j) { j->EditEnd->setText("0"); }, true,
         {QString::fromUtf8("Endereço inválido!")}},
        {"endereço 248", [](TFormAlterarNG* j) { j->EditEnd->setText("248"); }, true,
         {QString::fromUtf8("Endereço inválido!")}},
        {"IP inválido", [](TFormAlterarNG* j) { j->EditIP->setText("300.1.1.1"); }, true,
         {QString::fromUtf8("Endereço IP inválido!")}},
        {"descrição curta", [](TFormAlterarNG* j) { j->EditDescr->setText("ab"); }, false,
         {QString::fromUtf8("Digito no mínimo 3 caracteres para a descrição!")}},
        {"descrição vazia", [](TFormAlterarNG* j) { j->EditDescr->clear(); }, false,
         {QString::fromUtf8("Digito no mínimo 3 caracteres para a descrição!")}},
        {"descrição em branco", [](TFormAlterarNG* j) { j->EditDescr->setText("    "); }, false,
         {QString::fromUtf8("Digito no mínimo 3 caracteres para a descrição!")}},
        {"tag vazia", [](TFormAlterarNG* j) { j->EditDescricaoTAG->clear(); }, false,
         {QString::fromUtf8("Digite um valor na Descrição TAG")}},
    };
    Simulador& sim = Aberto();
    // The tag takes neither accented letters nor the characters "_" and "."; each of the three
    // texts holds one of these. This check comes before the campaign question, so a single message
    // is expected, and the window stays open to take the next tag.
    for (const char* tag : {"Açude", "a_b", "a.b"}) {
        SCOPED_TRACE(tag);
        dialogos_.Limpar();
        FormAlterarNG->EditDescricaoTAG->setText(QString::fromUtf8(tag));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Caracteres da Descrição TAG inválidos!"));
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the values read at opening.
        FormAlterarNG->hide();
        // The window was hidden so that AbrirNG goes through a complete opening and reads the
        // device again; the log is cleared after that, or the opening's own reads would count
        // against the row.
        dialogos_.Limpar();
        AbrirNG();
        sim.LimparRequisicoes();
        c.editar(FormAlterarNG);
        // The question must be scripted before the refusal because that is the order in which the
        // dialogs appear. The description and tag rows expect no question: their checks end the
        // pass before it is asked.
        if (c.pergunta)
            dialogos_.EsperarMensagem(plataforma::BotaoSim, QString::fromUtf8("campanha de medição em andamento"));
        for (const QString& m : c.mensagens)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, m);
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // No pending expectation shows that all the scripted messages appeared; comparing the
        // count as well shows that no further dialog did. A "TP 0" row, for example, must show
        // exactly two: the question and the refusal.
        EXPECT_EQ(dialogos_.TextosMensagens().size(), c.mensagens.size() + (c.pergunta ? 1 : 0));
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(FormAlterarNG->isVisible());
        // A refusal has to give the button back, otherwise the operator could not correct the
        // field and press again.
        EXPECT_TRUE(FormAlterarNG->BitBtnAlterar->isEnabled());
    }
}

// Shows that a check may rewrite the field it accepts, and that valid limits let the pass move on
// to the next check. The bad address is there on purpose: it comes after the ratio and limit
// checks, so reaching its message proves that they passed.
TEST_F(JanelaAlteraNG, TextosNormalizadosPelasChecagens) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Aberto();
    TFormAlterarNG* j = FormAlterarNG;
    // Limits that hold and a nominal voltage inside them pass; "1.5" becomes "1,50". The
    // address then stops the pass before anything is sent.
    j->MaskEditAdequadaSup->setText("253");
    j->MaskEditAdequadaInf->setText("207");
    j->MaskEditCriticaSup->setText("265");
    j->MaskEditCriticaInf->setText("190");
    j->RadioButtonVolt->setChecked(true);
    j->MaskEditTensaoNominal->setText("220");
    j->EditTP->setText("1.5");
    j->EditEnd->setText("abc");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Endereço inválido!"));
    j->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(j->EditTP->text(), QStringLiteral("1,50"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// Answering "Não" must also put ReiniciandoCampanha back to 0. If it stayed set, a later plain
// "Alterar" would be carried out as part of a restart.
TEST_F(JanelaAlteraNG, CampanhaRecusadaRespondeNaoNadaEnvia) {
    Simulador& sim = Aberto();
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja Reiniciar a Campanha"));
    FormAlterarNG->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(FormAlterarNG->ReiniciandoCampanha, 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(FormAlterarNG->isVisible());
}

// ---- The write pass ------------------------------------------------------------------------

TEST_F(JanelaAlteraNG, NadaMudadoGravaRelogioConfereEAplica) {
    Simulador& sim = Aberto();
    // A fixed clock makes the time written predictable. It is removed right after the press,
    // before the checks, so that an ASSERT that returns early cannot leave the fixed time to other
    // tests.
    plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2025, 3, 9), QTime(14, 7, 5)); });
    // The description goes to the register row only.
    FormAlterarNG->EditDescr->setText(QStringLiteral("Painel novo"));
    // While the pass waits for the device, neither button takes a second press.
    bool desabilitados = false;
    // The click handler returns only when the whole pass is over, so the buttons cannot be looked
    // at from the next statement. The callback samples them when the first request arrives, in the
    // middle of the pass.
    teste::QuandoChegarem(sim, 1, [&desabilitados] {
        desabilitados = !FormAlterarNG->BitBtnAlterar->isEnabled() && !FormAlterarNG->BitBtnAlterareReinicia->isEnabled();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterarClick();
    plataforma::DefinirRelogioPC({});
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    const QMap<int, QByteArray> escritas = Escritas(sim);
    // The clock (Sunday is day 1) and the tag, which is always sent; no other register.
    EXPECT_EQ(escritas.keys(), (QList<int>{42001, 43301}));
    // The bytes are BCD: 00, seconds 05, minutes 07, hours 14, weekday 01, day 09, month 03, year
    // 25, which is Sunday 9 March 2025 at 14:07:05.
    EXPECT_EQ(escritas.value(42001), Hex("0005071401090325"));
    // The unit id is assigned by serial number even when it did not change.
    EXPECT_EQ(De(sim, 0x42).size(), 6);
    // Request addresses count from zero, so address 0 of function 4 is register 30001, the serial
    // number. The pass has to read it to confirm which device answers at the unit id.
    bool serie = false;
    for (const auto& q : De(sim, 4))
        serie = serie || q.endereco == 0;
    EXPECT_TRUE(serie);
    EXPECT_FALSE(De(sim, 17).isEmpty());
    EXPECT_EQ(Comandos(sim, 40), 1);
    EXPECT_EQ(Comandos(sim, 53), 1);
    // Commands 107 and 6 belong to a change of ratio. Erasing the aggregation memory when nothing
    // changed would cost the operator stored data, hence the explicit zeros.
    EXPECT_EQ(Comandos(sim, 107), 0);
    EXPECT_EQ(Comandos(sim, 6), 0);
    EXPECT_TRUE(desabilitados);
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).Descricao, QStringLiteral("Painel novo"));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(Fechou());
    EXPECT_TRUE(principal::Visivel());
}

// Changes one setting in each power-quality group and compares the exact bytes written, including
// that the groups left alone, ratios and limits, are not written at all.
TEST_F(JanelaAlteraNG, ConfiguracoesDeQualidadeNosBytesDoDispositivo) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparado();
    // Both percentile choices are zeroed before the opening, so that the entries picked below
    // differ from what was read and have to be written.
    sim.DefinirHoldingBytes(kUnidade, 42201, Hex("00000000"));
    AbrirNG();
    sim.LimparRequisicoes();
    TFormAlterarNG* j = FormAlterarNG;
    // The number of connections so far is taken before the press; the later check needs at least
    // one more, because a change at 40007 is followed by a reconnection.
    const int conexoes = Conexoes(sim, 1);
    j->RadioButtonGrupo->setChecked(true);
    j->ComboAgre->setCurrentIndex(2);
    j->ComboPST->setCurrentIndex(4);
    j->MaskEditContraste->setText("57");
    // setChecked emits toggled but not clicked, so a handler that belongs to the click has to be
    // called by hand after it. The same pair of calls is used for the campaign radio buttons.
    j->RadioButtonManual->setChecked(true);
    j->RadioButtonManualClick();
    j->DateTimePickerData->setDate(QDate(2025, 3, 9));
    j->DateTimePickerHora->setTime(QTime(14, 7, 5));
    j->MaskEditDipThreshold->setText("8500");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    j->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    const QMap<int, QByteArray> escritas = Escritas(sim);
    // Only bit 0 changed, and a new connection followed.
    EXPECT_EQ(escritas.value(40007), Hex("4300"));
    EXPECT_GT(Conexoes(sim, conexoes + 1), conexoes);
    // Two 16-bit values, low byte first: list index 2 becomes 02 00 and index 4 becomes 04 00.
    EXPECT_EQ(escritas.value(42201), Hex("02000400"));
    EXPECT_EQ(escritas.value(42001), Hex("0005071401090325"));
    EXPECT_EQ(escritas.value(42011), Floats({85.0f}));
    // The contrast's first byte goes back as read.
    EXPECT_EQ(escritas.value(43201), Hex("0A0B"));
    // "ABC" is 41 42 43, and zeros fill the rest up to 16 bytes, so a shorter tag leaves nothing
    // of a longer one behind.
    EXPECT_EQ(escritas.value(43301), Hex("41424300000000000000000000000000"));
    EXPECT_FALSE(escritas.contains(40001));
    EXPECT_FALSE(escritas.contains(42033));
}

// Covers sub-model 20, whose full scale is editable and whose nominal voltage lives in the bank at
// 41001. Writing to 40008 here would leave the value that this analyser uses unchanged, so the
// test also requires that no such write happens.
TEST_F(JanelaAlteraNG, FundoEscalaETensaoNominalNoBanco41) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparado(20);
    sim.DefinirHoldingBytes(kUnidade, 40061, Floats({5.0f, 380.0f, 2000.0f, 220.0f}));
    AbrirNG();
    sim.LimparRequisicoes();
    TFormAlterarNG* j = FormAlterarNG;
    // Each float takes two registers, so the third one, 2000, sits at 40065 and is shown in
    // thousands as "2,00". Typing "1,5" gives 1500, which is 44BB8000 as a float32 and 00 80 BB 44
    // with the low byte first.
    EXPECT_EQ(j->EditPotencias->text(), QStringLiteral("2,00"));
    j->EditPotencias->setText("1,5");
    j->RadioButtonkiloVolt->setChecked(true);
    j->MaskEditTensaoNominal->setText("0,220");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    j->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    const QMap<int, QByteArray> escritas = Escritas(sim);
    EXPECT_EQ(escritas.value(40065).left(4), Hex("0080BB44"));
    // 0,220 with kilovolts chosen is 0.220 x 1000 = 220 V; the device holds volts whichever unit
    // the window shows.
    EXPECT_EQ(escritas.value(41008), Floats({220.0f}));
    EXPECT_FALSE(escritas.contains(40008));
    EXPECT_TRUE(sim.Coil(kUnidade, 6));
}

// The opening picks kilovolts by itself for 13800 V, so "13,8" typed without touching the radio
// buttons must go out as 13.8 x 1000 = 13800. The limits are raised along with the voltage, since
// a nominal value outside them would be refused. The check fails for a missing write too, because
// value() then returns an empty array.
TEST_F(JanelaAlteraNG, TensaoNominalEmKVNoDispositivo) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Preparado();
    sim.DefinirHoldingBytes(kUnidade, 40008, Floats({13800.0f}));
    sim.DefinirHoldingBytes(kUnidade, 42031, Floats({12000.0f, 14500.0f, 11000.0f, 15000.0f}));
    AbrirNG();
    sim.LimparRequisicoes();
    FormAlterarNG->MaskEditTensaoNominal->setText("13,8");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Escritas(sim).value(40008), Floats({13800.0f}));
}

// A changed TP brings in the steps that an unchanged pass leaves out: the block is written and
// read back, the aggregation memory is erased and command 6 applies the new ratio.
TEST_F(JanelaAlteraNG, RelacaoMudadaApagaAgregacaoEAplica) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Aberto();
    FormAlterarNG->EditTP->setText("2");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The block goes out whole: TP 2 and TC 5 as floats, two zero bytes, connection type 0x30 and
    // TI 0x0A, which is 10. Only the TP was edited, so the rest has to equal what was read.
    QByteArray bloco = Floats({2.0f, 5.0f});
    bloco.append(Hex("0000300A"));
    EXPECT_EQ(Escritas(sim).value(40001), bloco);
    EXPECT_TRUE(Leu(sim, 40001));
    EXPECT_EQ(Comandos(sim, 107), 1);
    EXPECT_EQ(Comandos(sim, 6), 1);
    EXPECT_EQ(Comandos(sim, 40), 1);
    EXPECT_EQ(Comandos(sim, 53), 1);
    // The erase comes before the apply command.
    int apagar = -1, aplicar = -1, i = 0;
    for (const auto& q : De(sim, 5)) {
        // Addresses in the log are one less than the command numbers: 106 is command 107 and 5 is
        // command 6. The counts checked above ensure that both positions get filled in before they
        // are compared.
        if (q.endereco == 106)
            apagar = i;
        if (q.endereco == 5)
            aplicar = i;
        ++i;
    }
    EXPECT_LT(apagar, aplicar);
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_DOUBLE_EQ(cadastro::LerLinha(Medidor()).TP, 2.0);
}

// A TP or TC whose two-decimal text would not give the meter's float back (0.0004 as "0,00",
// 2.345 as "2,35") leaves its field empty, and a press asks for one to be typed before anything
// is sent: no rounded ratio reaches the meter or the register row, and the aggregation memory
// is not erased for a ratio nobody changed. The value typed then is written, the other ratio as
// the meter holds it; a ratio the field shows goes through untouched.
TEST_F(JanelaAlteraNG, RelacoesQueOCampoNaoMostraPedemUmValor) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString kPedidoTP = QString::fromUtf8("O medidor tem um TP que este campo não pode mostrar. Digite o TP desejado.");
    const QString kPedidoTC = QString::fromUtf8("O medidor tem um TC que este campo não pode mostrar. Digite o TC desejado.");
    struct Caso {
        const char* nome;
        float tp, tc;             // what the meter and its register row hold
        QString textoTP, textoTC;   // what the fields show
        QString pedido;           // the press's refusal; none: the pass completes untouched
        QLineEdit* TFormAlterarNG::*campo;
        float tpFinal, tcFinal;   // the ratios written once "3" was typed in that field
    };
    // The third row is the control: 200 is reproduced exactly by "200,00", so there is no field to
    // fill in and a single press completes the pass. The first two rows need two presses, one
    // refused and one after typing "3".
    const Caso casos[] = {
        {"TP 0.0004", 0.0004f, 5.0f, {}, QStringLiteral("5,00"), kPedidoTP, &TFormAlterarNG::EditTP, 3.0f, 5.0f},
        {"TC 2.345", 1.0f, 2.345f, QStringLiteral("1,00"), {}, kPedidoTC, &TFormAlterarNG::EditTC, 1.0f, 3.0f},
        {"TP 200", 200.0f, 5.0f, QStringLiteral("200,00"), QStringLiteral("5,00"), {}, nullptr, 200.0f, 5.0f},
    };
    // Builds the ratio block with the connection type and TI that the prepared device holds, so it
    // serves both to load the meter and to state the expected write.
    const auto bloco = [](float tp, float tc) { return Floats({tp, tc}) + Hex("0000300A"); };
    const auto linha = [this] {
        EXPECT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        return cadastro::LerLinha(Medidor());
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
        Simulador& sim = Preparado();
        // The meter and its row get the same ratios, replacing those set by Preparado, and this
        // must be done before AbrirNG reads them. Any difference found after the pass then comes
        // from the pass.
        sim.DefinirHoldingBytes(kUnidade, 40001, bloco(c.tp, c.tc));
        RelacoesNoCadastro(c.tp, c.tc, 48);
        AbrirNG();
        ASSERT_TRUE(FormAlterarNG->BitBtnAlterar->isEnabled());
        sim.LimparRequisicoes();
        EXPECT_EQ(FormAlterarNG->EditTP->text(), c.textoTP);
        EXPECT_EQ(FormAlterarNG->EditTC->text(), c.textoTC);
        if (c.campo) {
            dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, c.pedido);
            FormAlterarNG->BitBtnAlterarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            // The row hands back a double while the ratio under test is a float32; narrowing it
            // allows an exact comparison. 2.345 as a double and 2.345f are not equal, so comparing
            // without the cast to the literal would not do.
            EXPECT_EQ(static_cast<float>(linha().TP), c.tp);
            EXPECT_EQ(static_cast<float>(linha().TC), c.tc);
            EXPECT_TRUE(FormAlterarNG->isVisible());
            EXPECT_TRUE(FormAlterarNG->BitBtnAlterar->isEnabled());
            (FormAlterarNG->*c.campo)->setText(QStringLiteral("3"));
        }
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        const QMap<int, QByteArray> escritas = Escritas(sim);
        if (c.campo)
            EXPECT_EQ(escritas.value(40001).toHex(), bloco(c.tpFinal, c.tcFinal).toHex());
        else
            EXPECT_FALSE(escritas.contains(40001)) << escritas.value(40001).toHex().constData();
        // Only a ratio that changed starts the aggregation memory afresh.
        EXPECT_EQ(Comandos(sim, 107), c.campo ? 1 : 0);
        // In the refused rows the edited ratio ends as 3 and the other one keeps its value; in the
        // control row both stay as they were, in the register as in the meter.
        EXPECT_EQ(static_cast<float>(linha().TP), c.tpFinal);
        EXPECT_EQ(static_cast<float>(linha().TC), c.tcFinal);
        EXPECT_TRUE(Fechou());
    }
}

// An identification that does not say what the meter is (empty, too short, zeros, a model the
// program does not know) ends the pass before its general settings, ratios and commands are
// written, and says so; the row keeps its model.
TEST_F(JanelaAlteraNG, IdentificacaoQueNaoIdentificaOMedidorNadaGrava) {
    Simulador& sim = Preparado();
    for (const QByteArray& id : {QByteArray(), Hex("a1"), Hex("000000"), Hex("2c011e00")}) {
        SCOPED_TRACE(id.toHex().toStdString());
        AbrirNG();
        ASSERT_TRUE(FormAlterarNG->BitBtnAlterar->isEnabled());
        sim.LimparRequisicoes();
        // The bad id is set after the opening, so it is the pass that meets it. From the second
        // round on the window opens with the previous bad id still in place and the button is
        // enabled all the same: the opening does not depend on it.
        sim.DefinirSlaveId(kUnidade, id);
        dialogos_.EsperarMensagem(plataforma::BotaoSim)
            .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("identificação válida"));
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_FALSE(De(sim, 17).isEmpty());
        // The clock goes out with the power-quality settings, before the device is identified.
        EXPECT_EQ(Escritas(sim).keys(), QList<int>{42001});
        EXPECT_EQ(Comandos(sim, 40), 0);
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        EXPECT_EQ(cadastro::LerLinha(Medidor()).Modelo, 161);
        FormAlterarNG->close();
        dialogos_.Limpar();
    }
}

// Unit id 7 belongs to another serial number, 9999, on the same connection. The pass must find
// this out and offer to register that device instead of programming it, so command 40 may not
// appear.
TEST_F(JanelaAlteraNG, OutroDispositivoNoEnderecoDigitado) {
    Simulador& sim = Aberto();
    sim.AdicionarUnidade(7, 9999);
    PedirAdicaoNaUnidade7();
    EXPECT_EQ(Comandos(sim, 40), 0);
}

// Only this opening's write pass asks the main window to register a device. Once it has asked,
// the code stays whatever became of that add (its identification failed, say): the window
// opened afresh and ended by "Cancelar", its close box or Escape asks for no add, and its own
// pass asks again.
TEST_F(JanelaAlteraNG, AdicaoPedidaSoPelaPassagemDestaAbertura) {
    Simulador& sim = Aberto();
    sim.AdicionarUnidade(7, 9999);
    PedirAdicaoNaUnidade7();
    for (const teste::FormaDeFechar& forma :
         teste::FormasDeFechar([] { FormAlterarNG->BitBtnCancelarClick(); }, "Cancelar")) {
        SCOPED_TRACE(forma.nome);
        // Each way of closing has to start with the add still requested; otherwise the change to
        // kLeituraSair below would prove nothing about the new opening clearing it.
        ASSERT_EQ(EstadoLeitura, kLeituraAdicionar);
        AbrirNG();
        ASSERT_TRUE(FormAlterarNG->isVisible());
        forma.fechar(FormAlterarNG);
        EXPECT_TRUE(Fechou());
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        // The code as the failed add leaves it, for the next ending.
        EstadoLeitura = kLeituraAdicionar;
    }
    // The state left by the loop is again a request for an add. The helper presses through both
    // questions again, which shows that a new pass really asks and does not just inherit the old
    // code.
    AbrirNG();
    PedirAdicaoNaUnidade7();
    EXPECT_EQ(Comandos(sim, 40), 0);
}

// Once the analyser has taken unit id 9, the old id no longer reaches it. Every coil command of
// the pass must therefore carry 9, and both the current address and the register row have to
// follow.
TEST_F(JanelaAlteraNG, NovoEnderecoValeParaORestoDaPassagem) {
    Simulador& sim = Aberto();
    FormAlterarNG->EditEnd->setText("9");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(EnderecoAtual, 9);
    EXPECT_EQ(CampoDaLinha(kSerie, "EndModbus"), 9);
    for (const auto& q : De(sim, 5)) {
        EXPECT_EQ(q.unidade, 9) << q.endereco;
    }
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
}

// What a pass confirms of the analyser and writes to it goes into the current device only once
// the register row has it: then the current device is the analyser as changed (the ratios,
// the unit id it took, its identification, the description, the address it is registered
// under). A pass that fails once the analyser has taken the new unit id and its row says so
// leaves the current device addressed there, and nothing else of it changed: the next command
// reaches the analyser. Every earlier refusal, "Não" and failure leaves the current device
// exactly as it was, and nothing reaches another registered device.
TEST_F(JanelaAlteraNG, DispositivoAtualSoMudaComAPassagemRegistrada) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        std::function<void(Simulador&, TFormAlterarNG*)> preparar;
        const char* mensagem;           // the message the pass ends with ("" any)
        bool gravado;
        const char* ip = nullptr;       // the address typed for the register
        bool naoNaCampanha = false;     // "Não" to the question about the campaign
        bool novaUnidade = false;       // failed after the analyser took unit id 9
    };
    // Makes an edit that overwrites one text field. The member pointer lets the table name the
    // field before any window exists; the field is looked up in the window only when the row runs.
    const auto texto = [](QLineEdit* TFormAlterarNG::*campo, const char* t) {
        return [campo, t](Simulador&, TFormAlterarNG* j) { (j->*campo)->setText(QString::fromUtf8(t)); };
    };
    // The rows follow the course of the pass, from the earliest refusal to the completed write.
    // Those marked with the new unit id fail after the analyser has taken 9: on identification, on
    // reading the ratios back and on command 40.
    const Caso casos[] = {
        {"descrição curta", texto(&TFormAlterarNG::EditDescr, "ab"), "no mínimo 3 caracteres", false},
        {"não na pergunta", {}, nullptr, false, nullptr, true},
        {"TI recusado", texto(&TFormAlterarNG::EditTI, "61"), "TI inválido!", false},
        {"endereço recusado", texto(&TFormAlterarNG::EditEnd, "0"), "Endereço inválido!", false},
        {"outra série", [](Simulador& s, TFormAlterarNG*) { s.DefinirInputBytes(kUnidade, 30001, Be32(kSerie + 1)); },
         "Número de série inválido!", false},
        {"identificação que não identifica", [](Simulador& s, TFormAlterarNG*) { s.DefinirSlaveId(kUnidade, Hex("a1")); },
         "identificação válida", false, nullptr, false, true},
        {"relações lidas de volta diferentes",
         [](Simulador& s, TFormAlterarNG*) { s.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, -1, 3, 40001); },
         "ERROR_PROGRAMMING", false, nullptr, false, true},
        {"coil 40 recusado",
         [](Simulador& s, TFormAlterarNG*) { s.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 40); },
         "", false, nullptr, false, true},
        {"gravado", {}, "Dispositivo alterado!", true},
        {"gravado sob outro endereço", {}, "Dispositivo alterado!", true, "127.0.0.8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
        // The bystander has the same unit id as the analyser but its own address and serial
        // number. A request sent down the wrong connection would be answered by it, and its log
        // must be empty at the end.
        auto& outro = Dispositivo(70, kUnidade, 9999, 161, 48, 30);
        Cadastrar({9999, outro.Endereco(), 161, 48, 30, 1, QStringLiteral("Outro")});
        Simulador& sim = Aberto();
        // No device answers at unit id 9 before the analyser takes it.
        teste::TimeoutsCurtosSemResposta({&sim});
        // The current device is recorded after the opening and before any edit, so what is
        // compared later is the effect of the press and not that of the opening.
        const teste::AtualAntes antes;
        // The change: a new TP and description, and unit id 9 for the analyser.
        FormAlterarNG->EditTP->setText(QStringLiteral("2"));
        FormAlterarNG->EditDescr->setText(QStringLiteral("Painel novo"));
        FormAlterarNG->EditEnd->setText(QStringLiteral("9"));
        if (c.ip)
            FormAlterarNG->EditIP->setText(QString::fromLatin1(c.ip));
        // The row's own change runs after the common edits and may replace one of them: "ab" takes
        // the place of the new description and "0" that of unit id 9.
        if (c.preparar)
            c.preparar(sim, FormAlterarNG);
        if (c.naoNaCampanha) {
            dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("campanha de medição"));
        } else {
            // The description is checked before the campaign question, so that row alone gets no
            // answer scripted for it. Left in, the answer would stay pending and the row would
            // fail.
            if (QString::fromUtf8(c.mensagem) != QStringLiteral("no mínimo 3 caracteres"))
                dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("campanha de medição"));
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        }
        FormAlterarNG->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
        if (c.novaUnidade) {
            ::Dispositivo esperado = antes.Antes();
            // Only the address and the registered address move to 9. The expected value is a copy
            // of the earlier state, so any other field that changed, such as the TP of 2 that was
            // typed, makes the comparison fail.
            esperado.Endereco = esperado.EnderecoCadastro = 9;
            EXPECT_TRUE(antes.Tornou(esperado));
            EXPECT_EQ(linha.EndModbus, 9);
            FormAlterarNG->close();
            // The next command for the current device reaches the analyser at its new unit id.
            sim.LimparRequisicoes();
            uint8_t b[4] = {};
            // Asks for the two registers of the serial number through EnderecoAtual, as any later
            // command would. The return value counts registers, 2, while the buffer needs 4 bytes.
            EXPECT_EQ(LerInputRegisters(static_cast<uint8_t>(EnderecoAtual), 30001, 2, b, sizeof b), 2);
            ASSERT_EQ(sim.Requisicoes().size(), 1);
            EXPECT_EQ(sim.Requisicoes().front().unidade, 9);
        } else if (!c.gravado) {
            EXPECT_TRUE(antes.Igual());
            // The row must keep its old address, description and TP as well: neither the register
            // nor the current device may take up a value from a pass that was refused.
            EXPECT_EQ(linha.IPClient, sim.Endereco());
            EXPECT_EQ(linha.Descricao, QStringLiteral("Painel"));
            EXPECT_DOUBLE_EQ(linha.TP, 1);
            EXPECT_TRUE(FormAlterarNG->isVisible());
            FormAlterarNG->close();
        } else {
            ::Dispositivo esperado = antes.Antes();
            esperado.IP = QString::fromLatin1(c.ip ? c.ip : "127.0.0.2");
            esperado.Descricao = QStringLiteral("Painel novo");
            // TP as typed; TC, connection type and TI as read from the analyser; KE from the row.
            esperado.TP = 2;
            esperado.TC = 5;
            esperado.KE = 0;
            esperado.TipoLigacao = 0x30;
            esperado.TI = 10;
            esperado.Endereco = esperado.EnderecoCadastro = 9;
            EXPECT_TRUE(antes.Tornou(esperado));
            // The row and the current device are each compared with the same expected value, so
            // the two cannot drift apart after a completed pass.
            EXPECT_TRUE(teste::LinhaDoDispositivo(linha, esperado));
            EXPECT_EQ(linha.EndModbus, 9);
            EXPECT_TRUE(Fechou());
        }
        EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
    }
}

// ---- Campaign restart ----------------------------------------------------------------------

TEST_F(JanelaAlteraNG, ReinicioNaDataGravaOInicioDepoisDaPassagem) {
    // A restart combines the ordinary pass with its own erasures and the campaign start. The TP is
    // changed as well because that alone would make the pass erase the aggregation memory, and the
    // counts below show that it is erased once and not twice.
    Simulador& sim = Aberto();
    TFormAlterarNG* j = FormAlterarNG;
    j->EditTP->setText("2");
    j->RadioButtonCampanhaData->setChecked(true);
    j->RadioButtonCampanhaDataClick();
    EXPECT_FALSE(j->EditCampanhaHora->isHidden());
    j->DateTimePickerCampanha->setDate(QDate(2025, 3, 7));
    j->EditCampanhaHora->setText("8");
    // The minute field takes the tens digit only: "3" stands for 30.
    j->EditCampanhaMinuto->setText("3");
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("Deseja Reiniciar a Campanha"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    j->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The start is BCD in the order day, month, year, hour, minute and a zero byte: 07 03 25 08 30
    // 00 for 7 March 2025 at 08:30. Command 108, which starts a campaign at once, must not be sent
    // along with it.
    EXPECT_EQ(Escritas(sim).value(43101), Hex("070325083000"));
    // Only the restart's own erasures: the pass leaves out its erase and coil 6.
    EXPECT_EQ(Comandos(sim, 107), 1);
    EXPECT_EQ(Comandos(sim, 100), 1);
    EXPECT_EQ(Comandos(sim, 6), 0);
    EXPECT_EQ(Comandos(sim, 108), 0);
    EXPECT_EQ(Comandos(sim, 40), 1);
    EXPECT_EQ(Comandos(sim, 53), 1);
    EXPECT_TRUE(Leu(sim, 40001));
    EXPECT_EQ(j->ReiniciandoCampanha, 0);
    EXPECT_TRUE(Fechou());
}

TEST_F(JanelaAlteraNG, ReinicioAgoraLigaOComando108) {
    // With no date chosen the campaign starts immediately, which is command 108 and not a write at
    // 43101.
    Simulador& sim = Aberto(50);
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Comandos(sim, 108), 1);
    // Sub-models 50 and 51 keep the erase progress at 33905.
    bool progresso = false;
    for (const auto& q : De(sim, 4))
        progresso = progresso || q.endereco == 33905 - 30001;
    EXPECT_TRUE(progresso);
}

TEST_F(JanelaAlteraNG, HoraOuMinutoInvalidosNadaApagam) {
    struct Caso {
        const char* hora;
        const char* minuto;
        const char* mensagem;
    };
    // The window stays open through all three rows, with the start by date selected. A refused
    // hour or minute must leave it ready for the next press, and must be found before the
    // erasures, since those cannot be undone by correcting the field.
    Simulador& sim = Aberto();
    TFormAlterarNG* j = FormAlterarNG;
    j->RadioButtonCampanhaData->setChecked(true);
    j->RadioButtonCampanhaDataClick();
    // 25 is past the last hour, and the minute digit 6 would mean 60. An empty hour is a separate
    // case with a message covering both fields.
    for (const Caso c : {Caso{"25", "3", "Hora inválida!"}, Caso{"8", "6", "Minuto inválido!"},
                         Caso{"", "3", "Hora e/ou minuto inválido!"}}) {
        SCOPED_TRACE(c.mensagem);
        dialogos_.Limpar();
        j->EditCampanhaHora->setText(QString::fromLatin1(c.hora));
        j->EditCampanhaMinuto->setText(QString::fromLatin1(c.minuto));
        dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        j->BitBtnAlterareReiniciaClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(j->isVisible());
    }
}

// The field checks have to run before the restart erases anything: a TP of 10000 discovered after
// the erasures would lose the campaign without programming the meter. The restart flag and button
// must also return to their resting state.
TEST_F(JanelaAlteraNG, ReinicioComCampoRecusadoNadaApaga) {
    Simulador& sim = Aberto();
    FormAlterarNG->EditTP->setText("10000");
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("TP inválido!"));
    FormAlterarNG->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(FormAlterarNG->ReiniciandoCampanha, 0);
    EXPECT_TRUE(FormAlterarNG->BitBtnAlterareReinicia->isEnabled());
}

// Sub-model 20 hides the campaign group, so there is no start to choose. The restart still erases
// and the pass still runs, but neither the start date at 43101 nor command 108 may be sent to it.
TEST_F(JanelaAlteraNG, ReinicioSemGrupoDeCampanhaSoApagaEGrava) {
    Simulador& sim = Aberto(20);
    dialogos_.EsperarMensagem(plataforma::BotaoSim).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlterarNG->BitBtnAlterareReiniciaClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Comandos(sim, 107), 1);
    EXPECT_EQ(Comandos(sim, 100), 1);
    EXPECT_TRUE(Escritas(sim).contains(42001));
    EXPECT_EQ(Comandos(sim, 108), 0);
    EXPECT_FALSE(Escritas(sim).contains(43101));
}

TEST_F(JanelaAlteraNG, ApagamentoQueFalhaAvisaESegue) {
    struct Caso {
        uint8_t funcao;
        int numero;
        const char* mensagem;
    };
    // The first row refuses the erase command itself, the second the read of its progress, which
    // for sub-model 48 is at 33911. Each failure has its own message.
    for (const Caso c : {Caso{5, 107, "verifique alimentação"}, Caso{4, 33911, "ERRO DE COMUNICAÇÃO"}}) {
        SCOPED_TRACE(c.numero);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
        Simulador& sim = Aberto();
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, c.funcao, c.numero);
        dialogos_.EsperarMensagem(plataforma::BotaoSim)
            .EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem))
            .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormAlterarNG->BitBtnAlterareReiniciaClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The failed erasure is only reported: the pass goes on to its success message and the
        // campaign is still started.
        EXPECT_EQ(Comandos(sim, 108), 1);
        EXPECT_TRUE(Fechou());
    }
}

// ---- Operator's editing, access level and "Cadastro" ----------------------------------------

TEST_F(JanelaAlteraNG, NumerosReparadosEContraste) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Aberto();
    TFormAlterarNG* j = FormAlterarNG;
    struct Caso {
        const char* digitado;
        const char* fica;
    };
    for (QLineEdit* campo : {j->MaskEditTensaoNominal, j->MaskEditCriticaInf}) {
        // The text is cut at the first character that does not fit, not filtered: "22x5" becomes
        // "22" and not "225", and "abc" becomes empty. The same texts go through two fields so
        // that both handlers are covered.
        for (const Caso c : {Caso{"220,5v", "220,5"}, Caso{"22x5", "22"}, Caso{"abc", ""}, Caso{"220,5", "220,5"}}) {
            campo->setText(QString::fromLatin1(c.digitado));
            EXPECT_EQ(campo->text(), QString::fromLatin1(c.fica)) << c.digitado;
        }
    }
    // The arrows stop at 100 and at 5: a second step up from 100 and a step down from 5 leave the
    // text as it is.
    j->MaskEditContraste->setText("95");
    j->CSpinButtonContrasteUpClick();
    EXPECT_EQ(j->MaskEditContraste->text(), QStringLiteral("100"));
    j->CSpinButtonContrasteUpClick();
    EXPECT_EQ(j->MaskEditContraste->text(), QStringLiteral("100"));
    j->MaskEditContraste->setText("5");
    j->CSpinButtonContrasteDownClick();
    EXPECT_EQ(j->MaskEditContraste->text(), QStringLiteral("5"));
    j->RadioButtonCampanhaAgora->setChecked(true);
    j->RadioButtonCampanhaAgoraClick();
    EXPECT_TRUE(j->DateTimePickerCampanha->isHidden());
}

// With restricted access the three handlers must return without a dialog, a request or a change to
// the row. The address is edited first so that "Cadastro" would have something to store if it
// ignored the access level.
TEST_F(JanelaAlteraNG, AcessoRestritoNaoGravaNemCadastra) {
    Simulador& sim = Aberto();
    const QString ip = FormAlterarNG->EditIP->text();
    FormAlterarNG->EditIP->setText("127.0.0.9");
    AcessoRestrito = 1;
    FormAlterarNG->BitBtnAlterarClick();
    FormAlterarNG->BitBtnAlterareReiniciaClick();
    FormAlterarNG->BitBtnAlteraIPClick();
    // The flag is a global, so it is cleared before the checks; an ASSERT that returned early
    // would otherwise leave access restricted for the tests that follow.
    AcessoRestrito = 0;
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(FormAlterarNG->isVisible());
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, ip);
}

// "Cadastro" stores only the register address and does not talk to the analyser, hence the zero
// request count at the end. A malformed address and one that belongs to another row are refused
// with the window left open.
TEST_F(JanelaAlteraNG, CadastroGuardaSoEnderecoValidoELivre) {
    Simulador& sim = Aberto();
    Cadastrar({777, QStringLiteral("127.0.0.50"), 161, 48, 30, 3, QStringLiteral("Outro")});
    // Adding the other row may leave the table on it, so the analyser's row is located again
    // before the window works with the register.
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    TFormAlterarNG* j = FormAlterarNG;
    const teste::AtualAntes antes;
    for (const char* recusado : {"127.0.0", "127.0.0.50"}) {
        SCOPED_TRACE(recusado);
        dialogos_.Limpar();
        j->EditIP->setText(QString::fromLatin1(recusado));
        dialogos_.EsperarMensagem(plataforma::BotaoOk);
        j->BitBtnAlteraIPClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_TRUE(j->isVisible());
        EXPECT_TRUE(antes.Igual());
    }
    // The dialogs are cleared at the start of each round, so the first text here belongs to the
    // last address tried, the one already registered for serial number 777.
    EXPECT_TRUE(dialogos_.TextosMensagens().first().startsWith(QString::fromUtf8("IP já cadastrado")));
    j->EditIP->setText(QStringLiteral("127.0.0.60"));
    j->BitBtnAlteraIPClick();
    EXPECT_TRUE(Fechou());
    // The same analyser, under its new registered address.
    ::Dispositivo esperado = antes.Antes();
    // Only the address differs from the state recorded before the presses; the unit id, ratios and
    // description must come through unchanged.
    esperado.IP = QStringLiteral("127.0.0.60");
    EXPECT_TRUE(antes.Tornou(esperado));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, QStringLiteral("127.0.0.60"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

} // namespace
} // namespace alteraold_teste
