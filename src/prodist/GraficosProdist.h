// The PRODIST charts as widgets: each holds its series as the drawing routines filled them
// (points with labels and colours, titles) and redraws its Qt chart from them. The histogram
// window, the TRP window and the printed report each own charts of these kinds.
#pragma once

#include "prodist/DesenhoProdist.h"

#include <QChartView>
#include <QImage>
#include <QStringList>

class QCategoryAxis;
class QGraphicsSimpleTextItem;
class QValueAxis;

// One series as drawn: its title and points.
struct SerieProdist {
    QString titulo;
    PontosGrafico pontos;
};

class TChartProdist : public QChartView {
public:
    explicit TChartProdist(QWidget* parent = nullptr);

    QStringList Titulo;   // chart title lines
    QStringList Rodape;   // foot lines under the chart

    // Rebuilds the chart from the series' data.
    virtual void Aplicar() = 0;
    // The chart drawn at `tamanho`, for a page (the widget need not be shown).
    QImage Imagem(const QSize& tamanho);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    // Takes the series off the chart (the axes stay) before they are built again.
    void LimparGrafico();
    // Gives the bottom axis the labels of `pontos` over 0..maximo and attaches every series.
    void AplicarEixos(const PontosGrafico& pontos, double maximo);
    void AplicarTitulos();
    void PosicionarRodape();

    QCategoryAxis* eixoX_ = nullptr;
    QValueAxis* eixoY_ = nullptr;

private:
    QGraphicsSimpleTextItem* rodape_ = nullptr;
};

class TChartHistograma final : public TChartProdist {
public:
    explicit TChartHistograma(QWidget* parent = nullptr);

    SerieProdist Barras;
    // lower precarious, lower critical ("Crítica"), upper precarious ("Precária"), upper critical
    SerieProdist Faixas[4];

    void LimparSeries();
    void Aplicar() override;
};

class TChartTRP final : public TChartProdist {
public:
    explicit TChartTRP(QWidget* parent = nullptr);

    SerieProdist Fases[3];
    SerieProdist Semanas;   // day markers
    // upper critical, upper precarious, adequate, lower precarious, lower critical
    SerieProdist Faixas[5];
    QString TituloInferior = QStringLiteral("Leituras");
    double EixoMinimo = 0;
    double EixoMaximo = 0;

    void LimparSeries();
    void Aplicar() override;
};
