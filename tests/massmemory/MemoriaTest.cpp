// The mass-memory configuration window end to end against the device simulator on loopback:
// what the opening reads and shows, the list editing rules, and what "Alterar" writes to the
// device, the current-device state and the register row.
#include "JanelaMemoriaTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "deviceview/EstadoDispositivo.h"
#include "massmemory/CatalogoMM.h"
#include "massmemory/Memoria.h"
#include "platform/Tempo.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include "support/DispositivoTeste.h"

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

using teste::Escrita;
using teste::Hex;
// Shared shorthand for the unit number that the tests pass whenever they set a simulated holding
// register by hand.
constexpr uint8_t kUnidade = teste::kUnidadeMM;

// Fixture that builds a fresh window for each test on top of the shared simulator, dialogue and
// database support in its base class. The tests call the click handlers directly, so they exercise
// the handler's own checks even when the button is disabled.
class MemoriaJanela : public teste::JanelaMemoriaTeste {
protected:
    // The base set-up runs first because the lines after it already use the main window. The
    // interval 15 and the unit "minutos" are what the configuration window shows when it does not
    // read the interval from the device. The PC clock is frozen so the clock bytes written later
    // can be compared exactly; its 400 ms must not show up in them.
    void SetUp() override {
        JanelaMemoriaTeste::SetUp();
        FormMemoria = new TFormMemoria();
        FormMain->EditIA->setText(QStringLiteral("15"));
        FormMain->LabelTempo->setText(QStringLiteral("minutos"));
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 400)); });
    }
    // Goes in the reverse order of the set-up: the window is deleted while the base environment
    // still stands, and the global pointer is cleared so it does not dangle between tests.
    void TearDown() override {
        delete FormMemoria;
        FormMemoria = nullptr;
        JanelaMemoriaTeste::TearDown();
    }

    // Loads consecutive holding registers from the given one on, so list index 0 lands in registro
    // itself. Starting at 42101 puts the interval at index 0; starting at 42102 puts the first
    // slot there.
    static void Codigos(Simulador& sim, int registro, QList<uint16_t> codigos) { Registros(sim, registro, codigos); }

    // Showing the window is what triggers its device reads, so the simulator registers and the
    // current-device fields must be set before this call. Pending events are run before returning
    // so the checks see a settled window.
    void Abrir() {
        FormMemoria->show();
        QCoreApplication::processEvents();
    }

    // Puts exactly these list numbers in the recorded list, in order.
    void Escolher(QList<int> numeros) {
        // Starting from an empty list makes the result independent of what the opening loaded. The
        // numbers must be distinct, since a chosen one leaves the available list.
        FormMemoria->BitBtnRemoveTodosClick();
        for (int n : numeros) {
            // Looked up again on each pass because every addition removes an entry and shifts the
            // rows below it.
            const QList<int> disponiveis = Numeros(FormMemoria->ListBoxDisponiveis);
            const int i = int(disponiveis.indexOf(n));
            // A fatal assertion in a helper returns from the helper alone; the calling test
            // carries on with whatever was selected so far.
            ASSERT_GE(i, 0) << n;
            FormMemoria->ListBoxDisponiveis->setCurrentRow(i);
            FormMemoria->BitBtnAdicionaClick();
        }
        // Confirms both content and order, since the order decides which slot each quantity is
        // written to.
        ASSERT_EQ(FormMemoria->NumerosSelecionados(), numeros);
    }
};

// ---- Opening ---------------------------------------------------------------------------------

TEST_F(MemoriaJanela, Abertura176LeOsSlotsDoFirmware) {
    // Firmware 65 and 66 sit on either side of the change from 10 to 20 slots. The last argument
    // becomes 5 and then 6, so each pass prepares its own device.
    for (const auto& [firmware, quantosSlots] : {std::pair{65, 10}, std::pair{66, 20}}) {
        SCOPED_TRACE(firmware);
        Simulador& sim = Preparar(176, 0, firmware, firmware - 60);
        // 0xFFFF marks an unused slot. Codes are placed in slots 1 and 5 with a gap between them,
        // and the window is expected to close it: the list and GrandezasIniciais hold 1 and 39
        // side by side.
        QList<uint16_t> codigos(quantosSlots, 0xFFFF);
        codigos[0] = 2;      // 001
        codigos[4] = 3001;   // 039
        Codigos(sim, 42102, codigos);
        // The high byte 0x04 has its bit 2 set, which the window shows as linear storage.
        sim.DefinirHolding(kUnidade, 40007, 0x0400);
        Abrir();
        EXPECT_TRUE(Leituras(sim).contains(std::pair{42102, quantosSlots}));
        EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados), (QList<int>{1, 39}));
        EXPECT_EQ(QuantidadeGrandezasIniciais, 2);
        EXPECT_EQ(GrandezasIniciais[0], 1);
        EXPECT_EQ(GrandezasIniciais[1], 39);
        // Entries after the last quantity read are zero, not the 0xFFFF used on the device.
        EXPECT_EQ(GrandezasIniciais[2], 0);
        EXPECT_EQ(LimiteGrandezasMM, quantosSlots);
        EXPECT_EQ(IAInicial, 15);
        EXPECT_EQ(FormMemoria->EditIA->text(), QStringLiteral("15"));
        EXPECT_EQ(FormMemoria->LabelTempo->text(), QStringLiteral("minutos"));
        EXPECT_TRUE(FormMemoria->RadioButtonLinear->isChecked());
        EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
        // A quantity is in one list or the other, so a recorded one must not be offered again.
        EXPECT_FALSE(Numeros(FormMemoria->ListBoxDisponiveis).contains(1));
        EXPECT_EQ(FormMemoria->ListBoxDisponiveis->currentRow(), 0);
        FormMemoria->hide();
        LimparEntreCasos({&sim});
    }
}

TEST_F(MemoriaJanela, ModoDeArmazenamento) {
    // Sub-model 20 keeps its registers 1000 further on.
    Simulador& sim = Preparar(160, 20, 10);
    // The two registers hold opposite modes on purpose: 40007 says linear and 41007 says circular.
    // Reading the wrong one would therefore check the wrong radio button, not just miss a read.
    sim.DefinirHolding(kUnidade, 40007, 0x0400);
    sim.DefinirHolding(kUnidade, 41007, 0x0000);
    Abrir();
    EXPECT_TRUE(Leituras(sim).contains(std::pair{41007, 1}));
    EXPECT_FALSE(Leituras(sim).contains(std::pair{40007, 1}));
    EXPECT_TRUE(FormMemoria->RadioButtonCircular->isChecked());
    FormMemoria->hide();

    // The older models show the recording byte of the current device.
    const struct {
        // Bytes 0 and 2 show as circular and 3 as linear, all editable. Byte 4 checks neither
        // button and disables both.
        uint8_t gravacao;
        bool linear, circular, habilitados;
    } casos[] = {{0, false, true, true}, {2, false, true, true}, {3, true, false, true}, {4, false, false, false}};
    Simulador& antigo = Preparar(146, 0, 10, 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.gravacao));
        // The same window is reopened with a new byte each time, so the case with 4 also proves
        // that the check left by the previous case is cleared.
        teste::Atual()->Gravacao = c.gravacao;
        Abrir();
        EXPECT_EQ(FormMemoria->RadioButtonLinear->isChecked(), c.linear);
        EXPECT_EQ(FormMemoria->RadioButtonCircular->isChecked(), c.circular);
        EXPECT_EQ(FormMemoria->RadioButtonLinear->isEnabled(), c.habilitados);
        EXPECT_EQ(FormMemoria->RadioButtonCircular->isEnabled(), c.habilitados);
        EXPECT_EQ(antigo.QuantidadeRequisicoes(), 0);   // nothing is read from these devices
        FormMemoria->hide();
    }
}

// On this sub-model the status quantity has its own field and is kept out of the editable list,
// which moves down to make room for it.
TEST_F(MemoriaJanela, StatusDravikSoAparaOModelo148Sub1) {
    Preparar(148, 1, 10);
    // Code 206 is the status quantity and must appear in the separate field as 082. Code 4 is an
    // ordinary quantity and is the one list entry expected, number 2.
    teste::Atual()->CanaisMM[0] = 206;
    teste::Atual()->CanaisMM[1] = 4;
    { auto atual_ = teste::Atual(); std::fill(atual_->CanaisMM + 2, atual_->CanaisMM + 10, uint8_t(255)); }
    Abrir();
    EXPECT_TRUE(FormMemoria->EditSelecionadosDravik->isVisible());
    EXPECT_EQ(FormMemoria->EditSelecionadosDravik->text(), QStringLiteral("082 - Status DravikSoC"));
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->geometry().top(), 127);
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->height(), 125);
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados), QList<int>{2});
    EXPECT_TRUE(FormMemoria->RadioButtonCircular->isChecked());
    EXPECT_FALSE(FormMemoria->RadioButtonLinear->isEnabled());
    FormMemoria->hide();

    // Reopening the same window on another model checks that the layout is put back: the field
    // hidden, the list at 112 again instead of 127, and the storage buttons enabled after having
    // been disabled.
    Preparar(146, 0, 10, 3);
    Abrir();
    EXPECT_FALSE(FormMemoria->EditSelecionadosDravik->isVisible());
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->geometry().top(), 112);
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->height(), 134);
    EXPECT_TRUE(FormMemoria->RadioButtonLinear->isEnabled());
}

TEST_F(MemoriaJanela, Tavik60TemCatalogoACECircularFixo) {
    Simulador& sim = Preparar(242, 0, 60);
    // The block has 21 registers: the recording interval at index 0, followed by 20 slots. The
    // interval 30 differs from the main window's 15, so the later checks show that it came from
    // the device.
    QList<uint16_t> bloco(21, 0xFFFF);
    bloco[0] = 30;
    bloco[1] = 34;   // 013 of the AC catalogue
    Codigos(sim, 42101, bloco);
    teste::Atual()->Recursos[15] = 1;
    Abrir();
    EXPECT_TRUE(FormMemoria->RadioButtonCircular->isChecked());
    EXPECT_FALSE(FormMemoria->RadioButtonCircular->isEnabled());
    EXPECT_FALSE(FormMemoria->RadioButtonLinear->isEnabled());
    EXPECT_EQ(Itens(FormMemoria->ListBoxSelecionados), QStringList{QStringLiteral("013 - Potência Ativa Trifásica (W)")});
    EXPECT_EQ(FormMemoria->EditIA->text(), QStringLiteral("30"));
    EXPECT_EQ(IAInicial, 30);
    // The expression gives 132. Its last 1 is number 013, which is already in the recorded list
    // and so is not offered.
    EXPECT_EQ(FormMemoria->ListBoxDisponiveis->count(), 140 - 4 - 3 - 1);   // no consumption flag
    EXPECT_FALSE(Leituras(sim).contains(std::pair{40007, 1}));   // the storage mode is fixed
    FormMemoria->hide();

    // Below firmware 60 it is an older meter with six slots and the recording byte.
    LimparEntreCasos({&sim});
    // One firmware version lower, the same model takes its mode from the recording byte, where 1
    // means linear, and offers numbers 1 to 33 with a limit of six.
    Preparar(242, 0, 59, 3);
    teste::Atual()->Gravacao = 1;
    Abrir();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxDisponiveis), [] {
        QList<int> r;
        for (int n = 1; n <= 33; ++n)
            r.append(n);
        return r;
    }());
    EXPECT_EQ(LimiteGrandezasMM, 6);
    EXPECT_TRUE(FormMemoria->RadioButtonLinear->isChecked());
}

// A view that the device did not confirm is never programmed.
TEST_F(MemoriaJanela, LeituraQueFalhaBloqueiaAlterar) {
    // Each case makes one register of the opening fail while the others still answer, covering the
    // slot list, the storage mode and the upper slots separately.
    const struct {
        const char* nome;
        int modelo, firmware, registro;
    } casos[] = {{"códigos 176", 176, 66, 42102}, {"modo 176", 176, 66, 40007}, {"bloco AC", 245, 30, 42101},
                 {"slots 21-50 AC", 245, 30, 42201}, {"modo AC", 245, 30, 40007}};
    // Gives every case a different device, numbered from 2 upwards.
    int final = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.modelo, 0, c.firmware, final++);
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, c.registro);
        // A failure in the upper slots is expected to raise no message, yet it must block
        // programming like the others. The remaining cases expect one error dialogue.
        if (c.registro != 42201)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código"));
        Abrir();
        EXPECT_FALSE(FormMemoria->BitBtnAlterar->isEnabled());
        EXPECT_TRUE(FormMemoria->LeituraIncompleta());
        // Called directly although the button is disabled, to prove that the handler itself
        // refuses and writes nothing.
        FormMemoria->BitBtnAlterarClick();
        EXPECT_TRUE(Escritas(sim).isEmpty());
        // Editing the list does not enable it either.
        FormMemoria->ListBoxDisponiveis->setCurrentRow(0);
        FormMemoria->BitBtnAdicionaClick();
        EXPECT_FALSE(FormMemoria->BitBtnAlterar->isEnabled());
        FormMemoria->hide();

        // An opening that reads everything enables it again.
        sim.LimparFalha();
        // The incomplete state belongs to one opening. It must be worked out again on each
        // showing, otherwise a single failed read would block the window for good.
        Abrir();
        EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
        EXPECT_FALSE(FormMemoria->LeituraIncompleta());
        FormMemoria->hide();
        LimparEntreCasos({&sim});
    }
}

// ---- List editing ----------------------------------------------------------------------------

TEST_F(MemoriaJanela, ListaCheiaTrocaNoLugar) {
    Preparar(146, 0, 10);
    // In this range the code is twice the list number, so 2 to 20 fill all ten slots.
    const uint8_t codigos[10] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};   // 001 to 010
    { auto atual_ = teste::Atual(); std::copy(codigos, codigos + 10, atual_->CanaisMM); }
    // Indexes 6 to 9 of the register row receive codes 14, 16, 18 and 20, so slots 7 to 10 agree
    // there with the current device before the window opens.
    cadastro::AlteracaoMedidor a;
    for (int k = 6; k < 10; ++k)
        a.G[size_t(k)] = codigos[k];
    ASSERT_TRUE(cadastro::Gravar(nullptr, Medidor(), a, cadastro::CursorApos::LinhaGravada));
    Abrir();
    ASSERT_EQ(Numeros(FormMemoria->ListBoxSelecionados), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Row 3 holds number 4. With the list full, adding 20 replaces that entry in place, and 4 goes
    // back to its sorted position among the available ones.
    FormMemoria->ListBoxSelecionados->setCurrentRow(3);
    const int i = int(Numeros(FormMemoria->ListBoxDisponiveis).indexOf(20));
    FormMemoria->ListBoxDisponiveis->setCurrentRow(i);
    FormMemoria->BitBtnAdicionaClick();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados), (QList<int>{1, 2, 3, 20, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->currentRow(), 3);
    const QList<int> disponiveis = Numeros(FormMemoria->ListBoxDisponiveis);
    EXPECT_TRUE(disponiveis.contains(4));
    EXPECT_FALSE(disponiveis.contains(20));
    EXPECT_TRUE(std::is_sorted(disponiveis.begin(), disponiveis.end()));
    // The selection stays on the same row index, not on the same item, so the user can go on
    // choosing from that place.
    EXPECT_EQ(FormMemoria->ListBoxDisponiveis->currentRow(), i);

    // Up, down and their ends.
    FormMemoria->BitBtnUpClick();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados).mid(0, 5), (QList<int>{1, 2, 20, 3, 5}));
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->currentRow(), 2);
    // The selection follows the moved item, so two clicks without selecting again carry 20 from
    // row 2 to row 4.
    FormMemoria->BitBtnDownClick();
    FormMemoria->BitBtnDownClick();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados).mid(0, 5), (QList<int>{1, 2, 3, 5, 20}));
    // Moving the first item up or the last one down must leave the order untouched and not wrap
    // round.
    FormMemoria->ListBoxSelecionados->setCurrentRow(0);
    FormMemoria->BitBtnUpClick();
    FormMemoria->ListBoxSelecionados->setCurrentRow(9);
    FormMemoria->BitBtnDownClick();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados), (QList<int>{1, 2, 3, 5, 20, 6, 7, 8, 9, 10}));

    // Removing the last item chooses the new last one; the one of a one-item list, none.
    FormMemoria->BitBtnRemoveClick();
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->count(), 9);
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->currentRow(), 8);
}

TEST_F(MemoriaJanela, Modelo148Sub1AceitaNoveNoMaximo) {
    Preparar(148, 1, 10);
    { auto atual_ = teste::Atual(); std::fill(atual_->CanaisMM, atual_->CanaisMM + 10, uint8_t(255)); }
    Abrir();
    // Twelve attempts go past the limit of nine. The status quantity takes the first of the ten
    // slots when this sub-model is programmed, which leaves nine for the user.
    for (int i = 0; i < 12; ++i) {
        FormMemoria->ListBoxDisponiveis->setCurrentRow(0);
        FormMemoria->BitBtnAdicionaClick();
    }
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->count(), 9);
    while (FormMemoria->ListBoxSelecionados->count() > 0) {
        FormMemoria->ListBoxSelecionados->setCurrentRow(0);
        FormMemoria->BitBtnRemoveClick();
        // Unlike model 146, this sub-model keeps "Alterar" enabled even when the list becomes
        // empty, so the check also covers the last removal.
        EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
    }
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->currentRow(), -1);
}

TEST_F(MemoriaJanela, QuandoRemoverDesabilitaAlterar) {
    // Model 146: removing all at once keeps "Alterar"; one by one disables it at the end.
    Preparar(146, 0, 10);
    teste::Atual()->CanaisMM[0] = 2;
    teste::Atual()->CanaisMM[1] = 4;
    { auto atual_ = teste::Atual(); std::fill(atual_->CanaisMM + 2, atual_->CanaisMM + 10, uint8_t(255)); }
    Abrir();
    ASSERT_EQ(FormMemoria->ListBoxSelecionados->count(), 2);
    FormMemoria->BitBtnRemoveTodosClick();
    EXPECT_EQ(FormMemoria->ListBoxSelecionados->count(), 0);
    EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
    FormMemoria->hide();
    // Reopening brings back the two entries from the current device, because the removal above was
    // never programmed.
    Abrir();
    FormMemoria->ListBoxSelecionados->setCurrentRow(0);
    FormMemoria->BitBtnRemoveClick();
    EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
    // No row is selected here: the first removal must have left the remaining item selected, or
    // this click would remove nothing.
    FormMemoria->BitBtnRemoveClick();
    EXPECT_FALSE(FormMemoria->BitBtnAlterar->isEnabled());
    FormMemoria->ListBoxDisponiveis->setCurrentRow(0);
    FormMemoria->BitBtnAdicionaClick();
    EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
    FormMemoria->hide();

    // Model 128: one item fewer than its six slots disables, adding one back enables.
    Preparar(128, 0, 10, 3);
    // Six codes fill the six slots of this model; 255 marks the rest as unused.
    const uint8_t seis[10] = {2, 4, 6, 8, 10, 12, 255, 255, 255, 255};
    { auto atual_ = teste::Atual(); std::copy(seis, seis + 10, atual_->CanaisMM); }
    Abrir();
    ASSERT_EQ(FormMemoria->ListBoxSelecionados->count(), 6);
    FormMemoria->BitBtnRemoveClick();
    EXPECT_FALSE(FormMemoria->BitBtnAlterar->isEnabled());
    FormMemoria->ListBoxDisponiveis->setCurrentRow(0);
    FormMemoria->BitBtnAdicionaClick();
    EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
}

TEST_F(MemoriaJanela, GrupoDoRelogio) {
    Preparar(146, 0, 10);
    Abrir();
    EXPECT_TRUE(FormMemoria->Timer->isActive());
    EXPECT_EQ(FormMemoria->Timer->interval(), 1000);
    EXPECT_FALSE(FormMemoria->DateTimePickerData->isEnabled());
    // The tick is called by hand so the test does not wait a second. The frozen clock must appear
    // without its 400 ms.
    FormMemoria->TimerTimer();
    EXPECT_EQ(FormMemoria->DateTimePickerData->date(), QDate(2025, 12, 31));
    EXPECT_EQ(FormMemoria->DateTimePickerHora->time(), QTime(23, 59, 59));
    FormMemoria->RadioButtonManual->setChecked(true);
    EXPECT_FALSE(FormMemoria->Timer->isActive());
    EXPECT_TRUE(FormMemoria->DateTimePickerHora->isEnabled());
    EXPECT_TRUE(FormMemoria->LabelData->isEnabled());
    // The storage mode and the clock source are separate radio groups, so choosing one must not
    // release the other.
    FormMemoria->RadioButtonLinear->setChecked(true);
    EXPECT_TRUE(FormMemoria->DateTimePickerHora->isEnabled());
    FormMemoria->BitBtnCancelarClick();
    EXPECT_FALSE(FormMemoria->isVisible());
    EXPECT_FALSE(FormMemoria->Timer->isActive());
    // The clock choice survives to the next showing.
    Abrir();
    EXPECT_TRUE(FormMemoria->RadioButtonManual->isChecked());
    EXPECT_FALSE(FormMemoria->Timer->isActive());
    FormMemoria->RadioButtonPC->setChecked(true);
    EXPECT_TRUE(FormMemoria->Timer->isActive());
    EXPECT_FALSE(FormMemoria->DateTimePickerHora->isEnabled());
}

// ---- Programming -----------------------------------------------------------------------------

TEST_F(MemoriaJanela, Programa146) {
    // Follows a complete programming: clock, interval with the first six codes, the other four
    // codes, storage mode, and finally coil 6 to apply. Only then are the globals and the register
    // row compared with what was sent.
    Simulador& sim = Preparar(146, 16, 10);   // the sub-model with the period quantities (048)
    Abrir();
    Escolher({1, 34, 48});
    FormMemoria->RadioButtonLinear->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{40129, 40257, 40261, 40008}));
    // The clock goes out as BCD bytes: 00, second 59, minute 59, hour 23, weekday 04, day 31,
    // month 12, year 25. Weekdays count from Sunday as 1, so this Wednesday is 4.
    EXPECT_EQ(Escrito(sim, 40129), Hex("0059592304311225"));
    // 000F is the interval 15, then one byte per slot: 02, 54 and 64 are codes 2, 84 and 100 for
    // numbers 1, 34 and 48. FF fills the free slots.
    EXPECT_EQ(Escrito(sim, 40257), Hex("000F025464FFFFFF"));
    EXPECT_EQ(Escrito(sim, 40261), Hex("FFFFFFFF"));
    // The mode is sent in the high byte: 01 for linear here, 02 for circular in the next test.
    EXPECT_EQ(Escrito(sim, 40008), Hex("0100"));
    EXPECT_EQ(Coils(sim), QList<int>{6});
    EXPECT_FALSE(FormMemoria->isVisible());
    EXPECT_EQ(IAAtual, 15);
    EXPECT_EQ(GravacaoAtual, 1);
    EXPECT_EQ(CanaisMMAtual[2], 100);
    EXPECT_EQ(Campo("G1"), 2);
    EXPECT_EQ(Campo("G2"), 84);
    EXPECT_EQ(Campo("G3"), 100);
    EXPECT_EQ(Campo("G4"), 255);
    EXPECT_EQ(Campo("IA"), 15);
    EXPECT_EQ(Campo("Gravacao"), 1);
    const auto& mostrado = dialogos_.Mostrados().back();
    EXPECT_EQ(mostrado.titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(mostrado.icone, plataforma::Icone::Informacao);
}

TEST_F(MemoriaJanela, ProgramaComRelogioManualE146Sub18) {
    Simulador& sim = Preparar(146, 18, 10);
    Abrir();
    Escolher({3});
    FormMemoria->RadioButtonManual->setChecked(true);
    FormMemoria->DateTimePickerData->setDate(QDate(2024, 2, 29));   // a Thursday
    FormMemoria->DateTimePickerHora->setTime(QTime(7, 8, 9));
    FormMemoria->RadioButtonCircular->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    // 07:08:09 on 29/02/24 is sent as second 09, minute 08, hour 07, weekday 05, day 29, month 02,
    // year 24. The date comes from the manual fields, not from the frozen clock.
    EXPECT_EQ(Escrito(sim, 40129), Hex("0009080705290224"));
    EXPECT_EQ(Escrito(sim, 40008), Hex("0200"));
}

TEST_F(MemoriaJanela, Programa148Sub1SemModo) {
    Simulador& sim = Preparar(148, 1, 10);
    Abrir();
    Escolher({2, 3});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    // There is no write to 40008, because the storage mode cannot be chosen on this sub-model.
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{40129, 40257, 40261}));
    // The window puts the status code CE (206) in the first slot by itself; the chosen numbers 2
    // and 3 follow as 04 and 06.
    EXPECT_EQ(Escrito(sim, 40257), Hex("000FCE0406FFFFFF"));
    EXPECT_EQ(CanaisMMAtual[0], 206);
}

TEST_F(MemoriaJanela, Programa160) {
    Simulador& sim = Preparar(160, 0, 10);
    Codigos(sim, 42102, QList<uint16_t>(10, 0xFFFF));
    // A register with other bits already set shows that the mode is changed within the value read:
    // 0x12 with bit 2 added gives 0x16, and the low byte 03 is kept.
    sim.DefinirHolding(kUnidade, 40007, 0x1203);
    Abrir();
    Escolher({1, 50});
    FormMemoria->RadioButtonLinear->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{42001, 42101, 42107, 40007}));
    EXPECT_EQ(Escrito(sim, 42001), Hex("0059592304311225"));
    // Codes take a full register each here: the interval 15, then 2 for number 1 and 0FA0 (4000)
    // for number 50. This block carries five slots and the next write the other five.
    EXPECT_EQ(Escrito(sim, 42101), Hex("000F00020FA0FFFFFFFFFFFF"));
    EXPECT_EQ(Escrito(sim, 42107), Hex("FFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(Escrito(sim, 40007), Hex("1603"));   // bit 2 of the high byte set, the rest as read
    EXPECT_EQ(GravacaoAtual, 0x16);
    EXPECT_EQ(CanaisMMNGAtual[0], 2);
    EXPECT_EQ(CanaisMMNGAtual[1], 4000);
    EXPECT_EQ(CanaisMMNGAtual[2], 0xFFFF);
    EXPECT_EQ(Coils(sim), QList<int>{6});   // no erase on the analysers
}

TEST_F(MemoriaJanela, ValidacaoDoIA) {
    Simulador& sim = Preparar(146, 0, 10);
    // A null message means the value is accepted without a question. Zero appears twice, once for
    // each answer, and 540 and 541 sit on both sides of the limit.
    const struct {
        const char* ia;
        const char* mensagem;
        int resposta;
        bool programa;
    } casos[] = {
        {"abc", "Valor inválido!", plataforma::BotaoOk, false},
        {"70000", "Valor inválido!", plataforma::BotaoOk, false},
        {"-1", "Valor inválido!", plataforma::BotaoOk, false},
        {"541", "Valor Máximo para IA = 540!", plataforma::BotaoOk, false},
        {"0", "IA = 0 desativa memória de massa!\n\nDeseja continuar?", plataforma::BotaoNao, false},
        {"0", "IA = 0 desativa memória de massa!\n\nDeseja continuar?", plataforma::BotaoSim, true},
        {"540", nullptr, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ia);
        // 77 is used by none of the cases, so finding it afterwards proves that a refused value
        // did not reach the current-device state.
        teste::Atual()->IA = 77;
        Abrir();
        Escolher({1});
        FormMemoria->EditIA->setText(QString::fromUtf8(c.ia));
        if (c.mensagem)
            dialogos_.EsperarMensagem(c.resposta, QString::fromUtf8(c.mensagem));
        if (c.programa)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormMemoria->BitBtnAlterarClick();
        if (c.programa) {
            const int ia = QByteArray(c.ia).toInt();
            // The interval leads the block with its high byte first: 540 is 0x021C, sent as 02 1C.
            EXPECT_EQ(Escrito(sim, 40257).left(2), QByteArray(1, char(ia >> 8)) + QByteArray(1, char(ia & 0xFF)));
            EXPECT_EQ(IAAtual, ia);
        } else {
            EXPECT_TRUE(Escritas(sim).isEmpty());
            EXPECT_EQ(IAAtual, 77);
            EXPECT_TRUE(FormMemoria->isVisible());
        }
        // Refused cases leave the window open, so it is hidden here to make the next showing a
        // real opening.
        FormMemoria->hide();
        LimparEntreCasos({&sim});
    }
    // Model 128's own limit, and the devices this window cannot program.
    Simulador& s128 = Preparar(128, 0, 10, 3);
    Abrir();
    Escolher({1});
    FormMemoria->EditIA->setText(QStringLiteral("32401"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Valor Máximo para IA = 32400!"));
    FormMemoria->BitBtnAlterarClick();
    // 32400 passes the limit check and then meets the refusal for the device, which shows that the
    // value is checked first. Neither attempt may contact the device.
    FormMemoria->EditIA->setText(QStringLiteral("32400"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Função inválida para este dispositivo!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(s128.QuantidadeRequisicoes(), 0);
    FormMemoria->hide();
    Simulador& s243 = Preparar(243, 0, 30, 4);
    Codigos(s243, 42101, QList<uint16_t>(21, 0xFFFF));
    Abrir();
    Escolher({1});
    // Far above the 540 accepted for model 146, yet valid here. 4464 is 0x1170, the two bytes
    // checked below.
    FormMemoria->EditIA->setText(QStringLiteral("4464"));
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("memória de massa será apagada"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(Escrito(s243, 42101).left(2), Hex("1170"));
}

TEST_F(MemoriaJanela, NivelRestritoNaoPrograma) {
    Simulador& sim = Preparar(146, 0, 10);
    Abrir();
    Escolher({1});
    // Drops anything recorded while opening, so the count below covers the click alone.
    sim.LimparRequisicoes();
    AcessoRestrito = 1;
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(FormMemoria->isVisible());
    EXPECT_EQ(Campo("G1"), 0);
}

TEST_F(MemoriaJanela, ApagarSoQuandoAConfiguracaoMuda) {
    Simulador& sim = Preparar(245, 0, 30);
    // The device starts with interval 15 and the single code 2, which is number 1. The window
    // compares what is about to be written with this to decide whether recorded data must be
    // erased.
    QList<uint16_t> bloco(21, 0xFFFF);
    bloco[0] = 15;
    bloco[1] = 2;
    Codigos(sim, 42101, bloco);
    Abrir();
    // Unchanged: no question, no erase.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(Coils(sim), QList<int>{6});
    // An unchanged configuration is still written in full: clock, interval and slots 1 to 5, 6 to
    // 10, 11 to 20, 21 to 40, 41 to 50, then the mode.
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{42001, 42101, 42107, 42112, 42201, 42221, 40007}));
    LimparEntreCasos({&sim});

    // Changed: one question, Yes erases (coil 80) before applying (coil 6).
    Abrir();
    Escolher({1, 2});
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("memória de massa será apagada"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(Coils(sim), (QList<int>{80, 6}));
    EXPECT_EQ(Escrito(sim, 42101), Hex("000F00020004FFFFFFFFFFFF"));
    EXPECT_EQ(ApagarMemoriaMassa, 1);
    LimparEntreCasos({&sim});

    // A later unchanged programming does not erase again.
    sim.DefinirHolding(kUnidade, 42103, 4);
    Abrir();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(Coils(sim), QList<int>{6});
    // The flag was left at 1 by the previous programming. It must go back to 0, or the recorded
    // data would be erased again.
    EXPECT_EQ(ApagarMemoriaMassa, 0);
    LimparEntreCasos({&sim});

    // No to the question: nothing is sent.
    Abrir();
    Escolher({3});
    dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("memória de massa será apagada"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_TRUE(Escritas(sim).isEmpty());
    EXPECT_TRUE(FormMemoria->isVisible());
}

TEST_F(MemoriaJanela, Slots21a50NoFirmwareNovo) {
    Simulador& sim = Preparar(244, 0, 27);
    QList<uint16_t> bloco(21, 0xFFFF);
    bloco[0] = 15;
    Codigos(sim, 42101, bloco);
    QList<uint16_t> altos(30, 0xFFFF);
    // The first 20 slots are empty and the code sits in the first register of the upper block, so
    // the window must read both blocks to show it.
    altos[0] = 376;   // 091 of the DC catalogue in slot 21
    Codigos(sim, 42201, altos);
    Abrir();
    EXPECT_EQ(Numeros(FormMemoria->ListBoxSelecionados), QList<int>{91});
    EXPECT_TRUE(FormMemoria->RadioButtonCircular->isChecked());
    EXPECT_FALSE(FormMemoria->RadioButtonLinear->isEnabled());
    Escolher({2, 91});
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("memória de massa será apagada"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{42001, 42101, 42107, 42112, 42201, 42221}));
    // The slots are packed from the first one in list order: number 2 has code 6 in this
    // catalogue, and 91 has 0178 (376), moved here from slot 21.
    EXPECT_EQ(Escrito(sim, 42101), Hex("000F00060178FFFFFFFFFFFF"));
    // Twenty registers of 0xFFFF clear slots 21 to 40. Without this, 376 would stay in slot 21 as
    // well as in slot 2.
    EXPECT_EQ(Escrito(sim, 42201), QByteArray(40, char(0xFF)));
    EXPECT_EQ(Coils(sim), (QList<int>{80, 6}));
}

TEST_F(MemoriaJanela, EscritaQueFalhaDeixaAJanelaAberta) {
    Simulador& sim = Preparar(160, 0, 10);
    Codigos(sim, 42102, QList<uint16_t>(10, 0xFFFF));
    Abrir();
    Escolher({1});
    // The failure hits the second block of slots, after the clock and the first block have been
    // sent. The sequence must stop there, without coil 6, leaving the register row as it was and
    // the window ready for another try.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 42107);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_EQ(RegistrosEscritos(sim).first(), 42001);
    EXPECT_FALSE(Escrito(sim, 42101).isEmpty());
    EXPECT_FALSE(dialogos_.TextosMensagens().join('|').contains(QStringLiteral("Dispositivo alterado!")));
    EXPECT_TRUE(Coils(sim).isEmpty());
    EXPECT_TRUE(FormMemoria->isVisible());
    EXPECT_EQ(Campo("IA"), 0);
    EXPECT_TRUE(FormMemoria->BitBtnAlterar->isEnabled());
    EXPECT_TRUE(FormMemoria->BitBtnCancelar->isEnabled());
}

TEST_F(MemoriaJanela, ApagarQueFalhaEMostrado) {
    Simulador& sim = Preparar(176, 3, 66);
    Codigos(sim, 42102, QList<uint16_t>(20, 0xFFFF));
    Abrir();
    Escolher({1});
    // The failure is tied to coil 80, the erase, so the register writes and coil 6 still work. The
    // user sees the communication error, but programming goes on to the end and the window closes.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 5, 80);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("memória de massa será apagada"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormMemoria->BitBtnAlterarClick();
    EXPECT_TRUE(Coils(sim).contains(6));
    EXPECT_EQ(RegistrosEscritos(sim), (QList<int>{42001, 42101, 42107, 42112, 40007}));
    // The eleventh slot is recorded as unused, which shows that the current-device state covers
    // this firmware's slots beyond the first ten.
    EXPECT_EQ(CanaisMMNGAtual[10], 0xFFFF);
    EXPECT_FALSE(FormMemoria->isVisible());
}

TEST_F(MemoriaJanela, LegendaEJanelaDesenhada) {
    EXPECT_TRUE(FormMemoria->windowTitle().endsWith(QStringLiteral("- Memoria de Massa - Configuração")));
    EXPECT_EQ(FormMemoria->size(), QSize(490, 329));
    EXPECT_EQ(FormMemoria->BitBtnAlterar->text(), QStringLiteral("Alterar"));
    EXPECT_EQ(FormMemoria->BitBtnCancelar->text(), QStringLiteral("Cancelar"));
    Preparar(148, 1, 10);
    Abrir();
    // With this variable set to a file path, the drawn window is saved there for viewing. Without
    // it the step is skipped, and the test result does not depend on it.
    const QString destino = qEnvironmentVariable("XEL_CAPTURA_MEMORIA");
    if (!destino.isEmpty())
        FormMemoria->grab().save(destino);
}

} // namespace
