// The meters' parameter window end to end against the device simulator on loopback: the
// showing by model, the reading helpers, the checks and the write path of "Alterar".
#include "programming/AlteraOldTeste.h"
#include "programming/DispositivoIgual.h"
#include "support/DispositivoTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Serial.h"
#include "deviceview/EstadoDispositivo.h"
#include "programming/alteraOld.h"
#include "support/TimeoutsTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstring>
#include <limits>

namespace {

using namespace alteraold_teste;

// ---- Showing -------------------------------------------------------------------------------

TEST_F(AlteraOld, Modelo113MostraFCEOrdemPadraoSemLerOrdem) {
    // Version 0 is printed, so model 113 (0x71) appears as "71 00"; a version of 255 is left out
    // of the text, as model 176 shows further down.
    auto& sim = Preparar(113, 0, 0);
    cadastro::AlteracaoMedidor fc;
    fc.FC = 12.5;
    ASSERT_TRUE(cadastro::Gravar(nullptr, Medidor(), fc, cadastro::CursorApos::LinhaGravada));
    // Cleared first, so that the 85 checked below has to come from the opening.
    SemReordenar = 0;
    Abrir();
    EXPECT_TRUE(FormAlteraOld->EditFC->isEnabled());
    EXPECT_EQ(FormAlteraOld->EditFC->text(), QStringLiteral("12,50"));
    EXPECT_FALSE(FormAlteraOld->EditTP->isEnabled());
    EXPECT_FALSE(FormAlteraOld->EditTC->isEnabled());
    EXPECT_EQ(SemReordenar, 85);
    EXPECT_EQ(Caixas(), (QStringList{"F2", "F1", "F0", "EXP"}));
    // This model gets F2, F1, F0, EXP as its order without asking the device at either order
    // register.
    EXPECT_FALSE(Leu(sim, 40301));
    EXPECT_FALSE(Leu(sim, 42901));
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_EQ(FormAlteraOld->EditNSerie->text(), QStringLiteral("0004321"));
    EXPECT_EQ(FormAlteraOld->EditDescr->text(), QStringLiteral("Painel"));
    EXPECT_EQ(FormAlteraOld->EditModelo->text(), QStringLiteral("71 00"));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(AlteraOld, OrdemLidaDoDispositivo) {
    struct Caso {
        const char* bytes;
        int semReordenar;
        QStringList caixas;
    };
    // Each half-byte names a part of the float: 0 is EXP, 1 F0, 2 F1 and 3 F2. So 10 32 shows F0,
    // EXP, F2, F1, and 32 10 shows F2, F1, F0, EXP, the order that goes with SemReordenar 85.
    for (const Caso& c : {Caso{"1032", 0, {"F0", "EXP", "F2", "F1"}}, Caso{"3210", 85, {"F2", "F1", "F0", "EXP"}}}) {
        SCOPED_TRACE(c.bytes);
        // Clean-up, then dropping the old simulators, then Preparar: each case gets its own
        // device, and a failed clean-up ends the test instead of spoiling the next case.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(152, 255, 10);
        sim.DefinirHoldingBytes(kUnidade, 40301, Hex(c.bytes));
        Abrir();
        EXPECT_TRUE(Leu(sim, 40301));
        EXPECT_EQ(SemReordenar, c.semReordenar);
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
        FormAlteraOld->hide();
    }
}

TEST_F(AlteraOld, OrdemQueNaoVemDeixaAlterarDesabilitado) {
    auto& sim = Preparar(152, 255, 10);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40301);
    // Marker values: a failed reading that stored a partial or default order would change 0x12 or
    // the 0 below.
    OrdemFloat[0] = 0x12;
    SemReordenar = 0;
    Abrir();
    EXPECT_EQ(EstadoLeitura, kLeituraSemComunicacao);
    EXPECT_EQ(SemReordenar, 0);
    EXPECT_EQ(OrdemFloat[0], 0x12);
    EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
    // And the press sends nothing.
    sim.LimparRequisicoes();
    // Calling the handler goes past the disabled button, so the refusal has to be in the handler
    // itself.
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(AlteraOld, CabecalhoEListasPorModelo) {
    // 176 is 0xB0. With version 255 the text is the model alone; with version 3 it becomes "B0
    // 03".
    Preparar(176, 255, 63);
    Abrir();
    EXPECT_EQ(FormAlteraOld->EditModelo->text(), QStringLiteral("B0"));
    EXPECT_TRUE(FormAlteraOld->ComboBoxComunicacao->isHidden());
    EXPECT_TRUE(FormAlteraOld->EditDescBluetooth->isHidden());
    EXPECT_TRUE(FormAlteraOld->cbHoraCheia->isHidden());
    EXPECT_FALSE(FormAlteraOld->LabelTHD->isHidden());
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetRelogio));
    // The newer families wait for their own reading before "Alterar".
    EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
    FormAlteraOld->hide();

    {
        // Same model with version 3 and firmware 94 in place of 255 and 63: cbHoraCheia, the
        // communication choice and the Bluetooth description, hidden before, now appear.
        auto a = teste::Atual();
        a->Versao = 3;
        a->Firmware = 94;
    }
    Abrir();
    EXPECT_EQ(FormAlteraOld->EditModelo->text(), QStringLiteral("B0 03"));
    EXPECT_FALSE(FormAlteraOld->cbHoraCheia->isHidden());
    EXPECT_FALSE(FormAlteraOld->ComboBoxComunicacao->isHidden());
    EXPECT_FALSE(FormAlteraOld->EditDescBluetooth->isHidden());
    FormAlteraOld->hide();

    {
        auto a = teste::Atual();
        a->Modelo = 244;
        a->Versao = 255;
        a->Firmware = 10;
    }
    Abrir();
    QStringList tl;
    // Entries are compared by their two leading characters, the code; the wording after it is left
    // open.
    for (int i = 0; i < FormAlteraOld->ComboBoxTL->count(); ++i)
        tl << FormAlteraOld->ComboBoxTL->itemText(i).left(2);
    EXPECT_EQ(tl, (QStringList{"00", "02", "48", "49"}));
    EXPECT_FALSE(FormAlteraOld->ComboBoxTL->isEnabled());
    FormAlteraOld->hide();
}

TEST_F(AlteraOld, CadaAberturaParteDasAbasDoProjeto) {
    Preparar(243, 255, 30);
    InterfaceComunicacao = 2;
    Abrir();
    EXPECT_FALSE(AbaVisivel(FormAlteraOld->TabSheetIot));
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetSerial));
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetAlarmes));
    FormAlteraOld->hide();
    {
        auto a = teste::Atual();
        a->Modelo = 176;
        a->Firmware = 60;
    }
    // The same window opens again: the IoT page hidden for 243 is back and the alarm page goes
    // away. Pages hidden for one model must not stay hidden for the next, and the general page is
    // the current one again.
    Abrir();
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetIot));
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetSerial));
    EXPECT_TRUE(AbaVisivel(FormAlteraOld->TabSheetEthernet));
    EXPECT_FALSE(AbaVisivel(FormAlteraOld->TabSheetAlarmes));
    EXPECT_EQ(FormAlteraOld->PageControl1->currentWidget(), FormAlteraOld->TabSheetConfigsGerais);
    FormAlteraOld->hide();
}

TEST_F(AlteraOld, LeituraSemFamiliaGuardaIotEMostraPadroes) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // Values left from an earlier use of the window, set before the tick that starts the readings.
    FormAlteraOld->EditDispositivo->setText(QStringLiteral("antigo"));
    FormAlteraOld->ExibindoConfigurados = 1;
    FormAlteraOld->CheckBoxTLS->setChecked(true);
    sim.LimparRequisicoes();
    // This model has no family reading, so the tick sends nothing. It still stops its timer,
    // stores the IoT fields in LeiturasIot (tls 1 from the checked box) and leaves the wait cursor
    // off.
    FormAlteraOld->TimerIniciaLeiturasTimer();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_FALSE(FormAlteraOld->TimerIniciaLeituras->isActive());
    EXPECT_EQ(FormAlteraOld->ExibindoConfigurados, 0);
    EXPECT_EQ(FormAlteraOld->LeiturasIot.usuario, QString());
    EXPECT_EQ(FormAlteraOld->LeiturasIot.tls, 1);
    // The fields show the cloud defaults, not what was kept.
    EXPECT_EQ(FormAlteraOld->EditPorta->text(), QStringLiteral("8883"));
    EXPECT_EQ(FormAlteraOld->CSpinEditInterv->value(), 15);
    EXPECT_TRUE(FormAlteraOld->CheckBoxManterConexao->isChecked());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(AlteraOld, TextosSemFioEBluetooth) {
    // 30 characters fill the SSID's space to the last byte, with no zero to end it, so the reading
    // has to stop by length.
    const QByteArray ssid = QByteArray("0123456789abcdefghijABCDEFGHIJ");
    ASSERT_EQ(ssid.size(), 30);
    struct Caso {
        int modelo;
        QStringList mac;
    };
    // Both models are given the bytes 01 to 06 and fill the boxes in opposite order: 243 last byte
    // first, 176 as stored.
    for (const Caso& c : {Caso{243, {"06", "05", "04", "03", "02", "01"}}, Caso{176, {"01", "02", "03", "04", "05", "06"}}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 90);
        sim.DefinirHoldingBytes(kUnidade, 43121, ssid);
        // 7 characters and 23 zeros, again 30 bytes: here the text ends at the first zero.
        sim.DefinirHoldingBytes(kUnidade, 43161, QByteArray("segredo") + QByteArray(23, '\0'));
        // One byte for each part, shown in decimal: 01 02 1E 04 becomes 1.2.30.4.
        sim.DefinirInputBytes(kUnidade, 39511, Hex("01021E04"));
        sim.DefinirHoldingBytes(kUnidade, 43001, QByteArray("Medidor") + QByteArray(9, '\0'));
        sim.DefinirInputBytes(kUnidade, 39507, Hex("010203040506"));
        ASSERT_TRUE(LerWifi(FormAlteraOld));
        EXPECT_EQ(FormAlteraOld->EditSSID->text(), QString::fromLatin1(ssid));
        EXPECT_EQ(FormAlteraOld->SsidLido, QString::fromLatin1(ssid));
        EXPECT_EQ(FormAlteraOld->SenhaWifiLida, QStringLiteral("segredo"));
        EXPECT_EQ(FormAlteraOld->EditFirmwareWifi->text(), QStringLiteral("1.2.30.4"));
        ASSERT_TRUE(LerBluetooth(FormAlteraOld));
        EXPECT_EQ(FormAlteraOld->EditDescBluetooth->text(), QStringLiteral("Medidor"));
        QStringList mac;
        for (int i = 1; i <= 6; ++i)
            mac << FormAlteraOld->EditMacBt[size_t(i)]->text();
        EXPECT_EQ(mac, c.mac);
    }
}

TEST_F(AlteraOld, TextoQueNaoVemRepeteEmPassadas) {
    auto& sim = Preparar(243, 255, 30);
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43161);
    EXPECT_FALSE(LerWifi(FormAlteraOld));
    int senhas = 0, ssids = 0;
    for (const auto& q : De(sim, 3)) {
        // H turns a register number into the address carried by the request; each comparison adds
        // 0 or 1 to the count.
        senhas += q.endereco == H(43161);
        ssids += q.endereco == H(43121);
    }
    // Six attempts of the request layer in each of four passes; the SSID only once.
    EXPECT_EQ(ssids, 1);
    // Checked as a multiple of 4, for the four passes, so the test does not depend on how many
    // attempts the request layer makes inside each one.
    EXPECT_GE(senhas, 4);
    EXPECT_EQ(senhas % 4, 0);
}

TEST_F(AlteraOld, DebounceEEnderecosWifi) {
    auto& sim = Preparar(243, 255, 30);
    // 0x01F4 is 500, the number the debounce field has to show.
    sim.DefinirHolding(kUnidade, 40171, 0x01F4);
    // Set before the opening, which is when TabSheetES is shown or hidden.
    teste::Atual()->Recursos[6] = 1;
    Abrir();
    ASSERT_TRUE(AbaVisivel(FormAlteraOld->TabSheetES));
    LerDebounce(FormAlteraOld);
    EXPECT_EQ(FormAlteraOld->EditDebounce->text(), QStringLiteral("500"));
    FormAlteraOld->hide();

    sim.DefinirHoldingBytes(kUnidade, 43111, Hex("0A00A8C0" "00FFFFFF" "0100A8C0"));
    sim.DefinirHoldingBytes(kUnidade, 43117, Hex("08080808"));
    // Bit 5 of 40007 switches DHCP on for Wi-Fi. The address is then not typed by the operator,
    // which is why Edit[17] is expected to be disabled.
    sim.DefinirHolding(kUnidade, 40007, 0x0020);
    LerEnderecosWifiLumbra(FormAlteraOld);
    EXPECT_EQ(FormAlteraOld->IpWifiLido, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(FormAlteraOld->Edit[21]->text(), QStringLiteral("255"));
    EXPECT_EQ(FormAlteraOld->ComboBoxDHCPWifi->currentText(), QStringLiteral("ON"));
    EXPECT_FALSE(FormAlteraOld->Edit[17]->isEnabled());
    EXPECT_EQ(FormAlteraOld->LeituraOk, 1);
}

TEST_F(AlteraOld, NuvemDoFabricanteReconhecida) {
    // Recognition goes by the contents of the fields. Host and port already match here; the topic
    // lacks its last letter, and that alone keeps the box unchecked.
    FormAlteraOld->EditURL->setText(kHostNuvemFabricante);
    FormAlteraOld->EditPorta->setText(QStringLiteral("1883"));
    FormAlteraOld->EditTopico->setText(QStringLiteral("tago/data/pos"));
    ReconhecerNuvemFabricante(FormAlteraOld);
    EXPECT_FALSE(FormAlteraOld->CheckBoxVeskCloud->isChecked());
    FormAlteraOld->EditTopico->setText(QStringLiteral("tago/data/post"));
    ReconhecerNuvemFabricante(FormAlteraOld);
    EXPECT_TRUE(FormAlteraOld->CheckBoxVeskCloud->isChecked());
}

// ---- Checks --------------------------------------------------------------------------------

TEST_F(AlteraOld, EnderecoInvalidoNaoChegaAoDispositivo) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // Modbus unit ids run from 1 to 247: one value just below, one just above and one that is no
    // number.
    for (const char* texto : {"0", "248", "ab"}) {
        SCOPED_TRACE(texto);
        sim.LimparRequisicoes();
        FormAlteraOld->EditEnd->setText(QString::fromLatin1(texto));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Endereço inválido!"));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The refusal comes before the first request, with the registered address kept and the
        // button still enabled for another try.
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(EnderecoCadastro, kUnidade);
        EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    }
    // After the refusals, cancelling closes the window with EnderecoAtual still at the original
    // unit id: none of the typed addresses got that far.
    FormAlteraOld->BitBtnCancelarClick();
    EXPECT_EQ(EnderecoAtual, kUnidade);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(FormAlteraOld->isVisible());
}

TEST_F(AlteraOld, CamposRecusadosComSuasMensagens) {
    // Fixes the comma as decimal sign, so that "0,00" is refused for being zero and not for being
    // unreadable.
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        int modelo;
        const char *campo, *texto, *mensagem;
    };
    // One bad field per case, each with its own message. 20000 for TP and 61 for TI are too high,
    // 4 for KE is not accepted either, and three spaces count as an empty description.
    for (const Caso& c : {Caso{114, "EditKE", "4", "KE inválido!"}, Caso{146, "EditTP", "20000", "TP inválido!"},
                          Caso{146, "EditTC", "x", "TC inválido!"}, Caso{146, "EditTI", "61", "TI inválido!"},
                          Caso{146, "EditIP", "300.1.1.1", "Endereço IP inválido!"},
                          // A ratio of 0 would scale every value the meter shows to zero.
                          Caso{146, "EditTP", "0", "TP inválido!"}, Caso{146, "EditTC", "0,00", "TC inválido!"},
                          Caso{68, "EditTP", "0", "TP inválido!"},
                          // Cleared by the operator: the meter's ratio was shown.
                          Caso{146, "EditTC", "", "TC inválido!"},
                          // The device's name in the grid.
                          Caso{244, "EditDescr", "", "Preencha o campo de descrição do dispositivo!"},
                          Caso{146, "EditDescr", "   ", "Preencha o campo de descrição do dispositivo!"}}) {
        SCOPED_TRACE(c.campo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 40);
        Abrir();
        // TP, TC and KE get acceptable values first and the field under test is overwritten
        // afterwards. The other way round, the bad value of those three fields would be lost
        // before the press.
        FormAlteraOld->EditTP->setText(QStringLiteral("1"));
        FormAlteraOld->EditTC->setText(QStringLiteral("5"));
        FormAlteraOld->EditKE->setText(QStringLiteral("10"));
        // Fields are looked up by object name; one renamed in the form would give a null pointer
        // here.
        FormAlteraOld->findChild<QLineEdit*>(QString::fromLatin1(c.campo))->setText(QString::fromUtf8(c.texto));
        sim.LimparRequisicoes();
        const float tp = TPAtual;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_EQ(TPAtual, tp);
        // The focus goes to the refused field. focusWidget reports the window's own focus child,
        // even while the window is not the active one.
        EXPECT_EQ(FormAlteraOld->focusWidget(), FormAlteraOld->findChild<QLineEdit*>(QString::fromLatin1(c.campo)));
        EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
        // The register's cursor is put on this device's row before the row is read; its
        // description must not have been replaced by a refused press.
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        EXPECT_EQ(cadastro::LerLinha(Medidor()).Descricao, QStringLiteral("Painel"));
        FormAlteraOld->hide();
    }
}

// A ratio the meter holds that its two-decimal text would not give back shows empty; an
// untouched press asks for one to be typed, with nothing sent, and the value typed then is
// written, the other ratio left alone. A ratio the field shows goes through untouched.
TEST_F(AlteraOld, RelacoesQueOCampoNaoMostraPedemUmValor) {
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        float valor;
        bool tc;               // held as TC (otherwise as TP), the other ratio 5
        const char* mostrado;  // "" the field is empty
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 0.005f is held slightly below 0.005 and would print as 0,00; 9999.995f is held slightly
    // above and would print as 10000,00. Neither text gives the ratio back, so the field stays
    // empty. 2.5 prints as 2,50 and comes back exactly.
    const Caso casos[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), true, ""},
        {"+Inf", inf, false, ""},
        {"-Inf", -inf, true, ""},
        {"denormal", std::numeric_limits<float>::denorm_min(), false, ""},
        {"0.005", 0.005f, true, ""},
        {"9999.995", 9999.995f, false, ""},
        {"1e30", 1e30f, true, ""},
        {"2.5", 2.5f, true, "2,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(NovoCaso());
        auto& sim = Preparar(146, 255, 40);
        // The values are TP at 40001, TC at 40003, then KE 100, connection type 0 and TI 15. The
        // ratio not under test is 5.
        JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, c.tc ? 5.0f : c.valor, c.tc ? c.valor : 5.0f,
                                              100, 0, 15);
        Abrir();
        ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
        QLineEdit* campo = c.tc ? FormAlteraOld->EditTC : FormAlteraOld->EditTP;
        QLineEdit* outro = c.tc ? FormAlteraOld->EditTP : FormAlteraOld->EditTC;
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(outro->text(), QStringLiteral("5,00"));
        const int registro = c.tc ? 40003 : 40001;
        // True when the expected text is empty, its first character being the terminator.
        const bool pedido = !*c.mostrado;
        // An empty field that was not touched is neither taken as zero nor skipped: the press
        // stops, asks for a value and puts the focus there.
        if (pedido) {
            sim.LimparRequisicoes();
            const QString nome = QLatin1String(c.tc ? "TC" : "TP");
            dialogos_.EsperarMensagem(
                plataforma::BotaoOk,
                QStringLiteral("O medidor tem um %1 que este campo não pode mostrar. Digite o %1 desejado.").arg(nome));
            FormAlteraOld->BitBtnAlterarClick();
            EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            EXPECT_EQ(FormAlteraOld->focusWidget(), campo);
            EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
            campo->setText(QStringLiteral("3"));
            // Forgets the messages of the first press, so that a failure text below lists those of
            // the second.
            dialogos_.Limpar();
        }
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        const auto escritas = Escritas(sim);
        // The ratio not under test stays out of the write. For 2.5, shown and untouched, neither
        // ratio register is written.
        EXPECT_FALSE(escritas.contains(c.tc ? 40001 : 40003));
        EXPECT_EQ(escritas.contains(registro), pedido);
        if (pedido) {
            float escrito = 0;
            // The size is checked before the copy, which takes four bytes. They come low byte
            // first, so memcpy rebuilds the float directly on a little-endian host.
            ASSERT_EQ(escritas.value(registro).size(), 4);
            std::memcpy(&escrito, escritas.value(registro).constData(), 4);
            EXPECT_EQ(escrito, 3.0f);
        }
    }
}

TEST_F(AlteraOld, IPDeOutroDispositivoRecusado) {
    auto& sim = Preparar(146, 255, 40);
    Cadastrar({9999, QStringLiteral("127.0.0.9"), 146, 255, 40, 1, QStringLiteral("Outro")});
    // Cadastrar has added a second row; going back to kSerie makes the window open on the device
    // under test.
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    Abrir();
    FormAlteraOld->EditIP->setText(QStringLiteral("127.0.0.9"));
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("IP já cadastrado"));
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(AlteraOld, AcessoRestritoNaoGrava) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // Set after the opening, so it is the press that has to look at it. The press then ends with
    // no request and no message.
    AcessoRestrito = 1;
    sim.LimparRequisicoes();
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

TEST_F(AlteraOld, SequenciaDeOrdemPelaMetade) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // A part picked in the first box leaves three choices for the second. The sequence is now half
    // done, and the press is refused before anything is sent.
    FormAlteraOld->ComboBoxPF1->setCurrentIndex(3);
    FormAlteraOld->ComboBoxPF1Change();
    EXPECT_EQ(FormAlteraOld->ComboBoxPF2->count(), 3);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Termine a configuração da sequência de ponto flutuante para prosseguir!"));
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // F2, F1, F0 leave EXP alone in the fourth box, and the sequence can start again.
    FormAlteraOld->ComboBoxPF2->setCurrentText(QStringLiteral("F1"));
    FormAlteraOld->ComboBoxPF2Change();
    FormAlteraOld->ComboBoxPF3->setCurrentText(QStringLiteral("F0"));
    FormAlteraOld->ComboBoxPF3Change();
    EXPECT_EQ(FormAlteraOld->ComboBoxPF4->count(), 1);
    EXPECT_EQ(FormAlteraOld->ComboBoxPF4->currentText(), QStringLiteral("EXP"));
    EXPECT_TRUE(FormAlteraOld->ComboBoxPF1->isEnabled());
}

TEST_F(AlteraOld, CamposNumericosAoSoltarATecla) {
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Preparar(146, 255, 40);
    FormAlteraOld->EditTP->setText(QStringLiteral("12,5"));
    // Valid text stays as typed: 12,5 is not rewritten as 12,50.
    ValidarCampoNumerico(FormAlteraOld, FormAlteraOld->EditTP, QStringLiteral("float"));
    EXPECT_EQ(FormAlteraOld->EditTP->text(), QStringLiteral("12,5"));
    // With the comma as decimal sign the point is refused, and the field is emptied.
    FormAlteraOld->EditTP->setText(QStringLiteral("12.5"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Valor informado não é um decimal válido!"));
    ValidarCampoNumerico(FormAlteraOld, FormAlteraOld->EditTP, QStringLiteral("float"));
    EXPECT_TRUE(FormAlteraOld->EditTP->text().isEmpty());
    FormAlteraOld->EditEnd->setText(QStringLiteral("1a"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Valor não é um inteiro válido!"));
    ValidarCampoNumerico(FormAlteraOld, FormAlteraOld->EditEnd, QStringLiteral("int"));
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The spin edits' key filter: -12 in the time zone, no third digit, no minus after a digit.
    QSpinBox* fuso = FormAlteraOld->CSpinEditFusoHorario;
    // The filter judges a key by the text and cursor of the spin box's inner QLineEdit, so both
    // are set there directly.
    QLineEdit* texto = fuso->findChild<QLineEdit*>();
    ASSERT_NE(texto, nullptr);
    texto->setText(QStringLiteral("-12"));
    // tecla goes by reference, and a null character on return means the key was swallowed. The
    // limit of 2 counts digits and not the minus, so -12 is already full and the 3 is refused.
    QChar tecla = QLatin1Char('3');
    texto->setCursorPosition(3);
    FiltrarTeclaSpin(FormAlteraOld, fuso, tecla, 2);
    EXPECT_TRUE(tecla.isNull());
    texto->setText(QStringLiteral("1"));
    texto->setCursorPosition(1);
    tecla = QLatin1Char('-');
    FiltrarTeclaSpin(FormAlteraOld, fuso, tecla, 2);
    EXPECT_TRUE(tecla.isNull());
    // After the single digit 1 a second one still fits, so the key comes back unchanged.
    tecla = QLatin1Char('2');
    FiltrarTeclaSpin(FormAlteraOld, fuso, tecla, 2);
    EXPECT_EQ(tecla, QLatin1Char('2'));
    // Not a spin edit: the key passes.
    tecla = QLatin1Char('x');
    FiltrarTeclaSpin(FormAlteraOld, FormAlteraOld->EditTP, tecla, 2);
    EXPECT_EQ(tecla, QLatin1Char('x'));
}

// ---- Writing -------------------------------------------------------------------------------

TEST_F(AlteraOld, Modelo68AjustaTPAoGravar) {
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* texto;
        float gravado;
    };
    // A typed 0 is no ratio and is refused (CamposRecusadosComSuasMensagens); the least one
    // the field takes is written as typed.
    for (const Caso& c : {Caso{"0,01", 0.01f}, Caso{"9999,9", 9999.75f}}) {
        SCOPED_TRACE(c.texto);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(68, 0, 10);
        // The meter holds TP 1, so either typed text is a change and has to be written.
        JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 5.0f, 100, 0, 15);
        Abrir();
        FormAlteraOld->EditTP->setText(QString::fromLatin1(c.texto));
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        const auto escritas = Escritas(sim);
        // An ASSERT, because with the key absent value() returns an empty array and the four-byte
        // copy would read past its end.
        ASSERT_TRUE(escritas.contains(40001));
        float tp = 0;
        std::memcpy(&tp, escritas.value(40001).constData(), 4);
        EXPECT_EQ(tp, c.gravado);
        // TP was the one value edited: TC, and the registers at 40005 and 40006 behind it, must
        // not be rewritten.
        EXPECT_FALSE(escritas.contains(40003));
        EXPECT_FALSE(escritas.contains(40005));
        EXPECT_FALSE(escritas.contains(40006));
    }
}

TEST_F(AlteraOld, SemMudancaSoAOrdemEGravada) {
    struct Caso {
        int modelo, versao;
        int registro;
        const char* bytes;
    };
    // 150 and 146 read their order at 40301 and write it back where their model keeps it; 226
    // reads none and always writes the same pair.
    for (const Caso& c : {Caso{150, 255, 40301, "3210"}, Caso{226, 0, 42901, "1032"}, Caso{146, 255, 42901, "2310"}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, c.versao, 30);
        JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 5.0f, 100, 0, 15);
        // 226 gets no order in the simulator, so the 10 32 written for it has to come from the
        // program.
        if (c.modelo != 226)
            sim.DefinirHoldingBytes(kUnidade, 40301, Hex(c.bytes));
        Abrir();
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        const auto escritas = Escritas(sim);
        // The order goes out although nothing was edited; ratios that still equal the meter's do
        // not.
        EXPECT_EQ(escritas.keys(), (QList<int>{c.registro}));
        EXPECT_EQ(escritas.value(c.registro).toHex(), QByteArray(c.bytes));
        // Connection type 0 and TI 15 read as 0x000F, the value set before the press.
        EXPECT_EQ(sim.Holding(kUnidade, 40006), 0x000F);
    }
}

TEST_F(AlteraOld, OutroNumeroDeSerieNadaGrava) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // Changed after the opening, as if another meter had taken the address. The serial number is
    // read again at the press, before the first write, and catches it.
    sim.DefinirInputBytes(kUnidade, 30001, Be32(kSerie + 1));
    DigitarRelacoes();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Número de série inválido!"));
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Function 16 writes registers and function 5 a coil; neither may have been sent.
    EXPECT_TRUE(De(sim, 16).isEmpty());
    EXPECT_TRUE(De(sim, 5).isEmpty());
    // The window stays open, unlike after a successful write, but the button is disabled.
    EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_TRUE(FormAlteraOld->isVisible());
}

TEST_F(AlteraOld, SerieSemRespostaMostraOUltimoCodigo) {
    auto& sim = Preparar(146, 255, 40);
    Abrir();
    // A marker: a press that fails at the serial check must leave the byte order in use alone.
    SemReordenar = 7;
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 30001);
    DigitarRelacoes();
    sim.LimparRequisicoes();
    // Given without a text, this accepts whichever message comes; its title is checked afterwards.
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Erro"));
    // Three tries, each with the request layer's own attempts.
    EXPECT_GE(De(sim, 4).size(), 3);
    EXPECT_EQ(SemReordenar, 7);
    EXPECT_TRUE(De(sim, 16).isEmpty());
    EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
}

// A device that answers the serial check or the identification with nothing in it: the press
// tells the operator it could not talk to the meter, and writes nothing.
TEST_F(AlteraOld, RespostaVaziaNaConferenciaNaoTerminaEmSilencio) {
    // Two ways of answering without content: an identification of zero bytes, and a serial reading
    // that comes back with fewer registers than asked for.
    const struct {
        const char* nome;
        std::function<void(Simulador&)> vazia;
    } casos[] = {
        {"identificação", [](Simulador& sim) { sim.DefinirIdentificacao(kUnidade, QByteArray()); }},
        {"série", [](Simulador& sim) { sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 2, -1, 4, 30001); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(146, 255, 40);
        Abrir();
        // The fault is set after Abrir, so the opening still meets a device that answers and the
        // press is the one to run into it.
        c.vazia(sim);
        DigitarRelacoes();
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_TRUE(De(sim, 16).isEmpty());
        EXPECT_TRUE(De(sim, 5).isEmpty());
        FormAlteraOld->hide();
        dialogos_.Limpar();
    }
}

TEST_F(AlteraOld, GravacaoCompletaDoModelo146) {
    auto& sim = Preparar(146, 255, 40);
    // Model 0x92 (146), version 0x12, firmware 0x28 (40). The device was prepared with version
    // 255, so the 0x12 found in the row at the end comes from this identification.
    sim.DefinirIdentificacao(kUnidade, Hex("9212" "28"));
    JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 5.0f, 100, 0, 15);
    // Differs from the simulator's address, so the last check proves that the press replaced it.
    DefinirUltimoIP(QStringLiteral("127.0.0.50"));
    cadastro::AlteracaoMedidor antes;
    // Non-zero beforehand: the zeros expected in Status2 and Config1 at the end have to be the
    // work of the press.
    antes.Status2 = 1;
    antes.Config1 = 3;
    ASSERT_TRUE(cadastro::Gravar(nullptr, Medidor(), antes, cadastro::CursorApos::LinhaGravada));
    Abrir();
    FormAlteraOld->EditDescr->setText(QStringLiteral("Novo painel"));
    FormAlteraOld->EditTC->setText(QStringLiteral("10"));
    // Counted before the press; a higher number afterwards means that the device was connected to
    // again.
    const int conexoes = sim.Conexoes();
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    FormAlteraOld->BitBtnAlterarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(FormAlteraOld->isVisible());
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    const auto escritas = Escritas(sim);
    // TC and the byte order, nothing more, as the other settings were not edited. 10.0 is
    // 0x41200000 and travels low byte first, as 00 00 20 41.
    EXPECT_EQ(escritas.keys(), (QList<int>{40003, 42901}));
    EXPECT_EQ(escritas.value(40003).toHex(), QByteArray("00002041"));
    // One coil write, at protocol address 5, accompanies the register writes.
    ASSERT_EQ(De(sim, 5).size(), 1);
    EXPECT_EQ(De(sim, 5).first().endereco, 5);
    EXPECT_GT(Conexoes(sim, conexoes + 1), conexoes);
    EXPECT_EQ(CampoDaLinha(kSerie, "Status1"), 1);
    EXPECT_EQ(CampoDaLinha(kSerie, "Status2"), 0);
    EXPECT_EQ(CampoDaLinha(kSerie, "Config1"), 0);
    EXPECT_EQ(CampoDaLinha(kSerie, "Config2"), 0);
    EXPECT_EQ(CampoDaLinha(kSerie, "Modelo"), 0x92);
    EXPECT_EQ(CampoDaLinha(kSerie, "Versao"), 0x12);
    EXPECT_EQ(CampoDaLinha(kSerie, "TC"), 10);
    EXPECT_EQ(cadastro::LerLinha(Medidor()).Descricao, QStringLiteral("Novo painel"));
    EXPECT_EQ(UltimoIP(), sim.Endereco());
}

// What a press confirms of the device and writes to it goes into the current device only once
// the register row has it, and then the current device is the device as the row describes it
// (the ratios, the unit id the device took, the identification re-read, the description, the
// address it is registered under). Every refusal, "Não" and failure leaves the current device
// exactly as it was, and the row too. Nothing reaches another registered device.
TEST_F(AlteraOld, DispositivoAtualSoMudaComAGravacaoRegistrada) {
    teste::LocaleFixo pt(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        std::function<void(Simulador&, TFormAlteraOld*)> preparar;
        const char* mensagem;   // the message the press ends with ("" any)
        bool gravado;
        const char* ip = nullptr;   // the address typed for the register
    };
    // Builds a step that types into a named field. The captured pointers refer to string literals,
    // which live as long as the program, so the lambda can be called long after this one has
    // returned.
    const auto texto = [](const char* campo, const char* t) {
        return [campo, t](Simulador&, TFormAlteraOld* j) {
            j->findChild<QLineEdit*>(QString::fromLatin1(campo))->setText(QString::fromUtf8(t));
        };
    };
    // Ordered roughly by how far the press gets: field checks, the address against the register,
    // the serial number, a silent meter, the identification, the write itself and then two
    // successes.
    const Caso casos[] = {
        {"TP recusado", texto("EditTP", "abc"), "TP inválido!", false},
        {"endereço recusado", texto("EditEnd", "0"), "Endereço inválido!", false},
        {"IP de outro dispositivo", texto("EditIP", "127.0.0.70"), "IP já cadastrado", false},
        {"outra série", [](Simulador& s, TFormAlteraOld*) { s.DefinirInputBytes(kUnidade, 30001, Be32(kSerie + 1)); },
         "Número de série inválido!", false},
        {"medidor calado",
         [](Simulador& s, TFormAlteraOld*) {
             s.DefinirFalha(Falha::Silencio);
             teste::TimeoutsCurtosSemResposta({&s});
         },
         "Não foi possível comunicar", false},
        {"identificação que não identifica",
         [](Simulador& s, TFormAlteraOld*) { s.DefinirIdentificacao(kUnidade, Hex("00")); }, "identificação válida",
         false},
        {"escrita recusada",
         [](Simulador& s, TFormAlteraOld*) { s.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 40003); }, "", false},
        {"gravado", {}, "Dispositivo alterado!", true},
        {"gravado sob outro endereço", {}, "Dispositivo alterado!", true, "127.0.0.8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(NovoCaso());
        auto& sim = Preparar(146, 255, 40);
        sim.DefinirIdentificacao(kUnidade, Hex("9212" "28"));
        JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 5.0f, 100, 0, 15);
        auto& outro = Dispositivo(70, kUnidade, 9999, 146);
        Cadastrar({9999, outro.Endereco(), 146, 255, 40, 1, QStringLiteral("Outro")});
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        Abrir();
        // Taken after the opening and before the edits, so that what the opening itself sets is
        // not counted as a change.
        const teste::AtualAntes antes;
        // The change: a new TC and description, and unit id 7 for the device.
        FormAlteraOld->EditTC->setText(QStringLiteral("10"));
        FormAlteraOld->EditDescr->setText(QStringLiteral("Novo painel"));
        FormAlteraOld->EditEnd->setText(QStringLiteral("7"));
        if (c.ip)
            FormAlteraOld->EditIP->setText(QString::fromLatin1(c.ip));
        // Runs after the common edits because some cases overwrite them, as "0" does with unit id
        // 7. The two successes have an empty function, which tests as false.
        if (c.preparar)
            c.preparar(sim, FormAlteraOld);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        FormAlteraOld->BitBtnAlterarClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        // A success closes the window; a refusal or a failure leaves it open.
        EXPECT_EQ(FormAlteraOld->isVisible(), !c.gravado);
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
        if (!c.gravado) {
            EXPECT_TRUE(antes.Igual());
            EXPECT_EQ(linha.IPClient, sim.Endereco());
            EXPECT_EQ(linha.Descricao, QStringLiteral("Painel"));
            EXPECT_EQ(linha.EndModbus, kUnidade);
            // The row was created without this ratio: neither the 5 read from the meter at the
            // opening nor the 10 typed may reach it.
            EXPECT_DOUBLE_EQ(linha.TC, 0);
        } else {
            // The device as changed, under the address typed for the register.
            ::Dispositivo esperado = antes.Antes();
            esperado.IP = QString::fromLatin1(c.ip ? c.ip : "127.0.0.2");
            esperado.Descricao = QStringLiteral("Novo painel");
            // The ratios as the fields showed them from the device, TC as typed.
            esperado.TP = 1;
            esperado.TC = 10;
            esperado.KE = 100;
            esperado.TipoLigacao = 0;
            esperado.TI = 15;
            // The address in use and the registered one move together to the new unit id; later
            // requests with the old id would miss the device.
            esperado.Endereco = esperado.EnderecoCadastro = 7;
            esperado.Modelo = 0x92;
            esperado.Versao = 0x12;
            EXPECT_TRUE(antes.Tornou(esperado));
            // The row says the same.
            EXPECT_TRUE(teste::LinhaDoDispositivo(linha, esperado));
            EXPECT_EQ(linha.EndModbus, 7);
            EXPECT_EQ(linha.Versao, 0x12);
            EXPECT_EQ(int(linha.KE), esperado.KE);
        }
        EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
        FormAlteraOld->hide();
    }
}

TEST_F(AlteraOld, PortaSerial) {
    struct Caso {
        int modelo;
        uint16_t registro;
        const char* velocidade;
        const char* formato;
        bool habilitada;
    };
    // Bits 0-2 are the speed code, whose meaning depends on the model: code 2 is 38400 on 146 and
    // 19200 on 243. Bits 3-4 are the format: 0x0A holds 1 there (8N2) and 0x10 holds 2 (8E1). 247
    // shows 9600 for code 3, with the group locked.
    for (const Caso& c : {Caso{146, 0x000A, "38400", "8N2", true}, Caso{243, 0x000A, "19200", "8N2", true},
                          Caso{146, 0x0010, "9600", "8E1", true}, Caso{247, 0x0003, "9600", "8N1", false}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 30);
        sim.DefinirHolding(kUnidade, 40007, c.registro);
        LerSerial(FormAlteraOld);
        GrupoOpcoes* v = FormAlteraOld->RadioGroupVelocidade;
        GrupoOpcoes* f = FormAlteraOld->RadioGroupFormato;
        // An index of -1 would mean that no speed was selected, and there would be no item to take
        // the text from.
        ASSERT_GE(v->ItemIndex(), 0);
        EXPECT_EQ(v->Item(v->ItemIndex())->text(), QString::fromLatin1(c.velocidade));
        EXPECT_EQ(f->Item(f->ItemIndex())->text(), QString::fromLatin1(c.formato));
        EXPECT_EQ(v->isEnabled(), c.habilitada);
    }
    // 247: a format change writes speed 0; "8O1" is code 3 in bits 3-4; the other bits stay.
    Simulador& sim = *simuladores_.back();
    // 0xA5E3 holds speed code 3 and format 0. Clearing the five low bits gives 0xA5E0, and speed 0
    // with format 3 (3 << 3 = 0x18) gives 0xA5F8. Bit 5, the Wi-Fi DHCP switch, is among the bits
    // that must survive.
    sim.DefinirHolding(kUnidade, 40007, 0xA5E3);
    // An item's position is not its code: the third item stands for code 3.
    FormAlteraOld->RadioGroupFormato->Item(2)->click();
    EXPECT_EQ(FormAlteraOld->FormatoSerialAlterado, 1);
    EXPECT_EQ(FormAlteraOld->VelocidadeSerialAlterada, 0);
    EXPECT_EQ(GravarSerial(FormAlteraOld), 0);
    EXPECT_EQ(sim.Holding(kUnidade, 40007), 0xA5E0 | 0x18);
}

TEST_F(AlteraOld, DisplayGuardaOsOutrosBits) {
    auto& sim = Preparar(246, 255, 20);
    // Contrast sits in the five low bits in steps of 5: 0x8FE7 ends in 00111, and 7 x 5 is 35. Bit
    // 11 is set for return option 1, and bit 14 is clear for language 0.
    sim.DefinirHolding(kUnidade, 40015, 0x8FE7);
    ASSERT_TRUE(LerDisplay(FormAlteraOld));
    EXPECT_EQ(FormAlteraOld->CSpinEditContraste->value(), 35);
    EXPECT_EQ(FormAlteraOld->RadioGroupRetorno->ItemIndex(), 1);
    EXPECT_EQ(FormAlteraOld->RadioGroupIdioma->ItemIndex(), 0);
    FormAlteraOld->CSpinEditContraste->setValue(100);
    FormAlteraOld->RadioGroupRetorno->DefinirItemIndex(0);
    FormAlteraOld->RadioGroupIdioma->DefinirItemIndex(1);
    sim.LimparRequisicoes();
    ASSERT_TRUE(GravarDisplay(FormAlteraOld));
    // 100 / 5 = 20 goes in as 0x14, bit 11 is cleared and bit 14 set. The other bits, 0x87E0, are
    // those the register had before.
    EXPECT_EQ(sim.Holding(kUnidade, 40015), 0xC7F4);
    // The register write comes with exactly one coil write.
    ASSERT_EQ(De(sim, 5).size(), 1);
}

} // namespace
