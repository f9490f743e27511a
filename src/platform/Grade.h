// The string grid of the program's windows: a QTableWidget addressed column first, as
// Cells(col, row), with row and column counts and fixed rows and columns. Fixed cells are
// ordinary cells (titles live in them) drawn grey, never editable nor selectable; Qt's own
// headers are hidden. A new grid has the classic defaults: 5 × 5 cells, one fixed row and
// one fixed column, columns 64 pixels wide, rows 24 pixels high, no editing.
#pragma once

#include <QTableWidget>

class TStringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Text of a cell; "" outside the grid. Writing outside the grid does nothing.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& texto);

    // Growing keeps every cell; shrinking drops the cells cut off.
    int RowCount() const { return rowCount(); }
    void SetRowCount(int linhas);
    int ColCount() const { return columnCount(); }
    void SetColCount(int colunas);

    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int linhas);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int colunas);
    bool CelulaFixa(int col, int row) const { return row < fixedRows_ || col < fixedCols_; }

    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int largura) { setColumnWidth(col, largura); }
    // Width a column needs to show `texto` whole: its text, the cell's margins and the grid line.
    int LarguraParaTexto(const QString& texto) const;
    // Widens column `col` when `texto` would be cut there; never narrows it. Cheap for a column
    // of texts of one length (the values of a download): those are measured once.
    void AlargarParaTexto(int col, const QString& texto);
    // Setting a default size resizes every column (row) to it, as new ones get.
    int DefaultColWidth() const;
    void SetDefaultColWidth(int largura);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int altura);

    // Editing of the ordinary cells by the operator (off by default).
    bool Editavel() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
    void SetEditavel(bool ligado);

    // Empties every cell; counts, sizes and fixed cells stay.
    void LimparCelulas();

    // Bulk writes: between BeginUpdate and the matching EndUpdate (they nest) the grid is not
    // repainted; the last EndUpdate repaints it once. AtualizacaoSuspensa does the pair for a
    // scope.
    void BeginUpdate();
    void EndUpdate();
    bool Atualizando() const { return suspensoes_ > 0; }
    class AtualizacaoSuspensa {
    public:
        explicit AtualizacaoSuspensa(TStringGrid* grade) : grade_(grade) { grade_->BeginUpdate(); }
        ~AtualizacaoSuspensa() { grade_->EndUpdate(); }
        AtualizacaoSuspensa(const AtualizacaoSuspensa&) = delete;
        AtualizacaoSuspensa& operator=(const AtualizacaoSuspensa&) = delete;

    private:
        TStringGrid* grade_;
    };

private:
    void AplicarEstilo(int col, int row);
    void LinhasInseridas(int primeira, int ultima);
    void ColunasInseridas(int primeira, int ultima);

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int suspensoes_ = 0;
    // Per column: the longest text known to fit and the width it fitted in.
    struct Medida {
        qsizetype caracteres = -1;
        int largura = 0;
    };
    QList<Medida> medidas_;
};
