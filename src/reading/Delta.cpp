/*
 * Builds a fixed-size window whose grid holds two halves of nineteen quantities, each half with
 * name, instantaneous value, minimum, maximum and unit columns, and writes that grid to a text
 * file. The code here fills in only names, captions and units and can blank the figures; it
 * computes none of them. A restart raises the shared flag ReiniciarMinMaxPC and clears the cells
 * at once. An export asks for the path first, then runs as a deferred job that collects the device
 * header, formats the cells as they stand at that moment and writes the lines.
 */
#include "reading/Delta.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "reading/PomekLer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

plataforma::Instancia<TFormDelta> FormDelta;

namespace {

// Data rows in each half. Grid row 0 holds the column captions, so row r takes entry r - 1 of the
// name and unit tables.
constexpr int kLinhas = 19;
constexpr int kRegistroEtiqueta = 43301;
// Eight registers carry sixteen bytes; the last one is never part of the text.
constexpr int kBytesEtiqueta = 15;

// Names and units of rows 1 to 19: left half, then right half.
const char* const kNomes[2][kLinhas] = {
    {"U1", "U2", "U3", "U0", "U12", "U23", "U31", "I1", "I2", "I3", "I0", "IN", "F1", "F2", "F3", "P1", "P2", "P3",
     "P0"},
    {"Q1", "Q2", "Q3", "Q0", "S1", "S2", "S3", "S0", "FP1", "FP2", "FP3", "FP0", "TMP", "THD U1", "THD U2", "THD U3",
     "THD I1", "THD I2", "THD I3"}};
// Must keep the order of kNomes, since both are read with the same index. The power factors have
// an empty unit.
const char* const kUnidades[2][kLinhas] = {
    {"V", "V", "V", "V", "V", "V", "V", "A", "A", "A", "A", "A", "Hz", "Hz", "Hz", "W", "W", "W", "W"},
    {"VAr", "VAr", "VAr", "VAr", "VA", "VA", "VA", "VA", "", "", "", "", "°C", "%", "%", "%", "%", "%", "%"}};

// Pads every field to a minimum width, so "U1" takes 3 places and "220.5" gets four spaces in
// front to make 9. Longer texts such as "THD U1" pass uncut and push the rest of their line to the
// right.
QString LinhaDelta(const QString& nome, const QString& valor, const QString& minimo, const QString& maximo,
                   const QString& unidade) {
    return QStringLiteral("%1\t;%2\t;%3\t;%4\t;%5")
        .arg(nome.leftJustified(3), valor.rightJustified(9), minimo.rightJustified(9), maximo.rightJustified(9),
             unidade.leftJustified(3));
}

// The tag of the tagged analyser: the first fifteen bytes of its eight registers, up to the
// first zero byte; empty when the read fails.
QString LerEtiquetaDelta() {
    uint8_t b[32] = {};
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), kRegistroEtiqueta, 8, b, sizeof b) != 8)
        return {};
    int n = 0;
    // The limit is tested before the byte, so a tag without a zero byte stops at 15 characters.
    while (n < kBytesEtiqueta && b[n] != 0)
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char*>(b), n);
}

} // namespace

// FormCreate has to stay last: it uses the grid and the buttons, whose pointers are null until the
// Controle calls have run.
TFormDelta::TFormDelta(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormDelta"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(635, 369);

    Controle(this, StringGrid, "StringGrid");
    StringGrid->setGeometry(0, 0, 635, 324);
    Controle(this, ButtonReiniciar, "ButtonReiniciar");
    Controle(this, ButtonExportar, "ButtonExportar");
    Controle(this, ButtonFechar, "ButtonFechar");
    connect(ButtonReiniciar, &QPushButton::clicked, this, &TFormDelta::ButtonReiniciarClick);
    connect(ButtonExportar, &QPushButton::clicked, this,
            EntreRequisicoes(this, &TFormDelta::ButtonExportarClick, ButtonExportar));
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormDelta::ButtonFecharClick);
    // Centres the 27-pixel buttons in the 45-pixel strip under the grid: 324 + 9 = 333.
    const int y = 324 + (369 - 324 - 27) / 2;
    ButtonReiniciar->setGeometry(180, y, 85, 27);
    ButtonExportar->setGeometry(275, y, 85, 27);
    ButtonFechar->setGeometry(370, y, 85, 27);
    FormCreate();
}

TFormDelta::~TFormDelta() = default;

void TFormDelta::FormCreate() {
    TStringGrid* g = StringGrid;
    g->SetColCount(10);
    g->SetRowCount(kLinhas + 1);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(15);
    // Widths of one half, repeated for the other through c % 5. A half takes 315 pixels, so both
    // need 630 of the grid's 635 and fit without a scroll bar.
    const int larguras[] = {45, 80, 80, 80, 30};
    for (int c = 0; c < 10; ++c)
        g->SetColWidths(c, larguras[c % 5]);
    PrepararGradeExibicao(g);
    QFont fonte(QStringLiteral("Liberation Mono"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPointSize(8);
    g->setFont(fonte);
    for (int lado = 0; lado < 2; ++lado) {
        // First column of the half: 0 for the left one, 5 for the right one. Names go to base, the
        // figures to base + 1 to base + 3, units to base + 4.
        const int base = 5 * lado;
        g->SetCells(base + 1, 0, QStringLiteral("INST"));
        g->SetCells(base + 2, 0, QStringLiteral("MIN"));
        g->SetCells(base + 3, 0, QStringLiteral("MAX"));
        for (int r = 1; r <= kLinhas; ++r) {
            g->SetCells(base, r, QString::fromUtf8(kNomes[lado][r - 1]));
            g->SetCells(base + 4, r, QString::fromUtf8(kUnidades[lado][r - 1]));
        }
    }
    setWindowTitle(QStringLiteral("Mínimos & Máximos Calculados"));
    ButtonReiniciar->setText(QStringLiteral("Reiniciar"));
    ButtonExportar->setText(QStringLiteral("Exportar"));
    ButtonFechar->setText(QStringLiteral("Fechar"));
}

void TFormDelta::LimparValores() {
    for (int r = 1; r <= kLinhas; ++r)
        for (int c : {1, 2, 3, 6, 7, 8})
            StringGrid->SetCells(c, r, QString());
}

void TFormDelta::ButtonReiniciarClick() {
    // Only a request: no stored minimum or maximum changes here, and blanking the cells keeps the
    // old figures from staying on view meanwhile.
    ReiniciarMinMaxPC = 1;
    LimparValores();
}

void TFormDelta::ButtonFecharClick() { close(); }

void TFormDelta::ButtonExportarClick() {
    const QString caminho = plataforma::Dialogos().SalvarArquivo(this, SaveDialog.Title, CaminhoInicialSalvar(SaveDialog.FileName),
                                                                 SaveDialog.Filter, SaveDialog.DefaultExt);
    // An empty path means the dialog was cancelled; the name remembered from the last export
    // stays.
    if (caminho.isEmpty())
        return;
    SaveDialog.FileName = caminho;
    // The tagged analyser's header asks the device, perhaps while a loop waits for a reply.
    QPointer<TFormDelta> janela(this);
    // The job may start after the window is gone, so it holds a QPointer, which turns null on
    // destruction, and its own copy of the path.
    ExecutarQuandoLivre([janela, caminho] {
        if (!janela)
            return;
        CabecalhoDelta c = CabecalhoDaJanelaLeitura();
        // A failed read still sets the tag, to an empty string, so this analyser keeps its
        // four-line header in every case.
        if (ModeloAtual == 161 && VersaoAtual == 48)
            c.etiqueta = LerEtiquetaDelta();
        // Checked again because the window may have been destroyed during the device read; the
        // grid is used below.
        if (!janela)
            return;
        EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
        if (!arquivo.Abrir(caminho))
            return;   // reported
        for (const QString& linha : LinhasExportacaoDelta(*janela->StringGrid, c))
            arquivo.EscreverLinha(linha);
        arquivo.Fechar();   // a failure is reported by the writer
    }, ButtonExportar);
}

void PrepararGradeExibicao(TStringGrid* g) {
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shown only: the operator neither selects nor edits; the values stay black.
    g->setEnabled(false);
    QPalette p = g->palette();
    // A disabled widget draws with the Disabled colour group, normally grey, so that group takes
    // over the Active text colour.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    g->setPalette(p);
}

QString TextoOuND(const QString& texto) { return texto.isEmpty() ? QStringLiteral("ND") : texto; }

// Each target may be null and is then skipped. With `coluna` 6 the cells 6, 7 and 8 are emptied,
// the three figures of the right half.
void LimpaValorMinMax(QLineEdit* edit, QLabel* rotulo, const QString& texto, TStringGrid* grade, int coluna,
                      int linha) {
    if (edit)
        edit->clear();
    if (rotulo)
        rotulo->setText(texto);
    if (!grade)
        return;
    for (int c = coluna; c <= coluna + 2; ++c)
        grade->SetCells(c, linha, QString());
}

CabecalhoDelta CabecalhoDaJanelaLeitura() {
    CabecalhoDelta c;
    if (FormPomekLer) {
        c.descricao = FormPomekLer->EditDescr->text();
        c.serie = FormPomekLer->EditNSerie->text();
        c.endereco = FormPomekLer->EditEnd->text();
    }
    return c;
}

QStringList LinhasCabecalhoDispositivo(const CabecalhoDelta& c) {
    QStringList linhas;
    // Tests whether a tag is present, not whether it has text. The captions within each form are
    // dotted to equal length so that the values line up.
    if (c.etiqueta) {
        linhas << QStringLiteral("DESCRIÇÃO TAG..: %1").arg(*c.etiqueta)
               << QStringLiteral("MEDIDOR........: %1").arg(c.descricao)
               << QStringLiteral("N SÉRIE........: %1").arg(c.serie)
               << QStringLiteral("ENDEREÇO.......: %1").arg(c.endereco);
    } else {
        linhas << QStringLiteral("MEDIDOR..: %1").arg(c.descricao) << QStringLiteral("N SÉRIE..: %1").arg(c.serie)
               << QStringLiteral("ENDEREÇO.: %1").arg(c.endereco);
    }
    return linhas;
}

// Works from the displayed text, so cells blanked by a restart come out as "ND". The left half is
// written whole before the right one: 43 lines in all, or 44 with a tag.
QStringList LinhasExportacaoDelta(const TStringGrid& g, const CabecalhoDelta& c) {
    QStringList linhas = LinhasCabecalhoDispositivo(c);
    linhas << QString();
    linhas << LinhaDelta(QStringLiteral("GRD"), QStringLiteral("INST"), QStringLiteral("MÍN"), QStringLiteral("MÁX"),
                         QStringLiteral("UNI"));
    for (int base : {0, 5})
        for (int r = 1; r <= kLinhas; ++r) {
            // A missing unit is normal for the power factors, so it becomes a blank instead of
            // "ND".
            const QString unidade = g.Cells(base + 4, r);
            linhas << LinhaDelta(TextoOuND(g.Cells(base, r)), TextoOuND(g.Cells(base + 1, r)),
                                 TextoOuND(g.Cells(base + 2, r)), TextoOuND(g.Cells(base + 3, r)),
                                 unidade.isEmpty() ? QStringLiteral(" ") : unidade);
        }
    return linhas;
}

#include "moc_Delta.cpp"
