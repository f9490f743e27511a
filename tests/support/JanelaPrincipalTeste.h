// Fixture of the main window's device-list tests: the data module, the main window and the
// windows its commands open, simulated devices on 127.0.0.x and register rows for them.
#pragma once

#include "app/Main.h"
#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/SelecioneDisp.h"
#include "devices/Alert.h"
#include "devices/Alterarip.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PortaRecusada.h"
#include "support/Simulador.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace teste {

// A register row as the tests write it: the fields they vary, with defaults for the rest.
struct LinhaMedidor {
    int nserie = 0;
    QString ip;
    int modelo = 1;
    int versao = 0;
    int firmware = 0;
    int endModbus = 1;
    QString descricao;
};

// Floats least significant byte first, as the program takes them when nothing is reordered.
inline QByteArray FloatsLsb(std::initializer_list<float> valores) {
    QByteArray b;
    for (float v : valores) {
        char c[4];
        std::memcpy(c, &v, 4);
        b.append(c, 4);
    }
    return b;
}

// The input-register reads (function 4) of a simulator's log, by first register.
inline QList<int> LeiturasInput(const Simulador& sim) {
    QList<int> r;
    for (const auto& q : sim.Requisicoes())
        if (q.funcao == 4)
            r << 30001 + q.endereco;
    return r;
}

class JanelaPrincipalTeste : public TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        FormMain = new TFormMain();
        // Tests call the one-shot firmware check themselves.
        FormMain->TimerAlertaVersaoFirmware->stop();
        FormSelecioneDisp = new TFormSelecioneDisp();
        FormPomekLer = new TFormPomekLer();
        FormAlert = new TFormAlert();
        FormAlterarIP = new TFormAlterarIP();
    }

    void TearDown() override {
        Conexao().ClientSocket->abort();
        delete FormAlterarIP;
        FormAlterarIP = nullptr;
        delete FormAlert;
        FormAlert = nullptr;
        delete FormPomekLer;
        FormPomekLer = nullptr;
        delete FormSelecioneDisp;
        FormSelecioneDisp = nullptr;
        delete FormMain;
        FormMain = nullptr;
        delete DataModule1;
        DataModule1 = nullptr;
        simuladores_.clear();
        TesteAmbiente::TearDown();
    }

    // A device at 127.0.0.<final> answering as `unidade` with serial number `serie`, identifying
    // itself (0x76) as model/sub-model/firmware. `observador` sees every request it gets.
    Simulador& Dispositivo(int final, uint8_t unidade, uint32_t serie, int modelo, int versao = 0, int firmware = 0,
                           std::function<void(const RequisicaoRegistrada&)> observador = {}) {
        auto sim = std::make_unique<Simulador>(QStringLiteral("127.0.0.%1").arg(final));
        if (observador)
            sim->AoReceber(std::move(observador));
        EXPECT_TRUE(sim->Iniciar());
        sim->AdicionarUnidade(unidade, serie);
        QByteArray identidade;
        identidade.append(char(modelo)).append(char(versao)).append(char(firmware));
        sim->DefinirIdentificacao(unidade, identidade);
        plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
        simuladores_.push_back(std::move(sim));
        return *simuladores_.back();
    }

    // A registered device on 127.0.0.2 (unit id `unidade`, serial `serie`) made the current,
    // connected device, as choosing its row leaves it.
    Simulador& SimuladoAtual(uint8_t unidade, int serie, int modelo, int versao, int firmware,
                                const QString& descricao = QStringLiteral("Painel"),
                                std::function<void(const RequisicaoRegistrada&)> observador = {}) {
        Simulador& sim = Dispositivo(2, unidade, uint32_t(serie), modelo, versao, firmware, std::move(observador));
        Cadastrar({serie, sim.Endereco(), modelo, versao, firmware, unidade, descricao});
        ::Dispositivo d = ::DispositivoAtual();
        d.Modelo = modelo;
        d.Versao = versao;
        d.Firmware = firmware;
        d.NSerie = serie;
        d.IP = sim.Endereco();
        d.Descricao = descricao;
        d.Endereco = d.EnderecoCadastro = unidade;
        TornarAtual(d);
        ConectarDispositivo();
        EXPECT_TRUE(SocketAtivo());
        return sim;
    }

    void Cadastrar(const LinhaMedidor& l) {
        cadastro::AlteracaoMedidor a;
        a.NSerie = l.nserie;
        a.IPClient = l.ip;
        a.Modelo = l.modelo;
        a.Versao = l.versao;
        a.Firmware = l.firmware;
        a.EndModbus = l.endModbus;
        a.Descricao = l.descricao;
        a.Status1 = 1;
        ASSERT_TRUE(cadastro::Incluir(nullptr, DataModule1->Tablemedidor, a, cadastro::CursorApos::LinhaGravada));
    }

    // The grid click on row `linha` (0-based).
    void Clicar(int linha) {
        ASSERT_TRUE(DataModule1->Tablemedidor->IrParaLinha(linha));
        FormMain->DBGridCadastroCellClick();
    }

    plataforma::TTabela* Medidor() { return DataModule1->Tablemedidor; }

    int CampoDaLinha(int nserie, const char* campo) {
        plataforma::TTabela* t = Medidor();
        EXPECT_TRUE(cadastro::LocalizarSerie(t, nserie));
        return t->FieldByName(QString::fromLatin1(campo)).AsInteger();
    }

    QString UltimoIP() { return cadastro::LerConf().value_or(cadastro::LinhaConf{}).UltimoIPSelecionado; }

    void DefinirUltimoIP(const QString& ip) {
        cadastro::AlteracaoConf a;
        a.UltimoIPSelecionado = ip;
        ASSERT_TRUE(cadastro::GravarConf(nullptr, a));
    }

    // The simulator counts a connection once its thread accepted it, a moment after ours.
    static int Conexoes(const Simulador& sim, int esperadas) {
        teste::EsperarAte([&sim, esperadas] { return sim.Conexoes() >= esperadas; });
        return sim.Conexoes();
    }

    // Holding registers from 4xxxx `registro`: TP and TC as floats (least significant byte
    // first on the wire), KE, connection type and TI as the device sends them.
    static void DefinirRelacoes(Simulador& sim, uint8_t unidade, int registro, float tp, float tc, int ke, int tl,
                                int ti) {
        QByteArray b(12, '\0');
        std::memcpy(b.data(), &tp, 4);
        std::memcpy(b.data() + 4, &tc, 4);
        b[8] = char(ke & 0xFF);
        b[9] = char(ke >> 8);
        b[10] = char(tl);
        b[11] = char(ti);
        sim.DefinirHoldingBytes(unidade, registro, b);
    }

    // A loopback port that refuses connections until the test ends.
    uint16_t PortaLivre(const QString& ip = QStringLiteral("127.0.0.1")) {
        portasRecusadas_.push_back(std::make_unique<PortaRecusada>(ip.toLatin1().constData()));
        return portasRecusadas_.back()->Porta();
    }

    std::vector<std::unique_ptr<Simulador>> simuladores_;
    std::vector<std::unique_ptr<PortaRecusada>> portasRecusadas_;
};

// Runs `acao` once the simulator has received `pedidos` requests, from the GUI thread while
// a download waits (a hook of support/Espera.h: it ends with the test or the simulator).
inline void QuandoChegarem(Simulador& sim, int pedidos, std::function<void()> acao) {
    Quando([&sim, pedidos] { return sim.QuantidadeRequisicoes() >= pedidos; }, std::move(acao), &sim);
}

// Runs `acao` on the GUI thread once the simulator has received a request `condicao` accepts.
inline void QuandoChegar(Simulador& sim, std::function<bool(const RequisicaoRegistrada&)> condicao,
                         std::function<void()> acao) {
    Quando(
        [&sim, condicao = std::move(condicao)] {
            const QList<RequisicaoRegistrada> recebidas = sim.Requisicoes();
            return std::any_of(recebidas.begin(), recebidas.end(), condicao);
        },
        std::move(acao), &sim);
}

} // namespace teste
