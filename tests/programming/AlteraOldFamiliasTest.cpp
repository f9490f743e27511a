// The parameter window's family readers against the device simulator on loopback: which
// registers each family reads under which flags and firmwares, what a failed step does, and
// the passes of the 242 reader.
#include "programming/AlteraOldTeste.h"
#include "programming/DispositivoIgual.h"
#include "support/DispositivoTeste.h"

#include "deviceview/EstadoDispositivo.h"
#include "platform/Tempo.h"
#include "programming/RegrasAlteraOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

using namespace alteraold_teste;

class Familias : public AlteraOld {
protected:
    void SetUp() override {
        AlteraOld::SetUp();
        pausas_.Iniciar();
    }
    // The window opened and its reading run with the flags given (the AC and DC readers take
    // them from the main window's status readers).
    void Ler(Simulador& sim, std::initializer_list<int> recursos, int interface) {
        {
            auto a = teste::Atual();
            std::fill(std::begin(a->Recursos), std::end(a->Recursos), uint8_t(0));
            for (int r : recursos)
                a->Recursos[r] = 1;
        }
        InterfaceComunicacao = interface;
        Abrir();
        sim.LimparRequisicoes();
        pausas_.ms.clear();
        FormAlteraOld->TimerIniciaLeiturasTimer();
    }
    static int Leituras(const Simulador& sim, int registro) {
        int n = 0;
        for (const auto& q : De(sim, 3))
            n += q.endereco == H(registro);
        return n;
    }
    static bool LeuInput(const Simulador& sim, int registro) {
        for (const auto& q : De(sim, 4))
            if (q.endereco == registro - 30001)
                return true;
        return false;
    }
    PausasComando pausas_;
};

TEST_F(Familias, Ac243SemModuloSemFioNaoLeSemFio) {
    auto& sim = Preparar(243, 0, 20);
    sim.DefinirHolding(kUnidade, 40007, 0x0000);
    Ler(sim, {0}, 0);
    EXPECT_EQ(FormAlteraOld->LeituraOk, 1);
    EXPECT_FALSE(AbaVisivel(FormAlteraOld->TabSheetSemFio));
    for (int r : {40020, 43111, 43121, 43161, 43001, 43011}) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(Leu(sim, r));
    }
    // The Ethernet block was read: the MAC too.
    EXPECT_TRUE(Leu(sim, 43101));
    EXPECT_TRUE(LeuInput(sim, 39501));
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    FormAlteraOld->hide();
}

TEST_F(Familias, OpcoesQueFalhamTerminamALeitura) {
    struct Caso {
        int modelo;
        const char* mensagem;   // nullptr: this family tells nothing
    };
    for (const Caso& c : {Caso{243, "Erro ao ler registro de configuração 40.007!"}, Caso{176, nullptr}}) {
        SCOPED_TRACE(c.modelo);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(c.modelo, 255, 30);
        sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, -1, 3, 40007);
        // The request layer tells the lost communication itself; the AC family adds its own.
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        if (c.mensagem)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        Ler(sim, {0}, 0);
        EXPECT_EQ(FormAlteraOld->LeituraOk, 0);
        EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
        EXPECT_FALSE(Leu(sim, 43101));
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The PC clock's next tick closes the window.
        FormAlteraOld->RadioButtonPCLumbra->setChecked(true);
        FormAlteraOld->Timer1Timer();
        EXPECT_FALSE(FormAlteraOld->isVisible());
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
    }
}

TEST_F(Familias, Lumbra176DnsPorSubModeloEFirmware) {
    struct Caso {
        int versao, firmware;
        bool lido;
    };
    for (const Caso& c : {Caso{1, 41, false}, Caso{1, 42, true}, Caso{255, 40, false}, Caso{255, 41, true},
                          Caso{3, 20, true}}) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.versao).arg(c.firmware).toStdString());
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(176, c.versao, c.firmware);
        sim.DefinirHolding(kUnidade, 40007, 0x4000);
        FormAlteraOld->CheckBoxHabDNS->setChecked(false);
        Ler(sim, {}, 0);
        EXPECT_EQ(FormAlteraOld->CheckBoxHabDNS->isChecked(), c.lido);
        EXPECT_EQ(FormAlteraOld->LeituraOk, 1);
        FormAlteraOld->hide();
    }
}

TEST_F(Familias, Lumbra176BluetoothLeSoBluetooth) {
    auto& sim = Preparar(176, 255, 65);
    // Wi-Fi module fitted, no Ethernet; 40020 chooses Bluetooth.
    sim.DefinirParametro(kUnidade, 0x2E, Hex("FBFF"));
    sim.DefinirHolding(kUnidade, 40020, 0x0100);
    Ler(sim, {}, 0);
    EXPECT_EQ(FormAlteraOld->ComboBoxComunicacao->currentIndex(), 1);
    EXPECT_TRUE(Leu(sim, 43001));
    EXPECT_TRUE(Leu(sim, 43011));
    EXPECT_FALSE(Leu(sim, 43121));
    EXPECT_FALSE(Leu(sim, 43111));
    EXPECT_FALSE(AbaVisivel(FormAlteraOld->TabSheetEthernet));
    EXPECT_FALSE(Leu(sim, 43101));
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    FormAlteraOld->hide();
}

TEST_F(Familias, Dc244LeAsSaidasQueTem) {
    for (int saidas : {1, 2}) {
        SCOPED_TRACE(saidas);
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        auto& sim = Preparar(244, 0, 16);
        QuantidadeSaidas = saidas;
        Ler(sim, {6}, 0);
        EXPECT_EQ(FormAlteraOld->LeituraOk, 1);
        EXPECT_TRUE(Leu(sim, 40030));
        EXPECT_EQ(Leu(sim, 40040), saidas == 2);
        // The option register for SNTP, IoT and the shared DNS, and once by the IoT reading.
        EXPECT_EQ(Leituras(sim, 40007), 4);
        FormAlteraOld->hide();
    }
}

TEST_F(Familias, Tavik242PassadaSeguinteDepoisDeUmaFalha) {
    auto& sim = Preparar(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0400"));
    sim.DefinirHolding(kUnidade, 40007, 0x8000);
    sim.DefinirHoldingBytes(kUnidade, 43101, Hex("0A00A8C0" "00FFFFFF" "0100A8C0" "0808080808"));
    // Every attempt of the first address read fails (the request layer tries six times).
    sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, 6, 3, 43101);
    FormAlteraOld->CheckBoxInverter->setChecked(false);
    Ler(sim, {}, 4);
    EXPECT_EQ(pausas_.ms, std::vector<int>{3000});
    EXPECT_EQ(FormAlteraOld->LeituraOk, 1);
    EXPECT_FALSE(FormAlteraOld->CheckBoxInverter->isChecked());   // firmware below 44
    EXPECT_EQ(FormAlteraOld->IpEthernetLido, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(FormAlteraOld->ComboBoxSNTP->currentIndex(), 1);
    // The MAC was read in the first pass: a done item is not read again.
    int macs = 0;
    for (const auto& q : De(sim, 4))
        macs += q.endereco == 39501 - 30001;
    EXPECT_EQ(macs, 1);
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    FormAlteraOld->hide();
}

TEST_F(Familias, Tavik242InterfaceDoisIgnoraSntp) {
    auto& sim = Preparar(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0200"));
    sim.DefinirHolding(kUnidade, 40007, 0x1000);
    Ler(sim, {}, 2);
    EXPECT_EQ(FormAlteraOld->ComboBoxSNTP->currentText(), QStringLiteral("Desabilitado"));
    EXPECT_FALSE(AbaVisivel(FormAlteraOld->TabSheetSNTP));
    EXPECT_FALSE(Leu(sim, 43101));
    FormAlteraOld->hide();
}

TEST_F(Familias, Tavik242ItemQueFalhaSempre) {
    auto& sim = Preparar(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0400"));
    sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, -1, 3, 43101);
    Ler(sim, {}, 4);
    // Four passes, a wait after each but the last.
    EXPECT_EQ(pausas_.ms, (std::vector<int>{3000, 3000, 3000}));
    EXPECT_GE(Leituras(sim, 43101), 4);
    EXPECT_EQ(FormAlteraOld->LeituraOk, 0);
    EXPECT_FALSE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty());
    FormAlteraOld->hide();
}

TEST_F(Familias, Tavik242FecharNaPausaParaAsPassadas) {
    auto& sim = Preparar(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0400"));
    sim.DefinirFalhaNoEndereco(Falha::MenosRegistros, 1, -1, 3, 43101);
    Abrir();
    InterfaceComunicacao = 4;
    sim.LimparRequisicoes();
    int requisicoes = -1;
    plataforma::ObservarPausas([&](int p) {
        if (p == 3000 && FormAlteraOld->isVisible()) {
            FormAlteraOld->close();
            requisicoes = sim.QuantidadeRequisicoes();
        }
    });
    FormAlteraOld->TimerIniciaLeiturasTimer();
    plataforma::ObservarPausas({});
    EXPECT_FALSE(FormAlteraOld->isVisible());
    // No further pass after the window closed during the wait between passes.
    EXPECT_GT(requisicoes, 0);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), requisicoes);
}

// ---- Write sequences ---------------------------------------------------------------------

class Sequencias : public Familias {
protected:
    // The window read for that device, then the press.
    Simulador& Preparado(int modelo, int versao, int firmware) {
        auto& sim = Preparar(modelo, versao, firmware);
        JanelaPrincipalTeste::DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 5.0f, 100, 0, 15);
        sim.DefinirHolding(kUnidade, 40020, 0x0200);                  // Wi-Fi, as the press keeps it
        sim.DefinirHoldingBytes(kUnidade, 40161, Hex("0000803F"));   // threshold 1.0
        return sim;
    }
    // The question a change of the IoT configuration asks where the device keeps a mass
    // memory (the window's cloud preset is such a change).
    static QString PerguntaMemoria() {
        return QStringLiteral("Atenção! Ao realizar esta alteração a memória de massa será apagada, deseja prosseguir?");
    }
    void Pressionar(Simulador& sim) {
        sim.LimparRequisicoes();
        pausas_.ms.clear();
        FormAlteraOld->BitBtnAlterarClick();
    }
    std::vector<int> Esperas() const {
        std::vector<int> e;
        for (int p : pausas_.ms)
            if (p == 3000)
                e.push_back(p);
        return e;
    }
    static int Escritas(const Simulador& sim, int registro) {
        int n = 0;
        for (const auto& q : De(sim, 16))
            n += q.endereco == H(registro);
        return n;
    }
    static int CoilsAplicar(const Simulador& sim) {
        int n = 0;
        for (const auto& q : De(sim, 5))
            n += q.endereco == 5;
        return n;
    }
};

TEST_F(Sequencias, Lumbra176TudoCertoUmaPassadaECoilDaSequencia) {
    auto& sim = Preparado(176, 255, 62);
    Ler(sim, {}, 0);
    ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    dialogos_.EsperarMensagem(plataforma::BotaoSim, PerguntaMemoria());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(Esperas().empty());
    EXPECT_EQ(CoilsAplicar(sim), 1);
    EXPECT_EQ(Escritas(sim, alteracao::RegistroRelogioParametros(176)), 1);
    EXPECT_EQ(FormAlteraOld->EtapasRecursos, std::vector<uint8_t>(14, 0xAA));
    // 40020 read before its write.
    EXPECT_TRUE(Leu(sim, 40020));
    EXPECT_EQ(Escritas(sim, 40020), 1);
}

TEST_F(Sequencias, Lumbra176RelogioFalhaUmaVez) {
    auto& sim = Preparado(176, 255, 62);
    Ler(sim, {}, 0);
    // The clock write fails in the first pass; the device answers again after the wait.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 16, alteracao::RegistroRelogioParametros(176));
    int naPausa = -1;
    plataforma::ObservarPausas([&](int p) {
        if (p == 3000) {
            sim.LimparFalha();
            naPausa = sim.Requisicoes().size();
        }
        pausas_.ms.push_back(p);
    });
    dialogos_.EsperarMensagem(plataforma::BotaoSim, PerguntaMemoria());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    plataforma::ObservarPausas({});
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Esperas(), std::vector<int>{3000});
    // The second pass runs only the clock: after the wait nothing but the clock is written
    // until the writes that follow the passes (40020).
    const auto reqs = sim.Requisicoes();
    ASSERT_GT(naPausa, 0);
    QList<int> depois;
    for (int i = naPausa; i < reqs.size(); ++i)
        if (reqs[i].funcao == 16)
            depois << 40001 + reqs[i].endereco;
    ASSERT_FALSE(depois.isEmpty());
    EXPECT_EQ(depois.first(), alteracao::RegistroRelogioParametros(176));
    EXPECT_EQ(depois.mid(1).count(40007), 0);
    EXPECT_EQ(FormAlteraOld->EtapasRecursos, std::vector<uint8_t>(14, 0xAA));
}

// A new address written to the Ethernet interface the connection runs on: the press goes on
// talking to the device where it reached it until the device applied the settings, then its
// connection follows it there. The device under its new address becomes current only once
// the register row has it; a press that fails after the address was written leaves the
// current device and the row as they were. Nothing reaches another registered device.
TEST_F(Sequencias, Lumbra176NovoEnderecoEthernetSoComOCadastro) {
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "falha depois do endereço" : "gravado");
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
        auto& sim = Preparado(176, 255, 62);
        // Its Ethernet interface is the one at 127.0.0.2.
        sim.DefinirHoldingBytes(kUnidade, 43101, Hex("0200007F" "00FFFFFF" "FE00007F"));
        // The same device once it moved to 127.0.0.6, and another registered device.
        auto& movido = Dispositivo(6, kUnidade, kSerie, 176, 255, 62);
        movido.DefinirInputBytes(kUnidade, 30001, Be32(kSerie));
        auto& outro = Dispositivo(70, kUnidade, 9999, 146);
        Cadastrar({9999, outro.Endereco(), 146});
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        Ler(sim, {recurso::kEthernet}, 0);
        ASSERT_EQ(FormAlteraOld->IpEthernetLido, sim.Endereco());
        ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
        const teste::AtualAntes antes;
        for (int i = 1; i <= 4; ++i)
            FormAlteraOld->Edit[size_t(i)]->setText(QString::number(i == 1 ? 127 : i == 4 ? 6 : 0));
        dialogos_.EsperarMensagem(plataforma::BotaoSim, PerguntaMemoria());
        if (falha) {
            // 40020 cannot be read after the network block was written.
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40020);
            dialogos_.EsperarMensagem(plataforma::BotaoOk);
        } else {
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
        }
        Pressionar(sim);
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        // The address reached the interface where the device was.
        EXPECT_EQ(sim.Holding(kUnidade, 43101), 0x0600);
        EXPECT_EQ(FormAlteraOld->EditIP->text(), QStringLiteral("127.0.0.6"));
        ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(Medidor());
        if (falha) {
            EXPECT_TRUE(antes.Igual());
            EXPECT_EQ(linha.IPClient, sim.Endereco());
            EXPECT_EQ(movido.Conexoes(), 0);
            EXPECT_EQ(CoilsAplicar(sim), 0);
        } else {
            // Applied where it was, then reached where it is.
            EXPECT_EQ(CoilsAplicar(sim), 1);
            EXPECT_GT(Conexoes(movido, 1), 0);
            // Nothing went to the old address after the device applied.
            const auto reqs = sim.Requisicoes();
            ASSERT_FALSE(reqs.isEmpty());
            EXPECT_EQ(reqs.last().funcao, 5);
            // The same device under its new address, with the ratios written (it has no KE).
            ::Dispositivo esperado = antes.Antes();
            esperado.IP = QStringLiteral("127.0.0.6");
            esperado.TP = 1;
            esperado.TC = 5;
            esperado.TI = 15;
            EXPECT_TRUE(antes.Tornou(esperado));
            EXPECT_EQ(linha.IPClient, QStringLiteral("127.0.0.6"));
        }
        EXPECT_EQ(outro.QuantidadeRequisicoes(), 0);
        FormAlteraOld->hide();
    }
}

TEST_F(Sequencias, Lumbra176SubGrupoAntesDo43LimpaInversao) {
    auto& sim = Preparado(176, 255, 42);
    sim.DefinirHolding(kUnidade, 40007, 0x8101);
    Ler(sim, {}, 0);
    FormAlteraOld->RadioButtonSubGrupo->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, PerguntaMemoria());
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(sim.Holding(kUnidade, 40007) & 0x8100, 0);
    // Below firmware 62 the press applies with its own coil 6.
    EXPECT_EQ(CoilsAplicar(sim), 1);
}

TEST_F(Sequencias, Tavik242EtapaQueSempreFalha) {
    auto& sim = Preparado(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0400"));
    Ler(sim, {}, 4);
    ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 16, 42001);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao configurar recursos do medidor"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Esperas(), (std::vector<int>{3000, 3000, 3000, 3000}));
    EXPECT_GE(Escritas(sim, 42001), 4);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_EQ(CoilsAplicar(sim), 0);
    EXPECT_TRUE(FormAlteraOld->isVisible());
    FormAlteraOld->hide();
}

TEST_F(Sequencias, Dc244RelogioFalha) {
    auto& sim = Preparado(244, 0, 30);
    Ler(sim, {}, 0);
    ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 16, alteracao::RegistroRelogioParametros(244));
    FormAlteraOld->EditDescr->setText(QStringLiteral("Nova descricao"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro ao configurar Data e Hora!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(CoilsAplicar(sim), 0);
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_TRUE(FormAlteraOld->isVisible());
    ASSERT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
    EXPECT_NE(cadastro::LerLinha(Medidor()).Descricao, QStringLiteral("Nova descricao"));
    FormAlteraOld->hide();
}

TEST_F(Sequencias, Ac243Registro40020LidoAntesDeGravado) {
    auto& sim = Preparado(243, 0, 30);
    sim.DefinirHolding(kUnidade, 40020, 0x0201);
    Ler(sim, {}, 1);
    FormAlteraOld->CheckBoxTLS->setChecked(false);
    FormAlteraOld->ComboBoxSelecaoBroker->setCurrentIndex(FormAlteraOld->ComboBoxSelecaoBroker->count() - 1);
    FormAlteraOld->cbHoraCheia->setChecked(true);
    const bool horaCheia = !FormAlteraOld->cbHoraCheia->isHidden();
    const int broker = FormAlteraOld->ComboBoxSelecaoBroker->currentIndex();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    int leitura = -1, escrita = -1;
    const auto reqs = sim.Requisicoes();
    for (int i = 0; i < reqs.size(); ++i) {
        if (reqs[i].endereco != H(40020))
            continue;
        if (reqs[i].funcao == 3 && leitura < 0)
            leitura = i;
        if (reqs[i].funcao == 16)
            escrita = i;
    }
    ASSERT_GE(leitura, 0);
    ASSERT_GT(escrita, leitura);
    const uint16_t esperado = uint16_t(0x0200 | 0x0400 | (std::clamp(broker, 0, 3) << 11) | 0x01 | (horaCheia ? 0x40 : 0));
    EXPECT_EQ(sim.Holding(kUnidade, 40020), esperado);
}

TEST_F(Sequencias, Tavik242LoraNaoGravaEnderecos) {
    auto& sim = Preparado(242, 0, 30);
    sim.DefinirParametro(kUnidade, 0x3A, Hex("0800"));
    Ler(sim, {}, 8);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Escritas(sim, 43101), 0);
}

TEST_F(Sequencias, DebounceForaDaFaixaNadaEnvia) {
    auto& sim = Preparado(243, 0, 30);
    sim.DefinirHolding(kUnidade, 40171, 50);
    Ler(sim, {6}, 0);
    ASSERT_TRUE(FormAlteraOld->DebounceLido);
    FormAlteraOld->EditDebounce->setText(QStringLiteral("70000"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Debounce inválido!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(De(sim, 16).isEmpty());
    FormAlteraOld->hide();
}

TEST_F(Sequencias, Ac243PerguntaAntesDeApagarAMemoria) {
    const QString pergunta = PerguntaMemoria();
    auto& sim = Preparado(243, 0, 30);
    sim.DefinirHolding(kUnidade, 40007, 0x2000);   // the IoT platform on
    sim.DefinirHolding(kUnidade, 42101, 15);
    Ler(sim, {recurso::kMemoriaMassa}, 1);
    ASSERT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    ASSERT_EQ(FormAlteraOld->IntervaloIotLido, 15);
    FormAlteraOld->CSpinEditInterv->setValue(20);

    // No: nothing reaches the device and the button stays usable.
    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_FALSE(dialogos_.Mostrados().isEmpty());
    const teste::DialogoMostrado& d = dialogos_.Mostrados().last();
    EXPECT_EQ(d.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(d.icone, plataforma::Icone::Aviso);
    EXPECT_EQ(d.botoes, plataforma::BotaoSim | plataforma::BotaoNao);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(FormAlteraOld->BitBtnAlterar->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(FormAlteraOld->isVisible());

    // Yes: the press goes on and the new interval is written.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo alterado!"));
    Pressionar(sim);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Escritas(sim, 42101), 1);
    EXPECT_EQ(sim.Holding(kUnidade, 42101), 20);
}

} // namespace
