// A grid selection that does not finish, and a device selected again, over devices of the
// example maps each on a loopback address of its own. A selection that cannot load its device
// (no connection, no answer to its serial number at either look-up) leaves the device in use as
// it was, whole: its values, its panel, its grid row; one whose device answered that far loads
// that device from its row, whole. Either way "Ler", "Alterar" and the saved reading report
// show one row's device and talk to that device only. A click on the row of the device in use
// is no change of device.
#include "app/MapasServidosTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "motor/dravik.h"
#include "programming/alteraOld.h"
#include "reading/PomekLer.h"
#include "reports/ImpressaoConfiguracao.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/TimeoutsTeste.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace {

using teste::DispositivoDeMapa;
using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr const char* kDesconectado = "Dispositivo desconectado, verifique alimentação ou comunicação!";

// Rows 0, 1, 2: the 242 selected first, the 247 of the same map, and a 243 (a model that reads
// its own address, so a dropped line sends its selection the slower way).
const std::vector<DispositivoDeMapa> kDispositivos = {
    {"xelor-242.txt", 0, "24242"},
    {"xelor-242.txt", 1, "24747"},
    {"lumbra-ac.txt", 0, "24301"},
};

// What a row of the register says of its device.
struct Registrado {
    int linha = -1;
    int serie = 0;
    QString ip;
    QString descricao;
    int modelo = 0;
    int versao = 0;
};

// Which device is in use once the clicked row's selection has ended.
enum class Fica { Anterior, Clicado };

struct FalhaDaSelecao {
    const char* nome;
    int linha;                                    // the row clicked
    std::function<void(Simulador&)> preparar;     // the clicked device's fault
    const char* mensagem;                         // what the selection says as it ends
    Fica fica;
};

void PrintTo(const FalhaDaSelecao& f, std::ostream* saida) { *saida << f.nome; }

// The device answers until its first request of function `funcao` arrives, which is held; then
// `depois` decides what becomes of it and of what follows.
void Na(Simulador& sim, uint8_t funcao, std::function<void(Simulador&)> depois) {
    sim.DefinirFalha(Falha::Reter, 0, 1, funcao);
    teste::QuandoChegar(
        sim, [funcao](const RequisicaoRegistrada& r) { return r.funcao == funcao; },
        [&sim, depois] { depois(sim); });
}

class SelecaoQueFalha : public teste::MapasServidosTeste {
protected:
    // Each device served and added, then the 242 selected by a click on its row.
    void Preparar() {
        ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(kDispositivos));
        plataforma::TTabela* t = Medidor();
        t->First();
        for (int i = 0; i < t->RecordCount(); ++i, t->Next()) {
            const cadastro::LinhaMedidor l = cadastro::LerLinha(t);
            registrados_.push_back({i, l.NSerie, l.IPClient, l.Descricao, l.Modelo, l.Versao});
        }
        ASSERT_EQ(registrados_.size(), kDispositivos.size());
        ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
        ASSERT_TRUE(Pronta());
        ASSERT_EQ(NSerieAtual, 24242);
        dialogos_.Limpar();
    }

    // The selection has ended and the main window takes commands again.
    static bool Pronta() {
        return teste::EsperarAte([] { return ComandoImediato() && FormMain->BitBtnLer->isEnabled(); });
    }

    // The panel's fields and what they show.
    static QStringList Painel() {
        QStringList textos;
        for (QLineEdit* e : FormMain->GroupBoxParametros->findChildren<QLineEdit*>())
            textos << e->objectName() + QLatin1Char('=') + e->text();
        textos.sort();
        return textos;
    }

    Simulador& SimDe(const Registrado& r) { return *simuladores_[size_t(r.linha)]; }

    // The device in use is row `r`'s, whole: the current values, the panel, the grid's row and
    // the register's.
    void ConferirEmUso(const Registrado& r) {
        EXPECT_EQ(NSerieAtual, r.serie);
        EXPECT_EQ(IPAtual, r.ip);
        EXPECT_EQ(DescricaoAtual, r.descricao);
        EXPECT_EQ(ModeloAtual, r.modelo);
        EXPECT_EQ(VersaoAtual, r.versao);
        EXPECT_EQ(FormMain->EditSerie->text(), QString::asprintf("%.7d", r.serie));
        EXPECT_EQ(FormMain->EditEndereco->text(), r.ip);
        EXPECT_EQ(FormMain->EditDescricao->text(), r.descricao);
        EXPECT_EQ(Medidor()->RecNo() - 1, r.linha);
        EXPECT_EQ(FormMain->DBGridCadastro->currentIndex().row(), r.linha);
    }

    // "Ler": the reading window shows row `r`'s device; switched on, it polls that device and
    // no other; its saved report carries that device's header.
    void ConferirLeitura(const Registrado& r) {
        for (auto& sim : simuladores_)
            sim->LimparRequisicoes();
        Simulador& alvo = SimDe(r);
        const QString relatorio = Caminho(QStringLiteral("leitura.txt"));
        QStringList campos;
        dialogos_.EsperarModal([&](QDialog*) {
            campos << FormPomekLer->EditNSerie->text() << FormPomekLer->EditEnd->text()
                   << FormPomekLer->EditDescr->text() << FormPomekLer->EditModelo->text();
            const int antes = alvo.QuantidadeRequisicoes();
            LigarAte([&] { return alvo.QuantidadeRequisicoes() >= antes + 3; });
            dialogos_.EsperarArquivo(relatorio);
            Clicar(FormPomekLer->SpeedButtonSalvar);
            Clicar(FormPomekLer->SpeedButtonFechar);
            return int(QDialog::Rejected);
        });
        Clicar(FormMain->BitBtnLer);
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        const QString codigo = CodigoModeloImpressao(r.modelo, r.versao);
        EXPECT_EQ(L(campos), L({QString::asprintf("%.7d", r.serie), r.ip, r.descricao, codigo}));
        for (const auto& sim : simuladores_) {
            if (sim.get() != &alvo) {
                EXPECT_EQ(sim->QuantidadeRequisicoes(), 0) << qPrintable(sim->Endereco());
            }
        }
        EXPECT_GE(alvo.QuantidadeRequisicoes(), 3);
        const QString texto = Arquivo(relatorio);
        for (const QString& linha : {QStringLiteral("Código.....: ") + codigo,
                                     QStringLiteral("Série......: ") + QString::asprintf("%.7d", r.serie),
                                     QStringLiteral("Endereço IP: ") + r.ip,
                                     QStringLiteral("Descrição..: ") + r.descricao})
            EXPECT_TRUE(texto.contains(linha)) << qPrintable(linha) << "\n" << qPrintable(texto);
        dialogos_.Limpar();
    }

    // "Dispositivo > Alterar": the change window shows row `r`'s device and reads that device
    // and no other; left without a change.
    void ConferirAlteracao(const Registrado& r) {
        for (auto& sim : simuladores_)
            sim->LimparRequisicoes();
        QStringList campos;
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, FormAlteraOld);
            FormAlteraOld->TimerIniciaLeituras->stop();
            FormAlteraOld->TimerIniciaLeiturasTimer();
            campos << FormAlteraOld->EditNSerie->text() << FormAlteraOld->EditIP->text()
                   << FormAlteraOld->EditDescr->text();
            return int(QDialog::Rejected);
        });
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("outro medidor"));
        ASSERT_NO_FATAL_FAILURE(Acionar(FormMain->MenuDispAlterar));
        EXPECT_EQ(dialogos_.Pendentes(), 0) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        EXPECT_EQ(L(campos), L({QString::asprintf("%.7d", r.serie), r.ip, r.descricao}));
        for (const auto& sim : simuladores_) {
            if (sim.get() != &SimDe(r)) {
                EXPECT_EQ(sim->QuantidadeRequisicoes(), 0) << qPrintable(sim->Endereco());
            }
        }
        EXPECT_GT(SimDe(r).QuantidadeRequisicoes(), 0);
        dialogos_.Limpar();
    }

    std::vector<Registrado> registrados_;
};

class FalhaNaSelecao : public SelecaoQueFalha, public ::testing::WithParamInterface<FalhaDaSelecao> {};

TEST_P(FalhaNaSelecao, DeixaUmDispositivoInteiro) {
    const FalhaDaSelecao& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Preparar());
    const QStringList painelAntes = Painel();
    const bool memoriaAntes = FormMain->MenuMM->isEnabled();
    Simulador& clicado = *simuladores_[size_t(c.linha)];
    clicado.LimparRequisicoes();
    c.preparar(clicado);
    if (*c.mensagem)
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(c.linha));
    ASSERT_TRUE(Pronta());
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), *c.mensagem ? 1 : 0)
        << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    dialogos_.Limpar();
    // The faults end here: what follows is the operator's next commands.
    clicado.LimparFalha();
    teste::TimeoutsNominais();

    const Registrado& emUso = registrados_[size_t(c.fica == Fica::Anterior ? 0 : c.linha)];
    Fotografar(FormMain, QStringLiteral("_") + QLatin1String(c.nome));
    ConferirEmUso(emUso);
    if (c.fica == Fica::Anterior) {
        // The status bar still speaks of the device in use, which answered before.
        EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));
        EXPECT_EQ(Painel(), painelAntes);
        EXPECT_EQ(FormMain->MenuMM->isEnabled(), memoriaAntes);
    }
    ASSERT_NO_FATAL_FAILURE(ConferirLeitura(emUso));
    ASSERT_NO_FATAL_FAILURE(ConferirAlteracao(emUso));
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaNaSelecao,
    ::testing::Values(
        // Nothing listens at the clicked device's address.
        FalhaDaSelecao{"ConexaoRecusada", 1, [](Simulador& sim) { sim.Parar(); }, kDesconectado,
                       Fica::Anterior},
        // The clicked device says nothing: six attempts of its unit-id look-up.
        FalhaDaSelecao{"EnderecoSemResposta", 1,
                       [](Simulador& sim) {
                           sim.DefinirFalha(Falha::Silencio);
                           teste::TimeoutsCurtosSemResposta({&sim});
                       },
                       kDesconectado, Fica::Anterior},
        FalhaDaSelecao{"EnderecoRecusado", 1, [](Simulador& sim) { sim.DefinirFalha(Falha::Excecao, 2, -1, 0x71); },
                       kDesconectado, Fica::Anterior},
        // The line drops at the read of the device's own address, after the look-up, so the
        // selection connects again and asks again: that second look-up fails too.
        FalhaDaSelecao{"SegundaConsultaDoEndereco", 2,
                       [](Simulador& sim) {
                           Na(sim, 3, [](Simulador& s) {
                               s.DefinirFalha(Falha::Derrubar);
                               s.ReiniciarConexoes();
                           });
                       },
                       "Falha na Comunicação!", Fica::Anterior},
        // The device answers its serial number, then not its identification: it is loaded as
        // its row registers it.
        FalhaDaSelecao{"IdentificacaoRecusada", 1,
                       [](Simulador& sim) { sim.DefinirFalha(Falha::Excecao, 2, -1, 0x76); }, "", Fica::Clicado},
        // It answers its serial number and its identification, then nothing more.
        FalhaDaSelecao{"MudoDepoisDaIdentificacao", 1,
                       [](Simulador& sim) {
                           teste::TimeoutsCurtosSemResposta({&sim});
                           Na(sim, 0x76, [](Simulador& s) {
                               s.DefinirFalha(Falha::Silencio);
                               s.LiberarRetida();
                           });
                       },
                       "Não foi possível comunicar com o medidor!", Fica::Clicado}),
    [](const ::testing::TestParamInfo<FalhaDaSelecao>& info) { return std::string(info.param.nome); });

// The 247 clicked while the 242 is in use, and the 242's row clicked again while the 247's
// identification is held (its unit id already confirmed): the 247's selection gives way after
// that request and sends nothing more; the 242 ends in use, whole.
TEST_F(SelecaoQueFalha, VoltarAoDispositivoEmUsoSubstituiASelecaoQueEspera) {
    ASSERT_NO_FATAL_FAILURE(Preparar());
    const QStringList painelAntes = Painel();
    Simulador& outro = *simuladores_[1];
    outro.LimparRequisicoes();
    int recebidas = -1;
    Na(outro, 0x76, [&](Simulador& s) {
        ClicarNaGrade(0);
        recebidas = s.QuantidadeRequisicoes();
        s.LiberarRetida();
    });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    ASSERT_TRUE(Pronta());
    EXPECT_EQ(recebidas, 2);
    EXPECT_EQ(outro.QuantidadeRequisicoes(), recebidas);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    ConferirEmUso(registrados_[0]);
    EXPECT_EQ(Painel(), painelAntes);
}

// The motor module's window left open beside the main window, for the 148 in use. The 148's row
// clicked again: no change of device, so its "Read" and "Enviar" stay usable, and "Enviar"
// clicked while that selection's first request is held is carried out on the 148 once the
// selection is done. The 161's row: a change, they grey.
TEST_F(SelecaoQueFalha, OMesmoDispositivoDeNovoNaoEMudanca) {
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar({{"medidor-148.txt", 0, "0012345"}, {"analisador-161.txt", 0, "0022161"}}, true));
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Pronta());
    ASSERT_EQ(NSerieAtual, 12345);
    dialogos_.EsperarModal([](QDialog*) {
        FormPomekLer->SpeedButtonDravikClick();
        FormPomekLer->SpeedButtonFecharClick();
        return int(QDialog::Rejected);
    });
    Clicar(FormMain->BitBtnLer);
    ASSERT_TRUE(FormDravik->isVisible());
    const auto usaveis = [] { return FormDravik->ButtonRead->isEnabled() && FormDravik->ButtonEnviar->isEnabled(); };
    ASSERT_TRUE(usaveis());
    dialogos_.Limpar();

    const uint64_t selecoes = SelecoesDispositivo();
    Simulador& medidor = *simuladores_[0];
    medidor.LimparRequisicoes();
    medidor.DefinirFalha(Falha::Reter, 0, 1);
    int recebidasAoClicar = -1;
    teste::QuandoChegarem(medidor, 1, [&] {
        FormDravik->ComboBoxComando->setCurrentIndex(0);
        Clicar(FormDravik->ButtonEnviar);
        recebidasAoClicar = medidor.QuantidadeRequisicoes();
        medidor.LiberarRetida();
    });
    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(0));
    ASSERT_TRUE(Pronta());
    EXPECT_EQ(recebidasAoClicar, 1);
    EXPECT_TRUE(teste::EsperarAte([] { return !FormDravik->StaticTextResposta->text().isEmpty(); }));
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
    EXPECT_EQ(SelecoesDispositivo(), selecoes);
    EXPECT_TRUE(usaveis());
    // The command asked the 148 for the module's mode (input register 30207).
    bool modoLido = false;
    for (const RequisicaoRegistrada& r : medidor.Requisicoes())
        modoLido = modoLido || (r.funcao == 4 && r.endereco == 30207 - 30001);
    EXPECT_TRUE(modoLido);

    ASSERT_NO_FATAL_FAILURE(ClicarNaGrade(1));
    ASSERT_TRUE(Pronta());
    EXPECT_NE(SelecoesDispositivo(), selecoes);
    EXPECT_FALSE(FormDravik->ButtonRead->isEnabled());
    EXPECT_FALSE(FormDravik->ButtonEnviar->isEnabled());
    FormDravik->close();
}

} // namespace
