// The parameter window's IoT tab against the device simulator on loopback: the platform
// switch and MQTT texts, the quantity lists and interval, and the LoRa page.
#include "programming/AlteraOldTeste.h"
#include "support/DispositivoTeste.h"

#include "core/Cfg.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"
#include "programming/RegrasIot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <utility>

namespace {

using namespace alteraold_teste;
using Pedido = std::pair<int, int>;   // first register, registers

// Fixture for the IoT tab tests. A test prepares a simulated device, fills its registers, drives
// the window's functions and then compares the simulator's request log with the expected traffic.
// The static helpers below turn that log into register numbers, coils and data bytes. They see the
// whole log as it stands, so a test that judges a single action calls LimparRequisicoes just
// before it.
class Iot : public AlteraOld {
protected:
    // The base set-up goes first; pausas_ is then started so that the waits asked for by the
    // tested code can be read from its ms list.
    void SetUp() override {
        AlteraOld::SetUp();
        pausas_.Iniciar();
    }

    // Reads (function 3) or writes (16) in order: first register and count.
    static QList<Pedido> Pedidos(const Simulador& sim, uint8_t funcao) {
        // The log holds zero-based wire addresses, and adding 40001 gives the holding register
        // number the tests use: address 2100 becomes 42101. Repeated attempts stay in the list, so
        // an exact comparison also shows that nothing was retried.
        QList<Pedido> p;
        for (const auto& q : De(sim, funcao))
            p << Pedido{40001 + q.endereco, q.quantidade};
        return p;
    }
    // The same with the request layer's repeated attempts counted once.
    static QList<Pedido> Distintos(const Simulador& sim, uint8_t funcao) {
        // Only neighbours that are equal are merged: A, A, B, A gives A, B, A. A request sent
        // again after a different one therefore still shows up.
        QList<Pedido> p;
        for (const Pedido& q : Pedidos(sim, funcao))
            if (p.isEmpty() || p.last() != q)
                p << q;
        return p;
    }
    // Function 5 writes a single coil. Its address is zero-based too, so address 79 is reported as
    // coil 80. An empty result means no coil was written.
    static std::vector<int> Coils(const Simulador& sim) {
        std::vector<int> c;
        for (const auto& q : De(sim, 5))
            c.push_back(q.endereco + 1);
        return c;
    }
    // Tests for overlap, not for the starting register alone: a request of 5 registers at 43550
    // ends at 43554 and so counts for the range 43552 to 43600.
    static bool LeuAlgumEntre(const Simulador& sim, int de, int ate) {
        for (auto [r, n] : Pedidos(sim, 3))
            if (r <= ate && r + n - 1 >= de)
                return true;
        return false;
    }
    // The data of the writes from `registro` on, joined in order.
    static QByteArray Dados(const Simulador& sim, int registro, int registros) {
        // The first 13 bytes of a request are skipped: the 7-byte Modbus TCP header, then
        // function, start address, register count and byte count (1 + 2 + 2 + 1). A request is
        // chosen by its first register, so one that starts before the range and runs into it is
        // left out, and a repeated attempt adds its bytes again.
        QByteArray b;
        for (const auto& q : De(sim, 16))
            if (40001 + q.endereco >= registro && 40001 + q.endereco < registro + registros)
                b += q.bytes.mid(13);
        return b;
    }
    // Keeps the order of the rows, so comparing the result also checks the sorting of the list.
    static QStringList Textos(QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    // Packs values as registers with the high byte first: 300 gives 01 2c, and the end mark 0xFFFF
    // gives ff ff.
    static QByteArray Be16(std::initializer_list<int> v) {
        QByteArray b;
        for (int x : v)
            b.append(char(x >> 8)).append(char(x & 0xFF));
        return b;
    }

    // Its ms list holds the waits in milliseconds, in order. Tests clear it before the action they
    // measure, as earlier steps may have added entries.
    PausasComando pausas_;
};

// ---- Quantity lists -------------------------------------------------------------------------------

TEST_F(Iot, ListaACOrdenadaEParadaNoFim) {
    auto& sim = Preparar(243, 0, 30);
    InterfaceComunicacao = 4;
    sim.DefinirHolding(kUnidade, 42101, 15);
    // 0xFFFF ends the list, so the 200 behind it must not appear. The codes are stored as 110, 2
    // and must be shown as 2, 110.
    sim.DefinirHoldingBytes(kUnidade, 42102, Be16({110, 2, 0xFFFF, 200}));
    ASSERT_TRUE(PreencherGrandezasIotCA(FormAlteraOld));
    EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas),
              (QStringList{"0002 - Tensão Trifásica (V)", "0110 - Status da EDP-1"}));
    EXPECT_EQ(FormAlteraOld->NumGrandezasIotLidas, 2);
    EXPECT_EQ(FormAlteraOld->GrandezasIotLidas[0], 2);
    EXPECT_EQ(FormAlteraOld->GrandezasIotLidas[1], 110);
    EXPECT_EQ(FormAlteraOld->ListBoxGrandDisponiveis->count(), 87);
    EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 15);
    EXPECT_EQ(FormAlteraOld->LabelSegs->text(), QStringLiteral("minuto(s)"));
    EXPECT_EQ(FormAlteraOld->LabelSel->text(), QStringLiteral("Selecionadas (2/20):"));
    // One request for the interval and one for the twenty places of the list, with no attempt
    // repeated.
    EXPECT_EQ(Pedidos(sim, 3), (QList<Pedido>{{42101, 1}, {42102, 20}}));

    // A code the catalogue lacks is dropped; with nothing else changed nothing is written.
    sim.DefinirHoldingBytes(kUnidade, 42102, Be16({18, 2, 0xFFFF}));
    ASSERT_TRUE(PreencherGrandezasIotCA(FormAlteraOld));
    EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas), (QStringList{"0002 - Tensão Trifásica (V)"}));
    EXPECT_FALSE(ConfiguracaoIotAlterada(FormAlteraOld));
    sim.LimparRequisicoes();
    EXPECT_TRUE(GravarGrandezasIot(FormAlteraOld));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // The device's stDisp entry holds the interval even though the writer had nothing to send.
    EXPECT_EQ(stDisp[kUnidade].IntervaloIot, 15);

    // A list that fails to come whole fails the reading.
    sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, -1, 3, 42102);
    // The fault is bound to function 3 at 42102, so the interval at 42101 still reads well and the
    // failure comes from the list alone. The count of -1 keeps the fault in place through the
    // repeated attempts.
    EXPECT_FALSE(PreencherGrandezasIotCA(FormAlteraOld));
}

// The firmware decides where model 176 keeps its list, how long the list is and which byte comes
// first. Both cases store the same interval and the same two codes, so the window must show the
// same thing, and the writer must go back to the layout that was read.
TEST_F(Iot, Lumbra176LeiautesDaLista) {
    struct Caso {
        int firmware;
        QList<Pedido> leituras;
        QByteArray intervalo, lista;
        int maximo;
    };
    const Caso casos[] = {
        // Low byte first: interval 300, codes 2 and 10.
        {63, {{43421, 1}, {43422, 10}}, Hex("2c01"), Hex("02000a00ffff"), 10},
        {66, {{42101, 1}, {42102, 20}}, Hex("012c"), Hex("0002000affff"), 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.firmware);
        // A fatal assertion inside a helper returns from that helper alone; this macro also ends
        // the test, so a case never runs on a half-reset fixture. The old simulators are dropped
        // after the reset and before Preparar sets up the next device.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(176, 255, c.firmware);
        sim.DefinirHoldingBytes(kUnidade, c.leituras[0].first, c.intervalo);
        sim.DefinirHoldingBytes(kUnidade, c.leituras[1].first, c.lista);
        ASSERT_TRUE(PreencherGrandezasIotLumbra(FormAlteraOld));
        EXPECT_EQ(Pedidos(sim, 3), c.leituras);
        EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 300);
        // The maximum follows the size of the list read: 10 places at 43422, 20 at 42102.
        EXPECT_EQ(FormAlteraOld->MaximoGrandezasIot, c.maximo);
        EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas),
                  (QStringList{"0002 - Tensão Trifásica (V)", "0010 - Tensão Linha 1 (V)"}));
        // The unit follows the firmware rule: minutes from firmware 40.
        EXPECT_EQ(FormAlteraOld->LabelSegs->text(), QStringLiteral("minuto(s)"));
        // Removing one entry writes the whole list in the same layout, then coil 80.
        sim.LimparRequisicoes();
        // Row 0 is code 2, so code 10 is what remains to be written.
        FormAlteraOld->ListBoxGrandSelecionadas->setCurrentRow(0);
        FormAlteraOld->BitBtnRemoverClick();
        pausas_.ms.clear();
        ASSERT_TRUE(GravarGrandezasIotLumbra(FormAlteraOld));
        const auto escritas = Pedidos(sim, 16);
        // The interval was not changed and is not sent. The list goes out in one request covering
        // its full length, not just the entry left.
        ASSERT_EQ(escritas, (QList<Pedido>{{c.leituras[1].first, c.maximo}}));
        const QByteArray lista = Dados(sim, c.leituras[1].first, c.maximo);
        EXPECT_EQ(lista.left(4).toHex(), c.firmware == 63 ? QByteArray("0a00ffff") : QByteArray("000affff"));
        // One register holds code 10 and the rest hold 65535, two FF bytes apiece: 18 bytes for
        // ten places, 38 for twenty.
        EXPECT_EQ(lista.count(char(0xFF)), 2 * (c.maximo - 1));
        EXPECT_EQ(Coils(sim), (std::vector<int>{80}));
        EXPECT_EQ(pausas_.ms, (std::vector<int>{4000}));
    }
}

// Without Wi-Fi or LoRa set as the interface, the entry chosen in ComboBoxDR sets how many
// quantities fit: entry 3 gives 25 and entry 5 gives 50. Beyond the first twenty places the list
// goes on at 42201, not at 42122.
TEST_F(Iot, MaximoDaTaxaDeDadosNasRequisicoes) {
    auto& sim = Preparar(243, 0, 30);
    InterfaceComunicacao = 0;
    FormAlteraOld->ComboBoxDR->clear();
    for (int i = 0; i <= 5; ++i)
        FormAlteraOld->ComboBoxDR->addItem(QStringLiteral("DR%1").arg(i));
    FormAlteraOld->ComboBoxDR->setCurrentIndex(3);
    ASSERT_TRUE(PreencherGrandezasIotCA(FormAlteraOld));
    // 20 + 5 registers make the 25 places; the second request asks for no more than the five still
    // needed.
    EXPECT_EQ(Pedidos(sim, 3), (QList<Pedido>{{42101, 1}, {42102, 20}, {42201, 5}}));
    EXPECT_EQ(FormAlteraOld->MaximoGrandezasIot, 25);

    FormAlteraOld->ComboBoxDR->setCurrentIndex(5);
    sim.DefinirHoldingBytes(kUnidade, 42102, Be16({2, 0xFFFF}));
    ASSERT_TRUE(PreencherGrandezasIotCA(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->MaximoGrandezasIot, 50);
    sim.LimparRequisicoes();
    // An empty selection: every register 65535, in requests of at most 20.
    FormAlteraOld->BitBtnRemoverTodosClick();
    EXPECT_EQ(FormAlteraOld->LabelSel->text(), QStringLiteral("Selecionadas (0/50):"));
    ASSERT_TRUE(GravarGrandezasIot(FormAlteraOld));
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{42102, 20}, {42201, 20}, {42221, 10}}));
    // The window of 130 registers runs from 42102 to 42231, which takes in the three requests
    // starting at 42102, 42201 and 42221. Their 50 registers give 100 bytes.
    EXPECT_EQ(Dados(sim, 42102, 130), QByteArray(100, char(0xFF)));
    EXPECT_EQ(Coils(sim), (std::vector<int>{80}));

    // A failed request stops the list: no later request and no coil.
    sim.LimparRequisicoes();
    // The selection is still empty. A read count of 3 makes the two differ, so the writer has a
    // list to send again.
    FormAlteraOld->NumGrandezasIotLidas = 3;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 42201);
    EXPECT_FALSE(GravarGrandezasIot(FormAlteraOld));
    // The refused request is repeated by the request layer, hence Distintos. The block at 42221 is
    // missing because the writer gave up at 42201.
    EXPECT_EQ(Distintos(sim, 16), (QList<Pedido>{{42102, 20}, {42201, 20}}));
    EXPECT_TRUE(Coils(sim).empty());
}

// Follows entries as they move between the two lists: both stay sorted, a move takes the entry out
// of its old list, and the current row lands on a neighbour so that the button can be clicked
// again.
TEST_F(Iot, BotoesDaListaEContador) {
    Preparar(176, 255, 90);
    teste::Atual()->Recursos[14] = 1;
    InterfaceComunicacao = 8;
    FormAlteraOld->MaximoGrandezasIot = 20;
    auto* disp = FormAlteraOld->ListBoxGrandDisponiveis;
    auto* sel = FormAlteraOld->ListBoxGrandSelecionadas;
    disp->addItems({"0020 - b", "0002 - a", "0058 - c"});
    // Added out of order and expected in order: the list box sorts by text, which works on the
    // codes because they are padded to four digits.
    EXPECT_EQ(Textos(disp), (QStringList{"0002 - a", "0020 - b", "0058 - c"}));
    // Nothing chosen: nothing happens.
    disp->setCurrentRow(-1);
    FormAlteraOld->BitBtnAdicionarClick();
    EXPECT_EQ(sel->count(), 0);
    disp->setCurrentRow(2);
    FormAlteraOld->BitBtnAdicionarClick();
    EXPECT_EQ(Textos(sel), (QStringList{"0058 - c"}));
    // Row 2 was the last one and has left the list, so the selection falls back to the new last
    // row.
    EXPECT_EQ(disp->currentRow(), 1);
    // Over LoRa with Recursos[14] set, the limit shown is 10 although MaximoGrandezasIot is 20.
    EXPECT_EQ(FormAlteraOld->LabelSel->text(),
              QString::fromUtf8("Selecionadas (1/10):    *LoRa envia até 10 grandezas"));
    // No row is set between the clicks: the first takes row 1 (0020) and the second takes row 0
    // (0002), each time the row left current by the move before.
    FormAlteraOld->BitBtnAdicionarClick();
    FormAlteraOld->BitBtnAdicionarClick();
    EXPECT_EQ(Textos(sel), (QStringList{"0002 - a", "0020 - b", "0058 - c"}));
    sel->setCurrentRow(2);
    FormAlteraOld->BitBtnRemoverClick();
    EXPECT_EQ(sel->currentRow(), 1);
    EXPECT_EQ(Textos(disp), (QStringList{"0058 - c"}));
    // At the maximum the button does nothing.
    InterfaceComunicacao = 8;
    for (int i = 0; i < 8; ++i)
        disp->addItem(QStringLiteral("%1 - x").arg(100 + i, 4, 10, QLatin1Char('0')));
    // Two entries are already selected and nine are available (0058 and 0100 to 0107). Eight
    // clicks reach the limit of 10 and the other four change nothing; without the limit all nine
    // would move and the selection would hold 11.
    for (int i = 0; i < 12; ++i) {
        disp->setCurrentRow(0);
        FormAlteraOld->BitBtnAdicionarClick();
    }
    EXPECT_EQ(sel->count(), 10);
    EXPECT_EQ(disp->count(), 1);
    FormAlteraOld->BitBtnRemoverTodosClick();
    EXPECT_EQ(sel->count(), 0);
    // The one entry never moved plus the ten sent back.
    EXPECT_EQ(disp->count(), 11);
    teste::Atual()->Recursos[14] = 0;
    // With Recursos[14] at 0 the label shows the maximum it is given, here 20, and drops the LoRa
    // note, although the interface is still 8.
    AtualizarContadorSelecionadas(FormAlteraOld->LabelSel, 3, 20);
    EXPECT_EQ(FormAlteraOld->LabelSel->text(), QStringLiteral("Selecionadas (3/20):"));
}

// Switches the page between the preset and the values read from the device. The order matters: the
// page is read, GuardarLeiturasIot keeps a copy, and only then does the preset overwrite the
// fields, so that the button can bring the copy back.
TEST_F(Iot, PadraoDaNuvemEConfiguradosVoltam) {
    auto& sim = Preparar(243, 0, 30);
    InterfaceComunicacao = 4;
    // Four entries are needed because the preset selects index 3, and an empty combo box could not
    // take it.
    FormAlteraOld->ComboBoxSelecaoBroker->addItems({"Padrão/AWS", "IBM", "Azure", "Losant/Brondel"});
    sim.DefinirHolding(kUnidade, 42101, 2);
    sim.DefinirHoldingBytes(kUnidade, 42102, Be16({110, 0xFFFF}));
    ASSERT_TRUE(PreencherGrandezasIotCA(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 2);
    FormAlteraOld->EditDescricaoIOT->setText(QStringLiteral("medidor"));
    // The copy is taken with the text "medidor", which has to come back later in place of "outro".
    GuardarLeiturasIot(FormAlteraOld);
    AplicarPadraoTelixCloud(FormAlteraOld);
    EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 15);
    EXPECT_EQ(FormAlteraOld->ComboBoxSelecaoBroker->currentIndex(), 3);
    EXPECT_FALSE(FormAlteraOld->ComboBoxSelecaoBroker->isEnabled());
    EXPECT_EQ(FormAlteraOld->EditURL->text(), HostTelixCloud());
    EXPECT_EQ(FormAlteraOld->EditPorta->text(), QStringLiteral("8883"));
    EXPECT_TRUE(FormAlteraOld->CheckBoxTLS->isChecked() && FormAlteraOld->cbHoraCheia->isChecked());
    EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas), alteracao::SelecaoPadraoIot(false));
    EXPECT_TRUE(ConfiguracaoIotAlterada(FormAlteraOld));

    // "Exibir configurados": the page as read, the interval no lower than the preset's minimum.
    FormAlteraOld->ExibindoConfigurados = 0;
    // Typed after the copy was taken, so showing the configured values must discard it.
    FormAlteraOld->EditDescricaoIOT->setText(QStringLiteral("outro"));
    FormAlteraOld->bExibirLeiturasClick();
    // The button names the view that the next click will bring, not the one on screen.
    EXPECT_EQ(FormAlteraOld->bExibirLeituras->text(), QStringLiteral("Padrão Telix Cloud"));
    // The device holds 2, but the box does not go below 5 here. The shown value thus differs from
    // the one read and is written below as a change.
    EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 5);
    EXPECT_EQ(FormAlteraOld->EditDescricaoIOT->text(), QStringLiteral("medidor"));
    EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas), (QStringList{"0110 - Status da EDP-1"}));
    sim.LimparRequisicoes();
    pausas_.ms.clear();
    ASSERT_TRUE(GravarGrandezasIot(FormAlteraOld));
    // The list is back to what was read, so the raised interval is the one write left.
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{42101, 1}}));
    EXPECT_EQ(Dados(sim, 42101, 1).toHex(), QByteArray("0005"));
    EXPECT_EQ(Coils(sim), (std::vector<int>{80}));
    EXPECT_EQ(pausas_.ms, (std::vector<int>{6000}));
    // And back to the preset.
    FormAlteraOld->bExibirLeiturasClick();
    EXPECT_EQ(FormAlteraOld->bExibirLeituras->text(), QStringLiteral("Exibir configurados"));
    EXPECT_EQ(FormAlteraOld->ListBoxGrandSelecionadas->count(), 20);
}

// The preset takes the defaults the device's catalogue offers, no more than the device's list
// holds; a catalogue with none of them keeps the list as read. A device that already holds
// the preset then counts as unchanged.
TEST_F(Iot, PadraoDaNuvemCabeNaListaDoDispositivo) {
    // The full default selection; the cases expect it whole or cut to its first ten entries.
    const QStringList padrao = alteracao::SelecaoPadraoIot(false);
    struct Caso {
        int modelo, interface;
        std::vector<int> lista;             // what the device holds
        QStringList selecionadas;           // after the preset
        bool alterada;
    };
    const Caso casos[] = {
        // Ten places (a LoRa module without the extended firmware): the first ten defaults.
        {243, 8, {110, 0xFFFF}, padrao.mid(0, 10), true},
        {243, 8, {2, 10, 12, 14, 16, 20, 22, 24, 26, 34}, padrao.mid(0, 10), false},
        // Twenty places (Wi-Fi): all twenty.
        {243, 4, {110, 0xFFFF}, padrao, true},
        // The DC catalogue offers none of them: the list stays as read.
        {244, 8, {6, 2, 0xFFFF}, {"0002 - Tensão Canal 1 (V)", "0006 - Corrente Total (A)"}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo * 10 + c.interface);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 0, 30);
        InterfaceComunicacao = c.interface;
        // With this entry at 0 and interface 8 the list has ten places; the Wi-Fi case has twenty
        // whatever the device stores in the first of them.
        teste::Atual()->Recursos[14] = 0;
        sim.DefinirHolding(kUnidade, 42101, 15);
        QByteArray lista;
        for (int codigo : c.lista)
            lista += Be16({codigo});
        sim.DefinirHoldingBytes(kUnidade, 42102, lista);
        // Model 244 has its own catalogue and needs the DC reader. Its codes 6 and 2 come back
        // sorted as 2 and 6, and the preset leaves them in place.
        ASSERT_TRUE(c.modelo == 244 ? PreencherGrandezasIotDC(FormAlteraOld) : PreencherGrandezasIotCA(FormAlteraOld));
        AplicarPadraoTelixCloud(FormAlteraOld);
        // Joined into one std::string, which GoogleTest prints as readable text when the lists
        // differ.
        EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas).join(QStringLiteral(" | ")).toStdString(),
                  c.selecionadas.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(ConfiguracaoIotAlterada(FormAlteraOld), c.alterada);
    }
}

// A changed connection type needs no register write from these writers, yet it may still need the
// apply coil. Whether the coil is sent, how long the wait after it is and whether the connection
// is opened again depend on model and sub-model.
TEST_F(Iot, BobinaDeAplicarPorModelo) {
    struct Caso {
        int modelo, versao, firmware;
        std::vector<int> coils;
        std::vector<int> pausas;
        bool reconecta;
    };
    // The rows give model, sub-model, firmware, expected coils, expected waits and whether a new
    // connection follows. Sub-model 1 of the 176 expects neither coil nor wait.
    const Caso casos[] = {
        {243, 0, 30, {80}, {6000}, false},
        {176, 1, 41, {}, {}, false},
        {176, 255, 39, {80}, {4000}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo * 1000 + c.versao);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, c.versao, c.firmware);
        // Only the connection type changed.
        FormAlteraOld->TLLido = QStringLiteral("00 - a");
        // The box shows "01 - b" while "00 - a" was noted as read, which is the single difference
        // the writer can find.
        FormAlteraOld->ComboBoxTL->clear();
        FormAlteraOld->ComboBoxTL->addItem(QStringLiteral("01 - b"));
        // The empty list with a read count of 0, and the interval set as its own read value, keep
        // those two from counting as changes.
        FormAlteraOld->ListBoxGrandSelecionadas->clear();
        FormAlteraOld->NumGrandezasIotLidas = 0;
        FormAlteraOld->IntervaloIotLido = FormAlteraOld->CSpinEditInterv->value();
        pausas_.ms.clear();
        // Taken before the write, so that the check at the end compares against the connections
        // this case had already made.
        const int conexoes = Conexoes(sim, 1);
        ASSERT_TRUE(c.modelo == 176 ? GravarGrandezasIotLumbra(FormAlteraOld) : GravarGrandezasIot(FormAlteraOld));
        EXPECT_TRUE(Pedidos(sim, 16).isEmpty());
        EXPECT_EQ(Coils(sim), c.coils);
        EXPECT_EQ(pausas_.ms, c.pausas);
        // One more connection is asked for in all three cases; the count rises by one where the
        // writer reconnects and stays the same elsewhere.
        EXPECT_EQ(Conexoes(sim, conexoes + 1), conexoes + (c.reconecta ? 1 : 0));
    }
}

// ---- MQTT -------------------------------------------------------------------------------------------

TEST_F(Iot, Lumbra176Firmware45TextosEmLeiauteA) {
    // Firmware 45 keeps its texts in the lower registers from 43401 on. Broker choice and TLS at
    // 40020 and the block from 43552 on, which other firmware uses, must not be asked for.
    auto& sim = Preparar(176, 255, 45);
    sim.DefinirHoldingBytes(kUnidade, 43461, QByteArray("broker.local"));
    sim.DefinirHoldingBytes(kUnidade, 43477, QByteArray("1883"));
    sim.DefinirHoldingBytes(kUnidade, 43480, QByteArray("usuario"));
    sim.DefinirHoldingBytes(kUnidade, 43401, QByteArray("segredo"));
    sim.DefinirHoldingBytes(kUnidade, 43441, QByteArray("abc"));
    ASSERT_TRUE(LerMqttLumbra(FormAlteraOld));
    const auto leituras = Pedidos(sim, 3);
    // The check is for presence, not order, so the reader may ask for other registers as well.
    for (const Pedido& p : {Pedido{43461, 16}, Pedido{43477, 3}, Pedido{43480, 13}, Pedido{43401, 13},
                           Pedido{43441, 10}, Pedido{43201, 2}, Pedido{43205, 16}})
        EXPECT_TRUE(leituras.contains(p)) << p.first;
    EXPECT_FALSE(LeuAlgumEntre(sim, 43552, 43600));
    EXPECT_FALSE(Leu(sim, 40020));
    EXPECT_EQ(FormAlteraOld->EditURL->text(), QStringLiteral("broker.local"));
    EXPECT_EQ(FormAlteraOld->EditPorta->text(), QStringLiteral("1883"));
    EXPECT_EQ(FormAlteraOld->EditDispositivo->text(), QStringLiteral("usuario"));
    EXPECT_EQ(FormAlteraOld->EditToken->text(), QStringLiteral("segredo"));
    // The description read sets the topic.
    EXPECT_EQ(FormAlteraOld->EditDescricaoIOT->text(), QStringLiteral("abc"));
    // No topic text is read from this device. Setting the description builds the topic around it:
    // "abc" gives brondel/abc/state.
    EXPECT_EQ(FormAlteraOld->EditTopico->text(), QStringLiteral("brondel/abc/state"));

    sim.LimparRequisicoes();
    ASSERT_EQ(GravarMqttLumbra(FormAlteraOld), 1);
    // All five texts are written back, one request apiece, in rising register order. The writer
    // answers 1 for success and 0 for failure.
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{43401, 13}, {43441, 10}, {43461, 16}, {43477, 3}, {43480, 13}}));
    // Three registers hold six bytes, so the four digits are followed by two zeros. The explicit
    // length is needed because a QByteArray built from a plain literal stops at the first zero.
    EXPECT_EQ(Dados(sim, 43477, 3), QByteArray("1883\0\0", 6));
}

// Firmware 70 has a topic text of its own and longer fields. Reading and writing cut the same text
// into different pieces, so the test checks both the requests and the joined data.
TEST_F(Iot, Lumbra176Firmware70TopicoELimites) {
    auto& sim = Preparar(176, 255, 70);
    sim.DefinirHoldingBytes(kUnidade, 43560, QByteArray(60, 't'));
    sim.DefinirHolding(kUnidade, 40020, 0x1C00);   // broker entry 3, TLS off
    FormAlteraOld->ComboBoxSelecaoBroker->addItems({"Padrão/AWS", "IBM", "Azure", "Losant/Brondel"});
    // Ticked beforehand, so that finding it cleared proves the reading did it.
    FormAlteraOld->CheckBoxTLS->setChecked(true);
    // The lengths the showing gives a device with the broker choice.
    FormAlteraOld->EditURL->setMaxLength(80);
    FormAlteraOld->EditTopico->setMaxLength(80);
    ASSERT_TRUE(LerMqttLumbra(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->TopicoLido, QString(60, QLatin1Char('t')));
    EXPECT_EQ(FormAlteraOld->ComboBoxSelecaoBroker->currentIndex(), 3);
    EXPECT_FALSE(FormAlteraOld->CheckBoxTLS->isChecked());
    const auto leituras = Pedidos(sim, 3);
    // The topic is read in three requests of 10 registers, 20 characters apiece, and must come
    // back joined to 60.
    for (const Pedido& p : {Pedido{43560, 10}, Pedido{43570, 10}, Pedido{43580, 10}, Pedido{43512, 8}, Pedido{43544, 3},
                           Pedido{43547, 13}, Pedido{43496, 3}, Pedido{43499, 13}})
        EXPECT_TRUE(leituras.contains(p)) << p.first;

    // A URL of exactly 70 characters fills its run without a terminating zero.
    FormAlteraOld->EditURL->setText(QString(70, QLatin1Char('u')));
    FormAlteraOld->EditTopico->setText(QString(60, QLatin1Char('p')));
    sim.LimparRequisicoes();
    ASSERT_EQ(GravarMqttLumbra(FormAlteraOld), 1);
    EXPECT_EQ(Dados(sim, 43461, 35), QByteArray(70, 'u'));
    EXPECT_EQ(Dados(sim, 43560, 30), QByteArray(60, 'p'));
    const auto escritas = Pedidos(sim, 16);
    // Writing uses pieces of 8 registers and a remainder: the 35 of the URL end with 3 at 43493,
    // and the 30 of the topic end with 6 at 43584.
    for (const Pedido& p : {Pedido{43461, 8}, Pedido{43493, 3}, Pedido{43560, 8}, Pedido{43584, 6}, Pedido{43512, 8},
                           Pedido{43544, 3}, Pedido{43547, 13}})
        EXPECT_TRUE(escritas.contains(p)) << p.first;

    // 71 characters are refused, and nothing after the URL is written.
    FormAlteraOld->EditURL->setText(QString(71, QLatin1Char('u')));
    sim.LimparRequisicoes();
    // The expected message is queued before the call because the dialog opens inside the writer.
    // Pendentes at 0 afterwards shows that it really appeared.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Tamanho Máximo 70 Caracteres"));
    EXPECT_EQ(GravarMqttLumbra(FormAlteraOld), 0);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // The length is checked before the first piece goes out, so the device never holds a URL that
    // is half old and half new.
    EXPECT_FALSE(Pedidos(sim, 16).contains(Pedido{43461, 8}));
    EXPECT_FALSE(Pedidos(sim, 16).contains(Pedido{43496, 3}));
}

// A token that was read in part must not be written back, as that would cut the one in the device.
// It is sent again only once the operator has changed the text.
TEST_F(Iot, TokenLidoPelaMetadeSoVoltaSeAlterado) {
    auto& sim = Preparar(176, 255, 80);
    sim.DefinirHoldingBytes(kUnidade, 43518, QByteArray("abcdefghijklmnopqrstuvwxyz"));
    // The token is read in pieces of 8 registers. The first gives 16 characters, a to p, and the
    // second one, at 43526, fails.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43526);
    ASSERT_TRUE(LerMqttLumbra(FormAlteraOld));
    EXPECT_FALSE(FormAlteraOld->TokenLidoInteiro);
    EXPECT_EQ(FormAlteraOld->EditToken->text(), QStringLiteral("abcdefghijklmnop"));
    sim.LimparFalha();
    sim.LimparRequisicoes();
    ASSERT_EQ(GravarMqttLumbra(FormAlteraOld), 1);
    // Shows that other fields were written, so the loop below does not pass merely because the log
    // is empty.
    EXPECT_FALSE(Pedidos(sim, 16).isEmpty());
    for (auto [r, n] : Pedidos(sim, 16))
        EXPECT_FALSE(r >= 43518 && r < 43553) << r;
    // The text now differs from the half that was read, which makes it a change by the operator
    // and lets it be written.
    FormAlteraOld->EditToken->setText(QStringLiteral("novo"));
    sim.LimparRequisicoes();
    ASSERT_EQ(GravarMqttLumbra(FormAlteraOld), 1);
    // The zero after the text ends the new token, so letters of the longer old one behind it do
    // not count.
    EXPECT_EQ(Dados(sim, 43518, 35).left(5), QByteArray("novo\0", 5));
    // Secrets go when the window closes; the token edit hides its text.
    EXPECT_EQ(FormAlteraOld->EditToken->echoMode(), QLineEdit::Password);
    FormAlteraOld->btTokenClick();
    EXPECT_EQ(FormAlteraOld->EditToken->echoMode(), QLineEdit::Normal);
    // Closing must clear the token in three places: the value read, the copy kept for showing the
    // configured values, and the edit box.
    FormAlteraOld->LeiturasIot.token = QStringLiteral("novo");
    FormAlteraOld->FormClose();
    EXPECT_TRUE(FormAlteraOld->TokenLido.isEmpty());
    EXPECT_TRUE(FormAlteraOld->LeiturasIot.token.isEmpty());
    EXPECT_TRUE(FormAlteraOld->EditToken->text().isEmpty());
}

// This writer sends every field in a fixed order, empty ones included, and does not compare them
// with the values read. Lengths are checked before the first request.
TEST_F(Iot, ACEscreveTodosOsCamposOuRecusa) {
    auto& sim = Preparar(245, 0, 30);
    FormAlteraOld->EditURL->setMaxLength(80);
    FormAlteraOld->EditURL->setText(QStringLiteral("host"));
    FormAlteraOld->EditToken->setText(QStringLiteral("t"));
    ASSERT_TRUE(GravarMqttLumbraAC(FormAlteraOld));
    // The URL takes 35 registers as 8, 8, 8, 8 and 3, the topic 30 as 8, 8, 8 and 6, and the token
    // 35 like the URL. The topic comes before the token although its registers are higher.
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{43461, 8}, {43469, 8}, {43477, 8}, {43485, 8}, {43493, 3},
                                                {43553, 13}, {43496, 3}, {43566, 8}, {43574, 8}, {43582, 8},
                                                {43590, 6}, {43499, 19}, {43518, 8}, {43526, 8}, {43534, 8},
                                                {43542, 8}, {43550, 3}}));
    sim.LimparRequisicoes();
    FormAlteraOld->EditURL->setText(QString(71, QLatin1Char('u')));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Tamanho Máximo é de 70 Caracteres"));
    EXPECT_FALSE(GravarMqttLumbraAC(FormAlteraOld));
    // The refusal comes before any traffic: no field is written and none is read.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    FormAlteraOld->EditURL->setText(QStringLiteral("host"));
    // A failure in the middle ends the writer with a message that names the field. The URL has
    // already been sent by then.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 43496);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao gravar Porta"));
    EXPECT_FALSE(GravarMqttLumbraAC(FormAlteraOld));
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The reader: layout D, the token in two requests.
    sim.LimparFalha();
    sim.LimparRequisicoes();
    sim.DefinirHoldingBytes(kUnidade, 43566, QByteArray("topico/x"));
    ASSERT_TRUE(LerMqttLumbraAC(FormAlteraOld));
    // The token's 35 registers are split as 30 + 5 and those of the URL as 32 + 3.
    EXPECT_EQ(Pedidos(sim, 3), (QList<Pedido>{{43461, 32}, {43493, 3}, {43496, 3}, {43566, 30}, {43499, 19},
                                               {43518, 30}, {43548, 5}, {43553, 13}, {40020, 1}}));
}

// Checks how the interface limits the fields of model 242, and how the reader deals with failures:
// an item that failed is tried again in a later pass, with a wait in between, while items already
// read are left alone.
TEST_F(Iot, TavikInterfaceEPassadas) {
    auto& sim = Preparar(242, 0, 40);
    InterfaceComunicacao = 2;
    FormAlteraOld->EditURL->setText(QStringLiteral("mantida"));
    ASSERT_TRUE(LerMqttTavik(FormAlteraOld));
    // Over interface 2 these items are skipped and the ones in the next loop are still read.
    for (int r : {43461, 43493, 43496, 43499, 43201, 43205})
        EXPECT_FALSE(Leu(sim, r)) << r;
    for (int r : {43566, 43518, 43553, 40020, 40007})
        EXPECT_TRUE(Leu(sim, r)) << r;
    // Nothing changed: nothing written, no coil.
    sim.LimparRequisicoes();
    EXPECT_EQ(GravarMqttTavik(FormAlteraOld), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // A new token is not written over interface 2; a new URL is, and no coil follows.
    FormAlteraOld->EditToken->setText(QStringLiteral("outro"));
    FormAlteraOld->EditURL->setText(QStringLiteral("novo"));
    EXPECT_EQ(GravarMqttTavik(FormAlteraOld), 1);
    // The changed URL goes out in its five pieces. The new token would start at 43518, and nothing
    // is sent there.
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{43461, 8}, {43469, 8}, {43477, 8}, {43485, 8}, {43493, 3}}));
    EXPECT_TRUE(Coils(sim).empty());

    // One item failing once: a wait, the second pass reads only it, with one more wait.
    sim.LimparRequisicoes();
    InterfaceComunicacao = 4;
    // (Six attempts make one failed request.)
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, 6, 3, 43499);
    pausas_.ms.clear();
    ASSERT_TRUE(LerMqttTavik(FormAlteraOld));
    EXPECT_EQ(pausas_.ms, (std::vector<int>{3000, 3000}));
    // Counts the requests that start exactly at a register, repeated attempts included; the
    // comparison adds 1 or 0.
    const auto vezes = [&sim](int registro) {
        int n = 0;
        for (auto [r, q] : Pedidos(sim, 3))
            n += r == registro;
        return n;
    };
    // Six failed attempts in the first pass and one good one in the second. The other items stay
    // at 1, so the second pass did not read them again.
    EXPECT_EQ(vezes(43499), 7);
    EXPECT_EQ(vezes(43518), 1);
    EXPECT_EQ(vezes(43461), 1);
    EXPECT_EQ(vezes(40020), 1);
    // The window closing stops the passes.
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43499);
    pausas_.ms.clear();
    // The callback runs when the reader waits, which imitates the operator closing the window at
    // that moment.
    plataforma::ObservarPausas([](int) { EstadoLeitura = kLeituraSair; });
    LerMqttTavik(FormAlteraOld);
    // 43499 comes before 43518 in the reading, and the wait follows the failure at once, so
    // stopping there leaves 43518 unread.
    EXPECT_FALSE(Leu(sim, 43518));
}

// For model 247 the MQTT writer also sends the list and the interval. They sit at 43421 and 43422
// with the low byte first, and the apply coil is 91 instead of 80.
TEST_F(Iot, TavikListaEIntervaloNoEscritorMqtt) {
    auto& sim = Preparar(247, 0, 24);
    InterfaceComunicacao = 4;
    sim.DefinirHoldingBytes(kUnidade, 43421, Hex("0a00"));
    // Code 0 is a real entry of this catalogue and must not be taken for an empty place; only
    // 0xFFFF ends the list.
    sim.DefinirHoldingBytes(kUnidade, 43422, Hex("0000ffff"));
    ASSERT_TRUE(PreencherGrandezasIotTavik(FormAlteraOld));
    EXPECT_EQ(Textos(FormAlteraOld->ListBoxGrandSelecionadas), (QStringList{"0000 - Tensão Trifásica (V)"}));
    EXPECT_EQ(FormAlteraOld->MaximoGrandezasIot, 10);
    EXPECT_TRUE(Leu(sim, 40007));
    sim.LimparRequisicoes();
    FormAlteraOld->CSpinEditInterv->setValue(20);
    pausas_.ms.clear();
    EXPECT_EQ(GravarMqttTavik(FormAlteraOld), 1);
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{43421, 1}}));
    // 20 is 0x14 and goes out low byte first, as 14 00. The list is unchanged and is not sent.
    EXPECT_EQ(Dados(sim, 43421, 1).toHex(), QByteArray("1400"));
    EXPECT_EQ(Coils(sim), (std::vector<int>{91}));
    EXPECT_EQ(pausas_.ms, (std::vector<int>{4000}));
    // A failed list write fails the writer, and the coil still follows.
    sim.LimparRequisicoes();
    FormAlteraOld->BitBtnRemoverTodosClick();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 43422);
    EXPECT_EQ(GravarMqttTavik(FormAlteraOld), 0);
    // The coil is sent although the list failed; the return value of 0 is what reports the
    // failure.
    EXPECT_EQ(Coils(sim), (std::vector<int>{91}));
    // The last request is compared because the failed write appears several times in the log, once
    // per attempt.
    EXPECT_EQ(Pedidos(sim, 16).last(), (Pedido{43422, 10}));
}

// LerParametrosIot decides by model and interface whether the MQTT texts are read at all.
// ParametrosIotLidos becomes 1 once they have been read and stays 0 if they were skipped or
// failed.
TEST_F(Iot, LerParametrosPorModelo) {
    // 242 over LoRa: no MQTT text read, the list still is.
    {
        auto& sim = Preparar(242, 0, 40);
        InterfaceComunicacao = 8;
        LerParametrosIot(FormAlteraOld);
        // The range spans the registers of the MQTT texts in the different layouts, so an overlap
        // anywhere would show a text being read.
        EXPECT_FALSE(LeuAlgumEntre(sim, 43400, 43600));
        EXPECT_TRUE(Leu(sim, 42101));
        EXPECT_EQ(FormAlteraOld->PlataformaIotHabilitada, 1);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
    // 244 reads its MQTT texts whatever its interface; 243 only over Wi-Fi.
    for (int modelo : {244, 243}) {
        SCOPED_TRACE(modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(modelo, 0, 30);
        InterfaceComunicacao = 0;
        // Cleared for each model, so that a 1 left by model 244 cannot pass for a result of model
        // 243.
        FormAlteraOld->ParametrosIotLidos = 0;
        LerParametrosIot(FormAlteraOld);
        EXPECT_EQ(Leu(sim, 43461), modelo == 244);
        EXPECT_TRUE(Leu(sim, 40007));
        EXPECT_EQ(FormAlteraOld->ParametrosIotLidos, modelo == 244 ? 1 : 0);
    }
    // A failed MQTT reading tells the operator and stops.
    {
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(244, 0, 30);
        // One text that cannot be read, here the port, is enough to fail the whole MQTT reading.
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43496);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8("Erro ao ler parêmetros IoT!"));
        LerParametrosIot(FormAlteraOld);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(FormAlteraOld->ParametrosIotLidos, 0);
        // The list comes after the texts, so the failure means it is never asked for.
        EXPECT_FALSE(Leu(sim, 42101));
    }
}

// Sub-model 1 changes its interval unit between firmware 40 and 41, and with it the lowest value
// allowed. It has no token to edit, so that box must end up empty and disabled.
TEST_F(Iot, Lumbra176Submodelo1TokenEUnidade) {
    struct Caso {
        int firmware;
        const char* unidade;
        int minimo;
    };
    for (const Caso c : {Caso{40, "segundo(s)", 60}, Caso{41, "minuto(s)", 0}}) {
        SCOPED_TRACE(c.firmware);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(176, 1, c.firmware);
        stDisp[kUnidade].Versao = 1;
        stDisp[kUnidade].Firmware = c.firmware;
        sim.DefinirHolding(kUnidade, 43421, 0x4600);   // 70, low byte first
        // Starting from 0 shows that the 60 comes from the reading with firmware 40, and that
        // firmware 41 leaves the minimum as it was. The value 70 lies above both minimums, so it
        // is not raised.
        FormAlteraOld->CSpinEditInterv->setMinimum(0);
        // An old text is put in, so that the empty box afterwards proves the reading cleared it.
        FormAlteraOld->EditToken->setText(QStringLiteral("velho"));
        LerParametrosIot(FormAlteraOld);
        EXPECT_FALSE(FormAlteraOld->EditToken->isEnabled());
        EXPECT_TRUE(FormAlteraOld->EditToken->text().isEmpty());
        EXPECT_EQ(FormAlteraOld->LabelSegs->text(), QString::fromUtf8(c.unidade));
        EXPECT_EQ(FormAlteraOld->CSpinEditInterv->minimum(), c.minimo);
        EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 70);
        // Sub-model 1 reads no MQTT text.
        EXPECT_FALSE(LeuAlgumEntre(sim, 43401, 43413));
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    }
}

// Covers the platform switch first, which enables the MQTT page and reads the texts if there is an
// interface, then the check box that fills in a ready-made configuration and takes it away again.
TEST_F(Iot, ChaveDaPlataformaEPredefinicoes) {
    auto& sim = Preparar(242, 0, 40);
    InterfaceComunicacao = 0;
    FormAlteraOld->ComboBoxPlataformaIOT->setCurrentIndex(1);
    FormAlteraOld->ComboBoxPlataformaIOTClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);   // no interface: nothing read
    EXPECT_FALSE(FormAlteraOld->TabSheetMqtt->isEnabled());
    // The switch itself stays usable while the page is disabled; otherwise the operator could not
    // choose again.
    EXPECT_TRUE(FormAlteraOld->ComboBoxPlataformaIOT->isEnabled());
    EXPECT_EQ(FormAlteraOld->PlataformaIotHabilitada, 0);
    EXPECT_EQ(FormAlteraOld->EditURL->palette().color(QPalette::Text), QColor(Qt::gray));
    InterfaceComunicacao = 4;
    FormAlteraOld->ComboBoxPlataformaIOT->setCurrentIndex(0);
    FormAlteraOld->ComboBoxPlataformaIOTClick();
    EXPECT_TRUE(FormAlteraOld->TabSheetMqtt->isEnabled());
    EXPECT_TRUE(Leu(sim, 43461));
    EXPECT_EQ(FormAlteraOld->ParametrosIotLidos, 1);
    EXPECT_EQ(FormAlteraOld->PlataformaIotHabilitada, 1);
    // Read once per showing.
    sim.LimparRequisicoes();
    FormAlteraOld->ComboBoxPlataformaIOTClick();
    // ParametrosIotLidos is already 1, so a second click reads nothing and does not overwrite what
    // the operator may have typed.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    FormAlteraOld->CheckBoxVeskCloud->setChecked(true);
    FormAlteraOld->CheckBoxVeskCloudClick();
    EXPECT_EQ(FormAlteraOld->EditURL->text(), HostNuvemFabricante());
    EXPECT_EQ(FormAlteraOld->EditPorta->text(), QStringLiteral("1883"));
    EXPECT_EQ(FormAlteraOld->EditTopico->text(), QStringLiteral("tago/data/post"));
    FormAlteraOld->CheckBoxVeskCloud->setChecked(false);
    FormAlteraOld->CheckBoxVeskCloudClick();
    // Clearing the check box empties the fields it had filled; the earlier texts are not brought
    // back.
    EXPECT_TRUE(FormAlteraOld->EditURL->text().isEmpty() && FormAlteraOld->EditTopico->text().isEmpty());
    FormAlteraOld->EditDescricaoIOT->setText(QStringLiteral("abc"));
    // Setting the text is enough to rebuild the topic, with no click in between.
    EXPECT_EQ(FormAlteraOld->EditTopico->text(), QStringLiteral("brondel/abc/state"));
    EXPECT_TRUE(FormAlteraOld->CheckBoxVeskCloud->isHidden());
}

// ---- LoRa -------------------------------------------------------------------------------------------

class Lora : public Iot {
protected:
    // Prepares a 176 with Recursos[14] set and fills the rate box with DR0 to DR5, or to DR6 when
    // dr6 is true. The tests use the shorter box to see what a rate without an entry does.
    Simulador& PrepararLora(int firmware, bool dr6) {
        Simulador& sim = Preparar(176, 255, firmware);
        teste::Atual()->Recursos[14] = 1;
        FormAlteraOld->ComboBoxDR->clear();
        for (int i = 0; i <= (dr6 ? 6 : 5); ++i)
            FormAlteraOld->ComboBoxDR->addItem(QStringLiteral("DR%1").arg(i));
        return sim;
    }
};

// Register 43646 packs several options, so writing it back must change the bits shown in the boxes
// and keep the others. Link check and port have registers of their own, which older firmware
// neither shows nor writes.
TEST_F(Lora, OpcoesLidasEGravadas) {
    struct Caso {
        int firmware;
        bool dr6;
        const char* registro;    // 43646 as the device has it
        int dr;                  // entry selected after the reading (-2: left as it was)
        const char* gravado;     // 43646 written back with the boxes as read
        bool linkCheck, porta;
    };
    // The rate sits in the top three bits of the low byte: c0 is 6, e0 is 7 and 1b is 0. Rate 7
    // leaves the box at its earlier entry 2, so e0 is written back as 40. Rate 6 without a DR6
    // entry leaves nothing selected, and the rate goes back as 0: c0 becomes 00.
    const Caso casos[] = {
        {69, false, "fbe0", -2, "fb40", false, false},   // rate 7: box unchanged; no receive-window bit
        {88, true, "0bc0", 6, "0bc0", true, false},
        {88, false, "03c0", -1, "0300", true, false},
        {91, false, "f31b", 0, "f31b", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = PrepararLora(c.firmware, c.dr6);
        // A known entry before the reading, so that the case marked -2 can show the box was left
        // alone.
        FormAlteraOld->ComboBoxDR->setCurrentIndex(2);
        sim.DefinirHoldingBytes(kUnidade, 43646, Hex(c.registro));
        sim.DefinirHolding(kUnidade, 43647, 48);
        sim.DefinirHolding(kUnidade, 43648, 10);
        sim.DefinirInputBytes(kUnidade, 39511, Hex("01020304"));
        // The register holds the size of the level without a sign; 87 has to be shown as -87.
        sim.DefinirInput(kUnidade, 33911, 87);
        ASSERT_TRUE(LerOpcoesLora(FormAlteraOld));
        EXPECT_EQ(FormAlteraOld->ComboBoxDR->currentIndex(), c.dr == -2 ? 2 : c.dr);
        EXPECT_EQ(FormAlteraOld->ComboBoxRetransmissao->currentText(), QStringLiteral("4"));
        EXPECT_EQ(FormAlteraOld->EditFirmwareLora->text(), QStringLiteral("1.2.3.4"));
        EXPECT_EQ(FormAlteraOld->EditLinkCheckLora->text(), c.linkCheck ? QStringLiteral("48") : QString());
        EXPECT_EQ(FormAlteraOld->EditRSSI->text(), c.linkCheck ? QStringLiteral("-87") : QString());
        EXPECT_EQ(FormAlteraOld->EditPortaLora->text(), c.porta ? QStringLiteral("10") : QString());
        // The receive-window box is not touched below firmware 70 and not written there.
        if (c.firmware < 70) {
            FormAlteraOld->ComboBoxDelay->setCurrentIndex(0);
        }
        sim.LimparRequisicoes();
        ASSERT_TRUE(GravarOpcoesLora(FormAlteraOld));
        EXPECT_EQ(Dados(sim, 43646, 1).toHex(), QByteArray(c.gravado));
        // The register is written exactly where the field was shown, so firmware without it gets
        // no request for it.
        EXPECT_EQ(Pedidos(sim, 16).contains(Pedido{43647, 1}), c.linkCheck);
        EXPECT_EQ(Pedidos(sim, 16).contains(Pedido{43648, 1}), c.porta);
        if (c.linkCheck) {
            // 48 is 0x0030, sent with the high byte first.
            EXPECT_EQ(Dados(sim, 43647, 1).toHex(), QByteArray("0030"));
        }
    }
}

// The keys are shown as hexadecimal text, two digits per byte. The reader brings the options
// along, while the writer sends just the fields from index 2 on.
TEST_F(Lora, ChavesIdaEVolta) {
    auto& sim = PrepararLora(91, true);
    // Ten bytes go in from 43612: the first eight fill field 1 and the last two run over into
    // 43616, so field 2 begins with 0809 and is zero behind it.
    sim.DefinirHoldingBytes(kUnidade, 43612, Hex("00010203040506070809"));
    sim.DefinirHoldingBytes(kUnidade, 43620, Hex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
    sim.DefinirHoldingBytes(kUnidade, 43644, Hex("0a0b0c0d"));
    ASSERT_TRUE(LerChavesLora(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->EditLora[1]->text(), QStringLiteral("0001020304050607"));
    EXPECT_EQ(FormAlteraOld->EditLora[2]->text(), QStringLiteral("0809000000000000"));
    EXPECT_EQ(FormAlteraOld->EditLora[3]->text(), QStringLiteral("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
    EXPECT_EQ(FormAlteraOld->EditLora[6]->text(), QStringLiteral("0a0b0c0d"));
    EXPECT_TRUE(Leu(sim, 43646));   // the options come with the keys
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(FormAlteraOld->EditLora[size_t(i)]->echoMode(), QLineEdit::Password);
    FormAlteraOld->btChavesLoraClick();
    EXPECT_EQ(FormAlteraOld->EditLora[4]->echoMode(), QLineEdit::Normal);

    // An odd number of digits: the bytes are taken in pairs from the left, so "abc" becomes ab and
    // 0c, and zeros fill the eight bytes.
    FormAlteraOld->EditLora[2]->setText(QStringLiteral("abc"));
    // The key writer checks the link check and the port too, so both need a value in range or it
    // would refuse before sending anything.
    FormAlteraOld->EditLinkCheckLora->setText(QStringLiteral("1"));
    FormAlteraOld->EditPortaLora->setText(QStringLiteral("1"));
    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarChavesLora(FormAlteraOld));
    // Field 1 at 43612 is not written, and neither are the options from 43646 on.
    EXPECT_EQ(Pedidos(sim, 16), (QList<Pedido>{{43616, 4}, {43620, 8}, {43628, 8}, {43636, 8}, {43644, 2}}));
    EXPECT_EQ(Dados(sim, 43616, 4).toHex(), QByteArray("ab0c000000000000"));
    EXPECT_FALSE(Leu(sim, 43612));

    // A failed write ends the writer there.
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 43628);
    EXPECT_FALSE(GravarChavesLora(FormAlteraOld));
    // The key at 43636 and the address at 43644 are left out because the writer stopped at the
    // failure.
    EXPECT_EQ(Distintos(sim, 16), (QList<Pedido>{{43616, 4}, {43620, 8}, {43628, 8}}));
}

// Both writers check keys, link check and port before sending, so one bad field blocks either of
// them, even if the field belongs to the other.
TEST_F(Lora, CamposRecusadosAntesDeEnviar) {
    struct Caso {
        int edit;               // EditLora index, 0 for the link check, 7 for the port
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {3, "zz", "App. Key: informe até 32 dígitos hexadecimais!"},
        {6, "0102030405", "Dev. Addr.: informe até 8 dígitos hexadecimais!"},
        {0, "70000", "Link Check fora da faixa - 0 a 65535"},
        {7, "224", "Porta envio fora da faixa - 0 a 223"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = PrepararLora(91, false);
        // Empty fields are accepted, which leaves the field set below as the only one that can be
        // refused.
        for (int i = 2; i <= 6; ++i)
            FormAlteraOld->EditLora[size_t(i)]->clear();
        FormAlteraOld->EditLinkCheckLora->setText(QStringLiteral("24"));
        FormAlteraOld->EditPortaLora->setText(QStringLiteral("2"));
        QLineEdit* e = c.edit == 0   ? FormAlteraOld->EditLinkCheckLora
                       : c.edit == 7 ? FormAlteraOld->EditPortaLora
                                     : FormAlteraOld->EditLora[size_t(c.edit)];
        // Wide enough for every text in the table, so the box does not shorten it and the writer's
        // check sees it whole.
        e->setMaxLength(40);
        e->setText(QString::fromLatin1(c.texto));
        // Queued twice because two writers are called below, and each shows the message once.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(GravarChavesLora(FormAlteraOld));
        EXPECT_FALSE(GravarOpcoesLora(FormAlteraOld));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    }
}

// Leaving the port field corrects it quietly: an empty text or a number above 223 becomes 0, and
// values from 0 to 223 stay.
TEST_F(Lora, PortaAoSairDoCampo) {
    PrepararLora(91, false);
    struct Caso {
        const char* texto;
        const char* depois;
    };
    for (const Caso c : {Caso{"224", "0"}, Caso{"", "0"}, Caso{"0", "0"}, Caso{"5", "5"}, Caso{"223", "223"}}) {
        SCOPED_TRACE(c.texto);
        FormAlteraOld->EditPortaLora->setText(QString::fromLatin1(c.texto));
        FormAlteraOld->EditPortaLoraExit();
        EXPECT_EQ(FormAlteraOld->EditPortaLora->text(), QString::fromLatin1(c.depois));
    }
    // No message appears here, unlike in the writers, which refuse 224 with one.
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

} // namespace
