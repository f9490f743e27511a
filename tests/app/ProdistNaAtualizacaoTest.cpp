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
constexpr int kDiretorioTrp = 33931;         // the TRP directory of the two-period models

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

// "TRP em andamento" clicked while the status tick's read waits, and that read then fails: its
// message answers the click, and the download does not start by itself afterwards. Clicked
// again with the device back, it downloads.
TEST_F(ProdistNaAtualizacao, CliqueAtrasDeLeituraQueFalhouNaoRoda) {
    ASSERT_NO_FATAL_FAILURE(Servir(QStringLiteral("analisador-161.txt"), 0, QStringLiteral("22161")));
    AbrirModal([] { Acionar(FormMain->MenuProdist); }, FormLeituraProdist, [&] {
        TFormLeituraProdist* j = FormLeituraProdist;
        j->TimerProdistTimer();
        ASSERT_TRUE(j->ButtonTRP_Andamento->isEnabled());
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar com o medidor!"));
        sim_->LimparRequisicoes();
        sim_->DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, kContagemFinalizada);
        bool clicado = false;
        teste::QuandoChegar(
            *sim_, [](const RequisicaoRegistrada& r) { return Leitura4(r, kContagemFinalizada); },
            [&] {
                Clicar(j->ButtonTRP_Andamento);
                clicado = true;
                // The device stops answering: the held reply is lost with its connection.
                sim_->DefinirFalhaNoEndereco(Falha::Derrubar, 0, -1, 4, kContagemFinalizada);
                sim_->ReiniciarConexoes();
                sim_->LiberarRetida();
            });
        j->TimerProdistTimer();
        ASSERT_TRUE(clicado);
        EXPECT_TRUE(teste::EsperarAte([] { return ComandoImediato(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // Only the failed status read reached the device: no download.
        for (const RequisicaoRegistrada& r : sim_->Requisicoes())
            EXPECT_TRUE(Leitura4(r, kContagemFinalizada)) << int(r.funcao) << " " << r.endereco;
        EXPECT_EQ(dialogos_.TextosMensagens().size(), 1) << qPrintable(dialogos_.TextosMensagens().join(u'|'));

        sim_->LimparFalha();
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(j->ButtonTRP_Andamento);
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0 && !j->Ocupado(); }));
        EXPECT_EQ(j->StringGridTRP->RowCount(), 4);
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

// Every TRP download in a freshly opened window (the PRODIST window of each memory layout, and
// the TRP minima and maxima window): the download reads the status or directory itself, over
// what another window of another device could have left, and fills the map's rows; that read
// failing (its reply held, then the connection reset and every retry refused) stops the download
// with its message, and nothing else is read.
struct Semanal {
    const char* nome;
    int indice;               // device of analisador-161-submodelos.txt
    const char* serie;
    int status;               // the download's own status or directory read
    bool minMax;              // the TRP minima and maxima window
    const char* andamento[2][6];    // first and third row of the period in progress
    const char* finalizada[2][6];   // first and 1008th row of the finished period
};

void PrintTo(const Semanal& s, std::ostream* saida) { *saida << s.nome; }

// What another window of another device could have left.
void PlantarEstadoAlheio() {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.SemanasFinalizadas = 0;
    std::fill(std::begin(e.ArquivoSemana), std::end(e.ArquivoSemana), 0);
    std::fill(std::begin(e.TabelaStatus), std::end(e.TabelaStatus), 0);
    e.RegistrosSemanaAndamento = 0;
    e.ArquivoPeriodo1 = e.ArquivoPeriodo2 = 0;
    e.RegistrosAndamento = e.RegistrosFinalizados = 0;
}

QStringList Textos(const char* const (&linha)[6]) {
    QStringList l;
    for (const char* t : linha) l << QString::fromUtf8(t);
    return l;
}

class ProdistSemanas : public ProdistNaAtualizacao, public ::testing::WithParamInterface<Semanal> {};

TEST_P(ProdistSemanas, JanelaNovaLeStatusDaSemana) {
    const Semanal& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(Servir(QStringLiteral("analisador-161-submodelos.txt"), s.indice, QLatin1String(s.serie)));
    PlantarEstadoAlheio();

    // The window's controls, whichever window it is.
    struct {
        QDialog* janela;
        QPushButton *andamento, *finalizada, *parar;
        TStringGrid* grade;
        std::function<void()> tique;
        std::function<bool()> ocupada;
        std::function<QString()> progresso;
    } w;
    if (s.minMax) {
        TFormMinimosMaximosTRP* j = FormMinimosMaximosTRP;
        w = {j, j->ButtonAndamento, j->ButtonFinalizadas, j->BitBtnPararLeitura, j->StringGridMinimosMaximos,
             [j] { j->TimerMinMaxTRPTimer(); }, [j] { return j->Baixando(); }, [j] { return j->PainelStatus(0); }};
    } else {
        TFormLeituraProdist* j = FormLeituraProdist;
        w = {j, j->ButtonTRP_Andamento, j->ButtonTRP_Leituras, j->BitBtnPararLeitura, j->StringGridTRP,
             [j] { j->TimerProdistTimer(); }, [j] { return j->Ocupado(); }, [j] { return j->PainelStatus(0); }};
    }

    std::vector<QStringList> andamento, finalizada;
    AbrirModal([&] { Acionar(s.minMax ? FormMain->MnimoseMximos1 : FormMain->MenuProdist); }, w.janela, [&] {
        w.tique();
        // The status the tick read is gone again (another window's read since).
        PlantarEstadoAlheio();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(w.andamento);
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0 && !w.ocupada(); }));
        for (int l = 0; l < w.grade->RowCount(); ++l)
            andamento.push_back(Linha(w.grade, l).mid(0, 6));

        if (!s.minMax)
            FormLeituraProdist->RadioButtonSemana[0]->setChecked(true);
        PlantarEstadoAlheio();
        w.tique();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura concluída"));
        Clicar(w.finalizada);
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0 && !w.ocupada(); }));
        for (int l : {0, 1007})
            finalizada.push_back(Linha(w.grade, l).mid(0, 6));
        finalizada.push_back({QString::number(w.grade->RowCount())});

        // The download's own read held, then failed; no status tick of the window meanwhile.
        w.tique();
        if (s.minMax)
            FormMinimosMaximosTRP->TimerMinMaxTRP->stop();
        ASSERT_TRUE(w.andamento->isEnabled());
        PlantarEstadoAlheio();
        dialogos_.Limpar();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha de comunicação, impossível ler os registros!"));
        sim_->LimparRequisicoes();
        sim_->DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, s.status);
        teste::QuandoChegar(
            *sim_, [&](const RequisicaoRegistrada& r) { return Leitura4(r, s.status); },
            [&] {
                sim_->DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 4, s.status);
                sim_->ReiniciarConexoes();
                sim_->LiberarRetida();
            });
        w.andamento->click();
        EXPECT_TRUE(teste::EsperarAte([&] { return dialogos_.Pendentes() == 0 && !w.ocupada(); }));
        sim_->LimparFalha();
        EXPECT_EQ(dialogos_.Mostrados().size(), 1);
        // Only that read (and, on the four-week model, the nominal voltage before it).
        EXPECT_FALSE(sim_->Requisicoes().empty());
        for (const RequisicaoRegistrada& r : sim_->Requisicoes())
            EXPECT_TRUE(Leitura4(r, s.status) || (r.funcao == 3 && r.endereco == 40008 - 40001))
                << int(r.funcao) << " " << r.endereco;
        EXPECT_FALSE(w.parar->isEnabled());
        EXPECT_TRUE(w.progresso().isEmpty());
        dialogos_.Limpar();
    });
    ASSERT_EQ(andamento.size(), 3u);
    EXPECT_EQ(L(andamento[0]), L(Textos(s.andamento[0])));
    EXPECT_EQ(L(andamento[2]), L(Textos(s.andamento[1])));
    ASSERT_EQ(finalizada.size(), 3u);
    EXPECT_EQ(L(finalizada[0]), L(Textos(s.finalizada[0])));
    EXPECT_EQ(L(finalizada[1]), L(Textos(s.finalizada[1])));
    EXPECT_EQ(L(finalizada[2]), "1008");
}

// Sub-model 39 keeps two periods (the directory at 33931), 50 eight and 51 four week slots; the
// map gives them the same readings.
const Semanal kSemanas = {"OitoSemanas", 4, "16150", kStatusSemanas, false,
                          {{"1", "16/06/25", "00:00:00", "219,800 V", "217,500 V", "222,400 V"},
                           {"3", "16/06/25", "00:20:00", "221,200 V", "217,500 V", "222,400 V"}},
                          {{"1", "09/06/25", "00:00:00", "219,800 V", "216,400 V", "224,100 V"},
                           {"1008", "15/06/25", "23:50:00", "219,300 V", "216,400 V", "224,100 V"}}};

Semanal Caso(const char* nome, int indice, const char* serie, int status, bool minMax) {
    Semanal s = kSemanas;
    s.nome = nome;
    s.indice = indice;
    s.serie = serie;
    s.status = status;
    s.minMax = minMax;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Modelos, ProdistSemanas,
                         ::testing::Values(kSemanas, Caso("QuatroSemanas", 5, "16151", kStatusSemanas, false),
                                           Caso("DuasSemanas", 0, "16139", kDiretorioTrp, false),
                                           Caso("MinimosMaximosTrp", 0, "16139", kDiretorioTrp, true)),
                         [](const ::testing::TestParamInfo<Semanal>& i) { return std::string(i.param.nome); });

} // namespace
