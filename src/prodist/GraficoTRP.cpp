/*
 * Fills the steady-state voltage chart from the PRODIST window's TRP grid and shows it in a
 * dialog. Every show that the program itself causes runs FormShow, which hands the chart to
 * DesenharGraficoTRP. That function clears the series, reads the nominal voltage and limits,
 * gathers the grid and the PRODIST globals into one input, lets MontarGraficoTRP work out the
 * points and moves them into the chart's members. The Qt drawing changes when Aplicar runs, so
 * each way out of the function calls it.
 */
#include "prodist/GraficoTRP.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficosProdist.h"
#include "prodist/LeituraProdist.h"

#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormGraficoTRP> FormGraficoTRP;

void DesenharGraficoTRP(TChartTRP* grafico) {
    grafico->LimparSeries();
    EntradaGraficoTRP e;
    if (!LerTensoesGraficoProdist(grafico->window(), e.nominal, e.limites)) {
        grafico->Aplicar();
        return;
    }
    TStringGrid* grade = FormLeituraProdist ? FormLeituraProdist->StringGridTRP : nullptr;
    e.trezeColunas = GrupoModeloProdist(ModeloAtual, VersaoAtual) != GrupoProdist::QuatroColunas;
    // With no PRODIST window `grade` is null and the row count is 0; `celula` below reads through
    // that pointer, so it may be called for rows under `linhas` and no others.
    e.linhas = grade ? grade->RowCount() : 0;
    // The four-column grid follows the connection type the PRODIST window stored for the device.
    e.tipoLigacao = e.trezeColunas ? TipoLigacao : TipoLigacaoProdist();
    e.incluirExpurgadas = IncluirExpurgadasTRP;
    e.qtdExpurgadas = QtdExpurgadasTRP;
    e.celula = [grade](int coluna, int linha) { return grade->Cells(coluna, linha); };
    DesenhoTRP d = MontarGraficoTRP(e);
    for (int i = 0; i < 3; ++i)
        grafico->Fases[i].pontos = std::move(d.fase[i]);
    for (int i = 0; i < 5; ++i)
        grafico->Faixas[i].pontos = std::move(d.faixas[i]);
    // The phases and bands built so far were moved above and are drawn before the message opens.
    // The day markers stay empty, and the axis range, foot and titles stay as the previous drawing
    // left them.
    if (d.parou()) {
        grafico->Aplicar();
        plataforma::Mensagem(grafico->window(), QStringLiteral("Erro"),
                             QStringLiteral("'%1' não é um valor de tensão válido.").arg(d.celulaInvalida),
                             plataforma::Icone::Erro);
        return;
    }
    grafico->Semanas.pontos = std::move(d.marcas);
    grafico->TituloInferior = d.tituloInferior;
    grafico->EixoMinimo = d.minimo;
    grafico->EixoMaximo = d.maximo;
    grafico->Rodape = RodapeSemanaProdist(TRPFinalizada, Estampas1008, EstampasAndamento);
    // A connection type other than phases or line pairs keeps the titles it had.
    if (LigacaoDelta(TipoLigacao) || TipoLigacao == 0)
        for (int f = 0; f < 3; ++f)
            grafico->Fases[f].titulo = TituloFaseProdist(f + 1, TipoLigacao);
    grafico->Aplicar();
}

TFormGraficoTRP::TFormGraficoTRP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoTRP"));
    setWindowTitle(QStringLiteral("Gráfico Tensão de Regime Permanente"));
    resize(940, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    ChartTRP = new TChartTRP(this);
    ChartTRP->setObjectName(QStringLiteral("ChartTRP"));
    layout->addWidget(ChartTRP);
}

TFormGraficoTRP::~TFormGraficoTRP() = default;

void TFormGraficoTRP::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, for instance on restoring a minimized
    // window, and needs no new drawing.
    if (!evento->spontaneous())
        FormShow();
}

void TFormGraficoTRP::FormShow() { DesenharGraficoTRP(ChartTRP); }

#include "moc_GraficoTRP.cpp"
