// The reading-loop driver on its own: hooks that record what the loop asks of the main
// window, a plain dialog as the loop's window, the register, and simulated devices on
// 127.0.0.x for the moves that connect.
#include "core/LacoLeitura.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "support/AmbienteTeste.h"
#include "support/DispositivoTeste.h"
#include "support/Espera.h"
#include "support/SelecaoRoteiro.h"
#include "support/Simulador.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace {

using leitura::Fim;
using leitura::JanelaPrincipal;
using leitura::Movimento;
using leitura::Repeticao;

class LacoLeitura : public teste::TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
        FormSelecioneDisp = new TFormSelecioneDisp();
        principal_.show();
        principal::Ganchos g;
        g.Janela = [this] { return &principal_; };
        g.Mostrar = [this] { principal_.show(); };
        g.CarregarDispositivo = [this] { chamadas_ << QStringLiteral("carregar"); };
        g.MostrarParametros = [this] { chamadas_ << QStringLiteral("mostrar"); };
        g.AdicionarPorEndereco = [this](int32_t endereco) { adicionados_ << endereco; };
        principal::Registrar(std::move(g));
    }

    void TearDown() override {
        principal::Limpar();
        Conexao().ClientSocket->abort();
        delete FormSelecioneDisp;
        FormSelecioneDisp = nullptr;
        delete DataModule1;
        DataModule1 = nullptr;
        simuladores_.clear();
        TesteAmbiente::TearDown();
    }

    // Model-1 devices at 127.0.0.2, .3 and .4, serial numbers 11, 22, 33, registered at unit
    // ids 5, 6 and 7.
    void TresDispositivos() {
        for (int i = 0; i < 3; ++i) {
            auto sim = std::make_unique<teste::Simulador>(QStringLiteral("127.0.0.%1").arg(2 + i));
            ASSERT_TRUE(sim->Iniciar());
            sim->AdicionarUnidade(1, uint32_t(11 * (i + 1)));
            plataforma::DefinirPortaModbus(sim->Endereco(), sim->Porta());
            Cadastrar(11 * (i + 1), sim->Endereco(), 5 + i);
            simuladores_.push_back(std::move(sim));
        }
    }

    void Cadastrar(int nserie, const QString& ip, int endModbus) {
        plataforma::TTabela* t = Medidor();
        ASSERT_TRUE(t->Append());
        t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(nserie);
        t->FieldByName(QStringLiteral("IPCLIENT")).DefinirString(ip);
        t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(1);
        t->FieldByName(QStringLiteral("EndModbus")).DefinirInteiro(endModbus);
        ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    }

    QString Ip(int i) const { return simuladores_[size_t(i)]->Endereco(); }
    int LinhaAtual() const { return Medidor()->RecNo() - 1; }

    // The loop's window once: `acao` looks at the state and returns the code it leaves.
    void Janela(std::function<int32_t()> acao) {
        dialogos_.EsperarModal([this, acao](QDialog* janela) {
            EXPECT_EQ(janela, &janela_);
            EstadoLeitura = acao();
            return int(QDialog::Rejected);
        });
    }
    void Janela(int32_t codigo) {
        Janela([codigo] { return codigo; });
    }

    // The selection dialog choosing row `linha`, or cancelling for -1.
    void Selecao(int linha) { teste::EsperarSelecao(dialogos_, linha); }

    leitura::Laco Basico(int32_t estado) {
        leitura::Laco laco;
        laco.estadoInicial = estado;
        laco.legenda = QStringLiteral("Teste - Selecione dispositivo");
        laco.janela = &janela_;
        return laco;
    }

    QWidget principal_;
    QDialog janela_;
    QStringList chamadas_;
    QList<int32_t> adicionados_;
    std::vector<std::unique_ptr<teste::Simulador>> simuladores_;
};

// ---- Moves by navigation code -----------------------------------------------------------------

TEST_F(LacoLeitura, CadaMovimentoPorCodigo) {
    TresDispositivos();
    for (int id : {3, 5, 10, 15, 20})
        stDisp[id].Usado = 1;
    struct Caso {
        Movimento movimento;
        int32_t codigo;
        int linha;          // the register's cursor afterwards
        int32_t endereco;   // EnderecoAtual
        int32_t cadastro;   // EnderecoCadastro
        int dispositivo;    // the device IPAtual is the address of; -1: not changed, nothing loaded
        int32_t nserie;     // NSerieAtual
    };
    // From the middle row (serial number 22), unit id 10.
    const Caso casos[] = {
        {Movimento::Nenhum, kLeituraPrimeiro, 1, 10, 99, -1, 22},
        {Movimento::Nenhum, kLeituraAnterior, 1, 10, 99, -1, 22},
        {Movimento::Nenhum, kLeituraProximo, 1, 10, 99, -1, 22},
        {Movimento::Nenhum, kLeituraUltimo, 1, 10, 99, -1, 22},
        {Movimento::LinhasCadastro, kLeituraPrimeiro, 0, 5, 5, 0, 11},
        {Movimento::LinhasCadastro, kLeituraAnterior, 0, 5, 5, 0, 11},
        {Movimento::LinhasCadastro, kLeituraProximo, 2, 7, 7, 2, 33},
        {Movimento::LinhasCadastro, kLeituraUltimo, 2, 7, 7, 2, 33},
        {Movimento::LinhasCadastro, kLeituraIniciando, 1, 10, 99, -1, 22},
        {Movimento::LinhaAtualNoProximo, kLeituraPrimeiro, 1, 10, 99, -1, 22},
        {Movimento::LinhaAtualNoProximo, kLeituraAnterior, 1, 10, 99, -1, 22},
        {Movimento::LinhaAtualNoProximo, kLeituraProximo, 1, 1, 1, 1, 22},
        {Movimento::LinhaAtualNoProximo, kLeituraUltimo, 1, 10, 99, -1, 22},
        {Movimento::RegistrosUsados, kLeituraPrimeiro, 1, 3, 99, -1, 22},
        {Movimento::RegistrosUsados, kLeituraAnterior, 1, 5, 99, -1, 22},
        {Movimento::RegistrosUsados, kLeituraProximo, 1, 15, 99, -1, 22},
        {Movimento::RegistrosUsados, kLeituraUltimo, 1, 20, 99, -1, 22},
        {Movimento::RegistrosUsados, kLeituraEmLaco, 1, 10, 99, -1, 22},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "movimento " << int(c.movimento) << ", código " << c.codigo);
        Conexao().ClientSocket->abort();
        ASSERT_TRUE(Medidor()->IrParaLinha(1));
        teste::Atual()->Endereco = 10;
        teste::Atual()->EnderecoCadastro = 99;
        teste::Atual()->IP = QStringLiteral("antes");
        teste::Atual()->NSerie = 22;
        chamadas_.clear();
        Janela([&] {
            EXPECT_EQ(LinhaAtual(), c.linha);
            EXPECT_EQ(EnderecoAtual, c.endereco);
            EXPECT_EQ(EnderecoCadastro, c.cadastro);
            EXPECT_EQ(IPAtual, c.dispositivo < 0 ? QStringLiteral("antes") : Ip(c.dispositivo));
            EXPECT_EQ(NSerieAtual, c.nserie);
            if (c.dispositivo < 0) {
                EXPECT_TRUE(chamadas_.isEmpty());
            } else {
                // Connected, loaded, kept as the last address and shown.
                EXPECT_TRUE(ConectadoA(Ip(c.dispositivo)));
                EXPECT_EQ(chamadas_, QStringList({"carregar", "mostrar"}));
                EXPECT_EQ(UltimoIPSelecionado().value_or(QString()), Ip(c.dispositivo));
            }
            return kLeituraSair;
        });
        leitura::Laco laco = Basico(c.codigo);
        laco.movimento = c.movimento;
        EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
}

// A row whose serial number is a text is passed over with one message naming the row and
// the field; nothing is taken from it, and with no readable row beyond it the device stays.
TEST_F(LacoLeitura, LinhaIlegivelEPuladaComAvisoENadaETomadoDela) {
    TresDispositivos();
    const auto Estragar = [](int nserie) {
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE medidor SET NSerie = 'abc' WHERE NSerie = ?")));
        q.addBindValue(nserie);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(Medidor()->Refresh());
    };
    Estragar(22);
    const QString aviso = QStringLiteral("A linha 2 do cadastro não pode ser lida: valor inválido no campo \"NSerie\" = \"abc\"");
    struct Caso {
        int32_t codigo;
        int de;          // row (and device) the move starts from
        int para;        // row and device afterwards
    };
    for (const Caso& c : {Caso{kLeituraProximo, 0, 2}, Caso{kLeituraAnterior, 2, 0}}) {
        SCOPED_TRACE(c.codigo);
        Conexao().ClientSocket->abort();
        ASSERT_TRUE(Medidor()->IrParaLinha(c.de));
        teste::Atual()->IP = Ip(c.de);
        teste::Atual()->NSerie = 11 * (c.de + 1);
        chamadas_.clear();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
        Janela([&] {
            EXPECT_EQ(LinhaAtual(), c.para);
            EXPECT_EQ(IPAtual, Ip(c.para));
            EXPECT_EQ(NSerieAtual, 11 * (c.para + 1));
            EXPECT_EQ(EnderecoAtual, 5 + c.para);
            EXPECT_EQ(chamadas_, QStringList({"carregar", "mostrar"}));
            return kLeituraSair;
        });
        leitura::Laco laco = Basico(c.codigo);
        laco.movimento = Movimento::LinhasCadastro;
        EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }

    // Nothing readable after the first row: the move ends where it started, nothing loaded,
    // one message for the run of bad rows.
    Estragar(33);
    ASSERT_TRUE(Medidor()->IrParaLinha(0));
    teste::Atual()->IP = Ip(0);
    teste::Atual()->NSerie = 11;
    teste::Atual()->Endereco = 5;
    chamadas_.clear();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
    Janela([&] {
        EXPECT_EQ(LinhaAtual(), 0);
        EXPECT_EQ(IPAtual, Ip(0));
        EXPECT_EQ(NSerieAtual, 11);
        EXPECT_EQ(EnderecoAtual, 5);
        EXPECT_TRUE(chamadas_.isEmpty());
        return kLeituraSair;
    });
    leitura::Laco laco = Basico(kLeituraProximo);
    laco.movimento = Movimento::LinhasCadastro;
    EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The current row itself unreadable under "next from the current row": nothing taken.
    ASSERT_TRUE(Medidor()->IrParaLinha(1));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, aviso);
    Janela([&] {
        EXPECT_EQ(IPAtual, Ip(0));
        EXPECT_EQ(EnderecoAtual, 5);
        EXPECT_TRUE(chamadas_.isEmpty());
        return kLeituraSair;
    });
    laco = Basico(kLeituraProximo);
    laco.movimento = Movimento::LinhaAtualNoProximo;
    EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(LacoLeitura, MovimentoComCadastroVazioAvisaETermina) {
    for (Movimento m : {Movimento::LinhasCadastro, Movimento::LinhaAtualNoProximo}) {
        SCOPED_TRACE(int(m));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum medidor cadastrado no sistema!"));
        leitura::Laco laco = Basico(kLeituraProximo);
        laco.movimento = m;
        EXPECT_EQ(leitura::Executar(laco), Fim::SemMedidor);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
}

TEST_F(LacoLeitura, ReconectarSoQuandoALinhaNaoEOAtualConectado) {
    TresDispositivos();
    ASSERT_TRUE(Medidor()->IrParaLinha(0));
    teste::Atual()->NSerie = 11;
    teste::Atual()->Modelo = 1;
    teste::Atual()->IP = Ip(0);
    struct Caso {
        const char* nome;
        bool conectado;
        int32_t modelo;
        bool carrega;
    };
    for (const Caso& c : {Caso{"conectado ao dispositivo da linha", true, 1, false},
                          Caso{"socket fechado", false, 1, true}, Caso{"outro modelo", true, 2, true}}) {
        SCOPED_TRACE(c.nome);
        Conexao().ClientSocket->abort();
        if (c.conectado) {
            ConectarDispositivo();
            ASSERT_TRUE(SocketAtivo());
        }
        teste::Atual()->Modelo = c.modelo;
        chamadas_.clear();
        Janela([&] {
            EXPECT_EQ(chamadas_, c.carrega ? QStringList({"carregar", "mostrar"}) : QStringList());
            EXPECT_TRUE(ConectadoA(Ip(0)));
            return kLeituraSair;
        });
        leitura::Laco laco = Basico(kLeituraIniciando);
        laco.reconectar = true;
        EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
    }
}

// ---- Before the loop ----------------------------------------------------------------------------

TEST_F(LacoLeitura, VerificacaoDoCadastroVazio) {
    struct Caso {
        leitura::Cadastro cadastro;
        const char* aviso;   // nullptr: none
    };
    const Caso casos[] = {
        {leitura::Cadastro::Silencioso, nullptr},
        {leitura::Cadastro::Avisar, "Nenhum dispositivo foi cadastrado!"},
        {leitura::Cadastro::AvisarMedidor, "Nenhum medidor cadastrado no sistema!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.cadastro));
        dialogos_.Limpar();
        if (c.aviso)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.aviso));
        EstadoLeitura = kLeituraPausada;
        const Dispositivo antes = DispositivoAtual();
        leitura::Laco laco = Basico(kLeituraSelecionar);
        laco.cadastro = c.cadastro;
        // Nothing else is shown, the code and the current device stay.
        EXPECT_EQ(leitura::Executar(laco), Fim::CadastroVazio);
        EXPECT_EQ(EstadoLeitura, kLeituraPausada);
        EXPECT_EQ(DispositivoAtual(), antes);
        EXPECT_EQ(dialogos_.Mostrados().size(), c.aviso ? 1 : 0);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }

    // Unchecked, the loop runs on an empty register too.
    Janela(kLeituraSair);
    EXPECT_EQ(leitura::Executar(Basico(kLeituraIniciando)), Fim::Sair);
}

// ---- Window loops -------------------------------------------------------------------------------

TEST_F(LacoLeitura, SelecaoCanceladaEDispositivoAdicionado) {
    TresDispositivos();
    // Cancelled: the current device as it was, no window.
    const Dispositivo antes = DispositivoAtual();
    Selecao(-1);
    EXPECT_EQ(leitura::Executar(Basico(kLeituraSelecionar)), Fim::Cancelado);
    EXPECT_EQ(DispositivoAtual(), antes);
    EXPECT_EQ(FormSelecioneDisp->windowTitle(), QStringLiteral("Teste - Selecione dispositivo"));
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The window asks for a device to be registered.
    const auto PedirAdicao = [] {
        EnderecoAdicionar = 17;
        return kLeituraAdicionar;
    };
    Selecao(0);
    Janela(PedirAdicao);
    leitura::Laco laco = Basico(kLeituraSelecionar);
    laco.adicionar = true;
    EXPECT_EQ(leitura::Executar(laco), Fim::Adicionado);
    EXPECT_EQ(adicionados_, QList<int32_t>({17}));

    // A loop that does not add shows the window again instead.
    adicionados_.clear();
    Selecao(0);
    Janela(PedirAdicao);
    Janela(kLeituraSair);
    EXPECT_EQ(leitura::Executar(Basico(kLeituraSelecionar)), Fim::Sair);
    EXPECT_TRUE(adicionados_.isEmpty());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

TEST_F(LacoLeitura, SemJanelaOuJanelaIndisponivel) {
    TresDispositivos();
    // No window: the loop ends (after hiding the main window when it hides it).
    leitura::Laco semJanela = Basico(kLeituraIniciando);
    semJanela.janela = nullptr;
    semJanela.principal = JanelaPrincipal::Ocultar;
    EXPECT_EQ(leitura::Executar(semJanela), Fim::SemJanela);
    EXPECT_FALSE(principal_.isVisible());
    principal_.show();

    // A device without the window: the selection again while the code asks for it...
    bool disponivel = false;
    leitura::Laco laco = Basico(kLeituraSelecionar);
    laco.disponivel = [&] { return disponivel; };
    Selecao(0);
    Selecao(-1);
    EXPECT_EQ(leitura::Executar(laco), Fim::Cancelado);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // ...and the end under any other code.
    laco.estadoInicial = kLeituraProximo;
    EXPECT_EQ(leitura::Executar(laco), Fim::SemJanela);

    disponivel = true;
    Janela(kLeituraSair);
    EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

// A loop asked to show its window while that window's earlier show is still on the stack
// (closed, its own loop not yet returned) shows nothing and ends, rather than asking again
// for ever; the main window comes back. A command asked in there waits for the event loop.
TEST_F(LacoLeitura, JanelaAindaNaPilhaEncerraOLacoSemRepetir) {
    TresDispositivos();
    Fim interno = Fim::Parado;
    bool comandoRodou = false;
    bool rodouDentro = false;
    dialogos_.EsperarModal([&](QDialog* janela) {
        janela->hide();
        leitura::Laco laco = Basico(kLeituraIniciando);
        laco.legenda.clear();
        laco.principal = JanelaPrincipal::Ocultar;
        interno = leitura::Executar(laco);
        EXPECT_TRUE(principal_.isVisible());
        ExecutarComando([&] { comandoRodou = true; });
        rodouDentro = comandoRodou;
        EstadoLeitura = kLeituraSair;
        return int(QDialog::Rejected);
    });
    leitura::Laco externo = Basico(kLeituraIniciando);
    externo.legenda.clear();
    EXPECT_EQ(leitura::Executar(externo), Fim::Sair);
    EXPECT_EQ(interno, Fim::SemJanela);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_FALSE(rodouDentro);
    EXPECT_TRUE(teste::EsperarAte([&] { return comandoRodou; }));
}

TEST_F(LacoLeitura, JanelaPrincipalDuranteEDepoisDaJanela) {
    struct Caso {
        JanelaPrincipal principal;
        bool chamavel;   // shown by `mostrar` instead of `janela`
        bool durante;
        bool depois;
    };
    const Caso casos[] = {
        {JanelaPrincipal::Manter, false, true, true},
        {JanelaPrincipal::Ocultar, false, false, false},
        {JanelaPrincipal::OcultarAteFechar, false, false, true},
        {JanelaPrincipal::OcultarAteFechar, true, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.principal) << (c.chamavel ? ", chamável" : ""));
        principal_.show();
        bool visivel = !c.durante;
        const auto Olhar = [&] {
            visivel = principal_.isVisible();
            return kLeituraSair;
        };
        leitura::Laco laco = Basico(kLeituraIniciando);
        laco.principal = c.principal;
        if (c.chamavel) {
            laco.janela = nullptr;
            laco.mostrar = [&] { EstadoLeitura = Olhar(); };
        } else {
            Janela(Olhar);
        }
        EXPECT_EQ(leitura::Executar(laco), Fim::Sair);
        EXPECT_EQ(visivel, c.durante);
        EXPECT_EQ(principal_.isVisible(), c.depois);
        EXPECT_EQ(dialogos_.Pendentes(), 0);
    }
}

TEST_F(LacoLeitura, OutroDispositivoPerguntaAteNaoOuOFimDoCadastro) {
    TresDispositivos();
    const QString pergunta = QStringLiteral("Deseja ler outro medidor?");
    leitura::Laco laco = Basico(kLeituraSelecionar);
    laco.repeticao = Repeticao::OutroDispositivo;
    laco.pergunta = pergunta;
    laco.liberarCursor = true;

    // Yes brings the selection back whatever code the window left; No ends.
    Selecao(0);
    Janela(kLeituraSair);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, pergunta);
    Selecao(1);
    Janela(kLeituraProximo);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    dialogos_.CursorEspera(true);
    EXPECT_EQ(leitura::Executar(laco), Fim::NaoOutro);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_EQ(NSerieAtual, 22);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Selecionar outro medidor"));
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // The cursor at the register's end: no question.
    dialogos_.EsperarModal([](QDialog*) {
        Medidor()->Last();
        FormSelecioneDisp->BitBtnSelecionarClick();
        return int(QDialog::Rejected);
    });
    Janela(kLeituraSair);
    EXPECT_EQ(leitura::Executar(laco), Fim::FimDoCadastro);
    EXPECT_EQ(dialogos_.Pendentes(), 0);

    // Without a window the question still comes.
    laco.janela = nullptr;
    Selecao(0);
    dialogos_.EsperarMensagem(plataforma::BotaoNao, pergunta);
    EXPECT_EQ(leitura::Executar(laco), Fim::NaoOutro);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

// ---- Step loops ---------------------------------------------------------------------------------

TEST_F(LacoLeitura, CicloPeloCadastroVoltaAoPrimeiro) {
    TresDispositivos();
    ASSERT_TRUE(Medidor()->IrParaLinha(1));
    teste::Atual()->NSerie = 22;
    teste::Atual()->Endereco = 6;
    const QString ipAntes = IPAtual;
    struct Caso {
        int maximo;
        std::vector<int> indices;
        int recomecos;
    };
    const Caso casos[] = {{2, {0, 1, 0, 1, 0}, 2}, {std::numeric_limits<int>::max(), {0, 1, 2, 0}, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maximo);
        principal_.show();
        EstadoLeitura = kLeituraPausada;
        std::vector<int> indices;
        int recomecos = 0;
        leitura::Laco laco;
        laco.repeticao = Repeticao::EnquantoPasso;
        laco.movimento = Movimento::CicloCadastro;
        laco.janela = &janela_;
        laco.principal = JanelaPrincipal::OcultarAteFechar;
        laco.estadoInicial = kLeituraEmLaco;
        laco.maximo = c.maximo;
        laco.aoRecomecar = [&] { ++recomecos; };
        laco.passo = [&](const leitura::Vez& vez) {
            indices.push_back(vez.indice);
            // The row of the device, its address, a connection to it; the current device stays.
            EXPECT_EQ(vez.ip, Ip(vez.indice));
            EXPECT_EQ(DispositivoEmConversa().IP, Ip(vez.indice));
            EXPECT_EQ(DispositivoEmConversa().NSerie, cadastro::LerLinha(Medidor()).NSerie);
            EXPECT_EQ(IPAtual, ipAntes);
            EXPECT_EQ(LinhaAtual(), vez.indice);
            EXPECT_TRUE(ConectadoA(Ip(vez.indice)));
            EXPECT_EQ(NSerieAtual, 22);
            EXPECT_EQ(EnderecoAtual, 6);
            // The window shown without waiting, the main window hidden meanwhile.
            EXPECT_EQ(EstadoLeitura, kLeituraEmLaco);
            EXPECT_TRUE(janela_.isVisible());
            EXPECT_FALSE(principal_.isVisible());
            return indices.size() < c.indices.size();
        };
        EXPECT_EQ(leitura::Executar(laco), Fim::Parado);
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(recomecos, c.recomecos);
        janela_.done(QDialog::Rejected);
        EXPECT_TRUE(principal_.isVisible());
    }
}

TEST_F(LacoLeitura, PassosSemCicloSelecaoEDisponibilidade) {
    TresDispositivos();
    EstadoLeitura = kLeituraPausada;
    leitura::Laco laco;
    laco.repeticao = Repeticao::EnquantoPasso;
    laco.legenda = QStringLiteral("Testar - Selecione dispositivo");
    laco.janela = &janela_;
    laco.estadoInicial = kLeituraEmLaco;
    int passos = 0;
    laco.passo = [&](const leitura::Vez& vez) {
        EXPECT_EQ(vez.indice, 0);
        EXPECT_EQ(IPAtual, Ip(2));
        return ++passos < 3;
    };

    // Cancelled: no window, no step, the code as it was (a paused test stays paused).
    Selecao(-1);
    EXPECT_EQ(leitura::Executar(laco), Fim::Cancelado);
    EXPECT_EQ(EstadoLeitura, kLeituraPausada);
    EXPECT_FALSE(janela_.isVisible());

    // A window that is not there: nothing more.
    laco.disponivel = [] { return false; };
    Selecao(2);
    EXPECT_EQ(leitura::Executar(laco), Fim::SemJanela);
    EXPECT_EQ(passos, 0);

    // The steps run for the chosen device until one returns false.
    laco.disponivel = {};
    Selecao(2);
    EXPECT_EQ(leitura::Executar(laco), Fim::Parado);
    EXPECT_EQ(passos, 3);
    EXPECT_TRUE(janela_.isVisible());
    EXPECT_TRUE(principal_.isVisible());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
}

} // namespace
