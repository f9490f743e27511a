// Table cursor over SQLite with the dataset behaviour the program's register code expects:
// a current row, First/Next/Prior/Last with Eof/Bof, exact Locate, fields by name without
// regard to case, Edit/Append/Post/Cancel/Delete and RecordCount. The rows are kept in a
// cache in insertion order (rowid), re-read after every write; ModeloTabela shows that
// cache in a QTableView.
//
// Every write is one transaction with bound values; table and column names come only from
// the definition given by the program. Nothing here throws: a failure returns false (or a
// neutral value) and leaves its Portuguese text in UltimoErro().
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace plataforma {

enum class TipoCampo { Inteiro, Real, Texto, Logico };

struct DefinicaoCampo {
    QString nome;
    TipoCampo tipo;
};

enum class EstadoTabela { Inativa, Navegacao, Edicao, Insercao };

class TTabela;

// Accessor of one field of a table's current row (or of the row being edited or inserted).
// Cheap to copy; it never outlives the table's data (it checks that the table still exists).
// An unknown field reads as null and refuses writes, and the table's UltimoErro says why.
class Campo {
public:
    bool Valido() const;
    QString Nome() const;

    bool IsNull() const;
    QString AsString() const;   // numbers in the default locale, no group separator
    // Reals rounded to nearest; text converted; invalid → 0 and error. `ok`, when given, tells
    // whether the value was read: false for a stored value that does not convert, an unknown
    // field or a closed table (a null value reads as 0 and counts as read).
    int AsInteger(bool* ok = nullptr) const;
    double AsFloat(bool* ok = nullptr) const;
    bool AsBoolean(bool* ok = nullptr) const;

    // Accepted only while the table is in edit or insert state; the value is converted to the
    // field's type (false and an error when it cannot be).
    bool DefinirString(const QString& valor);
    bool DefinirInteiro(qint64 valor);
    bool DefinirFloat(double valor);
    bool DefinirLogico(bool valor);
    bool DefinirNulo();

private:
    friend class TTabela;
    Campo(TTabela* tabela, int indice, const QString& nome);
    QVariant Valor() const;
    // Sets *ok for a value just fetched: false when nothing could be fetched at all.
    bool Lido(const QVariant& v, bool* ok) const;
    bool Definir(const QVariant& valor);

    QPointer<TTabela> tabela_;
    int indice_ = -1;
    QString nome_;
};

class TTabela : public QObject {
    Q_OBJECT
public:
    // conexao: name of an open QSqlDatabase (QSQLITE); tabela and campos: the schema the
    // program uses. Names must be plain identifiers.
    TTabela(const QString& conexao, const QString& tabela, const QList<DefinicaoCampo>& campos,
            QObject* pai = nullptr);
    ~TTabela() override;

    // Creates the table when missing, adds the definition's missing columns to an existing
    // table and loads the rows. The cursor stands on the first row (Bof set).
    bool Open();
    // Discards a pending edit or insert and empties the cache.
    void Close();
    bool Active() const { return estado_ != EstadoTabela::Inativa; }
    EstadoTabela Estado() const { return estado_; }
    QString NomeTabela() const { return tabela_; }
    const QList<DefinicaoCampo>& Campos() const { return campos_; }

    // Navigation. A pending edit or insert with changes is posted first, as a dataset does;
    // when that post fails the cursor does not move.
    void First();
    void Next();    // past the last row: Eof set, the cursor stays on the last row
    void Prior();   // before the first row: Bof set, the cursor stays on the first row
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const;          // 1-based; 0 with no current stored row
    int RecordCount() const { return int(linhas_.size()); }
    bool IsEmpty() const { return linhas_.isEmpty(); }
    bool IrParaLinha(int linha);  // 0-based row of the cache (grid clicks)
    // The stored value of a field in row `linha` (0-based) of the cache, the cursor left where
    // it is; null for no such row or field.
    QVariant ValorNaLinha(int linha, const QString& campo) const;

    // Exact match (text case-sensitive); the value is converted to the field's type first.
    // Not found: false and the cursor stays.
    bool Locate(const QString& campo, const QVariant& valor);

    Campo FieldByName(const QString& nome);
    int IndiceCampo(const QString& nome) const;   // -1 when unknown

    // Edit on an empty table starts an insert, as a dataset does.
    bool Edit();
    // Starts a new blank row; it becomes the current row once posted.
    bool Append();
    // Writes the pending edit or insert in one transaction. On failure nothing changes in the
    // table or the cache, the pending changes are dropped and the error is kept.
    bool Post();
    void Cancel();
    // Deletes the current row (in insert state it only cancels the insert). The next row
    // becomes current, or the previous one when the last row was deleted.
    bool Delete();
    // Re-reads the rows, staying on the same row when it still exists.
    bool Refresh();

    QString UltimoErro() const { return erro_; }

signals:
    void dadosAlterados();               // the cache was reloaded or emptied
    void linhaAtualAlterada(int linha);  // 0-based; -1 when there is no current row

private:
    friend class Campo;
    friend class ModeloTabela;

    struct Linha {
        qint64 rowid = 0;
        QList<QVariant> valores;
    };

    bool Falhar(const QString& texto);
    bool VerificarAtiva();
    bool GarantirNavegacao();
    bool CarregarLinhas(QList<Linha>& destino, QString& erroSql) const;
    // End of a write's transaction: when `ok`, reloads the rows into `novas` and commits; on
    // any failure rolls back. False with `erroSql` set when the write is lost.
    bool ConcluirTransacao(QSqlDatabase& db, bool ok, QList<Linha>& novas, QString& erroSql) const;
    void Mover(int linha);
    void PublicarDados(int linha);
    bool ValidarDefinicao();
    QString Citado(const QString& identificador) const;

    QString conexao_;
    QString tabela_;
    QList<DefinicaoCampo> campos_;
    QList<Linha> linhas_;
    int atual_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    EstadoTabela estado_ = EstadoTabela::Inativa;
    QList<QVariant> buffer_;
    QList<bool> alterado_;
    QString erro_;
};

// Read-only model of chosen fields of a table, with column titles, for a QTableView
// (the register grid). It follows the table's cache.
class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        QString titulo;
    };

    ModeloTabela(TTabela* tabela, const QList<Coluna>& colunas, QObject* pai = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // Makes a clicked row the table's current row.
    bool IrParaLinha(int linha);

private:
    QPointer<TTabela> tabela_;
    QList<Coluna> colunas_;
    QList<int> indices_;
    int linhas_ = 0;   // rows as of the last reset, so a view never sees a count it was not told of
};

} // namespace plataforma
