/*
 * Shows the energies and demands of tariff periods 1 and 2 beside a totalizer in one 11-column
 * grid, and turns that grid into text. The constructor creates the controls and then calls
 * FormCreate, which writes the fixed captions and leaves the value and unit columns empty. The
 * grid itself holds the data: the two clearing methods empty its value cells, and the export reads
 * the cells back, so a file contains what the grid held at that moment.
 */
#include "reading/Periodo.h"

#include "core/Emulador.h"
#include "core/Exportacao.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "reading/Delta.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

plataforma::Instancia<TFormPeriodo> FormPeriodo;

namespace {

// Shared by the grid, the clearing methods and the export; the caption table needs one entry per
// row, since a short table would be filled up with null pointers.
constexpr int kLinhas = 18;
// The totalizer uses rows 1 to 6 of columns 8 to 10; rows 7 to 18 have no caption there.
constexpr int kTotais = 6;

// Quantities of period 1, rows 1 to 18; period 2 carries the suffix "TP".
const char* const kGrandezas[kLinhas] = {"EA+P",   "ER+P",   "EA-P",   "ER-P",   "MDAP",   "DAP",
                                         "EA+FPC", "ER+FPC", "EA-FPC", "ER-FPC", "MDAFPC", "DAFPC",
                                         "EA+FPI", "ER+FPI", "EA-FPI", "ER-FPI", "MDAFPI", "DAFPI"};
// Entry r - 1 is the caption of grid row r.
const char* const kTotalizador[kTotais] = {"EA+", "ER+", "EA-", "ER-", "MDA", "DA"};

// The widths are minimums: a longer text is kept whole and pushes the rest of its line to the
// right. The four texts are put in with one call, so a percent sign inside a cell is not taken for
// a place marker.
QString LinhaPeriodo(const QString& a, const QString& b, const QString& c, const QString& d) {
    return QStringLiteral("%1\t%2\t%3\t%4").arg(a.leftJustified(3), b.rightJustified(10), c.rightJustified(9),
                                                d.leftJustified(15));
}

// Has no display-code column. "TOTAL" is longer than the width of 3 and stays whole.
QString LinhaTotal(const QString& a, const QString& b, const QString& c) {
    return QStringLiteral("%1\t%2\t%3").arg(a.leftJustified(3), b.rightJustified(10), c.leftJustified(15));
}

} // namespace

TFormPeriodo::TFormPeriodo(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormPeriodo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The fixed places below depend on this size: the grid ends at 402, the indicators run from
    // 406 to 450 and the buttons from 456 to 483.
    setFixedSize(720, 490);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(7.5);
    setFont(fonte);
    setWindowTitle(QStringLiteral("Energias e Demandas - Totalizador - Período 1 e 2"));

    Controle(this, StringGridP1P2, "StringGridP1P2");
    StringGridP1P2->setGeometry(0, 0, 720, 402);

    // The indicators below the grid; nothing changes their colour.
    struct Indicador {
        TShape* TFormPeriodo::*membro;
        const char* nome;
        const char* rotulo;
        const char* texto;
    };
    const Indicador indicadores[] = {
        {&TFormPeriodo::ShapePonta, "ShapePonta", "Ponta", "Horário de Ponta"},
        {&TFormPeriodo::ShapeFPI, "ShapeFPI", "FPI", "Horário de FPI"},
        {&TFormPeriodo::ShapeFPC, "ShapeFPC", "FPC", "Horário de FPC"},
        {&TFormPeriodo::ShapeFFS, "ShapeFFS", "FFS", "Feriado / Final de Semana"},
        {&TFormPeriodo::ShapeDSD, "ShapeDSD", "DSD", "Data sem Distinção"},
        {&TFormPeriodo::ShapeFD, "ShapeFD", "FD", "Configuração de Feriados"},
        {&TFormPeriodo::ShapeBat, "ShapeBat", "Bateria", "Bateria"},
    };
    auto* area = new QWidget(this);
    area->setGeometry(4, 406, 712, 44);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    int i = 0;
    for (const Indicador& d : indicadores) {
        auto* s = new TShape(area);
        s->setObjectName(QString::fromLatin1(d.nome));
        // rgb() carries the alpha in its top byte; the mask leaves the 24 colour bits of the
        // window's background, so the shape starts out blending in.
        s->DefinirCor(palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        this->*d.membro = s;
        auto* l = new QLabel(QString::fromUtf8(d.texto), area);
        l->setObjectName(QString::fromLatin1(d.rotulo));
        // Four indicators to a row, two grid columns each: the sixth one, i = 5, gets its shape at
        // row 1, column 2 and its label at column 3.
        g->addWidget(s, i / 4, 2 * (i % 4));
        g->addWidget(l, i / 4, 2 * (i % 4) + 1);
        ++i;
    }

    Controle(this, ButtonReiniciar, "ButtonReiniciar", QStringLiteral("&Reiniciar"));
    Controle(this, ButtonExportar, "ButtonExportar", QStringLiteral("&Exportar"));
    Controle(this, ButtonFechar, "ButtonFechar", QStringLiteral("&Fechar"));
    ButtonReiniciar->setGeometry(225, 456, 85, 27);
    ButtonExportar->setGeometry(318, 456, 85, 27);
    ButtonFechar->setGeometry(411, 456, 85, 27);
    connect(ButtonReiniciar, &QPushButton::clicked, this, &TFormPeriodo::ButtonReiniciarClick);
    connect(ButtonExportar, &QPushButton::clicked, this,
            EntreRequisicoes(this, &TFormPeriodo::ButtonExportarClick, ButtonExportar));
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormPeriodo::ButtonFecharClick);
    // Has to come after the grid exists, because it writes straight into it.
    FormCreate();
}

TFormPeriodo::~TFormPeriodo() = default;

// Columns 0 to 3 are period 1, 4 to 7 period 2 and 8 to 10 the totalizer; within a block the value
// stands just before the unit. Row 0 carries the headings.
void TFormPeriodo::FormCreate() {
    TStringGrid* g = StringGridP1P2;
    g->SetColCount(11);
    g->SetRowCount(kLinhas + 1);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(20);
    // The widths add up to 705, which fits the 720-pixel grid; the 19 rows of 20 pixels take 380
    // of its 402.
    const int larguras[] = {45, 85, 85, 35, 45, 85, 85, 35, 85, 85, 35};
    for (int c = 0; c < 11; ++c)
        g->SetColWidths(c, larguras[c]);
    PrepararGradeExibicao(g);
    g->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    g->SetCells(0, 0, QStringLiteral("IHM"));
    g->SetCells(4, 0, QStringLiteral("IHM"));
    g->SetCells(1, 0, QStringLiteral("GRANDEZA"));
    g->SetCells(5, 0, QStringLiteral("GRANDEZA"));
    g->SetCells(8, 0, QStringLiteral("TOTALIZADOR"));
    for (int r = 1; r <= kLinhas; ++r) {
        g->SetCells(0, r, QStringLiteral("%1P1").arg(r));
        g->SetCells(1, r, QString::fromLatin1(kGrandezas[r - 1]));
        g->SetCells(4, r, QStringLiteral("%1P2").arg(r));
        // Row 1 reads "EA+P" in period 1 and "EA+PTP" in period 2.
        g->SetCells(5, r, QString::fromLatin1(kGrandezas[r - 1]) + QStringLiteral("TP"));
        if (r <= kTotais)
            g->SetCells(8, r, QString::fromLatin1(kTotalizador[r - 1]));
    }
}

// Empties the value columns and leaves captions and units. Column 9 is cleared down to row 18,
// past the totalizer's six rows, which changes nothing visible there.
void TFormPeriodo::ButtonReiniciarClick() {
    for (int r = 1; r <= kLinhas; ++r)
        for (int c : {2, 6, 9})
            StringGridP1P2->SetCells(c, r, QString());
}

void TFormPeriodo::LimparValoresAbertura() {
    for (int r = 1; r <= kLinhas; ++r) {
        StringGridP1P2->SetCells(2, r, QString());
        StringGridP1P2->SetCells(6, r, QString());
        if (r <= kTotais)
            StringGridP1P2->SetCells(9, r, QString());
    }
}

void TFormPeriodo::ButtonFecharClick() { close(); }

void TFormPeriodo::ButtonExportarClick() {
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, SaveDialogPeriodo.Title,
                                                                 CaminhoInicialSalvar(SaveDialogPeriodo.FileName), SaveDialogPeriodo.Filter,
                                                                 SaveDialogPeriodo.DefaultExt);
    // An empty path means that the dialog was cancelled; the remembered file name stays as it was.
    if (caminho.isEmpty())
        return;
    // Stored before the file is opened, so the next dialog starts from this choice even when
    // opening fails.
    SaveDialogPeriodo.FileName = caminho;
    EscritorExportacao arquivo(Embaralhamento::Nunca, this);
    if (!arquivo.Abrir(caminho))
        return;   // reported
    for (const QString& linha : LinhasExportacaoPeriodo(*StringGridP1P2))
        arquivo.EscreverLinha(linha);
    arquivo.Fechar();   // a failure is reported by the writer
}

// One heading, 18 rows of period 1, 18 of period 2, the totalizer heading and its 6 rows give 1 +
// 36 + 1 + 6 = 44 lines.
QStringList LinhasExportacaoPeriodo(const TStringGrid& g) {
    QStringList linhas;
    linhas << LinhaPeriodo(QStringLiteral("IHM"), QStringLiteral("GRANDEZA"), QStringLiteral("VALOR"),
                           QStringLiteral("UNIDADE"));
    // The base is the first column of a period's block; code, quantity, value and unit follow it
    // in that order.
    for (int base : {0, 4})
        for (int r = 1; r <= kLinhas; ++r)
            linhas << LinhaPeriodo(TextoOuND(g.Cells(base, r)), TextoOuND(g.Cells(base + 1, r)),
                                   TextoOuND(g.Cells(base + 2, r)), TextoOuND(g.Cells(base + 3, r)));
    linhas << LinhaTotal(QStringLiteral("TOTAL"), QStringLiteral("VALOR"), QStringLiteral("UNIDADE"));
    for (int r = 1; r <= kTotais; ++r)
        linhas << LinhaTotal(TextoOuND(g.Cells(8, r)), TextoOuND(g.Cells(9, r)), TextoOuND(g.Cells(10, r)));
    return linhas;
}

#include "moc_Periodo.cpp"
