// The histogram window, the TRP chart window and the printed report against the simulated
// device: what the charts and the pages show, the reads they make and their failures.

#include "LeituraProdistTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "platform/Grade.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/GraficosProdist.h"
#include "prodist/PaginaProdist.h"
#include "prodist/RelatorioProdist.h"
#include "reports/ImpressaoTeste.h"

#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPointer>

#include <cstring>
#include <vector>
#include "support/DispositivoTeste.h"

namespace {

using namespace teste_prodist;
using teste::Falha;

class GraficosProdist : public LeituraProdist {
protected:
    void SetUp() override {
        LeituraProdist::SetUp();
        histograma_ = FormGraficoHistograma = new TFormGraficoHistograma();
        trp_ = FormGraficoTRP = new TFormGraficoTRP();
        relatorio_ = FormRelatorioProdist = new TFormRelatorioProdist();
    }
    void TearDown() override {
        delete relatorio_;
        delete trp_;
        delete histograma_;
        FormRelatorioProdist = nullptr;
        FormGraficoTRP = nullptr;
        FormGraficoHistograma = nullptr;
        LeituraProdist::TearDown();
    }

    // A device with nominal voltage 100 V and limits 93/105 (adequate), 80/110 (precarious).
    Simulador& Dispositivo(int modelo, int versao, int tipo) {
        Simulador& sim = Preparar(modelo, versao, tipo);
        teste::Atual()->TipoLigacao = stDisp[kUnidade].TipoLigacao = tipo;
        sim.DefinirHoldingBytes(kUnidade, 40008, teste::FloatEvento(100.0f));
        QByteArray limites;
        for (float v : {93.0f, 105.0f, 80.0f, 110.0f}) limites += teste::FloatEvento(v);
        sim.DefinirHoldingBytes(kUnidade, 42031, limites);
        // Start and end stamps of the finished week (30601) and of the week in progress (31601).
        sim.DefinirInputBytes(kUnidade, 30601, QByteArray::fromHex("010224001000000802242350590000"));
        sim.DefinirInputBytes(kUnidade, 31601, QByteArray::fromHex("090224000000000002242350590000"));
        return sim;
    }
    void Contagens(std::function<QString(int fase, int classe)> celula) {
        for (int k = 1; k <= kClassesHistograma; ++k)
            for (int f = 1; f <= 3; ++f) janela_->StringGridHistograma->SetCells(f, k, celula(f, k));
    }
    // A four-column TRP grid of `leituras` readings.
    void GradeTRP(int leituras, std::function<QString(int fase, int leitura)> celula) {
        TStringGrid* g = janela_->StringGridTRP;
        g->SetRowCount(leituras + 1);
        for (int r = 1; r <= leituras; ++r)
            for (int f = 1; f <= 3; ++f) g->SetCells(f, r, celula(f, r));
    }
    static int BarrasQt(TChartHistograma* g) {
        for (QAbstractSeries* s : g->chart()->series())
            if (auto* b = qobject_cast<QBarSeries*>(s)) return b->barSets().isEmpty() ? 0 : int(b->barSets()[0]->count());
        return -1;
    }
    static QStringList RotulosQt(QChart* c) {
        for (QAbstractAxis* a : c->axes(Qt::Horizontal))
            if (auto* cat = qobject_cast<QCategoryAxis*>(a)) return cat->categoriesLabels();
        return {};
    }

    TFormGraficoHistograma* histograma_ = nullptr;
    TFormGraficoTRP* trp_ = nullptr;
    TFormRelatorioProdist* relatorio_ = nullptr;
};

TEST_F(GraficosProdist, HistogramaPorTipoDeLigacao) {
    struct Caso {
        int tipo;
        const char* fases[3];
        bool presentes[3];
    };
    const Caso casos[] = {
        {48, {"Fase AB", "Fase BC", "Fase CA"}, {true, true, true}},
        {1, {"Fase A", "Fase B", "Fase C"}, {true, false, true}},
        {2, {"Fase A", "Fase B", "Fase C"}, {true, false, false}},
    };
    Simulador& sim = Dispositivo(161, 0, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        teste::Atual()->TipoLigacao = stDisp[kUnidade].TipoLigacao = c.tipo;
        // Phase B's cells of a two-phase device are blanks; a blank elsewhere counts 0.
        Contagens([&c](int f, int k) {
            if (!c.presentes[f - 1]) return QStringLiteral(" ");
            return k == 5 ? QStringLiteral(" ") : QStringLiteral("%1").arg(k * f, 4);
        });
        ModoTRP1008 = true;
        TRPFinalizada = true;
        sim.LimparRequisicoes();
        dialogos_.EsperarModal([&](QDialog* janela) -> int {
            EXPECT_EQ(janela, static_cast<QDialog*>(histograma_));
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gráfico Histograma"));
            TChartHistograma* graficos[3] = {histograma_->ChartHistogramaFA, histograma_->ChartHistogramaFB,
                                             histograma_->ChartHistogramaFC};
            for (int f = 0; f < 3; ++f) {
                SCOPED_TRACE(f);
                TChartHistograma* g = graficos[f];
                // Title and foot even for an absent phase.
                EXPECT_EQ(g->Titulo, QStringList{QStringLiteral("Histograma ") + QLatin1String(c.fases[f])});
                EXPECT_EQ(g->Barras.titulo, QLatin1String(c.fases[f]));
                EXPECT_EQ(g->Rodape, (QStringList{QStringLiteral("Início: 01/02/24 00:10:00"),
                                                  QStringLiteral("Fim: 08/02/24 23:50:59")}));
                EXPECT_EQ(g->chart()->title(), g->Titulo.join(QLatin1Char('\n')));
                if (c.presentes[f]) {
                    EXPECT_EQ(g->Barras.pontos.size(), 44u);
                    if (g->Barras.pontos.size() != 44u || g->Faixas[0].pontos.size() != 2u) {
                        ADD_FAILURE() << "pontos";
                        continue;
                    }
                    EXPECT_EQ(g->Barras.pontos[6].y, 0);   // the blank cell of class 5
                    EXPECT_EQ(g->Barras.pontos[43].y, 42 * (f + 1));
                    EXPECT_EQ(BarrasQt(g), 44);
                    EXPECT_EQ(RotulosQt(g->chart()).size(), 42);
                    EXPECT_EQ(RotulosQt(g->chart()).front(), QStringLiteral("&lt; 0,80"));   // rich text
                    EXPECT_EQ(RotulosQt(g->chart()).back(), QStringLiteral("&gt; 1,20"));
                    // Bands at the largest count, their edges at the device's per-unit limits.
                    EXPECT_EQ(g->Faixas[0].pontos[0].y, 42 * (f + 1));
                    EXPECT_NEAR(g->Faixas[0].pontos[0].x, 2.5, 1e-6);
                    EXPECT_NEAR(g->Faixas[0].pontos[1].x, 15.5, 1e-6);
                } else {
                    EXPECT_TRUE(g->Barras.pontos.empty());
                    for (const auto& faixa : g->Faixas) EXPECT_TRUE(faixa.pontos.empty());
                    EXPECT_EQ(BarrasQt(g), 0);
                    EXPECT_TRUE(RotulosQt(g->chart()).isEmpty());
                }
            }
            return QDialog::Accepted;
        });
        janela_->ButtonGerarHistogramaClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // Nominal voltage and limits read again for every phase.
        EXPECT_EQ(Pedidos(sim, 3), 6);
        EXPECT_TRUE(Leu(sim, 3, 40008));
        EXPECT_TRUE(Leu(sim, 3, 42038));
    }
}

TEST_F(GraficosProdist, HistogramaFalhasDeLeitura) {
    Simulador& sim = Dispositivo(161, 0, 0);
    Contagens([](int, int k) { return QString::number(k); });
    TRPFinalizada = false;
    std::memset(EstampasAndamento, 0, sizeof EstampasAndamento);
    ModoTRP1008 = false;
    histograma_->show();
    TChartHistograma* fa = histograma_->ChartHistogramaFA;
    ASSERT_EQ(fa->Barras.pontos.size(), 44u);
    // The week in progress has no end yet: the foot has its start only.
    EXPECT_EQ(fa->Rodape, QStringList{QStringLiteral("Início: 00/00/00 00:00:00")});
    histograma_->hide();

    struct Caso {
        int registro;
        const char* mensagem;
    };
    const Caso casos[] = {{40008, "Falha na leitura da Tensão Nominal!"},
                          {42031, "Falha na leitura dos limites de Tensão Adequada e Crítica!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, c.registro);
        dialogos_.Limpar();
        teste::Atual()->TipoLigacao = 48;   // would retitle a drawing that got through
        for (int f = 0; f < 3; ++f) dialogos_.EsperarMensagem(plataforma::BotaoOk, QString::fromUtf8(c.mensagem));
        histograma_->show();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Bips(), 3);
        for (const auto& m : dialogos_.Mostrados()) {
            EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(m.icone, plataforma::Icone::Aviso);
        }
        // Empty series; the title, labels and foot of the last drawing stay.
        EXPECT_TRUE(fa->Barras.pontos.empty());
        for (const auto& faixa : fa->Faixas) EXPECT_TRUE(faixa.pontos.empty());
        EXPECT_EQ(BarrasQt(fa), 0);
        EXPECT_EQ(fa->Titulo, QStringList{QStringLiteral("Histograma Fase A")});
        EXPECT_EQ(fa->Rodape.size(), 1);
        histograma_->hide();
        sim.LimparFalha();
    }
}

TEST_F(GraficosProdist, GraficoTRP) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Dispositivo(161, 0, 1);
    // A week of 1008 readings between the precarious limits; phase B blank (two-phase).
    GradeTRP(1008, [](int f, int r) {
        return f == 2 ? QStringLiteral(" ") : QStringLiteral("%1,50 V").arg(95 + r % 10);
    });
    IncluirExpurgadasTRP = true;
    QtdExpurgadasTRP = 8;
    TRPFinalizada = true;
    ModoTRP1008 = true;
    sim.LimparRequisicoes();
    dialogos_.EsperarModal([&](QDialog* janela) -> int {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gráfico Tensão de Regime Permanente"));
        TChartTRP* g = trp_->ChartTRP;
        EXPECT_EQ(g->Fases[0].pontos.size(), 1008u);
        EXPECT_TRUE(g->Fases[1].pontos.empty());
        EXPECT_EQ(g->Fases[2].pontos.size(), 1008u);
        // The blank phase B reads 0: the axis starts there; it ends nominal/60 over the limit.
        EXPECT_EQ(g->EixoMinimo, 0);
        EXPECT_FLOAT_EQ(float(g->EixoMaximo), 110.0f + 100.0f / 60.0f);
        EXPECT_EQ(g->TituloInferior, QStringLiteral("1000 Leituras"));
        EXPECT_EQ(RotulosQt(g->chart()), (QStringList{"1", "144", "288", "432", "576", "720", "864", "1008"}));
        EXPECT_EQ(g->Semanas.pontos.size(), 6u);
        EXPECT_EQ(g->Rodape.size(), 2);
        EXPECT_EQ(g->chart()->title(), QStringLiteral("Tensão de Regime Permanente"));
        return QDialog::Accepted;
    });
    janela_->ButtonGerarGraficoTRPClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Pedidos(sim, 3), 2);

    // Readings all inside the precarious limits on a balanced connection; a line-pair title set
    // before stays for a connection type that names none.
    GradeTRP(100, [](int, int r) { return QStringLiteral("%1,00 V").arg(95 + r % 10); });
    teste::Atual()->TipoLigacao = stDisp[kUnidade].TipoLigacao = 48;
    trp_->show();
    trp_->hide();
    teste::Atual()->TipoLigacao = stDisp[kUnidade].TipoLigacao = 3;
    trp_->show();
    TChartTRP* g = trp_->ChartTRP;
    EXPECT_FLOAT_EQ(float(g->EixoMinimo), 80.0f - 100.0f / 60.0f);
    EXPECT_FLOAT_EQ(float(g->EixoMaximo), 110.0f + 100.0f / 60.0f);
    EXPECT_EQ(g->Fases[1].titulo, QStringLiteral("Fase BC"));
    EXPECT_EQ(RotulosQt(g->chart()), QStringList{"1"});
    EXPECT_TRUE(g->Semanas.pontos.empty());
    trp_->hide();

    // The nominal voltage failing: message, empty series, the rest of the last drawing kept.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40008);
    dialogos_.Limpar();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na leitura da Tensão Nominal!"));
    trp_->show();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Bips(), 1);
    for (const auto& f : g->Fases) EXPECT_TRUE(f.pontos.empty());
    for (const auto& f : g->Faixas) EXPECT_TRUE(f.pontos.empty());
    EXPECT_EQ(g->TituloInferior, QStringLiteral("92 Leituras"));
    trp_->hide();
}

// Each drawing replaces the objects of the one before whole, the outlines of the bands with
// their areas: a chart drawn again and again holds no more than its last drawing.
TEST_F(GraficosProdist, RedesenhoNaoDeixaObjetosDoAnterior) {
    TChartTRP trp;
    TChartHistograma histograma;
    for (TChartProdist* g : {static_cast<TChartProdist*>(&trp), static_cast<TChartProdist*>(&histograma)}) {
        SCOPED_TRACE(g->metaObject()->className());
        std::vector<QPointer<QObject>> anteriores;
        int faixas = 0;
        for (QAbstractSeries* s : g->chart()->series()) {
            anteriores.emplace_back(s);
            if (auto* area = qobject_cast<QAreaSeries*>(s)) {
                anteriores.emplace_back(area->upperSeries());
                ++faixas;
            }
        }
        EXPECT_GT(faixas, 0);
        g->Aplicar();
        for (const QPointer<QObject>& o : anteriores)
            EXPECT_TRUE(o.isNull()) << (o ? o->metaObject()->className() : "");
    }
}

// The PRODIST window's fields the report copies.
void PreencherJanela(TFormLeituraProdist* j) {
    j->EditSerie->setText(QStringLiteral("2468"));
    j->EditEndereco->setText(QStringLiteral("5"));
    j->EditDescricao->setText(QStringLiteral("Painel"));
    for (int s = 0; s < 2; ++s) {
        TFormLeituraProdist::GrupoSemana& g = j->Semana[s];
        g.Qtd->setText(QString::number(1000 + s));
        g.DRPTotal->setText(QStringLiteral("P%1").arg(s));
        g.DRCTotal->setText(QStringLiteral("C%1").arg(s));
        for (int f = 0; f < 3; ++f) {
            g.DRP[f]->setText(QStringLiteral("P%1.%2").arg(s).arg(f + 1));
            g.DRC[f]->setText(QStringLiteral("C%1.%2").arg(s).arg(f + 1));
        }
    }
    j->EditData->setText(QStringLiteral("10/02/24"));
    j->EditHora->setText(QStringLiteral("12:00:00"));
    TFormLeituraProdist::ClasseVTCD* classes[3] = {&j->Momentaneo, &j->Temporario, &j->Longa};
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 3; ++t) {
            classes[c]->Total[t]->setText(QStringLiteral("T%1%2").arg(c).arg(t));
            for (int f = 0; f < 3; ++f) classes[c]->Fase[t][f]->setText(QStringLiteral("F%1%2%3").arg(c).arg(t).arg(f));
        }
}

TEST_F(GraficosProdist, RelatorioDeUmaSemana) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Dispositivo(161, 0, 48);
    PreencherJanela(janela_);
    Contagens([](int f, int k) { return QStringLiteral("%1").arg(k + 100 * f, 4); });
    GradeTRP(300, [](int, int r) { return QStringLiteral("%1,00 V").arg(95 + r % 10); });
    MaximoTRP = 231.5f;
    MinimoTRP = 90.25f;
    TRPFinalizada = TRPEmAndamento = false;
    ModoTRP1008 = true;
    const PaginaProdist& p1 = relatorio_->QuickRep1();
    const PaginaProdist& p2 = relatorio_->QuickRep2();
    const auto texto = [](const PaginaProdist& p, const char* nome) { return p.TextoDe(QLatin1String(nome)); };

    // No TRP download since the start: the dates keep their design texts, the count is empty.
    dialogos_.EsperarModal([&](QDialog* janela) -> int {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Relatório Prodist"));
        EXPECT_EQ(texto(p1, "QRLabelTotalLeituras"), QStringLiteral("Quantidade de Leituras: "));
        EXPECT_EQ(texto(p1, "QRLabelDataInicial"), QStringLiteral("Início da Medição: "));
        EXPECT_EQ(texto(p1, "QRLabelDataFinal"), QStringLiteral("Término da Medição: "));
        EXPECT_EQ(texto(p1, "QRLabelSerie"), QStringLiteral("Série: 2468"));
        EXPECT_EQ(texto(p1, "QRLabelDescricao"), QStringLiteral("Descrição: Painel"));
        EXPECT_EQ(texto(p1, "QRLabelTensaoNominal"), QStringLiteral("Tensão Nominal: 100,00 V"));
        EXPECT_EQ(texto(p1, "QRLabelAdequadaInferior"), QStringLiteral("Inferior: 93,00 V"));
        EXPECT_EQ(texto(p1, "QRLabelPrecariaSuperior"), QStringLiteral("Superior: 110,00 V"));
        EXPECT_EQ(texto(p1, "QRLabelMaxTRP"), QStringLiteral("231,50 V"));
        EXPECT_EQ(texto(p1, "QRLabelMinTRP"), QStringLiteral("90,25 V"));
        // Line pairs on both pages.
        const char* const pares[3] = {"AB", "BC", "CA"};
        for (int f = 0; f < 3; ++f) {
            const QString fase = QStringLiteral("Fase ") + QLatin1String(pares[f]);
            const QString sufixo = QLatin1String(&"ABC"[f], 1);
            EXPECT_EQ(p1.TextoDe(QStringLiteral("QRLabelFase") + sufixo), fase);
            EXPECT_EQ(p2.TextoDe(QStringLiteral("QRLabelHistF") + sufixo), fase);
            EXPECT_EQ(p1.TextoDe(QStringLiteral("QRLabelINTF") + sufixo), QStringLiteral("Interrupção ") + fase);
        }
        // The two-week layout reports its week in progress's indicators after no finished-week download.
        EXPECT_EQ(texto(p1, "QRLabelTotalDRP"), QStringLiteral("P1"));
        EXPECT_EQ(texto(p1, "QRLabelDRCVC"), QStringLiteral("C1.3"));
        // Layout B: totals, one sag row and one swell row.
        EXPECT_TRUE(p1.Item(QStringLiteral("QRLabelINT"))->visivel);
        EXPECT_EQ(texto(p1, "QRLabelIMT"), QStringLiteral("T00"));
        EXPECT_EQ(texto(p1, "QRLabelILTVB"), QStringLiteral("F201"));
        EXPECT_EQ(texto(p1, "QRLabelAFFA"), QStringLiteral("Afundamento"));
        EXPECT_EQ(texto(p1, "QRLabelAFFB"), QString());
        EXPECT_EQ(texto(p1, "QRLabelATTVA"), QStringLiteral("T11"));
        EXPECT_EQ(texto(p1, "QRLabelATTVB"), QString());
        EXPECT_EQ(p1.Item(QStringLiteral("QRLabelELTVA"))->posicao.y(), 372);
        EXPECT_EQ(texto(p1, "QRLabelDataHoraVTCD"), QStringLiteral("10/02/24 12:00:00"));
        // The histogram table.
        EXPECT_EQ(texto(p2, "QRLabelFaixa01"), QStringLiteral("<0.80"));
        EXPECT_EQ(texto(p2, "QRLabelFaixa02"), QStringLiteral("0.80 - 0.81"));
        EXPECT_EQ(texto(p2, "QRLabelFaixa42"), QStringLiteral(">1.20"));
        EXPECT_EQ(texto(p2, "QRLabelHistFB07"), QStringLiteral(" 207"));
        // The pictures of the charts, drawn in memory.
        for (const char* nome : {"QRImageHistogramaFA", "QRImageHistogramaFB", "QRImageHistogramaFC"})
            EXPECT_EQ(p2.Item(QLatin1String(nome))->imagem.size(), QSize(570, 289)) << nome;
        EXPECT_EQ(p1.Item(QStringLiteral("QRImageTRP"))->imagem.size(), QSize(689, 465));
        EXPECT_EQ(relatorio_->ChartTRP_QR->TituloInferior, QStringLiteral("300 Leituras"));
        EXPECT_EQ(relatorio_->ChartHistogramaQRFB->Titulo, QStringList{QStringLiteral("Histograma Fase BC")});
        return QDialog::Accepted;
    });
    janela_->BitBtnGerarRelatorioClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Limits and stamps come from the register's unit, the nominal voltage from the current one.
    EXPECT_EQ(Pedidos(sim, 3), 6 + 2 + 2);

    // Week in progress whose end is still open (day 00); its reading count is the grid's.
    TRPEmAndamento = true;
    sim.DefinirInputBytes(kUnidade, 31601, QByteArray::fromHex("090224000000000002242350590000"));
    relatorio_->show();
    EXPECT_EQ(texto(p1, "QRLabelDataInicial"), QStringLiteral("Início da Medição: 09/02/24  00:00:00"));
    EXPECT_EQ(texto(p1, "QRLabelDataFinal"), QStringLiteral(" "));
    EXPECT_EQ(texto(p1, "QRLabelTotalLeituras"), QStringLiteral("Quantidade de Leituras: 300"));
    relatorio_->hide();

    // A finished week: its own count edit, stamps and indicators.
    TRPFinalizada = true;
    TRPEmAndamento = false;
    relatorio_->show();
    EXPECT_EQ(texto(p1, "QRLabelDataFinal"), QStringLiteral("Término da Medição: 08/02/24  23:50:59"));
    EXPECT_EQ(texto(p1, "QRLabelTotalLeituras"), QStringLiteral("Quantidade de Leituras: 1000"));
    EXPECT_EQ(texto(p1, "QRLabelTotalDRP"), QStringLiteral("P0"));
    relatorio_->hide();

    // The next show with the nominal voltage failing: the design text, not the earlier value;
    // each chart says so once per drawing.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 40008);
    for (int i = 0; i < 4; ++i)
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Falha na leitura da Tensão Nominal!"));
    relatorio_->show();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(texto(p1, "QRLabelTensaoNominal"), QStringLiteral("Tensão Nominal: "));
    EXPECT_EQ(texto(p1, "QRLabelAdequadaInferior"), QStringLiteral("Inferior: 93,00 V"));
    relatorio_->hide();
}

TEST_F(GraficosProdist, RelatorioSemIndicadores) {
    teste::LocaleFixo brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Simulador& sim = Dispositivo(160, 18, 0);
    PreencherJanela(janela_);
    Contagens([](int, int k) { return QString::number(k); });
    GradeTRP(20, [](int, int) { return QStringLiteral("100,00 V"); });
    TRPFinalizada = true;
    TRPEmAndamento = false;
    sim.LimparRequisicoes();
    relatorio_->show();
    const PaginaProdist& p1 = relatorio_->QuickRep1();
    const PaginaProdist& p2 = relatorio_->QuickRep2();
    // Layout A, without values: no DRP/DRC, VTCD counts or histogram counts, no histograms.
    EXPECT_FALSE(p1.Item(QStringLiteral("QRLabelINT"))->visivel);
    EXPECT_EQ(p1.TextoDe(QStringLiteral("QRLabelAFFB")), QStringLiteral("Afundamento Fase B"));
    EXPECT_EQ(p1.Item(QStringLiteral("QRLabelELTVC"))->posicao.y(), 436);
    for (const char* nome : {"QRLabelTotalDRP", "QRLabelDRPVA", "QRLabelDRCVC", "QRLabelIMT", "QRLabelIMTVA",
                             "QRLabelEMTVC"})
        EXPECT_EQ(p1.TextoDe(QLatin1String(nome)), QString()) << nome;
    for (const char* nome : {"QRLabelHistFA01", "QRLabelHistFC42"}) EXPECT_EQ(p2.TextoDe(QLatin1String(nome)), QString());
    EXPECT_TRUE(p2.Item(QStringLiteral("QRImageHistogramaFA"))->imagem.isNull());
    // The TRP chart is drawn, and the finished week's dates are set again after being cleared.
    EXPECT_FALSE(p1.Item(QStringLiteral("QRImageTRP"))->imagem.isNull());
    EXPECT_EQ(relatorio_->ChartTRP_QR->Fases[0].pontos.size(), 20u);
    EXPECT_EQ(p1.TextoDe(QStringLiteral("QRLabelDataInicial")), QStringLiteral("Início da Medição: 01/02/24  00:10:00"));
    // Two reads for the TRP chart, two for the report; none for histograms.
    EXPECT_EQ(Pedidos(sim, 3), 4);
    relatorio_->hide();

    // Printing: the note, then each page as its own job, without a dialog.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("serão gerados dois arquivos, um para cada página"))
        .EsperarImpressaoDireta()
        .EsperarImpressaoDireta();
    relatorio_->Imprimir1->trigger();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(dialogos_.Mostrados().size(), 3);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    ASSERT_EQ(dialogos_.Impressos().size(), 2);
    for (const QByteArray& pdf : dialogos_.Impressos()) {
        EXPECT_EQ(teste::PaginasPdf(pdf), 1);
        EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]")) << "A4";
    }
}

} // namespace
