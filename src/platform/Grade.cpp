#include "platform/Grade.h"

#include <QHeaderView>
#include <QStyle>

namespace {
// The grey of fixed cells (the classic button face).
const QColor kCorFixa(0xD4, 0xD0, 0xC8);
const Qt::ItemFlags kFlagsFixa = Qt::ItemIsEnabled;
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows of 15 or 16 pixels must be possible; the style's minimum is larger.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);   // text is clipped at the cell's edge, never elided
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Cells added by any means (ours or QTableWidget's own) get the fixed look where due.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int primeira, int ultima) { LinhasInseridas(primeira, ultima); });
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int primeira, int ultima) { ColunasInseridas(primeira, ultima); });

    setColumnCount(5);
    setRowCount(5);
    SetFixedRows(1);
    SetFixedCols(1);
}

QString TStringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);   // null outside the grid
    return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& texto) {
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    if (QTableWidgetItem* it = item(row, col)) {
        it->setText(texto);
        return;
    }
    if (texto.isEmpty())
        return;
    setItem(row, col, new QTableWidgetItem(texto));
    AplicarEstilo(col, row);
}

void TStringGrid::SetRowCount(int linhas) { setRowCount(std::max(0, linhas)); }
void TStringGrid::SetColCount(int colunas) { setColumnCount(std::max(0, colunas)); }

void TStringGrid::SetFixedRows(int linhas) {
    linhas = std::max(0, linhas);
    const int de = std::min(linhas, fixedRows_);
    const int ate = std::min(std::max(linhas, fixedRows_), rowCount());
    fixedRows_ = linhas;
    for (int r = de; r < ate; ++r)
        for (int c = 0; c < columnCount(); ++c)
            AplicarEstilo(c, r);
}

void TStringGrid::SetFixedCols(int colunas) {
    colunas = std::max(0, colunas);
    const int de = std::min(colunas, fixedCols_);
    const int ate = std::min(std::max(colunas, fixedCols_), columnCount());
    fixedCols_ = colunas;
    for (int c = de; c < ate; ++c)
        for (int r = 0; r < rowCount(); ++r)
            AplicarEstilo(c, r);
}

int TStringGrid::DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultColWidth(int largura) {
    horizontalHeader()->setDefaultSectionSize(largura);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, largura);
}

int TStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TStringGrid::SetDefaultRowHeight(int altura) {
    verticalHeader()->setDefaultSectionSize(altura);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, altura);
}

int TStringGrid::LarguraParaTexto(const QString& texto) const {
    // The style draws a cell's text inside a margin on each side; the grid line takes a pixel.
    const int margem = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(texto) + 2 * margem + (showGrid() ? 1 : 0);
}

void TStringGrid::AlargarParaTexto(int col, const QString& texto) {
    if (col < 0 || col >= columnCount())
        return;
    if (medidas_.size() < columnCount())
        medidas_.resize(columnCount());
    Medida& m = medidas_[col];
    // Digits are equally wide in the program's fonts: a text no longer than one that fitted
    // fits, as long as the column has not been narrowed since.
    const bool estreitada = columnWidth(col) < m.largura;
    if (!estreitada && texto.size() <= m.caracteres)
        return;
    const int necessaria = LarguraParaTexto(texto);
    if (necessaria > columnWidth(col))
        setColumnWidth(col, necessaria);
    m = {estreitada ? texto.size() : std::max(texto.size(), m.caracteres), columnWidth(col)};
}

void TStringGrid::SetEditavel(bool ligado) {
    setEditTriggers(ligado ? (QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
                           : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::LimparCelulas() {
    clearContents();
    // clearContents dropped the fixed cells' items too; give them back their look.
    LinhasInseridas(0, rowCount() - 1);
}

void TStringGrid::BeginUpdate() {
    if (suspensoes_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TStringGrid::EndUpdate() {
    if (suspensoes_ == 0 || --suspensoes_ > 0)
        return;
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

void TStringGrid::AplicarEstilo(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (CelulaFixa(col, row)) {
        // Empty fixed cells need an item too, or Qt would let the operator edit them.
        if (!it) {
            it = new QTableWidgetItem;
            setItem(row, col, it);
        }
        it->setFlags(kFlagsFixa);
        it->setBackground(kCorFixa);
    } else if (it && it->flags() == kFlagsFixa) {
        // A cell that stopped being fixed.
        it->setFlags(QTableWidgetItem().flags());
        it->setBackground(QBrush());
    }
}

void TStringGrid::LinhasInseridas(int primeira, int ultima) {
    for (int r = primeira; r <= ultima; ++r) {
        const int colunas = r < fixedRows_ ? columnCount() : std::min(fixedCols_, columnCount());
        for (int c = 0; c < colunas; ++c)
            AplicarEstilo(c, r);
    }
}

void TStringGrid::ColunasInseridas(int primeira, int ultima) {
    for (int c = primeira; c <= ultima; ++c) {
        const int linhas = c < fixedCols_ ? rowCount() : std::min(fixedRows_, rowCount());
        for (int r = 0; r < linhas; ++r)
            AplicarEstilo(c, r);
    }
}

#include "moc_Grade.cpp"
