/*
 * Shows the TRP of three phases with their minima and maxima in a grid under hand-placed heading
 * boxes, and starts their download and export. Each showing empties the grid, fits columns and
 * headings to the device and starts a timer, whose tick queues a read of the counts for when the
 * device is free. Downloads and exports are handed over as commands, so a click returns before the
 * work is done. `baixando_` keeps the window open and holds back the count read during a download,
 * while the stop button only raises the global PararLeituraTrp.
 */
#include "minmax/Minimosmaximostrp.h"

#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Requisicoes.h"
#include "minmax/DiretorioTrp.h"
#include "minmax/ExportacaoTrp.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Grade.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;

// Raised by "Parar Leitura" as a request: the click itself interrupts nothing, the running
// download has to look at the flag.
bool PararLeituraTrp = false;

namespace {

plataforma::RegistroReset reset([] { PararLeituraTrp = false; });

// Shared by the grid columns and the labels above them, so both stay aligned. Twelve columns take
// 780 of the grid's 825 pixels.
constexpr int kLarguraColuna = 65;
// Left of the three phase heading boxes in the twelve- and the ten-column layout.
constexpr int kEsquerdaFases12[3] = {216, 414, 612};
// Each value is 132 less than in the twelve-column layout: the 128 pixels of the time stamp box
// and the gap of 4 after it. Neighbouring phases stand 198 apart, three columns of 65 plus a gap
// of 3.
constexpr int kEsquerdaFases10[3] = {84, 282, 480};

// A heading label centred over `largura` pixels from `x`, at row `y` of its box.
QLabel* Rotulo(QWidget* pai, QLabel*& membro, const char* nome, const QString& texto, int x, int y, int largura) {
    // Fills `membro` with the label, which the alignment below then uses, so this has to come
    // first. The position is relative to `pai`, not to the window.
    plataforma::Controle(pai, membro, nome, texto)->setGeometry(x, y, largura, 15);
    membro->setAlignment(Qt::AlignCenter);
    return membro;
}

} // namespace

TFormMinimosMaximosTRP::TFormMinimosMaximosTRP(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormMinimosMaximosTRP"));
    setWindowTitle(QStringLiteral("Mínimos e Máximos das TRPs"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The parts below add up to this height: the grid's box ends at 72 + 369 = 441 and the status
    // bar takes the last 19 pixels.
    setFixedSize(854, 460);
    // The window's fixed geometry was laid out for a small 8-point face.
    QFont fonte = font();
    fonte.setPointSize(8);
    setFont(fonte);

    Controle(this, ButtonFinalizadas, "ButtonFinalizadas", QStringLiteral("Leitura Finalizada"))
        ->setGeometry(24, 8, 105, 25);
    Controle(this, ButtonAndamento, "ButtonAndamento", QStringLiteral("Leitura Andamento"))
        ->setGeometry(136, 8, 113, 25);
    Controle(this, BitBtnPararLeitura, "BitBtnPararLeitura", QStringLiteral("Parar Leitura"))
        ->setGeometry(259, 8, 110, 25);
    Controle(this, BitBtnExportar, "BitBtnExportar", QStringLiteral("Exportar"))->setGeometry(376, 8, 110, 25);
    BitBtnPararLeitura->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    BitBtnExportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // There is no download to stop yet.
    BitBtnPararLeitura->setEnabled(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, so the Enter key could
    // start a download or an export.
    for (QPushButton* b : {ButtonFinalizadas, ButtonAndamento, BitBtnPararLeitura, BitBtnExportar})
        b->setAutoDefault(false);
    connect(ButtonFinalizadas, &QPushButton::clicked, this, [this] { ButtonFinalizadasClick(); });
    connect(ButtonAndamento, &QPushButton::clicked, this, [this] { ButtonAndamentoClick(); });
    connect(BitBtnPararLeitura, &QPushButton::clicked, this, [this] { BitBtnPararLeituraClick(); });
    connect(BitBtnExportar, &QPushButton::clicked, this, [this] { BitBtnExportarClick(); });

    // Heading strip: boxes without captions standing over the grid's columns.
    const auto Caixa = [this](QGroupBox*& caixa, const char* nome, int x, int largura) {
        Controle(this, caixa, nome)->setGeometry(x, 35, largura, 38);
    };
    Caixa(GroupBoxLeitura, "GroupBoxLeitura", 18, 64);
    Rotulo(GroupBoxLeitura, LabelLeitura, "LabelLeitura", QStringLiteral("Leitura"), 0, 12, 64);
    Caixa(GroupBoxEstampaDeTempo, "GroupBoxEstampaDeTempo", 84, 128);
    Rotulo(GroupBoxEstampaDeTempo, LabelEstampaDeTempo, "LabelEstampaDeTempo", QStringLiteral("Estampa de Tempo"), 0, 4,
           128);
    Rotulo(GroupBoxEstampaDeTempo, LabelData, "LabelData", QStringLiteral("Data"), 0, 20, 64);
    Rotulo(GroupBoxEstampaDeTempo, LabelHora, "LabelHora", QStringLiteral("Hora"), 64, 20, 64);
    // Holds references to the member pointers, not copies: the controls are created through them,
    // and with copies the members would never receive the new widgets.
    struct Fase {
        QGroupBox*& caixa;
        QLabel*& fase;
        QLabel*& trp;
        QLabel*& minimo;
        QLabel*& maximo;
    };
    const Fase fases[3] = {{GroupBoxV1, LabelV1, LabelTRPV1, LabelMinimoV1, LabelMaximoV1},
                           {GroupBoxV2, LabelV2, LabelTRPV2, LabelMinimoV2, LabelMaximoV2},
                           {GroupBoxV3, LabelV3, LabelTRPV3, LabelMinimoV3, LabelMaximoV3}};
    for (int f = 0; f < 3; ++f) {
        const Fase& x = fases[f];
        // Number for names and caption alike: f = 1 gives "2", hence GroupBoxV2, LabelV2 and the
        // caption V2, with the box at 414. FormShow may replace the caption by the name that suits
        // the connection type.
        const QByteArray n = QByteArray::number(f + 1);
        Caixa(x.caixa, ("GroupBoxV" + n).constData(), kEsquerdaFases12[f], 3 * kLarguraColuna);
        Rotulo(x.caixa, x.fase, ("LabelV" + n).constData(), QStringLiteral("V") + QString::fromLatin1(n), 0, 4,
               3 * kLarguraColuna);
        Rotulo(x.caixa, x.trp, ("LabelTRPV" + n).constData(), QStringLiteral("TRP"), 0, 20, kLarguraColuna);
        Rotulo(x.caixa, x.minimo, ("LabelMinimoV" + n).constData(), QStringLiteral("Mínimo"), kLarguraColuna, 20,
               kLarguraColuna);
        Rotulo(x.caixa, x.maximo, ("LabelMaximoV" + n).constData(), QStringLiteral("Máximo"), 2 * kLarguraColuna, 20,
               kLarguraColuna);
    }

    Controle(this, GroupBox1, "GroupBox1")->setGeometry(8, 72, 841, 369);
    Controle(GroupBox1, StringGridMinimosMaximos, "StringGridMinimosMaximos")->setGeometry(8, 8, 825, 353);
    TStringGrid* g = StringGridMinimosMaximos;
    // The headings are the boxes above, so the grid gives up no row or column to them and row 0
    // already holds data.
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetColCount(12);
    g->SetRowCount(1);
    g->SetDefaultColWidth(kLarguraColuna);
    g->SetDefaultRowHeight(20);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setShowGrid(true);

    Controle(this, StatusBar1, "StatusBar1")->setGeometry(0, 441, 854, 19);
    auto* barra = new QHBoxLayout(StatusBar1);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(2);
    const int larguras[3] = {250, 130, 50};
    for (int p = 0; p < 3; ++p) {
        paineis_[p] = Controle<QLabel>(StatusBar1, ("PainelStatus" + QByteArray::number(p)).constData());
        paineis_[p]->setFrameShape(QFrame::Panel);
        paineis_[p]->setFrameShadow(QFrame::Sunken);
        paineis_[p]->setMinimumWidth(larguras[p]);
        // Only the third panel stretches, taking the width the first two leave; the widths above
        // are minimums, so a longer text can still widen a panel.
        barra->addWidget(paineis_[p], p == 2 ? 1 : 0);
    }

    TimerMinMaxTRP = new QTimer(this);
    TimerMinMaxTRP->setObjectName(QStringLiteral("TimerMinMaxTRP"));
    // Not started here: FormShow starts it, which puts the count read about a second after the
    // window appears.
    TimerMinMaxTRP->setInterval(1000);
    connect(TimerMinMaxTRP, &QTimer::timeout, this, [this] { TimerMinMaxTRPTimer(); });

    // Comes last because it uses the export button, which has to exist by then.
    FormCreate();
}

TFormMinimosMaximosTRP::~TFormMinimosMaximosTRP() = default;

QString TFormMinimosMaximosTRP::PainelStatus(int painel) const {
    // An index outside 0 to 2 gives an empty text here and is ignored by DefinirPainelStatus, so
    // callers need no test of their own.
    return painel >= 0 && painel < 3 ? paineis_[painel]->text() : QString();
}

void TFormMinimosMaximosTRP::DefinirPainelStatus(int painel, const QString& texto) {
    if (painel >= 0 && painel < 3)
        paineis_[painel]->setText(texto);
}

void TFormMinimosMaximosTRP::FormCreate() { BitBtnExportar->setEnabled(false); }

void TFormMinimosMaximosTRP::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would empty a grid that is already filled.
    if (!evento->spontaneous())
        FormShow();
}

void TFormMinimosMaximosTRP::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    // The counterpart of showEvent: a window that is merely minimised keeps its timer and its
    // column offset.
    if (!evento->spontaneous())
        FormClose();
}

// Escape and the title bar's close button both end up here, since QDialog closes through reject
// and ignores the close event while the window stays visible.
void TFormMinimosMaximosTRP::reject() {
    // A download writes into this window to its end; it is stopped with "Parar Leitura".
    if (baixando_)
        return;
    QDialog::reject();
}

void TFormMinimosMaximosTRP::FormShow() {
    DeslocamentoColunaTrp = 0;
    DefinirPainelStatus(1, QString());
    TimerMinMaxTRP->start();
    TStringGrid* g = StringGridMinimosMaximos;
    // One row remains after the line below, so emptying the cells is what removes the values of
    // the previous showing from it.
    g->LimparCelulas();
    g->SetRowCount(1);

    const bool estampa = TrpComEstampa(ModeloAtual, VersaoAtual);
    GroupBoxEstampaDeTempo->setVisible(estampa);
    // Refers to one of the two arrays without copying it; only the left edges differ, the boxes
    // keep their row and width.
    const int(&esquerda)[3] = estampa ? kEsquerdaFases12 : kEsquerdaFases10;
    QGroupBox* const caixas[3] = {GroupBoxV1, GroupBoxV2, GroupBoxV3};
    for (int f = 0; f < 3; ++f) caixas[f]->move(esquerda[f], caixas[f]->y());
    // The number of time stamp columns the grid lacks, 12 - 10 = 2. Without date and hour the
    // first phase starts at column 1 instead of 3. This and the column count have to change
    // together.
    DeslocamentoColunaTrp = estampa ? 0 : 2;
    g->SetColCount(estampa ? 12 : 10);

    // A connection type without names of its own keeps the names shown before.
    if (const auto nomes = NomesFasesTrp(TipoLigacao)) {
        LabelV1->setText((*nomes)[0]);
        LabelV2->setText((*nomes)[1]);
        LabelV3->setText((*nomes)[2]);
    }
}

void TFormMinimosMaximosTRP::FormClose() {
    // Stops a tick still to come; a count read already queued is caught by its own visibility
    // test.
    TimerMinMaxTRP->stop();
    DeslocamentoColunaTrp = 0;
}

void TFormMinimosMaximosTRP::TimerMinMaxTRPTimer() {
    if (!isVisible())
        return;
    // Stopped before queuing, otherwise each further second of waiting would queue another read.
    TimerMinMaxTRP->stop();
    // The counts are read once the device is free (a request of another window may be waiting).
    QPointer<TFormMinimosMaximosTRP> janela(this);
    ExecutarQuandoLivre([janela] {
        // All three can have changed during the wait: the window destroyed, hidden, or busy with a
        // download that a count read would disturb.
        if (!janela || !janela->isVisible() || janela->baixando_)
            return;
        // The count read needs a connection, so one is opened first when none is active.
        if (!SocketAtivo())
            ConectarDispositivo();
        LerStatusTrp();
    });
}

void TFormMinimosMaximosTRP::ButtonFinalizadasClick() { Baixar(true); }

void TFormMinimosMaximosTRP::ButtonAndamentoClick() { Baixar(false); }

// Both download buttons come through here; `finalizadas` selects the finished readings or the one
// in progress, and with it the button handed to ExecutarComando.
void TFormMinimosMaximosTRP::Baixar(bool finalizadas) {
    QPointer<TFormMinimosMaximosTRP> janela(this);
    // A download: from this window's event loop, never inside another command's wait.
    ExecutarComando(
        [janela, finalizadas] {
            // The command may start after the window is gone, which the guarded pointer shows.
            if (janela)
                janela->BaixarMinimosMaximosTrp(finalizadas);
        },
        finalizadas ? ButtonFinalizadas : ButtonAndamento);
}

void TFormMinimosMaximosTRP::BitBtnPararLeituraClick() {
    // Disabled at once, so one download is not asked to stop twice.
    BitBtnPararLeitura->setEnabled(false);
    DefinirPainelStatus(0, QString());
    DefinirPainelStatus(1, QString());
    plataforma::CursorEspera(false);
    PararLeituraTrp = true;
}

void TFormMinimosMaximosTRP::BitBtnExportarClick() {
    // The save dialog opens from this window's event loop, never inside a count read that waits.
    ExecutarComando(ChamadaDaJanela(this, &TFormMinimosMaximosTRP::Exportar), BitBtnExportar);
}

void TFormMinimosMaximosTRP::Exportar() {
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, SaveDialog.Title,
                                                                 CaminhoInicialSalvar(SaveDialog.FileName),
                                                                 SaveDialog.Filter, SaveDialog.DefaultExt);
    // An empty path means the dialog was cancelled; the name remembered from an earlier export
    // stays.
    if (caminho.isEmpty())
        return;
    // Kept so that the next save dialog starts from this choice, through CaminhoInicialSalvar.
    SaveDialog.FileName = caminho;
    // The tagged analyser's header asks the device.
    ExportarMinimosMaximosTrp(this, caminho);
}

#include "moc_Minimosmaximostrp.cpp"
