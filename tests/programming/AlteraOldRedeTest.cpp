// The parameter window's Ethernet, Wi-Fi and Bluetooth settings against the device simulator
// on loopback: encodings both ways, writers that skip what was not read, the address checks
// and "Atualiza Cadastro".
#include "programming/AlteraOldTeste.h"
#include "programming/DispositivoIgual.h"
#include "support/DispositivoTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using namespace alteraold_teste;

// Fills consecutive edits from index primeiro, one octet each. Edit holds the address blocks one
// after another: 1-4 is the Ethernet address, 13-16 its DNS, 17-20, 21-24, 25-28 and 35-38 the
// Wi-Fi address, mask, gateway and DNS. The texts go in as given, so "010" stays "010".
void Escrever(TFormAlteraOld* j, int primeiro, std::initializer_list<const char*> octetos) {
    int i = primeiro;
    for (const char* o : octetos)
        j->Edit[size_t(i++)]->setText(QString::fromLatin1(o));
}

QStringList Textos(TFormAlteraOld* j, int primeiro, int quantidade) {
    QStringList t;
    for (int i = primeiro; i < primeiro + quantidade; ++i)
        t << j->Edit[size_t(i)]->text();
    return t;
}

// Empty fixture that only gives these tests their own suite name; the simulators, the dialog
// double and the cleanup between cases come from AlteraOld.
class Rede : public AlteraOld {};

TEST_F(Rede, EnderecoEthernetIdaEVolta) {
    auto& sim = Preparar(176, 255, 90);
    sim.DefinirHoldingBytes(kUnidade, 43101, Hex("0A00A8C0" "00FFFFFF" "0100A8C0"));
    // Unlike the addresses, the Ethernet MAC is shown in the order its bytes arrive.
    sim.DefinirInputBytes(kUnidade, 39501, Hex("00204A123456"));
    ASSERT_TRUE(LerEthernetLumbra(FormAlteraOld));
    EXPECT_EQ(Textos(FormAlteraOld, 1, 4), (QStringList{"192", "168", "0", "10"}));
    EXPECT_EQ(FormAlteraOld->IpEthernetLido, QStringLiteral("192.168.0.10"));
    QStringList mac;
    for (int i = 1; i <= 6; ++i)
        mac << FormAlteraOld->mac[size_t(i)]->text();
    EXPECT_EQ(mac, (QStringList{"00", "20", "4A", "12", "34", "56"}));

    // The same text sends nothing; the same address typed otherwise is written.
    sim.LimparRequisicoes();
    // The writers return 1 also when there was nothing to send, so the result alone does not prove
    // a write; the request list does.
    EXPECT_EQ(GravarIpEthernet(FormAlteraOld), 1);
    EXPECT_TRUE(De(sim, 16).isEmpty());
    // The comparison with the value read is by text, so "000" and "010" count as a change. They
    // are still parsed as decimal: 010 gives 0x0A in the register, not octal 8.
    Escrever(FormAlteraOld, 1, {"192", "168", "000", "010"});
    EXPECT_EQ(GravarIpEthernet(FormAlteraOld), 1);
    ASSERT_EQ(De(sim, 16).size(), 1);
    EXPECT_EQ(De(sim, 16).first().endereco, H(43101));
    EXPECT_EQ(sim.Holding(kUnidade, 43101), 0x0A00);
    EXPECT_EQ(sim.Holding(kUnidade, 43102), 0xA8C0);
}

// The device is reached at 127.0.0.2; its Ethernet interface has that address, or another one
// (the connection then runs on another interface, the Wi-Fi one). Only a new address of the
// interface in use is followed: shown, and taken by the connection at its next (re)connection.
// The current device is not touched: only a press that the register took changes it.
TEST_F(Rede, ConexaoSegueONovoIPSoDaInterfaceEmUso) {
    struct Caso {
        const char* ethernet;   // the interface's address as read, wire order
        bool segue;
    };
    for (const Caso c : {Caso{"0200007F", true}, Caso{"0900007F", false}}) {
        SCOPED_TRACE(c.ethernet);
        // Both cases share one fixture, so the socket and the register are cleared before the old
        // simulator goes and Preparar builds the next one.
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(176, 255, 90);
        sim.DefinirHoldingBytes(kUnidade, 43101, Hex(c.ethernet) + Hex("00FFFFFF" "FE00007F"));
        ASSERT_TRUE(LerEthernetLumbra(FormAlteraOld));
        FormAlteraOld->EnderecoSeguido.clear();
        FormAlteraOld->EditIP->setText(sim.Endereco());
        const teste::AtualAntes antes;
        Escrever(FormAlteraOld, 1, {"127", "0", "0", "11"});
        EXPECT_EQ(GravarIpEthernet(FormAlteraOld), 1);
        EXPECT_EQ(FormAlteraOld->EnderecoSeguido, c.segue ? QStringLiteral("127.0.0.11") : QString());
        EXPECT_EQ(FormAlteraOld->EditIP->text(), c.segue ? QStringLiteral("127.0.0.11") : sim.Endereco());
        EXPECT_EQ(sim.Holding(kUnidade, 43101), 0x0B00);
        EXPECT_EQ(sim.Holding(kUnidade, 43102), 0x007F);
        EXPECT_TRUE(antes.Igual());
    }
}

TEST_F(Rede, EnderecoNaoLidoNaoEGravado) {
    auto& sim = Preparar(176, 255, 90);
    FormAlteraOld->setModal(true);
    FormAlteraOld->show();
    // Stopped so that the initial readings cannot run: they would add requests to the count and
    // give the writers values to compare with.
    FormAlteraOld->TimerIniciaLeituras->stop();
    // The showing put "0" in every address edit and read no network block.
    sim.LimparRequisicoes();
    using Escritor = int (*)(TFormAlteraOld*);
    // A zero that came from the showing must never reach the device as an address. Each writer has
    // to see that its block was not read, report 1 and send nothing, not even a read, since the
    // final count covers every function code.
    for (Escritor e : {&GravarIpEthernet, &GravarMascaraEthernet, &GravarGatewayEthernet, &GravarDnsEthernet,
                       &GravarDnsCompartilhado, &GravarParametrosWifiLumbra, &GravarParametrosWifi,
                       &GravarParametrosWifiTavik})
        EXPECT_EQ(e(FormAlteraOld), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(Rede, RedeWifiPorFamilia) {
    struct Caso {
        int modelo;
        int registroRede;
        uint16_t opcoes;     // 40007 after the write (read 0x0000; DHCP off, DNS on)
        int registroDns;
    };
    // The same typed values give a different option word per family: DNS on is 0x0040 for model
    // 176 and 0x4000 for 242, while the writer used for 246 leaves it at zero. The block also
    // starts elsewhere for 242, but DNS is six registers after the start in all three, behind
    // address, mask and gateway.
    for (const Caso& c : {Caso{176, 43111, 0x0040, 43117}, Caso{246, 43111, 0x0000, 43117},
                          Caso{242, 43101, 0x4000, 43107}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 90);
        FormAlteraOld->EnderecoSeguido.clear();
        // As read at this showing: the interfaces have the address the device is reached at.
        FormAlteraOld->IpWifiLido = FormAlteraOld->IpEthernetLido = sim.Endereco();
        Escrever(FormAlteraOld, 17, {"127", "0", "0", "3"});
        Escrever(FormAlteraOld, 21, {"255", "255", "255", "0"});
        Escrever(FormAlteraOld, 25, {"127", "0", "0", "254"});
        Escrever(FormAlteraOld, 35, {"8", "8", "4", "4"});
        FormAlteraOld->ComboBoxDHCPWifi->setCurrentIndex(1);
        FormAlteraOld->CheckBoxHabDNSWifi->setChecked(true);
        ASSERT_EQ(c.modelo == 176   ? GravarParametrosWifiLumbra(FormAlteraOld)
                  : c.modelo == 242 ? GravarParametrosWifiTavik(FormAlteraOld)
                                    : GravarParametrosWifi(FormAlteraOld),
                  1);
        EXPECT_EQ(sim.Holding(kUnidade, 40007), c.opcoes);
        EXPECT_EQ(sim.Holding(kUnidade, c.registroRede), 0x0300);
        EXPECT_EQ(sim.Holding(kUnidade, c.registroRede + 1), 0x007F);
        EXPECT_EQ(sim.Holding(kUnidade, c.registroRede + 5), 0x007F);
        EXPECT_EQ(sim.Holding(kUnidade, c.registroDns), 0x0404);
        // Only model 176 moves the connection to the new Wi-Fi address.
        EXPECT_EQ(FormAlteraOld->EnderecoSeguido, c.modelo == 176 ? QStringLiteral("127.0.0.3") : QString());
        // Even when the new address is followed, the connection in use keeps the old one; the
        // write only records where to go next.
        EXPECT_EQ(IPAtual, sim.Endereco());
    }
}

TEST_F(Rede, SsidESenhaEmDuasEscritas) {
    auto& sim = Preparar(243, 255, 30);
    // Thirty characters fill 15 registers, sent as 8 and then 7. The last pair lands in 43135 as
    // 0x7373, two letters "s".
    FormAlteraOld->EditSSID->setText(QString(30, QLatin1Char('s')));
    FormAlteraOld->EditSenha->setText(QStringLiteral("curta"));
    ASSERT_EQ(GravarSsidSenhaWifi(FormAlteraOld), 1);
    QList<QPair<int, int>> feitas;
    // Requests carry zero-based addresses, so 40001 is added to get the register number back: 3120
    // is 43121.
    for (const auto& q : De(sim, 16))
        feitas << qMakePair(40001 + q.endereco, int(q.quantidade));
    EXPECT_EQ(feitas, (QList<QPair<int, int>>{{43121, 8}, {43129, 7}, {43161, 8}, {43169, 7}}));
    EXPECT_EQ(sim.Holding(kUnidade, 43135), 0x7373);
    // A password of 16 characters or fewer: the second request carries zeros.
    for (int r = 43169; r <= 43175; ++r)
        EXPECT_EQ(sim.Holding(kUnidade, r), 0) << r;

    sim.LimparRequisicoes();
    FormAlteraOld->EditSenha->setText(QString(31, QLatin1Char('x')));
    // The expected message is registered before the call that raises it; Pendentes back at zero
    // then shows that it did appear.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Tamanho Máximo 30 Caracteres"));
    // One character over the limit refuses the whole operation: the SSID, which is valid, is not
    // sent either.
    EXPECT_EQ(GravarWifiTavik(FormAlteraOld), 0);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(Rede, BluetoothNomeESenha) {
    auto& sim = Preparar(242, 255, 30);
    FormAlteraOld->EditDescBluetooth->setText(QStringLiteral("Medidor 1"));
    FormAlteraOld->EditSenhaBluetooth->setText(QStringLiteral("1234"));
    ASSERT_EQ(GravarBluetooth(FormAlteraOld), 1);
    // Text is packed two characters per register, first one in the high byte: "Me" is 0x4D65. The
    // ninth character of "Medidor 1" is alone in 43005, so its low byte is zero.
    EXPECT_EQ(sim.Holding(kUnidade, 43001), 0x4D65);
    EXPECT_EQ(sim.Holding(kUnidade, 43005), 0x3100);
    EXPECT_EQ(sim.Holding(kUnidade, 43011), 0x3132);
    EXPECT_EQ(sim.Holding(kUnidade, 43018), 0);
    // The password is shown masked until asked for.
    EXPECT_EQ(FormAlteraOld->EditSenhaBluetooth->echoMode(), QLineEdit::Password);
    FormAlteraOld->btSenhaBluetoothClick();
    EXPECT_EQ(FormAlteraOld->EditSenhaBluetooth->echoMode(), QLineEdit::Normal);
}

TEST_F(Rede, WifiDaFamiliaNovaComMacInvertidoEDnsCompartilhado) {
    auto& sim = Preparar(246, 255, 20);
    sim.DefinirHoldingBytes(kUnidade, 43111, Hex("0A00A8C0" "00FFFFFF" "0100A8C0" "08080808"));
    sim.DefinirInputBytes(kUnidade, 39504, Hex("00204A123456"));
    sim.DefinirHolding(kUnidade, 40007, 0x4020);
    ASSERT_EQ(LerParametrosWifi(FormAlteraOld), 1);
    // Here the MAC is shown in reverse of the order received, where the Ethernet reading keeps it
    // as it comes.
    EXPECT_EQ(Textos(FormAlteraOld, 29, 6), (QStringList{"56", "34", "12", "4A", "20", "00"}));
    EXPECT_EQ(FormAlteraOld->ComboBoxDHCPWifi->currentText(), QStringLiteral("ON"));
    // With DHCP on, the gateway edits are not open to typing; 25 is the first of them.
    EXPECT_FALSE(FormAlteraOld->Edit[25]->isEnabled());
    LerDnsCompartilhado(FormAlteraOld);
    EXPECT_TRUE(FormAlteraOld->CheckBoxHabDNS->isChecked());
    EXPECT_TRUE(FormAlteraOld->CheckBoxHabDNSWifi->isChecked());
    EXPECT_EQ(Textos(FormAlteraOld, 13, 4), (QStringList{"8", "8", "8", "8"}));

    // A DNS changed on the Wi-Fi tab shows on the Ethernet tab, and is what is written.
    FormAlteraOld->PageControl1->setCurrentWidget(FormAlteraOld->TabSheetSemFio);
    Escrever(FormAlteraOld, 35, {"1", "1", "1", "1"});
    ASSERT_TRUE(ValidarOcteto(FormAlteraOld, FormAlteraOld->Edit[35]));
    SincronizarDns(FormAlteraOld);
    EXPECT_EQ(Textos(FormAlteraOld, 13, 4), (QStringList{"1", "1", "1", "1"}));
    ASSERT_EQ(GravarDnsCompartilhado(FormAlteraOld), 1);
    EXPECT_EQ(sim.Holding(kUnidade, 43117), 0x0101);
    // The option word must come out as it was read: writing the shared DNS may not disturb the
    // DHCP setting held in the same register.
    EXPECT_EQ(sim.Holding(kUnidade, 40007), 0x4020);
}

TEST_F(Rede, EscolhaSemFioPelos40020) {
    Preparar(176, 255, 80);
    FormAlteraOld->setModal(true);
    FormAlteraOld->show();
    FormAlteraOld->TimerIniciaLeituras->stop();
    // The same zero bits mean different things by firmware: no choice at 80, "Wifi + Bluetooth" at
    // 81. The window is hidden and shown again after the firmware changes so that the showing
    // takes the new value into account.
    MostrarComunicacao(FormAlteraOld, 0x00);
    EXPECT_EQ(FormAlteraOld->ComboBoxComunicacao->currentIndex(), -1);
    MostrarComunicacao(FormAlteraOld, 0x02);
    EXPECT_EQ(FormAlteraOld->ComboBoxComunicacao->currentText(), QStringLiteral("Wifi"));
    EXPECT_EQ(FormAlteraOld->ComunicacaoLida, 0);
    FormAlteraOld->hide();
    teste::Atual()->Firmware = 81;
    FormAlteraOld->show();
    FormAlteraOld->TimerIniciaLeituras->stop();
    MostrarComunicacao(FormAlteraOld, 0x00);
    EXPECT_EQ(FormAlteraOld->ComboBoxComunicacao->currentText(), QStringLiteral("Wifi + Bluetooth"));
    // Choice 2 sets the two low bits and keeps the others, 0xF0 becoming 0xF3. Index -1, nothing
    // chosen, returns the bits untouched.
    EXPECT_EQ(alteracao::BitsDaComunicacao(2, 0xF0), 0xF3);
    EXPECT_EQ(alteracao::BitsDaComunicacao(-1, 0x01), 0x01);
}

TEST_F(Rede, OctetosForaDaFaixa) {
    // Just above the range, just below it, and not a number; the limits 0 and 255 themselves are
    // accepted further down without a message.
    for (const char* texto : {"256", "-1", "abc"}) {
        SCOPED_TRACE(texto);
        FormAlteraOld->Edit[1]->setText(QString::fromLatin1(texto));
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  QStringLiteral("O campo deve ser preenchido com um valor inteiro entre 0 e 255"));
        EXPECT_FALSE(ValidarOcteto(FormAlteraOld, FormAlteraOld->Edit[1]));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
    for (const char* texto : {"0", "255"}) {
        FormAlteraOld->Edit[1]->setText(QString::fromLatin1(texto));
        EXPECT_TRUE(ValidarOcteto(FormAlteraOld, FormAlteraOld->Edit[1]));
    }
}

TEST_F(Rede, WifiTavikSemRespostaQuatroRodadas) {
    auto& sim = Preparar(242, 255, 30);
    FormAlteraOld->EditSSID->setText(QStringLiteral("antigo"));
    // Only function 3 fails, so SSID and password never arrive while the module version, read with
    // function 4, does.
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    AtrasoRetentativa = 0;
    // Pauses are scaled to a hundredth: each round has 3 s after each item and 3 s at its end, 9 s
    // in all, so four rounds take 360 ms here.
    plataforma::DefinirEscalaPausa(0.01);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(LerWifiTavik(), 0);
    // Four rounds of two failed items, 3 s after each and after each round: 36 s nominal.
    EXPECT_GE(relogio.elapsed(), 360);
    int ssid = 0, senha = 0, versao = 0;
    for (const auto& q : sim.Requisicoes()) {
        ssid += q.funcao == 3 && q.endereco == H(43121);
        senha += q.funcao == 3 && q.endereco == H(43161);
        versao += q.funcao == 4;
    }
    // Each item may be retried within a round, so the exact total is left open; it has to divide
    // evenly over the four rounds. The version is asked for once, not once per round.
    EXPECT_EQ(ssid % 4, 0);
    EXPECT_EQ(ssid, senha);
    EXPECT_EQ(versao, 1);
    EXPECT_EQ(FormAlteraOld->EditSSID->text(), QStringLiteral("antigo"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(Rede, VersaoDoModuloSozinhaNaoRepeteRodada) {
    auto& sim = Preparar(242, 255, 30);
    sim.DefinirHoldingBytes(kUnidade, 43121, QByteArray("rede"));
    // The fault is limited to the version's input register. Its failure alone still counts as
    // success and must not cause the SSID to be read again.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, 39511);
    EXPECT_EQ(LerWifiTavik(), 1);
    EXPECT_EQ(FormAlteraOld->SsidLido, QStringLiteral("rede"));
    int ssid = 0;
    for (const auto& q : De(sim, 3))
        ssid += q.endereco == H(43121);
    EXPECT_EQ(ssid, 1);
}

TEST_F(Rede, AtualizaCadastro) {
    auto& sim = Preparar(176, 255, 90);
    Cadastrar({9999, QStringLiteral("127.0.0.9"), 146, 255, 40, 1, QStringLiteral("Outro")});
    // LerLinha reads the current row, so the table is placed on the device under test again after
    // the other one was added.
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    FormAlteraOld->EditNSerie->setText(QStringLiteral("0004321"));
    const teste::AtualAntes antes;
    // The first is not a valid address, the second belongs to the other device. Both must bring a
    // message and leave the register and the current device unchanged.
    for (const char* ip : {"300.1.1.1", "127.0.0.9"}) {
        SCOPED_TRACE(ip);
        FormAlteraOld->EditIP->setText(QString::fromLatin1(ip));
        dialogos_.EsperarMensagem(plataforma::BotaoOk);
        FormAlteraOld->BitBtnAlteraIPClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, sim.Endereco());
        EXPECT_TRUE(antes.Igual());
    }
    // With restricted access the press changes nothing, and no message is expected. The same text
    // is accepted once the flag is back to 0.
    AcessoRestrito = 1;
    FormAlteraOld->EditIP->setText(QStringLiteral("127.0.0.3"));
    FormAlteraOld->BitBtnAlteraIPClick();
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, sim.Endereco());
    AcessoRestrito = 0;
    FormAlteraOld->BitBtnAlteraIPClick();
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_EQ(cadastro::LerLinha(Medidor()).IPClient, QStringLiteral("127.0.0.3"));
    // The same device under its new registered address.
    ::Dispositivo esperado = antes.Antes();
    esperado.IP = QStringLiteral("127.0.0.3");
    EXPECT_TRUE(antes.Tornou(esperado));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
}

} // namespace
