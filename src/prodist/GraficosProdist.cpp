/*
 * Turns the points and titles that drawing routines leave in the chart members into Qt charts, on
 * screen or as an image for a page. The axes and the foot text are made once by the base
 * constructor. Each Aplicar drops the Qt series, builds new ones from the members, then calls
 * AplicarEixos to label the bottom axis and attach both axes, and AplicarTitulos to set the title
 * and make room for the foot. Changing a member shows nothing until Aplicar runs again.
 */
#include "prodist/GraficosProdist.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace {

// Sizes are in pixels rather than points, so the text does not grow with the resolution of the
// device it is drawn on.
QFont Fonte(int pixels, bool negrito = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The legend makes a series' markers when the chart takes the series, so this has to run after
// addSeries; before it there would be nothing to hide.
void EsconderDaLegenda(QChart* chart, QAbstractSeries* serie) {
    for (QLegendMarker* m : chart->legend()->markers(serie))
        m->setVisible(false);
}

// A band filled from its stair outline down to the bottom of the plot.
QAreaSeries* Faixa(QChart* chart, const SerieProdist& serie, QRgb cor, bool naLegenda) {
    auto* area = new QAreaSeries();
    // The area does not own its outline: a child of it, it goes when the chart drops the area.
    auto* linha = new QLineSeries(area);
    for (const auto& [x, y] : ContornoEscada(serie.pontos))
        linha->append(x, y);
    // With no lower series set, Qt Charts fills the area down to the bottom of the plot; that is
    // why the order in which bands are added decides which colour stays visible.
    area->setUpperSeries(linha);
    area->setName(serie.titulo);
    area->setColor(QColor::fromRgb(cor));
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    if (!naLegenda)
        EsconderDaLegenda(chart, area);
    return area;
}

} // namespace

// ---- Common ---------------------------------------------------------------------------------

TChartProdist::TChartProdist(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing, false);
    setFrameShape(QFrame::NoFrame);
    // The axes live as long as the chart; each drawing replaces only the series.
    eixoX_ = new QCategoryAxis();
    eixoX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eixoX_->setGridLineVisible(false);
    // Reading labels may stand closer together than their width; without this the axis would cut
    // them short with an ellipsis.
    eixoX_->setTruncateLabels(false);
    eixoX_->setTitleFont(Fonte(10));
    eixoX_->setLabelsFont(Fonte(9));
    eixoY_ = new QValueAxis();
    eixoY_->setTitleFont(Fonte(10));
    eixoY_->setLabelsFont(Fonte(9));
    chart()->addAxis(eixoX_, Qt::AlignBottom);
    chart()->addAxis(eixoY_, Qt::AlignLeft);
    chart()->setBackgroundBrush(Qt::white);
    chart()->setBackgroundRoundness(0);
    chart()->setTitleFont(Fonte(13, true));
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->legend()->setFont(Fonte(10));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setMargins(QMargins(6, 4, 6, 4));
    // A child item of the chart: it goes with the chart, is drawn with it by Imagem, and is placed
    // in the chart's own coordinates by PosicionarRodape.
    rodape_ = new QGraphicsSimpleTextItem(chart());
    rodape_->setFont(Fonte(10));
}

// removeAllSeries also deletes the series, so no pointer to one may be kept from one Aplicar to
// the next. The points in the SerieProdist members are untouched.
void TChartProdist::LimparGrafico() { chart()->removeAllSeries(); }

void TChartProdist::AplicarEixos(const PontosGrafico& pontos, double maximo) {
    // The old categories must go first: the axis ignores an appended one whose label it already
    // has or whose value is not above the last one's. The list is a copy, so removing while
    // walking it is fine.
    for (const QString& rotulo : eixoX_->categoriesLabels())
        eixoX_->remove(rotulo);
    // Below the range: a category starting at the axis's own start loses its label.
    eixoX_->setStartValue(-1);
    // The axis reads its labels as rich text: "< 0,80" would vanish as a broken tag.
    for (const PontoGrafico& p : pontos)
        if (!p.rotulo.isEmpty())
            eixoX_->append(p.rotulo.toHtmlEscaped(), p.x);
    eixoX_->setRange(0, maximo);
    // Series added after this call would have no axes, hence the callers add all of theirs first.
    // Attaching to the shared axes is what makes bands, lines and bars use one scale.
    for (QAbstractSeries* s : chart()->series()) {
        s->attachAxis(eixoX_);
        s->attachAxis(eixoY_);
    }
}

void TChartProdist::AplicarTitulos() {
    chart()->setTitle(Titulo.join(QLatin1Char('\n')));
    rodape_->setText(Rodape.join(QLatin1Char('\n')));
    // Room under the legend for the foot.
    const int altura = Rodape.isEmpty() ? 0 : int(rodape_->boundingRect().height()) + 2;
    // Starting from the current margins keeps the left, top and right ones. Without foot lines the
    // bottom margin becomes 2; with a foot 12 pixels high it becomes 12 + 2 + 2 = 16.
    QMargins m = chart()->margins();
    m.setBottom(altura + 2);
    chart()->setMargins(m);
    PosicionarRodape();
}

// Centres the foot just above the chart's lower edge. The position depends on the text and on the
// chart's size, so it is worked out again after either changes.
void TChartProdist::PosicionarRodape() {
    const QRectF caixa = rodape_->boundingRect();
    const QRectF area = chart()->rect();
    rodape_->setPos(area.center().x() - caixa.width() / 2, area.bottom() - caixa.height() - 2);
}

void TChartProdist::resizeEvent(QResizeEvent* evento) {
    QChartView::resizeEvent(evento);
    PosicionarRodape();
}

QImage TChartProdist::Imagem(const QSize& tamanho) {
    // Drawn from the scene at the size asked, whatever the (hidden) view's own size; the chart
    // lays itself out through posted events, so it is settled before painting.
    chart()->resize(tamanho);
    if (chart()->layout())
        chart()->layout()->activate();
    // Delivers the layout requests still queued for any object; otherwise the first image could be
    // painted with the plot area of the former size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    PosicionarRodape();
    // The image's memory starts with undefined content, so it is filled before painting.
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    // Source and target rectangles have the same size, so the chart is copied at scale 1, starting
    // from wherever it lies in the scene.
    scene()->render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamanho)), QRectF(chart()->pos(), QSizeF(tamanho)));
    return imagem;
}

// ---- Histogram ------------------------------------------------------------------------------

TChartHistograma::TChartHistograma(QWidget* parent) : TChartProdist(parent) {
    eixoX_->setTitleText(QStringLiteral("Faixa"));
    eixoX_->setLabelsAngle(-90);
    eixoX_->setLabelsFont(Fonte(7));
    eixoY_->setTitleText(QStringLiteral("Número de Ocorrências"));
    eixoY_->setLabelFormat(QStringLiteral("%d"));
    // No series is attached to this axis: it has neither labels, grid nor line, and serves to put
    // a title above the plot.
    auto* topo = new QValueAxis();
    topo->setTitleText(QStringLiteral("Histograma"));
    topo->setTitleFont(Fonte(10));
    topo->setLabelsVisible(false);
    topo->setGridLineVisible(false);
    topo->setLineVisible(false);
    topo->setTickCount(2);
    chart()->addAxis(topo, Qt::AlignTop);
    Barras.titulo = QStringLiteral("Fase A");
    Faixas[1].titulo = QStringLiteral("Crítica");
    Faixas[2].titulo = QStringLiteral("Precária");
    // The class is final and its members are built by now, so the virtual call lands in this
    // class; the base constructor could not make it, as Aplicar is pure there.
    Aplicar();
}

void TChartHistograma::LimparSeries() {
    Barras.pontos.clear();
    for (SerieProdist& f : Faixas)
        f.pontos.clear();
}

void TChartHistograma::Aplicar() {
    using namespace coresprodist;
    QChart* c = chart();
    LimparGrafico();
    // Bands behind the bars: only the titled ones appear in the legend.
    const QRgb cores[4] = {kPrecaria, kCritica, kPrecaria, kCritica};
    for (int i = 0; i < 4; ++i)
        Faixa(c, Faixas[i], cores[i], !Faixas[i].titulo.isEmpty());
    auto* barras = new QBarSeries();
    barras->setBarWidth(1.0);
    auto* conjunto = new QBarSet(Barras.titulo);
    double maior = 0;
    // A bar stands at its index in the set, not at p.x, so the points must come in order and
    // without gaps. The x values are used for the axis labels.
    for (const PontoGrafico& p : Barras.pontos) {
        conjunto->append(p.y);
        maior = std::max(maior, p.y);
    }
    for (const SerieProdist& f : Faixas)
        for (const PontoGrafico& p : f.pontos)
            maior = std::max(maior, p.y);
    const QRgb corBarras = Barras.pontos.empty() ? kFase[0] : Barras.pontos.front().cor;
    conjunto->setColor(QColor::fromRgb(corBarras));
    conjunto->setBorderColor(QColor::fromRgb(corBarras).darker(130));
    barras->append(conjunto);
    c->addSeries(barras);

    // Leaves a tenth of free space above the highest bar or band: a top of 50 gives 0 to 55 before
    // applyNiceNumbers rounds the range. With no points the range starts from 0 to 1, as a height
    // of zero could not be drawn.
    eixoY_->setRange(0, maior > 0 ? maior * 1.1 : 1);
    eixoY_->applyNiceNumbers();
    AplicarEixos(Barras.pontos, 44);
    AplicarTitulos();
}

// ---- TRP ------------------------------------------------------------------------------------

TChartTRP::TChartTRP(QWidget* parent) : TChartProdist(parent) {
    eixoY_->setTitleText(QStringLiteral("Tensão (V)"));
    eixoY_->setGridLineVisible(false);
    eixoY_->setLineVisible(false);
    Titulo = {QStringLiteral("Tensão de Regime Permanente")};
    const char* const fases[3] = {"Fase A", "Fase B", "Fase C"};
    for (int i = 0; i < 3; ++i)
        Fases[i].titulo = QLatin1String(fases[i]);
    Semanas.titulo = QStringLiteral("Semanas");
    const char* const faixas[5] = {"Crítica Superior", "Precária Superior", "Adequada", "Precária Inferior",
                                   "Crítica Inferior"};
    for (int i = 0; i < 5; ++i)
        Faixas[i].titulo = QString::fromUtf8(faixas[i]);
    Aplicar();
}

void TChartTRP::LimparSeries() {
    for (SerieProdist& f : Fases)
        f.pontos.clear();
    Semanas.pontos.clear();
    for (SerieProdist& f : Faixas)
        f.pontos.clear();
}

void TChartTRP::Aplicar() {
    using namespace coresprodist;
    QChart* c = chart();
    LimparGrafico();
    // Drawn top band first, each over the ones before it.
    const QRgb cores[5] = {kCritica, kPrecaria, kBranco, kPrecaria, kCritica};
    // Grows to the largest x of any band or phase; starting at 1 keeps the bottom axis from
    // collapsing when all series are empty.
    double largura = 1;
    for (int i = 0; i < 5; ++i) {
        // Because each area reaches the bottom of the plot, the white adequate band covers the
        // upper precarious colour beneath it, and the two lower bands then cover the white.
        // Another order would hide bands.
        Faixa(c, Faixas[i], cores[i], false);
        for (const PontoGrafico& p : Faixas[i].pontos)
            largura = std::max(largura, p.x);
    }
    for (int i = 0; i < 3; ++i) {
        auto* linha = new QLineSeries();
        linha->setName(Fases[i].titulo);
        QPen caneta(QColor::fromRgb(kFase[i]));
        caneta.setWidth(2);
        linha->setPen(caneta);
        for (const PontoGrafico& p : Fases[i].pontos) {
            linha->append(p.x, p.y);
            largura = std::max(largura, p.x);
        }
        c->addSeries(linha);
    }
    // Each day marker: a thin black line from the bottom of the plot up to its value.
    for (const PontoGrafico& p : Semanas.pontos) {
        auto* marca = new QLineSeries();
        marca->setName(Semanas.titulo);
        marca->setPen(QPen(QColor::fromRgb(p.cor), 1));
        // With the axis starting at 100 and a value of 120 the line runs from 100 to 120; a value
        // below the axis start gives two equal ends, so the line never points downwards.
        marca->append(p.x, std::min(EixoMinimo, p.y));
        marca->append(p.x, p.y);
        c->addSeries(marca);
        EsconderDaLegenda(c, marca);
    }
    eixoX_->setTitleText(TituloInferior);
    eixoY_->setRange(EixoMinimo, EixoMaximo);
    // The labels of the first phase serve for all three, so its points must carry them even when
    // the interest lies in another phase.
    AplicarEixos(Fases[0].pontos, largura);
    AplicarTitulos();
}
