/*
 * Draws the three phase charts from two sources: the class counts come from the text of the
 * PRODIST window's grid, and the nominal voltage and limits are read from the device at each
 * drawing. Showing the dialog starts the drawing, one phase after another. The voltage read is
 * shared with the other PRODIST chart.
 */
#include "prodist/GraficoHistograma.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "prodist/GraficosProdist.h"
#include "prodist/LeituraProdist.h"

#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormGraficoHistograma> FormGraficoHistograma;

// Both reads must succeed. If only the second fails, `nominal` already holds the new value while
// `limites` is unchanged, so callers should use neither after false.
bool LerTensoesGraficoProdist(QWidget* pai, double& nominal, LimitesTensaoProdist& limites) {
    const uint8_t unidade = static_cast<uint8_t>(EnderecoAtual);
    uint8_t b[16] = {};
    // The nominal voltage's register shifts with model and version; the register of the limits
    // below is fixed.
    const int registroNominal = 40008 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (LerHoldingRegisters(unidade, registroNominal, 2, b, sizeof b) != 2) {
        plataforma::Bip();
        plataforma::Mensagem(pai, QStringLiteral("Atenção"), QStringLiteral("Falha na leitura da Tensão Nominal!"),
                             plataforma::Icone::Aviso);
        return false;
    }
    nominal = LerFloat(b);
    // Eight registers are 16 bytes, exactly the size of `b`, which is reused once the nominal
    // voltage has been taken from it.
    if (LerHoldingRegisters(unidade, 42031, 8, b, sizeof b) != 8) {
        plataforma::Bip();
        plataforma::Mensagem(pai, QStringLiteral("Atenção"),
                             QStringLiteral("Falha na leitura dos limites de Tensão Adequada e Crítica!"),
                             plataforma::Icone::Aviso);
        return false;
    }
    limites = LimitesDosBytes(b);
    return true;
}

// Series are cleared before the device is read, and the failure path also calls Aplicar, so old
// bars do not stay beside a failed reading.
void DesenharHistograma(int fase, TChartHistograma* grafico) {
    grafico->LimparSeries();
    const bool presente = FasePresenteProdist(fase, TipoLigacao);
    int contagens[kClassesHistograma] = {};
    // Counts stay at zero for a phase the connection type lacks or when the PRODIST window does
    // not exist. Class k is in grid row k + 1: class 0 comes from row 1.
    if (presente && FormLeituraProdist)
        for (int k = 0; k < kClassesHistograma; ++k)
            contagens[k] = ContagemCelulaHistograma(FormLeituraProdist->StringGridHistograma->Cells(fase, k + 1));
    double nominal = 0;
    LimitesTensaoProdist limites;
    if (!LerTensoesGraficoProdist(grafico->window(), nominal, limites)) {
        grafico->Aplicar();
        return;
    }
    DesenhoHistograma d = MontarHistograma(fase, presente, contagens, nominal, limites);
    grafico->Barras.pontos = std::move(d.barras);
    for (int i = 0; i < 4; ++i)
        grafico->Faixas[i].pontos = std::move(d.faixas[i]);
    grafico->Barras.titulo = TituloFaseProdist(fase, TipoLigacao);
    grafico->Titulo = {QStringLiteral("Histograma ") + grafico->Barras.titulo};
    grafico->Rodape = RodapeSemanaProdist(TRPFinalizada, Estampas1008, EstampasAndamento);
    grafico->Aplicar();
}

TFormGraficoHistograma::TFormGraficoHistograma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoHistograma"));
    setWindowTitle(QStringLiteral("Gráfico Histograma"));
    resize(760, 940);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The loop goes through the addresses of the member pointers, so each is set as its chart is
    // created, and the layout stacks them in phase order A, B, C. The dialog is their Qt parent
    // and deletes them.
    for (TChartHistograma** g : {&ChartHistogramaFA, &ChartHistogramaFB, &ChartHistogramaFC}) {
        *g = new TChartHistograma(this);
        layout->addWidget(*g);
    }
    ChartHistogramaFA->setObjectName(QStringLiteral("ChartHistogramaFA"));
    ChartHistogramaFB->setObjectName(QStringLiteral("ChartHistogramaFB"));
    ChartHistogramaFC->setObjectName(QStringLiteral("ChartHistogramaFC"));
}

TFormGraficoHistograma::~TFormGraficoHistograma() = default;

void TFormGraficoHistograma::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // skipping them avoids another round of device reads.
    if (!evento->spontaneous())
        FormShow();
}

// Each call reads the device on its own, so a failure in one phase does not stop the next from
// being tried.
void TFormGraficoHistograma::FormShow() {
    DesenharHistograma(1, ChartHistogramaFA);
    DesenharHistograma(2, ChartHistogramaFB);
    DesenharHistograma(3, ChartHistogramaFC);
}

#include "moc_GraficoHistograma.cpp"
