// The custom display screen: its quantity codes, its lists and the one write of a screen.
#include "registerviews/VisoesTeste.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "registerviews/TelaCustom.h"

#include <QPushButton>
#include <QRadioButton>
#include "support/DispositivoTeste.h"

namespace {

using teste::Simulador;
using teste::VisoesTeste;

TEST(TelaCustom, CodigosDasGrandezas) {
    // The pairs sit on the edges of the code ranges. Items 1 and 33 fit twice the number, 34 and
    // 38 fit twice the number plus 16 (34 gives 84), 39 and 44 fit the number plus 161, and 45 and
    // 80 fit twice the number plus 4. Items 81 and 82 have codes of their own. Numbers outside 1
    // to 82, such as 0 and 83, give 255, which stands for no code.
    const QPair<int, int> casos[] = {{0, 255},  {1, 2},    {33, 66},  {34, 84},  {38, 92},  {39, 200},
                                     {44, 205}, {45, 94},  {80, 164}, {81, 100}, {82, 206}, {83, 255},
                                     {255, 255}};
    for (const auto& [item, codigo] : casos)
        EXPECT_EQ(CodigoGrandezaTela(uint8_t(item)), codigo) << item;
    // The result is the first n characters: none for 0, and the whole text when n is larger than
    // its length.
    EXPECT_EQ(VetorParaTexto(u"00 - Desabilitado", 2), "00");
    EXPECT_EQ(VetorParaTexto(u"00 - Desabilitado", 0), "");
    EXPECT_EQ(VetorParaTexto(u"7", 3), "7");
}

TEST(TelaCustom, EntradasEImagem) {
    // Without the flag the list has 28 entries. With it there are eight more, placed before the
    // neutral current, which stays last.
    const QStringList todas = EntradasTelaCustom(false);
    ASSERT_EQ(todas.size(), 28);
    EXPECT_EQ(todas.first(), QString::fromUtf8("001 - Tensão Trifásica (V)"));
    EXPECT_EQ(todas.last(), "081 - Corrente de neutro (A)");
    const QStringList tres = EntradasTelaCustom(true);
    ASSERT_EQ(tres.size(), 36);
    EXPECT_EQ(tres[27], QString::fromUtf8("037 - Máxima Tensão"));
    // Every entry's code is its item number's, and the list is already in sorted order.
    QStringList ordenadas = tres;
    // The numbers are padded to three digits, so sorting by text is sorting by number. The window
    // depends on this when an entry goes back to the available list in its place.
    ordenadas.sort();
    EXPECT_EQ(ordenadas, tres);
    for (const QString& e : tres)
        EXPECT_NE(CodigoGrandezaTela(uint8_t(e.left(3).toInt())), 255) << e.toStdString();

    // Slots beyond the list hold 0; the seventh entry has no slot.
    const auto imagem = ImagemTelaCustom(kTelaSeisGrandezas, {tres[0], tres[1], tres[2], tres[3], tres[4],
                                                              tres[35], tres[6]});
    // The kind comes first, then a zero, then six codes. The first five entries are items 1 to 5,
    // with codes 2 to 10, and tres[35] is item 81, with code 100.
    const std::array<uint8_t, 8> esperada = {3, 0, 2, 4, 6, 8, 10, 100};
    EXPECT_EQ(imagem, esperada);
    // A screen takes eight bytes, that is four registers, so screen n starts at 40141 + 4 * (n -
    // 1) and screen 3 at 40149.
    EXPECT_EQ(RegistroTelaCustom(1), 40141);
    EXPECT_EQ(RegistroTelaCustom(3), 40149);
}

// Helpers that work the window as a user would: highlight a line, then click. The tests check the
// lists, whether "Alterar" is enabled, and the bytes that reach the simulated meter.
class TelaCustomJanela : public VisoesTeste {
protected:
    Simulador& Atual(int modelo, int versao = 0) { return SimuladoAtual(1, 4321, modelo, versao, 10); }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Abrir() {
        FormTelaCustom->show();
        ASSERT_TRUE(FormTelaCustom->isVisible());
    }
    // A click on a disabled button does nothing in Qt, so tests that need the handler with the
    // button off call it directly.
    void Alterar() { FormTelaCustom->BitBtnAlterar->click(); }
    QStringList Selecionadas() const { return Itens(FormTelaCustom->ListBoxSelecionados); }
    QStringList Disponiveis() const { return Itens(FormTelaCustom->ListBoxDisponiveis); }
    bool AlterarHabilitado() const { return FormTelaCustom->BitBtnAlterar->isEnabled(); }
    // `numero` is the three-digit start of an entry. The entry must be in the available list at
    // that moment, not among the selected ones.
    void Adicionar(const char* numero) {
        Escolher(FormTelaCustom->ListBoxDisponiveis, numero);
        FormTelaCustom->BitBtnAdiciona->click();
    }
};

TEST_F(TelaCustomJanela, PrimeiraAberturaGravaTelaDesabilitadaNo152) {
    Simulador& sim = Atual(152, 255);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Configuração da Tela Customizada"));
    EXPECT_TRUE(j->RadioButtonTelaCustom3->isChecked());
    EXPECT_EQ(j->RadioButtonTelaCustom3->text(), "Desabilita Tela Customizada");
    EXPECT_TRUE(j->RadioButtonPrimeiraTela->isChecked());
    EXPECT_EQ(j->RadioButtonPrimeiraTela->text(), "Primeira Tela Customizada");
    const QStringList disponiveis = Disponiveis();
    ASSERT_EQ(disponiveis.size(), 28);
    EXPECT_EQ(disponiveis.first(), QString::fromUtf8("001 - Tensão Trifásica (V)"));
    EXPECT_EQ(disponiveis.last(), "081 - Corrente de neutro (A)");
    EXPECT_TRUE(Selecionadas().isEmpty());
    EXPECT_TRUE(AlterarHabilitado());
    // No kind has been clicked yet, so no limit has been set. The disabled kind needs none.
    EXPECT_EQ(MaxGrandezasTela, 0);

    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    // A state other than kLeituraSair is set first, so the check after the write shows that the
    // handler changed it.
    EstadoLeitura = kLeituraSelecionar;
    Alterar();
    const auto escritas = Escritas(sim);
    ASSERT_EQ(escritas.size(), 1);
    // The request carries the address counted from zero: register 40141 is 40141 - 40001 = 140.
    EXPECT_EQ(escritas[0].first, 140);
    // The disabled kind is 0 and has no codes, so the whole image is zero.
    EXPECT_EQ(escritas[0].second, QByteArray(8, '\0'));
    EXPECT_EQ(sim.Requisicoes().last().unidade, 1);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(TelaCustomJanela, AteTresGrandezasNaSegundaTelaDo148) {
    Simulador& sim = Atual(148);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    // This kind takes up to three quantities and is offered the longer list of 36. With nothing
    // selected there is nothing to write, so "Alterar" goes off.
    j->RadioButtonTelaCustom1->click();
    EXPECT_EQ(Disponiveis().size(), 36);
    EXPECT_TRUE(Selecionadas().isEmpty());
    EXPECT_FALSE(AlterarHabilitado());
    EXPECT_EQ(MaxGrandezasTela, 3);
    Adicionar("034");
    // One quantity is enough for this kind; the two slots left over would go out as zeros.
    EXPECT_TRUE(AlterarHabilitado());
    Adicionar("001");
    Adicionar("081");
    // The selected list keeps the order of adding, not number order, and the codes are sent in
    // that order.
    EXPECT_EQ(Selecionadas(), QStringList({QStringLiteral("034 - Tensão Fase/Fase (1-2)"),
                                           QString::fromUtf8("001 - Tensão Trifásica (V)"),
                                           QStringLiteral("081 - Corrente de neutro (A)")}));
    j->RadioButtonSegundaTela->click();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Alterar();
    const auto escritas = Escritas(sim);
    ASSERT_EQ(escritas.size(), 1);
    // The second screen is register 40145, address 144.
    EXPECT_EQ(escritas[0].first, 144);
    // Kind 1, a zero, then the codes of items 34 (84, 0x54), 1 (0x02) and 81 (100, 0x64). The
    // three unused slots are zero.
    EXPECT_EQ(escritas[0].second.toHex(' '), "01 00 54 02 64 00 00 00");

    // Opened again with that kind: the first three entries selected, "Alterar" off until an add.
    Abrir();
    EXPECT_TRUE(j->RadioButtonTelaCustom1->isChecked());
    // The kind and the screen chosen before the write are kept from one opening to the next.
    EXPECT_TRUE(j->RadioButtonSegundaTela->isChecked());
    ASSERT_EQ(Selecionadas().size(), 3);
    EXPECT_TRUE(Selecionadas()[2].startsWith(QLatin1String("003")));
    // The entries are moved, not copied, so 36 less the 3 selected leaves 33.
    EXPECT_EQ(Disponiveis().size(), 33);
    EXPECT_FALSE(AlterarHabilitado());

    // A full list swaps the highlighted entry in place; the replaced one goes back in order.
    j->ListBoxSelecionados->setCurrentRow(1);
    Adicionar("040");
    ASSERT_EQ(Selecionadas().size(), 3);
    EXPECT_TRUE(Selecionadas()[1].startsWith(QLatin1String("040")));
    EXPECT_EQ(j->ListBoxSelecionados->currentRow(), 1);
    // Row 1 held 002. Entries 001 and 003 are still selected, so 002 comes back as the first
    // available one.
    EXPECT_TRUE(Disponiveis().first().startsWith(QLatin1String("002")));
    EXPECT_FALSE(Disponiveis().join(u'|').contains(QLatin1String("040 -")));
    // A swap leaves the count at three but changes the screen, so it enables "Alterar" just as an
    // add does.
    EXPECT_TRUE(AlterarHabilitado());
}

TEST_F(TelaCustomJanela, BargraphNaTerceiraTela) {
    Simulador& sim = Atual(152, 255);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    j->RadioButtonTelaCustom2->click();
    EXPECT_EQ(Disponiveis().size(), 28);
    Adicionar("017");
    // One quantity fills this kind: the next add swaps.
    j->ListBoxSelecionados->setCurrentRow(0);
    Adicionar("002");
    // 017 can be picked again because the swap before this one put it back in the available list.
    Adicionar("017");
    EXPECT_EQ(Selecionadas().size(), 1);
    j->RadioButtonTerceiraTela->click();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Alterar();
    const auto escritas = Escritas(sim);
    ASSERT_EQ(escritas.size(), 1);
    // The third screen is register 40149, address 148.
    EXPECT_EQ(escritas[0].first, 148);
    // Kind 2 with the code of item 17, 34 or 0x22. Only one slot is used.
    EXPECT_EQ(escritas[0].second.toHex(' '), "02 00 22 00 00 00 00 00");
}

TEST_F(TelaCustomJanela, SeisGrandezasSoComTodasEMovimentos) {
    Atual(148);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    // Unlike the three-quantity kind, this one has to be full: five entries leave "Alterar" off
    // and the sixth turns it on.
    j->RadioButtonTelaCustom4->click();
    EXPECT_EQ(MaxGrandezasTela, 6);
    for (const char* n : {"008", "009", "010", "011", "012"})
        Adicionar(n);
    EXPECT_FALSE(AlterarHabilitado());
    Adicionar("013");
    EXPECT_TRUE(AlterarHabilitado());

    // Up on the first line and down on the last change nothing.
    const QStringList antes = Selecionadas();
    // The ends of the list are tried with the list full, where a wrong move would lose an entry or
    // change the order.
    j->ListBoxSelecionados->setCurrentRow(0);
    j->BitBtnUp->click();
    j->ListBoxSelecionados->setCurrentRow(5);
    j->BitBtnDown->click();
    EXPECT_EQ(Selecionadas(), antes);
    // Down moves the entry and the highlight with it.
    j->ListBoxSelecionados->setCurrentRow(0);
    j->BitBtnDown->click();
    EXPECT_TRUE(Selecionadas()[1].startsWith(QLatin1String("008")));
    EXPECT_EQ(j->ListBoxSelecionados->currentRow(), 1);
    EXPECT_TRUE(AlterarHabilitado());

    // Down left the highlight on 008 in row 1, so that is the entry removed. Five of six are left,
    // and "Alterar" goes off again.
    j->BitBtnRemove->click();
    EXPECT_EQ(Selecionadas().size(), 5);
    EXPECT_FALSE(AlterarHabilitado());
    // Six available entries sort before 008, so it comes back at index 6 and not at the end.
    EXPECT_TRUE(Disponiveis()[6].startsWith(QLatin1String("008")));
    j->BitBtnRemoveTodos->click();
    EXPECT_TRUE(Selecionadas().isEmpty());
    EXPECT_EQ(Disponiveis().size(), 28);

    // The disabled kind: every selected entry goes back, "Alterar" on, adding refused.
    Adicionar("001");
    j->RadioButtonTelaCustom3->click();
    EXPECT_TRUE(Selecionadas().isEmpty());
    EXPECT_TRUE(AlterarHabilitado());
    Adicionar("002");
    EXPECT_TRUE(Selecionadas().isEmpty());
    // The limit keeps the value of the last kind clicked. The refused add above therefore comes
    // from the disabled kind and not from a full list.
    EXPECT_EQ(MaxGrandezasTela, 6);
}

TEST_F(TelaCustomJanela, DesabilitadaReabreSemGrandezas) {
    Simulador& sim = Atual(148);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    j->RadioButtonTelaCustom4->click();
    // Chosen without a click (as when the kind changed outside the handlers): the window
    // opens with an empty selected list, so kind 0 never goes out with codes.
    j->RadioButtonTelaCustom3->setChecked(true);
    // The window is closed and shown again because the lists are brought into line with the
    // checked kind when it opens.
    j->hide();
    Abrir();
    EXPECT_TRUE(Selecionadas().isEmpty());
    EXPECT_EQ(Disponiveis().size(), 28);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Alterar();
    ASSERT_EQ(Escritas(sim).size(), 1);
    EXPECT_EQ(Escritas(sim)[0].second, QByteArray(8, '\0'));
}

TEST_F(TelaCustomJanela, OutrosModelosENivelRestritoNaoGravam) {
    // Model 147: the image is not known, so nothing enables "Alterar" and nothing is written.
    Simulador& sim = Atual(147);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    EXPECT_FALSE(AlterarHabilitado());
    j->RadioButtonTelaCustom1->click();
    Adicionar("001");
    EXPECT_FALSE(AlterarHabilitado());
    sim.LimparRequisicoes();
    // The handler is called directly, since the disabled button would ignore a click. It checks
    // the model itself, so nothing is sent and the window stays open.
    j->BitBtnAlterarClick();
    EXPECT_TRUE(Escritas(sim).isEmpty());
    EXPECT_TRUE(j->isVisible());

    // The read-only level: the handler itself refuses.
    teste::Atual()->Modelo = 148;
    AcessoRestrito = 1;
    j->RadioButtonTelaCustom3->click();
    // The button is on for model 148 even at the read-only level, so the refusal that follows is
    // the handler's. It shows no message.
    EXPECT_TRUE(AlterarHabilitado());
    j->BitBtnAlterarClick();
    EXPECT_TRUE(Escritas(sim).isEmpty());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(TelaCustomJanela, FalhaDeEscritaMantemAJanela) {
    Simulador& sim = Atual(148);
    Abrir();
    TFormTelaCustom* j = FormTelaCustom;
    j->RadioButtonTelaCustom1->click();
    Adicionar("005");
    // Function 16, the write of several registers, answers with exception 2, which the message
    // shows by name.
    sim.DefinirFalha(teste::Falha::Excecao, 2, -1, 16);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    EstadoLeitura = kLeituraSelecionar;
    Alterar();
    EXPECT_TRUE(j->isVisible());
    // After a failed write the window keeps its selection and the reading state is not touched, so
    // the user can try again.
    EXPECT_EQ(EstadoLeitura, kLeituraSelecionar);
    EXPECT_EQ(Selecionadas().size(), 1);
    EXPECT_TRUE(AlterarHabilitado());

    sim.LimparFalha();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    // The second try goes out with no new choice of quantities, which shows that the failure lost
    // nothing.
    Alterar();
    ASSERT_EQ(Escritas(sim).size(), 1);
    // Item 5 has code 10, 0x0a.
    EXPECT_EQ(Escritas(sim)[0].second.toHex(' '), "01 00 0a 00 00 00 00 00");
}

// Cancelled, the window leaves the current device as it was and the register on its row, whatever
// address was remembered last.
TEST_F(TelaCustomJanela, CancelarDeixaODispositivoAtual) {
    Simulador& sim = Atual(148);
    // A second device is registered and the remembered address belongs to neither of them. A
    // window that looked the device up by that address or by row would end on the wrong one.
    Cadastrar({777, QStringLiteral("127.0.0.9"), 148, 0, 10, 1, QStringLiteral("Outro")});
    DefinirUltimoIP(QStringLiteral("127.0.0.77"));
    // The cursor is put on the current device's row before its number is noted, because adding the
    // other device may have moved it.
    cadastro::LocalizarSerie(Medidor(), NSerieAtual);
    const int linha = Medidor()->RecNo();
    // This is a copy, so a change the window makes to the current device shows in the comparison.
    const ::Dispositivo antes = ::DispositivoAtual();
    Abrir();
    // The log is cleared after opening, so the count at the end covers the cancel alone.
    sim.LimparRequisicoes();
    EstadoLeitura = kLeituraSelecionar;
    FormTelaCustom->BitBtnCancelar->click();
    EXPECT_FALSE(FormTelaCustom->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(::DispositivoAtual(), antes);
    EXPECT_EQ(Medidor()->RecNo(), linha);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

} // namespace
