// The supervision window against the device simulator on loopback: opening from the main
// window, the quantity list per connection type, reading and showing the programming, a read
// that fails part-way, the quantity cascade, the application of stored codes and the group
// switch, value and delay entry, the limit warnings and the typing limits.
#include "SupervisaoTeste.h"
#include "support/DispositivoTeste.h"
#include "support/TimeoutsTeste.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>

namespace {

using namespace teste;

// ---- Opening, quantity list, reading ----------------------------------------------------------

TEST_F(JanelaSupervisao, ListaDaPrimeiraGrandezaPorTipoDeLigacao) {
    // Model and version decide which register holds the connection type: 152 with version 255 uses
    // 40006, and 160 with version 20 uses 41006.
    struct Caso {
        int tl;
        int modelo, versao;
        int registro;
        int itens;
        const char* item1;   // nullptr: code 1 not offered
    };
    const Caso casos[] = {
        {3, 152, 255, 40006, 15, nullptr},
        {48, 152, 255, 40006, 21, "01 - SobUFF"},
        {1, 152, 255, 40006, 21, "01 - SobUFN"},
        {2, 152, 255, 40006, 14, "01 - SobUFN"},
        {7, 152, 255, 40006, 22, "01 - SobUFF/UFN"},
        {49, 160, 20, 41006, 21, "01 - SobUFF"},
    };
    Simulador& sim = Preparar(0);
    teste::Atual()->Endereco = 9;   // the connection type comes from the register row's unit
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tl);
        LimparEntreCasos({&sim});
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Versao = c.versao;
        // The type is the high byte of the register. The 15 in the low byte has to be ignored:
        // type 49 is sent as 0x310F.
        sim.DefinirHolding(kUnidade, c.registro, static_cast<uint16_t>(c.tl << 8 | 15));
        J()->PreencheGrandezas();
        // Filling the list costs a single read of one register. H turns the register number into
        // the address the request carries.
        const QList<teste::RequisicaoRegistrada> r = Leituras(sim);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].endereco, H(c.registro));
        EXPECT_EQ(r[0].quantidade, 1);
        EXPECT_EQ(TipoLigacaoSupervisao, c.tl);
        const QStringList itens = Itens(J()->ComboBoxGrand[0]);
        EXPECT_EQ(itens, ListaGrandezas(c.tl));
        EXPECT_EQ(itens.size(), c.itens);
        // Nothing was selected before, and refilling the list does not pick an entry by itself.
        EXPECT_EQ(J()->ComboBoxGrand[0]->currentIndex(), -1);
        if (c.item1) {
            EXPECT_EQ(itens[1], QString::fromLatin1(c.item1));
        }
    }
    // TL 3 offers no code 1 to 4, 15, 17 or 19.
    sim.DefinirHolding(kUnidade, 40006, 3 << 8);
    teste::Atual()->Modelo = 152;
    J()->PreencheGrandezas();
    for (const QString& item : Itens(J()->ComboBoxGrand[0])) {
        SCOPED_TRACE(item.toStdString());
        // The prefix is the code padded to two digits plus a blank, such as "04 ", which matches
        // the start of an entry and not a digit later in its text.
        for (int ausente : {1, 2, 3, 4, 15, 17, 19})
            EXPECT_FALSE(item.startsWith(QStringLiteral("%1 ").arg(ausente, 2, 10, QLatin1Char('0'))));
    }
    EXPECT_EQ(PosicaoGrandeza(TipoLigacaoSupervisao, 5), 1);


    // A failed read keeps the type, and says nothing.
    sim.DefinirHolding(kUnidade, 40006, 48 << 8);
    // Exception 2 answers the function 3 read of 40006. The register already holds type 48, so a
    // type of 3 afterwards shows that the old one was kept.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40006);
    J()->PreencheGrandezas();
    EXPECT_EQ(TipoLigacaoSupervisao, 3);
    EXPECT_EQ(Itens(J()->ComboBoxGrand[0]), ListaGrandezas(3));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    sim.LimparFalha();

    // The quantity shown stays chosen when the new list offers it.
    J()->ComboBoxGrand[0]->setCurrentIndex(1);
    sim.DefinirHolding(kUnidade, 40006, 0);
    J()->PreencheGrandezas();
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QStringLiteral("05 - SobF"));
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentIndex(), 5);
    J()->ComboBoxGrand[0]->setCurrentIndex(9);
    sim.DefinirHolding(kUnidade, 40006, 2 << 8);
    J()->PreencheGrandezas();
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentIndex(), -1);
}

// The window opens at a size its twelve alarm boxes fit in, not at the default size of a
// window (640 x 480), which squeezes them into unreadable stripes.
TEST_F(JanelaSupervisao, AbreNumTamanhoEmQueOsAlarmesCabem) {
    // The window is never shown here, so it has to get its size while it is constructed.
    TFormProg_Supervisao janela;
    const QSize cabe = janela.layout()->totalMinimumSize();
    EXPECT_GE(janela.width(), cabe.width());
    EXPECT_GE(janela.height(), cabe.height());
}

TEST_F(JanelaSupervisao, AbrirPeloMenuLeEMostraAProgramacao) {
    // Selects the decimal point for this test. Without it the edits use the comma, as in the tests
    // that expect texts like "230,500".
    teste::LocaleFixo ponto(kPonto);
    ImagemDispositivo imagem;
    imagem.Codigos(1, {3, 5}).Codigos(2, {1}).Opcoes(0x17).Liberacao(60, 120);
    // The arguments are group, kind (0 value, 1 delay, 2 hysteresis), alarm and number, with group
    // and alarm counted from 1.
    imagem.Float(1, 1, 1, 2.5f).Float(1, 2, 1, 1.25f).Float(1, 0, 2, 59.5f).Float(2, 0, 1, 220.0f);
    // Registers 48007/48008 = 0x0000/0x7042: 60.0 as value of group 1 alarm 1.
    imagem.bytes[12] = 0x00;
    imagem.bytes[13] = 0x00;
    imagem.bytes[14] = 0x70;
    imagem.bytes[15] = 0x42;
    Simulador& sim = Preparar(0, imagem);
    teste::Atual()->EnderecoCadastro = 9;

    // Any other model: nothing opens.
    teste::Atual()->Modelo = 148;
    FormMain->ProgSupervisaoClick();
    EXPECT_TRUE(sim.Requisicoes().isEmpty());

    EXPECT_EQ(J()->windowTitle(), QStringLiteral("Programação da Supervisão"));
    EXPECT_EQ(J()->GroupBoxAlarme[0]->title(), QStringLiteral(" Alarme 1 "));
    EXPECT_EQ(J()->GroupBoxAlarme[11]->title(), QStringLiteral(" Alarme 12 "));
    EXPECT_EQ(J()->RadioButtonNF_RL2->parentWidget()->property("title").toString(), QStringLiteral(" Contato do Relé 2 "));

    teste::Atual()->Modelo = 152;
    // Set at the end of the handler. Without the check after the click, the test would pass with
    // no expectation run if the window never opened.
    bool verificado = false;
    // The handler is registered before the click because the click opens the window modally. The
    // expectations run inside it, while the window is still open.
    dialogos_.EsperarModal([&](QDialog* janela) {
        EXPECT_EQ(janela, J());
        EXPECT_EQ(EnderecoCadastro, kUnidade);
        const QList<teste::RequisicaoRegistrada> r = Leituras(sim);
        // The order is the identification, the connection type, then the programming: 48001 to
        // 48004 with the code maps and options, 48005 and 48006 with the release values, and one
        // block of 72 registers per group. 72 registers are 36 floats, so group 2 starts at 48007
        // + 72 = 48079.
        const std::pair<int, int> esperadas[] = {{40001, 6}, {40006, 1}, {48001, 4},
                                                 {48005, 2}, {48007, 72}, {48079, 72}};
        EXPECT_EQ(r.size(), 6);
        // The handler returns a value, so an ASSERT that leaves the function can't be used here.
        // The bound keeps the loop inside both lists when the number of reads is wrong.
        for (int i = 0; i < std::min<int>(r.size(), 6); ++i) {
            EXPECT_EQ(r[i].endereco, H(esperadas[i].first)) << i;
            EXPECT_EQ(r[i].quantidade, esperadas[i].second) << i;
            EXPECT_EQ(r[i].unidade, kUnidade) << i;
        }
        EXPECT_EQ(J()->PainelStatus(), QStringLiteral("Programação atual do Medidor"));
        EXPECT_GE(dialogos_.Bips(), 1);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        EXPECT_EQ(EdicaoLiberada, 1);
        EXPECT_TRUE(J()->RadioButtonAL1->isChecked());
        EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QStringLiteral("03 - SobI"));
        EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("05 - SobF"));
        EXPECT_EQ(J()->ComboBoxGrand[2]->currentText(), QStringLiteral("00 - Desabilitado"));
        // The decimals follow the quantity and the field: the value of SobI has three, that of
        // SobF two, the delay of SobI two and its hysteresis three.
        EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("60.000"));
        EXPECT_EQ(J()->EditRetardo[0]->text(), QStringLiteral("2.50"));
        EXPECT_EQ(J()->EditHist[0]->text(), QStringLiteral("1.250"));
        EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("59.50"));
        EXPECT_EQ(J()->EditHist[1]->text(), QStringLiteral("0.00"));
        EXPECT_EQ(J()->EditValor[2]->text(), QStringLiteral("0.000"));
        EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("60"));
        EXPECT_EQ(J()->EditRetTimer->text(), QStringLiteral("120"));
        EXPECT_EQ(RetardoFreq, 60.0f);
        EXPECT_EQ(RetardoTimer, 120.0f);
        for (QRadioButton* marcado :
             {J()->RadioButtonHA, J()->RadioButtonFF, J()->RadioButtonNF_RL1, J()->RadioButtonNF_RL2})
            EXPECT_TRUE(marcado->isChecked()) << marcado->objectName().toStdString();
        for (QRadioButton* livre :
             {J()->RadioButtonSHA, J()->RadioButtonFN, J()->RadioButtonNA_RL1, J()->RadioButtonNA_RL2})
            EXPECT_FALSE(livre->isChecked()) << livre->objectName().toStdString();
        EXPECT_EQ(Codigos(1), Esperado({3, 5}));
        EXPECT_EQ(Codigos(2), Esperado({1}));
        EXPECT_EQ(ValorAlarme[1][0], 220.0f);

        // "Fechar" clears the codes of both groups and leaves the loops.
        EstadoLeitura = kLeituraEmLaco;
        J()->SpeedButton3Click();
        EXPECT_FALSE(J()->isVisible());
        EXPECT_EQ(Codigos(1), Esperado({}));
        EXPECT_EQ(Codigos(2), Esperado({}));
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_EQ(ValorAlarme[1][0], 220.0f);
        verificado = true;
        return int(QDialog::Rejected);
    });
    FormMain->ProgSupervisaoClick();
    EXPECT_TRUE(verificado);
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());

    // Shown again, the window starts from zero and reads afresh; the group shown is kept.
    J()->RadioButtonAL2->setChecked(true);
    // The six bytes of the code maps are registers 48001 to 48003. Zeroing them disables the
    // alarms of both groups, while the numbers stay in the device, so the edit still shows the 220
    // of group 2.
    sim.DefinirHolding(kUnidade, 48001, 0);
    sim.DefinirHolding(kUnidade, 48002, 0);
    sim.DefinirHolding(kUnidade, 48003, 0);
    J()->FormShow();
    EXPECT_TRUE(J()->RadioButtonAL2->isChecked());
    EXPECT_EQ(Selecoes(), QStringList(kAlarmesGrupo, QStringLiteral("00 - Desabilitado")));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("220.000"));
    EXPECT_EQ(EnderecoCadastro, kUnidade);
}

TEST_F(JanelaSupervisao, LerDecodificaOsDoisGruposEMantemOGrupoMostrado) {
    ImagemDispositivo imagem;
    imagem.Codigos(1, {3}).Codigos(2, {1, 20}).Float(1, 0, 1, 60.0f).Float(2, 0, 1, 230.5f).Float(2, 0, 2, 5.5f);
    imagem.Opcoes(0x17);
    Simulador& sim = Preparar(0, imagem);
    J()->FormShow();
    J()->RadioButtonAL2->setChecked(true);
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QStringLiteral("01 - SobUFF/UFN"));
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("20 - SobTHDU"));
    // Same numbers as in the image, in the comma notation: three decimals for code 1, two for code
    // 20.
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("230,500"));
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("5,50"));

    // The device changed meanwhile.
    ImagemDispositivo nova;
    // No options are set, so byte 6 stays 0 and the second button of each pair must be checked
    // afterwards. The 75000 for SobI is just above its limit of 74999.
    nova.Codigos(1, {5}).Codigos(2, {2, 3}).Float(1, 0, 1, 50.0f).Float(2, 0, 1, 240.0f).Float(2, 0, 2, 75000.0f);
    sim.DefinirHoldingBytes(kUnidade, 48001, nova.bytes);
    LimparEntreCasos({&sim});
    // Alarm 2 of group 2 (SobI) is beyond its limit: warned after the read, before the end.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alarme2 do Grupo 2"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída!"));
    J()->SpeedButtonLeituraClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[1].texto, QStringLiteral("Leitura Concluída!"));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Informacao);
    EXPECT_TRUE(J()->RadioButtonAL2->isChecked());
    EXPECT_EQ(Codigos(1), Esperado({5}));
    EXPECT_EQ(Codigos(2), Esperado({2, 3}));
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QStringLiteral("02 - SubUFF/UFN"));
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("03 - SobI"));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("240,000"));
    // The limit check replaced the 75000 read from the device with the marker for this quantity.
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("99999,999"));
    // Group 1 was decoded as well, although the window showed group 2 during the read.
    EXPECT_EQ(ValorAlarme[0][0], 50.0f);
    for (QRadioButton* marcado :
         {J()->RadioButtonSHA, J()->RadioButtonFN, J()->RadioButtonNA_RL1, J()->RadioButtonNA_RL2})
        EXPECT_TRUE(marcado->isChecked()) << marcado->objectName().toStdString();
    EXPECT_EQ(J()->PainelStatus(), QStringLiteral("Programação atual do Medidor"));
}

TEST_F(JanelaSupervisao, LeituraQueFalhaNaoMudaAJanela) {
    teste::LocaleFixo ponto(kPonto);
    struct Caso {
        const char* nome;
        int registro;
        std::vector<int> pedidos;   // first registers of the function-3 requests, repeats merged
    };
    // The reading stops at the block that fails. In the second case the maps, options and release
    // values have already arrived when 48007 is refused, and still nothing of them may reach the
    // window or the stored codes.
    const Caso casos[] = {
        {"sem resposta de 48001", 48001, {40006, 48001}},
        {"bloco 3 recusado", 48007, {40006, 48001, 48005, 48007}},
    };
    ImagemDispositivo imagem;
    imagem.Codigos(1, {3, 5}).Float(1, 0, 1, 60.0f).Float(1, 0, 2, 50.0f).Opcoes(0x10).Liberacao(60, 5);
    Simulador& sim = Preparar(0, imagem);
    J()->FormShow();
    const QStringList linhas = TextosLinhas();
    const QStringList selecoes = Selecoes();
    ImagemDispositivo outra;
    // Differs from the first image in code, value, options and release, so a part applied by
    // mistake would be noticed. Option byte 0x07 lacks the 0x10 that keeps RadioButtonHA checked.
    outra.Codigos(1, {7}).Float(1, 0, 1, 1.0f).Opcoes(0x07).Liberacao(50, 9);
    sim.DefinirHoldingBytes(kUnidade, 48001, outra.bytes);
    // One case gets no reply at all, so the timeouts are shortened to keep the test quick.
    teste::TimeoutsCurtosSemResposta({&sim});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim});
        sim.DefinirFalhaNoEndereco(c.registro == 48001 ? Falha::Silencio : Falha::Excecao, 2, -1, 3, c.registro);
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  c.registro == 48001 ? QStringLiteral("Não foi possível comunicar")
                                                      : QStringLiteral("ILEGAL_DATA_ADDRESS"));
        J()->SpeedButtonLeituraClick();
        sim.LimparFalha();
        // A single message: a failed read shows neither the completion notice nor limit warnings
        // after the error.
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
        // Consecutive requests for the same register are counted once, so the expected list does
        // not depend on how often a request is repeated. Adding 40001 turns the address back into
        // a register number.
        std::vector<int> pedidos;
        for (const auto& q : Leituras(sim))
            if (pedidos.empty() || pedidos.back() != q.endereco + 40001)
                pedidos.push_back(q.endereco + 40001);
        EXPECT_EQ(pedidos, c.pedidos);
        EXPECT_EQ(TextosLinhas(), linhas);
        EXPECT_EQ(Selecoes(), selecoes);
        EXPECT_TRUE(J()->RadioButtonHA->isChecked());
        EXPECT_EQ(J()->EditRetTimer->text(), QStringLiteral("5"));
        EXPECT_EQ(Codigos(1), Esperado({3, 5}));
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        // Typing counts again.
        J()->EditValor[0]->setText(QStringLiteral("12.5"));
        EXPECT_EQ(ValorAlarme[0][0], 12.5f);
        // Puts back the text that the next case compares with the rows saved before the loop.
        J()->EditValor[0]->setText(QStringLiteral("60.000"));
    }
}

// ---- Quantity cascade ---------------------------------------------------------------------------

TEST_F(JanelaSupervisao, CascataDeGrandezas) {
    teste::LocaleFixo ponto(kPonto);
    Preparar(0);
    J()->FormShow();
    const QString desabilitado = QStringLiteral("00 - Desabilitado");
    // Checks the combos from alarm "de" to 12, counted from 1: one entry in the list, and that
    // entry selected.
    const auto somenteDesabilitado = [&](int de) {
        for (int n = de; n <= kAlarmesGrupo; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Itens(J()->ComboBoxGrand[n - 1]), QStringList{desabilitado});
            EXPECT_EQ(J()->ComboBoxGrand[n - 1]->currentIndex(), 0);
        }
    };
    // TextosLinhas holds three texts per row, so row "de" starts at index 3 * (de - 1). A reset
    // writes a bare "0", not the "0.000" that a read shows.
    const auto zeradas = [&](int de) {
        const QStringList t = TextosLinhas();
        for (int i = 3 * (de - 1); i < t.size(); ++i)
            EXPECT_EQ(t[i], QStringLiteral("0")) << "linha " << i / 3 + 1;
    };
    // Fills the value edits with something other than 0, so that a reset can be told from an
    // untouched row.
    for (QLineEdit* e : J()->EditValor)
        e->setText(QStringLiteral("9"));

    Escolher(1, QStringLiteral("03 - SobI"));
    // The list below a choice holds entry 0 and the codes above the chosen one: after code 3 these
    // are 4 to 21, 18 codes and 19 entries. Codes in a group therefore rise from alarm to alarm.
    EXPECT_EQ(Itens(J()->ComboBoxGrand[1]), Faixa(4, 21));
    EXPECT_EQ(J()->ComboBoxGrand[1]->count(), 19);
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentIndex(), 0);
    somenteDesabilitado(3);
    // The changed row loses its own numbers too, since they belonged to the previous quantity.
    // Rows above a changed one keep theirs, as row 1 does when combo 2 changes below.
    zeradas(1);
    EXPECT_EQ(Codigos(1), Esperado({3}));
    EXPECT_EQ(ValorAlarme[0][0], 0.0f);

    J()->EditValor[0]->setText(QStringLiteral("70000"));
    J()->EditRetardo[0]->setText(QStringLiteral("1.5"));
    Escolher(2, QStringLiteral("05 - SobF"));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[2]), Faixa(6, 21));
    EXPECT_EQ(J()->ComboBoxGrand[2]->count(), 17);
    EXPECT_EQ(J()->ComboBoxGrand[2]->currentIndex(), 0);
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("70000"));
    EXPECT_EQ(J()->EditRetardo[0]->text(), QStringLiteral("1.5"));
    EXPECT_EQ(ValorAlarme[0][0], 70000.0f);
    zeradas(2);
    EXPECT_EQ(Codigos(1), Esperado({3, 5}));

    Escolher(3, QStringLiteral("07 - SobDA"));
    Escolher(1, QStringLiteral("01 - SobUFF/UFN"));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[1]), Faixa(2, 21));
    // Not the old SobF: the entry is carried over by position. Combo 2 stood at entry 2 of its old
    // list (00, 04, 05). Its new list has 21 entries against 22 in list 1, so the new entry is 2 -
    // (22 - 21) = 1, code 2. Combo 3 also stood at entry 2, and 2 - (22 - 20) = 0 leaves it
    // disabled.
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("02 - SubUFF/UFN"));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[2]), Faixa(3, 21));
    EXPECT_EQ(J()->ComboBoxGrand[2]->currentIndex(), 0);
    somenteDesabilitado(4);
    EXPECT_EQ(Codigos(1), Esperado({1, 2}));
    zeradas(1);

    // With "05 - SobF" under "03 - SobI", moving combo 1 to "04 - SobIn" drops combo 2 to
    // entry 0 although SobF is still offered.
    Escolher(1, QStringLiteral("03 - SobI"));
    Escolher(2, QStringLiteral("05 - SobF"));
    Escolher(1, QStringLiteral("04 - SobIn"));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[1]), Faixa(5, 21));
    // Combo 2 stood at entry 2 again, and list 1 is 22 - 18 = 4 entries longer than the new list.
    // 2 - 4 is below zero, which selects entry 0.
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentIndex(), 0);
    EXPECT_EQ(Codigos(1), Esperado({4}));

    // Combo 12 rebuilds no list and resets row 12 only.
    Escolher(1, QStringLiteral("01 - SobUFF/UFN"));
    // Runs from top to bottom because each choice rebuilds the lists below it. Entry 1 is the
    // lowest code still offered, so the alarms get 2, 3 and so on up to 12.
    for (int n = 2; n <= kAlarmesGrupo; ++n)
        Escolher(n, 1);
    EXPECT_EQ(Codigos(1), Esperado({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    J()->EditValor[10]->setText(QStringLiteral("11"));
    J()->EditValor[11]->setText(QStringLiteral("12"));
    Escolher(12, desabilitado);
    EXPECT_EQ(J()->EditValor[10]->text(), QStringLiteral("11"));
    EXPECT_EQ(J()->EditValor[11]->text(), QStringLiteral("0"));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[11]), Faixa(12, 21));
    EXPECT_EQ(Codigos(1), Esperado({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // "00 - Desabilitado" in combo N leaves only entry 0 below it and resets rows N to 12.
    J()->EditValor[3]->setText(QStringLiteral("4"));
    Escolher(5, desabilitado);
    somenteDesabilitado(6);
    EXPECT_EQ(J()->EditValor[3]->text(), QStringLiteral("4"));
    zeradas(5);
    EXPECT_EQ(Codigos(1), Esperado({1, 2, 3, 4}));

    // Combo 1 without a selected entry: taken as disabled.
    J()->ComboBoxGrand[0]->setCurrentIndex(-1);
    // The argument is the alarm counted from 1, not the index of the combo.
    J()->ComboBoxGrandChange(1);
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentIndex(), 0);
    somenteDesabilitado(2);
    EXPECT_EQ(Codigos(1), Esperado({}));
    // Group 2 was never touched.
    EXPECT_EQ(Codigos(2), Esperado({}));
}

TEST_F(JanelaSupervisao, CascataComListasQueNaoDescendemDaPrimeira) {
    // The new entry of a combo is its old one less the difference in size between list 1 and its
    // own new list. That works while the lower lists are shortened copies of list 1; here they
    // come from the window's 22 entries instead.
    struct Caso {
        const char* nome;
        int tl;
        int recordada;   // position combo 3 shows before the choice
        int escolhida;   // position picked in combo 2
        int itensLista3;
    };
    // Type 2 has 14 entries in list 1, and code 2 in combo 2 leaves 20 in list 3. Type 3 has 15,
    // and code 10 leaves 12, the codes 11 to 21 and entry 0.
    const Caso casos[] = {
        // 14 - 20 as an unsigned byte is 250: entry 0.
        {"lista 3 maior que a 1", 2, 5, 2, 20},
        // 15 - 12 = 3, and 20 - 3 lies beyond list 3: entry 0.
        {"posição além da lista", 3, 20, 10, 12},
    };
    Simulador& sim = Preparar(0);
    // The programming read fails: lists 2 to 12 keep the window's 22 entries.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 48001);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case before has shortened list 3. A new window has 22 entries in it again, which the
        // assertion after FormShow relies on.
        delete FormProg_Supervisao;
        FormProg_Supervisao = new TFormProg_Supervisao();
        sim.DefinirHolding(kUnidade, 40006, static_cast<uint16_t>(c.tl << 8 | 15));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
        // The connection type is still read, so list 1 fits the type. The refused read of 48001
        // then keeps the codes from being applied, which would rebuild the lower lists.
        J()->FormShow();
        ASSERT_EQ(J()->ComboBoxGrand[0]->count(), ListaGrandezas(c.tl).size());
        ASSERT_EQ(J()->ComboBoxGrand[2]->count(), 22);
        // Selects the starting entry of combo 3 before combo 2 changes, as the cascade works from
        // the entry shown at that moment.
        J()->ComboBoxGrand[2]->setCurrentIndex(c.recordada);
        Escolher(2, c.escolhida);
        EXPECT_EQ(J()->ComboBoxGrand[2]->count(), c.itensLista3);
        EXPECT_EQ(J()->ComboBoxGrand[2]->currentIndex(), 0);
        EXPECT_EQ(CodigosGrandeza[0][2], 0);
        // List 2 is still the window's complete one, where position and code are the same number.
        EXPECT_EQ(CodigosGrandeza[0][1], c.escolhida);
        LimparEntreCasos({&sim});
    }
}

TEST_F(JanelaSupervisao, CodigosAplicadosETrocaDeGrupo) {
    teste::LocaleFixo ponto(kPonto);
    Preparar(0);
    J()->FormShow();
    for (QLineEdit* e : J()->EditValor)
        e->setText(QStringLiteral("9"));

    // Codes after a disabled alarm are dropped.
    const uint8_t aplicados[kAlarmesGrupo] = {0, 5, 7};
    std::memcpy(CodigosGrandeza[0], aplicados, kAlarmesGrupo);
    // Takes the stored codes to the combos and writes back what could be selected, so
    // CodigosGrandeza can change in this call.
    J()->AplicarCodigosGrandeza();
    EXPECT_EQ(Selecoes(), QStringList(kAlarmesGrupo, QStringLiteral("00 - Desabilitado")));
    EXPECT_EQ(TextosLinhas(), QStringList(3 * kAlarmesGrupo, QStringLiteral("0")));
    EXPECT_EQ(Codigos(1), Esperado({}));

    // Each group shows its own codes and numbers.
    const uint8_t grupo1[kAlarmesGrupo] = {3, 5, 20};
    const uint8_t grupo2[kAlarmesGrupo] = {1};
    std::memcpy(CodigosGrandeza[0], grupo1, kAlarmesGrupo);
    std::memcpy(CodigosGrandeza[1], grupo2, kAlarmesGrupo);
    // The numbers are written straight to the arrays. The edits show them once a group switch
    // fills the rows from there.
    ValorAlarme[0][0] = 100.0f;
    ValorAlarme[0][1] = 50.0f;
    ValorAlarme[0][2] = 10.0f;
    RetardoAlarme[0][1] = 0.4f;
    HistereseAlarme[0][1] = 1.0f;
    ValorAlarme[1][0] = 220.0f;
    J()->RadioButtonAL2->setChecked(true);
    EXPECT_EQ(EdicaoLiberada, 1);
    EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QStringLiteral("01 - SobUFF/UFN"));
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("00 - Desabilitado"));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("220.000"));
    // The switch stores nothing: group 1 is as it was.
    EXPECT_EQ(ValorAlarme[0][0], 100.0f);
    J()->RadioButtonAL1->setChecked(true);
    EXPECT_EQ(Selecoes().mid(0, 4), (QStringList{QStringLiteral("03 - SobI"), QStringLiteral("05 - SobF"),
                                                  QStringLiteral("20 - SobTHDU"), QStringLiteral("00 - Desabilitado")}));
    EXPECT_EQ(Itens(J()->ComboBoxGrand[2]), Faixa(6, 21));
    // Alarm 3 has code 20, which leaves code 21 and entry 0 for alarm 4.
    EXPECT_EQ(Itens(J()->ComboBoxGrand[3]), Faixa(21, 21));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("100.000"));
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("50.00"));
    EXPECT_EQ(J()->EditRetardo[1]->text(), QStringLiteral("0.40"));
    EXPECT_EQ(J()->EditHist[1]->text(), QStringLiteral("1.00"));
    // For code 20 the value has two decimals and the hysteresis three, so the format is chosen per
    // field and not per row.
    EXPECT_EQ(J()->EditValor[2]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(J()->EditHist[2]->text(), QStringLiteral("0.000"));
    EXPECT_EQ(Codigos(1), Esperado({3, 5, 20}));
    EXPECT_EQ(Codigos(2), Esperado({1}));

    // A code the connection type does not offer shows, and counts, as disabled.
    TipoLigacaoSupervisao = 3;
    J()->ComboBoxGrand[0]->clear();
    J()->ComboBoxGrand[0]->addItems(ListaGrandezas(3));
    struct Caso {
        std::initializer_list<int> codigos;
        std::vector<int> aplicados;
        const char* combo1;
    };
    // The rest of a group goes with the first code that can't be selected. In {5, 4, 6} type 3
    // does not offer 4, so alarm 2 is disabled and the 6 after it is dropped, although 6 is
    // offered.
    const Caso casos[] = {
        {{1, 5}, {}, "00 - Desabilitado"},
        {{5, 4, 6}, {5}, "05 - SobF"},
        {{9, 16, 21}, {9, 16, 21}, "09 - SobU0"},
    };
    for (const Caso& c : casos) {
        std::memset(CodigosGrandeza[0], 0, kAlarmesGrupo);
        int k = 0;
        for (int codigo : c.codigos)
            CodigosGrandeza[0][k++] = static_cast<uint8_t>(codigo);
        J()->AplicarCodigosGrandeza();
        std::vector<int> esperado = c.aplicados;
        esperado.resize(kAlarmesGrupo, 0);
        EXPECT_EQ(Codigos(1), esperado);
        EXPECT_EQ(J()->ComboBoxGrand[0]->currentText(), QString::fromLatin1(c.combo1));
    }
}

// ---- Entry ----------------------------------------------------------------------------------------

TEST_F(JanelaSupervisao, EntradaDeValoresRetardosEHistereses) {
    teste::LocaleFixo ponto(kPonto);
    ImagemDispositivo imagem;
    imagem.Codigos(1, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15}).Codigos(2, {3});
    for (int k = 1; k <= kAlarmesGrupo; ++k)
        imagem.Float(1, 0, k, 1.23456f * k).Float(1, 1, k, 1.0f).Float(2, 0, k, 100.0f);
    // The loop gives alarm 5 about 6.17, below the 44 Hz minimum of code 5. The limit warning
    // would then replace the value and open a dialog this test does not expect.
    imagem.Float(1, 0, 5, 50.0f);   // the frequency alarm, inside its range
    Preparar(0, imagem);
    J()->FormShow();
    ASSERT_EQ(EdicaoLiberada, 1);

    // For a rejected text "guardado" is not used: the slot is compared with the number it had
    // before the edit.
    struct Caso {
        const char* nome;
        int linha;             // 0-based
        int campo;             // 0 value, 1 delay, 2 hysteresis
        const char* texto;
        const char* mostrado;  // the edit afterwards
        bool valido;
        float guardado;        // the slot afterwards
    };
    float valorAntes = 0;
    const auto edit = [&](int campo, int linha) {
        return campo == 0 ? J()->EditValor[linha] : campo == 1 ? J()->EditRetardo[linha] : J()->EditHist[linha];
    };
    const auto slot = [&](int campo, int linha) -> float& {
        return campo == 0 ? ValorAlarme[0][linha] : campo == 1 ? RetardoAlarme[0][linha] : HistereseAlarme[0][linha];
    };
    // One bit per alarm, bit 0 for alarm 1, and 1 means the text is a number.
    const auto mascara = [&](int campo) {
        return campo == 0 ? ValidadeValor[0] : campo == 1 ? ValidadeRetardo[0] : ValidadeHisterese[0];
    };
    // A negative number is replaced in the edit by its absolute value in general form. "-0.1" is
    // first stored as a float, so its text shows all 15 digits of 0.1f. "-0" is not below zero and
    // stays as typed. Other accepted texts keep their form, such as "1E3" and the blanks around
    // 42.
    const Caso casos[] = {
        {"negativo vira positivo", 0, 0, "-5", "5", true, 5.0f},
        {"expoente", 0, 0, "1E3", "1E3", true, 1000.0f},
        {"vazio", 1, 0, "", "", false, -1},
        {"grande demais para float", 2, 0, "1E39", "1E39", false, -1},
        {"letras", 3, 1, "abc", "abc", false, -1},
        {"retardo negativo", 4, 1, "-0.5", "0.5", true, 0.5f},
        {"histerese negativa, o float inteiro", 5, 2, "-0.1", "0.100000001490116", true, 0.1f},
        {"menos zero fica", 6, 2, "-0", "-0", true, -0.0f},
        {"brancos em volta", 7, 0, " 42 ", " 42 ", true, 42.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        valorAntes = slot(c.campo, c.linha);
        edit(c.campo, c.linha)->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(edit(c.campo, c.linha)->text(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(bool(mascara(c.campo) & (1u << c.linha)), c.valido);
        // Twelve alarms use bits 0 to 11. The upper four stay set, so a group without errors
        // equals kTodosValidos.
        EXPECT_EQ(mascara(c.campo) & 0xF000, 0xF000);
        // A rejected text clears the bit but leaves the last good number in the slot, so the
        // number alone does not show that the edit is invalid.
        EXPECT_EQ(slot(c.campo, c.linha), c.valido ? c.guardado : valorAntes);
    }
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    // A change in one edit stores all twelve of its kind, as they read.
    EXPECT_EQ(ValorAlarme[0][8], 11.111f);   // "11.111" shown for 1.23456 * 9
    // The bit of a text that became a number again is set by the next pass.
    J()->EditValor[1]->setText(QStringLiteral("7"));
    // 0x0006 covers alarms 2 and 3. Alarm 2 is a number again, while alarm 3 still holds "1E39",
    // so only 0x0002 is set.
    EXPECT_EQ(ValidadeValor[0] & 0x0006, 0x0002);
    J()->EditValor[2]->setText(QStringLiteral("8"));
    EXPECT_EQ(ValidadeValor[0], kTodosValidos);

    // The release edits act whatever the editing flag holds.
    EdicaoLiberada = 0;
    J()->EditRetFreq->setText(QStringLiteral("-60"));
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("60"));
    EXPECT_EQ(RetardoFreq, 60.0f);
    J()->EditRetTimer->setText(QStringLiteral("x"));
    // Bit 0 is the frequency release and bit 1 the timer. A bad timer text gives 0xFFFD, both bad
    // 0xFFFC, and a corrected timer with the frequency still bad 0xFFFE.
    EXPECT_EQ(ValidadeLiberacao, 0xFFFD);
    J()->EditRetFreq->setText(QStringLiteral("1E39"));
    EXPECT_EQ(ValidadeLiberacao, 0xFFFC);
    EXPECT_EQ(RetardoFreq, 60.0f);
    J()->EditRetTimer->setText(QStringLiteral("5"));
    EXPECT_EQ(RetardoTimer, 5.0f);
    EXPECT_EQ(ValidadeLiberacao, 0xFFFE);
    // ... the row edits do not.
    J()->EditValor[0]->setText(QStringLiteral("77"));
    // Still the 1000 of "1E3": with the flag at 0 the typed 77 stays in the edit.
    EXPECT_EQ(ValorAlarme[0][0], 1000.0f);
    // Needed for the rest of the test, where the row edits have to be stored again.
    EdicaoLiberada = 1;

    // Group 2 shown: typing leaves group 1 alone.
    J()->RadioButtonAL2->setChecked(true);
    float grupo1[kAlarmesGrupo];
    // Copied after the switch to group 2, so the comparison covers the typing alone.
    std::memcpy(grupo1, ValorAlarme[0], sizeof grupo1);
    const uint16_t validade1 = ValidadeValor[0];
    J()->EditValor[0]->setText(QStringLiteral("x"));
    J()->EditValor[1]->setText(QStringLiteral("55"));
    EXPECT_EQ(std::memcmp(grupo1, ValorAlarme[0], sizeof grupo1), 0);
    EXPECT_EQ(ValidadeValor[0], validade1);
    EXPECT_EQ(ValorAlarme[1][1], 55.0f);
    // Just alarm 1 of group 2 is invalid. The mask of group 1, compared above, is separate.
    EXPECT_EQ(ValidadeValor[1], 0xFFFE);

    // A new quantity for alarm 5 stores 0 as value and delay of alarms 5 to 12 of group 1.
    J()->RadioButtonAL1->setChecked(true);
    // Row 4 lies just above the changed alarm and gets numbers of its own, which must survive the
    // reset of rows 5 to 12.
    J()->EditValor[3]->setText(QStringLiteral("4.5"));
    J()->EditRetardo[3]->setText(QStringLiteral("2"));
    Escolher(5, QStringLiteral("06 - SubF"));
    for (int k = 4; k < kAlarmesGrupo; ++k) {
        EXPECT_EQ(ValorAlarme[0][k], 0.0f) << k;
        EXPECT_EQ(RetardoAlarme[0][k], 0.0f) << k;
        EXPECT_EQ(HistereseAlarme[0][k], 0.0f) << k;
    }
    EXPECT_EQ(ValorAlarme[0][3], 4.5f);
    EXPECT_EQ(RetardoAlarme[0][3], 2.0f);
    EXPECT_EQ(ValorAlarme[0][0], 1000.0f);
    EXPECT_EQ(ValorAlarme[0][1], 7.0f);
}

TEST_F(JanelaSupervisao, EntradaComVirgulaDecimal) {
    Preparar(0, ImagemDispositivo{}.Codigos(1, {3}));
    J()->FormShow();
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("0,000"));
    J()->EditValor[0]->setText(QStringLiteral("1,5"));
    EXPECT_EQ(ValorAlarme[0][0], 1.5f);
    J()->EditValor[0]->setText(QStringLiteral("-0,25"));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("0,25"));
    EXPECT_EQ(ValorAlarme[0][0], 0.25f);
    // A point is not a separator in this notation. The text is rejected instead of being read as
    // 25 or 2.5: bit 0 is cleared and 0.25 stays stored.
    J()->EditValor[0]->setText(QStringLiteral("2.5"));
    EXPECT_EQ(ValidadeValor[0], 0xFFFE);
    EXPECT_EQ(ValorAlarme[0][0], 0.25f);
}

// ---- Limit warnings and typing limits -------------------------------------------------------------

TEST_F(JanelaSupervisao, AvisoDeLimitesMarcaOValor) {
    teste::LocaleFixo ponto(kPonto);
    ImagemDispositivo imagem;
    // Alarm 2 is above the limit of SobI and alarm 3 below the 44 Hz minimum of SobF. Alarm 4 is
    // exactly at 100 for code 21, which is still allowed, and alarm 1 is well within its range.
    imagem.Codigos(1, {1, 3, 5, 21}).Float(1, 0, 1, 220.0f).Float(1, 0, 2, 80000.0f).Float(1, 0, 3, 30.0f);
    imagem.Float(1, 0, 4, 100.0f);
    Preparar(0, imagem);
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Campo 'Valor' do Alarme2 do Grupo 1 ultrapassado o limite de 74999.00 "
                                             "verifique os demais campos."));
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Campo 'Valor' do Alarme3 do Grupo 1 esta fora da faixa permitida entre "
                                             "44Hz e 72Hz!"));
    J()->FormShow();
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    for (const teste::DialogoMostrado& d : dialogos_.Mostrados()) {
        EXPECT_EQ(d.titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(d.icone, plataforma::Icone::Informacao);
    }
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("220.000"));
    // The marker depends on the quantity, 99999.999 for SobI and 99.99 for SobF, and lies outside
    // the range of its quantity.
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("99999.999"));
    EXPECT_EQ(J()->EditValor[2]->text(), QStringLiteral("99.99"));
    EXPECT_EQ(J()->EditValor[3]->text(), QStringLiteral("100.00"));
    // After a read the markers reach the values, so they cannot be sent as they are.
    EXPECT_EQ(ValorAlarme[0][1], 99999.999f);
    EXPECT_EQ(ValorAlarme[0][2], 99.99f);

    // After a group switch they stay in the edits only.
    ValorAlarme[0][1] = 80000.0f;
    ValorAlarme[0][2] = 50.0f;
    LimparEntreCasos();
    J()->RadioButtonAL2->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alarme2 do Grupo 1 ultrapassado o limite de 74999.00"));
    J()->RadioButtonAL1->setChecked(true);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("99999.999"));
    // The slot keeps the 80000 while the edit shows the marker. The check at the end of this test
    // relies on that, as it finds the same value too large again.
    EXPECT_EQ(ValorAlarme[0][1], 80000.0f);

    // The limit in the text keeps its point in a comma locale; the marker takes the comma.
    teste::LocaleFixo virgula(kVirgula);
    LimparEntreCasos();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("limite de 74999.00 "));
    J()->ConferirLimitesGrupo(1);
    EXPECT_EQ(J()->EditValor[1]->text(), QStringLiteral("99999,999"));
}

TEST_F(JanelaSupervisao, DigitacaoLimitadaTextoDoProgramaInteiro) {
    Preparar(0, ImagemDispositivo{}.Liberacao(120, 1000));
    J()->FormShow();
    // The program's own texts are not cut at the typing limit.
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("120"));
    EXPECT_EQ(J()->EditRetTimer->text(), QStringLiteral("1000"));
    EXPECT_EQ(RetardoFreq, 120.0f);
    // Sends a key press to the edit as if typed. The typing limits act on this path, while a
    // setText from the program may exceed them.
    const auto tecla = [](QLineEdit* e, int codigo, const QString& texto) {
        QKeyEvent pressiona(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(e, &pressiona);
    };
    // Shortening works, growing beyond the limit does not.
    tecla(J()->EditRetFreq, Qt::Key_Backspace, {});
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("12"));
    tecla(J()->EditRetFreq, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("12"));
    EXPECT_EQ(RetardoFreq, 12.0f);

    struct Caso {
        QLineEdit* edit;
        int maximo;
    };
    const Caso casos[] = {{J()->EditValor[0], 12}, {J()->EditRetardo[0], 6}, {J()->EditHist[0], 11},
                          {J()->EditRetFreq, 2}, {J()->EditRetTimer, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->clear();
        // Types three characters more than allowed. The extra ones have to be dropped without
        // disturbing the text already there.
        for (int i = 0; i < c.maximo + 3; ++i)
            tecla(c.edit, Qt::Key_7, QStringLiteral("7"));
        EXPECT_EQ(c.edit->text(), QString(c.maximo, QLatin1Char('7')));
    }
}

} // namespace
