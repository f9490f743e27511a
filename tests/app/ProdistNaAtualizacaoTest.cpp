// The PRODIST window and the TRP minima and maxima window driven against the example maps of
// tools/mapas/, with the reply of the window's own status read held by the test while the
// operator clicks: every command that talks to the device runs once that read has returned,
// never inside its wait, and shows what the map holds. A download reads the week status
// itself: when that read fails it stops with its message and reads nothing more.
#include "app/MapasExemploTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/Requisicoes.h"
#include "minmax/Minimosmaximostrp.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/GraficosProdist.h"
#include "prodist/LeituraProdist.h"
#include "prodist/PaginaProdist.h"
#include "prodist/RelatorioProdist.h"
#include "support/Espera.h"
#include "support/JanelaPrincipalTeste.h"
#include "support/Simulador.h"

#include <QRadioButton>

#include <memory>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr int kContagemFinalizada = 30608;   // the first read of a PRODIST status tick
constexpr int kStatusSemanas = 33915;        // the week status block of the week models
constexpr int kContagemTrp = 30608;          // the first count the TRP minima and maxima read

bool Leitura4(const RequisicaoRegistrada& r, int registro) { return r.funcao == 4 && r.endereco == registro - 30001; }

class ProdistNaAtualizacao : public teste::MapaExemploTeste {
protected:
    void TearDown() override {
        MapaExemploTeste::TearDown();
        sim_.reset();
    }

    // Device `indice` of tools/mapas/<mapa> served in this process (so that the test can hold
    // its replies), the program started against it and the device added by its serial number.
    void Servir(const QString& mapa, int indice, const QString& serie) {
        QFile f(teste::ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") + mapa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(mapa);
        QString erro;
        const QStringList dispositivos = teste::DispositivoSimulado::DividirDispositivos(QString::fromUtf8(f.readAll()), &erro);
        ASSERT_GT(dispositivos.size(), indice) << qPrintable(erro);
        sim_ = std::make_unique<Simulador>();
        ASSERT_TRUE(sim_->Dispositivo().CarregarMapa(dispositivos[indice], &erro)) << qPrintable(erro);
        ASSERT_TRUE(sim_->Iniciar());
        ASSERT_NO_FATAL_FAILURE(IniciarPrograma(sim_->Porta(), true));
        ASSERT_NO_FATAL_FAILURE(Adicionar(serie, sim_->Endereco()));
    }

    // `clique` lands while the reply of `registro`'s read, made by `leitura`, is held: nothing
    // it asks for may go out meanwhile. Then the reply comes, and the window's own event loop
    // runs what was asked (until `feito`).
    void DuranteALeitura(int registro, const std::function<void()>& leitura, const std::function<void()>& clique,
                         const std::function<bool()>& feito) {
        sim_->LimparRequisicoes();
        sim_->DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, registro);
        bool clicado = false;
        int enviadosNaEspera = -1;
        teste::QuandoChegar(
            *sim_, [registro](const RequisicaoRegistrada& r) { return Leitura4(r, registro); },
            [&] {
                const int antes = sim_->QuantidadeRequisicoes();
                clique();
                clicado = true;
                QCoreApplication::processEvents();
                enviadosNaEspera = sim_->QuantidadeRequisicoes() - antes;
                sim_->LiberarRetida();
            });
        leitura();
        ASSERT_TRUE(clicado);
        EXPECT_EQ(enviadosNaEspera, 0);
        EXPECT_TRUE(teste::EsperarAte(feito, 20000));
        sim_->LimparFalha();
    }

    std::unique_ptr<Simulador> sim_;
};

// The analyser's finished week and week in progress downloaded, its TRP chart, histograms and
// report, each button clicked while the status tick waits for the device.
TEST_F(ProdistNaAtualizacao, BotoesEsperamALeituraDeStatus) {
    ASSERT_NO_FATAL_FAILURE(Servir(QStringLiteral("analisador-161.txt"), 0, QStringLiteral("22161")));
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        TFormLeituraProdist* j = FormLeituraProdist;
        const auto Tique = [j] { j->TimerProdistTimer(); };
        Tique();
        ASSERT_TRUE(j->ButtonTRP_Leituras->isEnabled());

        // The downloads: the map's readings, no message but their end.
        struct Baixa {
            QPushButton* botao;
            int linhas;
            QStringList ultima;
        };
        const Baixa baixas[] = {
            {j->ButtonTRP_Leituras, 1008, {"1008", "219,300 V", "219,800 V", "219,600 V"}},
            {j->ButtonTRP_Andamento, 3, {"3", "221,200 V", "221,000 V", "220,700 V"}},
        };
        for (const Baixa& b : baixas) {
            SCOPED_TRACE(b.botao->text().toStdString());
            dialogos_.Limpar();
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
            DuranteALeitura(kContagemFinalizada, Tique, [&] { b.botao->click(); },
                            [&] { return dialogos_.Pendentes() == 0 && !j->Ocupado(); });
            EXPECT_EQ(dialogos_.TextosMensagens(), QStringList{QStringLiteral("Leitura concluída")});
            EXPECT_EQ(j->StringGridTRP->RowCount(), b.linhas + 1);
            EXPECT_EQ(L(Linha(j->StringGridTRP, b.linhas)), L(b.ultima));
            EXPECT_EQ(L(Linha(j->StringGridTRP, 1)), L({"1", "219,800 V", "220,300 V", "220,100 V"}));
        }

        // The charts and the report: the map's nominal voltage (220 V) and limits (adequate 202
        // to 231 V, precarious 191 to 233 V).
        const auto AbrirDuranteALeitura = [&](QPushButton* botao, QDialog* janela, const std::function<void()>& dentro) {
            SCOPED_TRACE(botao->text().toStdString());
            dialogos_.Limpar();
            bool aberta = false;
            dialogos_.EsperarModal([&](QDialog* mostrada) {
                EXPECT_EQ(mostrada, janela);
                aberta = true;
                dentro();
                return int(QDialog::Rejected);
            });
            DuranteALeitura(kContagemFinalizada, Tique, [botao] { botao->click(); }, [&] { return aberta; });
            EXPECT_TRUE(dialogos_.TextosMensagens().isEmpty()) << qPrintable(dialogos_.TextosMensagens().join(u'|'));
        };
        for (int vez = 0; vez < 2; ++vez) {
            AbrirDuranteALeitura(j->ButtonGerarGraficoTRP, FormGraficoTRP, [] {
                const TChartTRP* g = FormGraficoTRP->ChartTRP;
                // Every reading lies between the precarious limits: the axis runs from each
                // limit a sixtieth of the nominal voltage further out.
                EXPECT_NEAR(g->EixoMinimo, 191.0 - 220.0 / 60.0, 1e-3);
                EXPECT_NEAR(g->EixoMaximo, 233.0 + 220.0 / 60.0, 1e-3);
                const double faixas[] = {233, 231, 202, 191};
                for (int f = 0; f < 4; ++f) {
                    ASSERT_FALSE(g->Faixas[f + 1].pontos.empty()) << f;
                    EXPECT_NEAR(g->Faixas[f + 1].pontos.front().y, faixas[f], 1e-3) << f;
                }
                EXPECT_EQ(g->Fases[0].pontos.size(), 3u);
            });
            AbrirDuranteALeitura(j->ButtonGerarHistograma, FormGraficoHistograma, [] {
                const TChartHistograma* g = FormGraficoHistograma->ChartHistogramaFA;
                QStringList barras;
                for (const PontoGrafico& p : g->Barras.pontos)
                    if (p.y > 0)
                        barras << p.rotulo + QLatin1Char('=') + QString::number(p.y);
                EXPECT_EQ(L(barras), L({"0,99 - 1,00=1", "1,00 - 1,01=2"}));
                // The bands stand at the limits taken per unit of 220 V.
                for (const SerieProdist& f : g->Faixas)
                    EXPECT_FALSE(f.pontos.empty());
            });
            AbrirDuranteALeitura(j->BitBtnGerarRelatorio, FormRelatorioProdist, [] {
                const PaginaProdist& p = FormRelatorioProdist->QuickRep1();
                QStringList textos;
                for (const char* nome : {"QRLabelTensaoNominal", "QRLabelAdequadaInferior", "QRLabelAdequadaSuperior",
                                         "QRLabelPrecariaInferior", "QRLabelPrecariaSuperior", "QRLabelTotalLeituras"})
                    textos << p.TextoDe(QLatin1String(nome));
                EXPECT_EQ(L(textos), L({"Tensão Nominal: 220,00 V", "Inferior: 202,00 V", "Superior: 231,00 V",
                                        "Inferior: 191,00 V", "Superior: 233,00 V", "Quantidade de Leituras: 3"}));
            });
        }

        // The export, and "Apagar Memória" answered No: their dialogs after the read too.
        const QString arquivo = Caminho(QStringLiteral("prodist.txt"));
        dialogos_.Limpar();
        dialogos_.EsperarArquivo(arquivo);
        DuranteALeitura(kContagemFinalizada, Tique, [j] { j->BitBtnExportar->click(); },
                        [&] { return dialogos_.Pendentes() == 0; });
        EXPECT_TRUE(QFile::exists(arquivo));
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Deseja apagar toda a memória"));
        DuranteALeitura(kContagemFinalizada, Tique, [j] { j->BitBtnApagarMemoria->click(); },
                        [&] { return dialogos_.Pendentes() == 0; });
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        dialogos_.Limpar();
    });
}

// "Leitura Finalizada" of the TRP minima and maxima clicked while the window's count read
// waits: the download starts from the window's event loop once that read has returned.
TEST_F(ProdistNaAtualizacao, MinimosMaximosTrpDepoisDaContagem) {
    ASSERT_NO_FATAL_FAILURE(Servir(QStringLiteral("analisador-161.txt"), 0, QStringLiteral("22161")));
    AbrirModal([] { Acionar(FormMain->MnimoseMximos1); }, FormMinimosMaximosTRP, [&] {
        TFormMinimosMaximosTRP* j = FormMinimosMaximosTRP;
        j->TimerMinMaxTRPTimer();
        ASSERT_TRUE(j->ButtonFinalizadas->isEnabled());
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        bool baixandoNaEspera = true;
        DuranteALeitura(
            kContagemTrp, [j] { j->TimerMinMaxTRPTimer(); },
            [&] {
                j->ButtonFinalizadas->click();
                baixandoNaEspera = j->Baixando();
            },
            [&] { return dialogos_.Pendentes() == 0 && !j->Baixando(); });
        EXPECT_FALSE(baixandoNaEspera);
        EXPECT_EQ(dialogos_.TextosMensagens(), QStringList{QStringLiteral("Leitura concluída")});
        EXPECT_EQ(j->StringGridMinimosMaximos->RowCount(), 1008);
        EXPECT_EQ(L(Linha(j->StringGridMinimosMaximos, 1007).mid(0, 2)), L({"1008", "219,300 V"}));
    });
}

// The week models in a freshly opened window: both downloads read the week status themselves
// and fill the map's rows; a status read that fails (its reply held, then the connection
// reset and every retry refused) stops the download with its message, and nothing else is read.
struct Semanal {
    const char* nome;
    int indice;
    const char* serie;
};

void PrintTo(const Semanal& s, std::ostream* saida) { *saida << s.nome; }

class ProdistSemanas : public ProdistNaAtualizacao, public ::testing::WithParamInterface<Semanal> {};

TEST_P(ProdistSemanas, JanelaNovaLeStatusDaSemana) {
    const Semanal& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(Servir(QStringLiteral("analisador-161-submodelos.txt"), s.indice, QLatin1String(s.serie)));
    // What another window of another device could have left.
    EstadoMemoriaAgregacao.SemanasFinalizadas = 0;
    std::fill(std::begin(EstadoMemoriaAgregacao.ArquivoSemana), std::end(EstadoMemoriaAgregacao.ArquivoSemana), 0);
    std::fill(std::begin(EstadoMemoriaAgregacao.TabelaStatus), std::end(EstadoMemoriaAgregacao.TabelaStatus), 0);
    EstadoMemoriaAgregacao.RegistrosSemanaAndamento = 0;

    std::vector<QStringList> andamento, finalizada;
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        TFormLeituraProdist* j = FormLeituraProdist;
        j->TimerProdistTimer();
        // The week status the tick read is gone again (another window's read since).
        EstadoMemoriaAgregacao.ArquivoSemana[1] = 0;
        EstadoMemoriaAgregacao.RegistrosSemanaAndamento = 0;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Andamento);
        for (int l = 0; l < j->StringGridTRP->RowCount(); ++l)
            andamento.push_back(Linha(j->StringGridTRP, l).mid(0, 6));

        j->RadioButtonSemana[0]->setChecked(true);
        EstadoMemoriaAgregacao.ArquivoSemana[0] = 0;
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Leituras);
        for (int l : {0, 1007})
            finalizada.push_back(Linha(j->StringGridTRP, l).mid(0, 6));
        finalizada.push_back({QString::number(j->StringGridTRP->RowCount())});

        // The download's own status read held, then failed.
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
        sim_->LimparRequisicoes();
        sim_->DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, kStatusSemanas);
        teste::QuandoChegar(
            *sim_, [](const RequisicaoRegistrada& r) { return Leitura4(r, kStatusSemanas); },
            [&] {
                sim_->DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, kStatusSemanas);
                sim_->ReiniciarConexoes();
                sim_->LiberarRetida();
            });
        j->ButtonTRP_Andamento->click();
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0 && !j->Ocupado(); }));
        sim_->LimparFalha();
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        // Only that read (and, on the four-week model, the nominal voltage before it).
        for (const RequisicaoRegistrada& r : sim_->Requisicoes())
            EXPECT_TRUE(Leitura4(r, kStatusSemanas) || (r.funcao == 3 && r.endereco == 40008 - 40001))
                << int(r.funcao) << " " << r.endereco;
        EXPECT_FALSE(j->BitBtnPararLeitura->isEnabled());
        EXPECT_TRUE(j->PainelStatus(0).isEmpty());
        dialogos_.Limpar();
    });
    ASSERT_EQ(andamento.size(), 3u);
    EXPECT_EQ(L(andamento[0]), L({"1", "16/06/25", "00:00:00", "219,800 V", "217,500 V", "222,400 V"}));
    EXPECT_EQ(L(andamento[2]), L({"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V"}));
    ASSERT_EQ(finalizada.size(), 3u);
    EXPECT_EQ(L(finalizada[0]), L({"1", "09/06/25", "00:00:00", "219,800 V", "216,400 V", "224,100 V"}));
    EXPECT_EQ(L(finalizada[1]), L({"1008", "15/06/25", "23:50:00", "219,300 V", "216,400 V", "224,100 V"}));
    EXPECT_EQ(L(finalizada[2]), "1008");
}

INSTANTIATE_TEST_SUITE_P(Modelos, ProdistSemanas,
                         ::testing::Values(Semanal{"OitoSemanas", 4, "16150"}, Semanal{"QuatroSemanas", 5, "16151"}),
                         [](const ::testing::TestParamInfo<Semanal>& i) { return std::string(i.param.nome); });

} // namespace
