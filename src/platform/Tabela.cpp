/*
 * Turns a cached copy of one SQLite table into a cursor with dataset-style navigation and editing.
 * Open prepares the schema and loads the rows into linhas_; atual_ indexes the current one, and
 * Edit or Append fills buffer_, which Campo reads and writes until Post or Cancel. Post and Delete
 * run one statement in a transaction, read the whole table again before committing, then swap the
 * cache and emit signals that make ModeloTabela reset. Values pass through the conversion helpers
 * at the top on their way into the buffer, out of a Campo and into comparisons. Methods fail by
 * storing text in erro_ and returning false or a neutral value, and all but the name lookups and
 * ValorNaLinha need Open first.
 */
#include "platform/Tabela.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace plataforma {

namespace {

// Group separators are refused on input as well as left out on output. With a comma-decimal locale
// such as pt_BR, "1234,5" reads as 1234.5, but "1.234,5" and "1.5" are rejected instead of having
// the dot dropped and giving a different number.
QLocale LocaleNumeros() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Bool is left out on purpose: the converters handle it in a branch of its own.
bool EhInteiro(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool EhReal(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A double rounded to the nearest integer (half to even), refused when it does not fit:
// converting an out-of-range double to an integer is undefined.
bool RealParaInteiro(double d, qint64& saida) {
    // NaN has to be caught here, because both range comparisons below are false for it and it
    // would reach the cast.
    if (!std::isfinite(d)) return false;
    const double r = std::nearbyint(d);
    // The bounds are not symmetric: -2^63 is a valid qint64, but 2^63 is one too many. The largest
    // qint64, 2^63 - 1, has no exact double, so the upper test is >= against 2^63.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    saida = static_cast<qint64>(r);
    return true;
}

// Accepts only true, false, 1 and 0, ignoring case and outer spaces. Other text, including "2" or
// an empty string, returns false and leaves saida untouched.
bool TextoParaLogico(const QString& texto, bool& saida) {
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) {
        saida = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        saida = false;
        return true;
    }
    return false;
}

// Real values are rounded but text must already be a whole number: the double 12.0 gives 12, while
// the text "12.0" is refused. saida is meaningful only when the result is true.
bool ParaInteiro64(const QVariant& v, qint64& saida) {
    if (v.typeId() == QMetaType::Bool) {
        saida = v.toBool() ? 1 : 0;
        return true;
    }
    if (EhInteiro(v)) {
        bool ok = false;
        saida = v.toLongLong(&ok);
        return ok;
    }
    if (EhReal(v)) return RealParaInteiro(v.toDouble(), saida);
    bool ok = false;
    saida = v.toString().trimmed().toLongLong(&ok, 10);
    return ok;
}

bool ParaReal(const QVariant& v, double& saida) {
    bool ok = false;
    if (v.typeId() == QMetaType::Bool) {
        saida = v.toBool() ? 1.0 : 0.0;
        return true;
    }
    if (EhInteiro(v) || EhReal(v)) {
        saida = v.toDouble(&ok);
    } else {
        saida = LocaleNumeros().toDouble(v.toString().trimmed(), &ok);
    }
    // The finite test keeps infinity and NaN out even when the conversion itself succeeded.
    return ok && std::isfinite(saida);
}

bool ParaLogico(const QVariant& v, bool& saida) {
    if (v.typeId() == QMetaType::Bool) {
        saida = v.toBool();
        return true;
    }
    // A number is true when it is not zero, so 0.5 and 5 are both true. Text is stricter and goes
    // through TextoParaLogico.
    if (EhInteiro(v) || EhReal(v)) {
        saida = v.toDouble() != 0.0;
        return true;
    }
    return TextoParaLogico(v.toString(), saida);
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is shown as 0.3, with the
// locale's decimal mark.
QString TextoReal(double d) { return LocaleNumeros().toString(d, 'g', 15); }

// The value as a field of this type shows it.
QString TextoDoValor(TipoCampo tipo, const QVariant& v) {
    if (v.isNull()) return {};
    // A stored value that cannot be read as a boolean falls through and is shown as it is: a cell
    // holding 1 gives "True", one holding the text "abc" gives "abc".
    if (tipo == TipoCampo::Logico) {
        bool b = false;
        if (ParaLogico(v, b)) return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (EhReal(v)) return TextoReal(v.toDouble());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// Converts a value to what a field of this type stores: qint64 for integers and booleans,
// double for reals, text for text. A null value stays null.
bool Normalizar(TipoCampo tipo, const QVariant& v, QVariant& saida) {
    if (v.isNull()) {
        saida = QVariant();
        return true;
    }
    switch (tipo) {
    case TipoCampo::Inteiro: {
        qint64 i = 0;
        if (!ParaInteiro64(v, i)) return false;
        saida = i;
        return true;
    }
    case TipoCampo::Real: {
        double d = 0;
        if (!ParaReal(v, d)) return false;
        saida = d;
        return true;
    }
    case TipoCampo::Texto:
        // A number given to a text field is stored as it would be displayed, so the double 1.5
        // becomes "1,5" under a comma-decimal locale.
        saida = TextoDoValor(tipo, v);
        return true;
    case TipoCampo::Logico: {
        bool b = false;
        if (!ParaLogico(v, b)) return false;
        // Booleans are kept as 0 or 1 because their column is INTEGER and Iguais compares them as
        // integers.
        saida = qint64(b ? 1 : 0);
        return true;
    }
    }
    return false;
}

// Expects both sides already passed through Normalizar for the same type. Unlike in SQL, null
// equals null, which lets Locate find an empty cell. Reals are compared exactly, with no
// tolerance.
bool Iguais(TipoCampo tipo, const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Logico:
        return a.toLongLong() == b.toLongLong();
    case TipoCampo::Real:
        return a.toDouble() == b.toDouble();
    case TipoCampo::Texto:
        return a.toString() == b.toString();
    }
    return false;
}

QString TipoSql(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Logico:
        return QStringLiteral("INTEGER");
    case TipoCampo::Real:
        return QStringLiteral("REAL");
    case TipoCampo::Texto:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

bool Numerico(TipoCampo tipo) { return tipo == TipoCampo::Inteiro || tipo == TipoCampo::Real; }

} // namespace

// ---------------------------------------------------------------------------------------
// Campo

Campo::Campo(TTabela* tabela, int indice, const QString& nome) : tabela_(tabela), indice_(indice), nome_(nome) {}

// tabela_ is a QPointer and turns null when the table is destroyed; indice_ is -1 when FieldByName
// did not know the name.
bool Campo::Valido() const { return tabela_ && indice_ >= 0; }

// Gives the spelling from the definition when the field is known, otherwise the name that was
// asked for, so error texts can still quote it.
QString Campo::Nome() const {
    return Valido() ? tabela_->campos_[indice_].nome : nome_;
}

QVariant Campo::Valor() const {
    TTabela* t = tabela_;
    if (!t) return {};
    if (!t->VerificarAtiva()) return {};
    if (indice_ < 0) {
        t->Falhar(QStringLiteral("Campo \"%1\" não encontrado na tabela \"%2\".").arg(nome_, t->tabela_));
        return {};
    }
    // While a row is pending its buffer is the source, so a value just set is read back before
    // Post. In insert state atual_ still points at the earlier row, so the cache would give that
    // row's values.
    if (t->estado_ == EstadoTabela::Edicao || t->estado_ == EstadoTabela::Insercao) return t->buffer_[indice_];
    if (t->atual_ < 0) return {};
    return t->linhas_[t->atual_].valores[indice_];
}

bool Campo::IsNull() const { return Valor().isNull(); }

QString Campo::AsString() const {
    const QVariant v = Valor();
    return indice_ >= 0 && tabela_ ? TextoDoValor(tabela_->campos_[indice_].tipo, v) : QString();
}

// Tells a null that was really read from a null that stands for failure: a null counts as read
// only if the field is known and the table is open. An open table with no rows therefore reads as
// null with ok set to true.
bool Campo::Lido(const QVariant& v, bool* ok) const {
    const bool lido = !v.isNull() || (Valido() && tabela_->Active());
    if (ok) *ok = lido;
    return lido;
}

int Campo::AsInteger(bool* ok) const {
    const QVariant v = Valor();
    // Past this line v is not null, which happens only with a living table and a known field, so
    // tabela_ and campos_[indice_] are used below without another check.
    if (!Lido(v, ok) || v.isNull()) return 0;
    qint64 i = 0;
    // The value may fit qint64 and still not fit int: 3000000000 gives 0, ok false and an error
    // rather than a truncated number.
    if (!ParaInteiro64(v, i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        if (ok) *ok = false;
        tabela_->Falhar(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um inteiro válido.")
                            .arg(TextoDoValor(tabela_->campos_[indice_].tipo, v), Nome()));
        return 0;
    }
    return int(i);
}

double Campo::AsFloat(bool* ok) const {
    const QVariant v = Valor();
    if (!Lido(v, ok) || v.isNull()) return 0.0;
    double d = 0;
    if (!ParaReal(v, d)) {
        if (ok) *ok = false;
        tabela_->Falhar(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um número válido.")
                            .arg(TextoDoValor(tabela_->campos_[indice_].tipo, v), Nome()));
        return 0.0;
    }
    return d;
}

bool Campo::AsBoolean(bool* ok) const {
    const QVariant v = Valor();
    if (!Lido(v, ok) || v.isNull()) return false;
    bool b = false;
    if (!ParaLogico(v, b)) {
        if (ok) *ok = false;
        tabela_->Falhar(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um valor lógico válido.")
                            .arg(TextoDoValor(tabela_->campos_[indice_].tipo, v), Nome()));
        return false;
    }
    return b;
}

// The public Definir methods all end here. The buffer is touched only after every check and the
// conversion succeed, so a refused value leaves the previous one in place. A successful call does
// not clear an earlier error text.
bool Campo::Definir(const QVariant& valor) {
    TTabela* t = tabela_;
    if (!t) return false;
    if (!t->VerificarAtiva()) return false;
    if (indice_ < 0)
        return t->Falhar(QStringLiteral("Campo \"%1\" não encontrado na tabela \"%2\".").arg(nome_, t->tabela_));
    if (t->estado_ != EstadoTabela::Edicao && t->estado_ != EstadoTabela::Insercao)
        return t->Falhar(QStringLiteral("A tabela \"%1\" não está em modo de edição ou inclusão.").arg(t->tabela_));
    QVariant normal;
    if (!Normalizar(t->campos_[indice_].tipo, valor, normal))
        return t->Falhar(QStringLiteral("Valor \"%1\" inválido para o campo \"%2\".").arg(valor.toString(), Nome()));
    t->buffer_[indice_] = normal;
    // Marked even when the new value equals the old one; Post then writes the column, and moving
    // the cursor posts the row instead of dropping it.
    t->alterado_[indice_] = true;
    return true;
}

// The argument type need not match the field, since Definir converts it: DefinirString("12") on an
// Inteiro field stores 12, DefinirFloat(2.5) stores 2, and DefinirInteiro(5) on a Logico field
// stores 1.
bool Campo::DefinirString(const QString& valor) { return Definir(valor); }
bool Campo::DefinirInteiro(qint64 valor) { return Definir(valor); }
bool Campo::DefinirFloat(double valor) { return Definir(valor); }
bool Campo::DefinirLogico(bool valor) { return Definir(valor); }
// The field counts as changed, so an insert writes an explicit NULL here, whereas a field never
// set is left out of the INSERT and takes the column's default.
bool Campo::DefinirNulo() { return Definir(QVariant()); }

// ---------------------------------------------------------------------------------------
// TTabela

TTabela::TTabela(const QString& conexao, const QString& tabela, const QList<DefinicaoCampo>& campos, QObject* pai)
    : QObject(pai), conexao_(conexao), tabela_(tabela), campos_(campos) {}

TTabela::~TTabela() = default;

// Returns false so that callers can record the error and leave in one statement.
bool TTabela::Falhar(const QString& texto) {
    erro_ = texto;
    return false;
}

bool TTabela::VerificarAtiva() {
    if (Active()) return true;
    return Falhar(QStringLiteral("A tabela \"%1\" não está aberta.").arg(tabela_));
}

// Names reach the SQL text, so only plain identifiers from the program's definition pass.
bool TTabela::ValidarDefinicao() {
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificador.match(tabela_).hasMatch())
        return Falhar(QStringLiteral("Nome de tabela inválido: \"%1\".").arg(tabela_));
    if (campos_.isEmpty()) return Falhar(QStringLiteral("A tabela \"%1\" não tem campos definidos.").arg(tabela_));
    QStringList vistos;
    for (const DefinicaoCampo& c : campos_) {
        // A column called rowid would hide SQLite's implicit rowid, which the queries here use as
        // the row key and sort order.
        if (!identificador.match(c.nome).hasMatch() || c.nome.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
            return Falhar(QStringLiteral("Nome de campo inválido: \"%1\".").arg(c.nome));
        // Compared without case because both SQLite and IndiceCampo treat "Nome" and "NOME" as the
        // same column.
        if (vistos.contains(c.nome, Qt::CaseInsensitive))
            return Falhar(QStringLiteral("Campo \"%1\" definido mais de uma vez.").arg(c.nome));
        vistos << c.nome;
    }
    return true;
}

// The quotes let a reserved word such as order serve as a name. Quotes inside the name are not
// doubled, so it must have passed ValidarDefinicao, which Open runs before any SQL is built.
QString TTabela::Citado(const QString& identificador) const { return QLatin1Char('"') + identificador + QLatin1Char('"'); }

bool TTabela::ConcluirTransacao(QSqlDatabase& db, bool ok, QList<Linha>& novas, QString& erroSql) const {
    // Rows are read before the commit so that a failed read can still undo the write; after a
    // commit the cache and the table could disagree. Callers replace linhas_ only when this
    // returns true.
    if (ok) ok = CarregarLinhas(novas, erroSql);
    if (ok && !db.commit()) {
        ok = false;
        erroSql = db.lastError().text();
    }
    if (!ok) db.rollback();
    return ok;
}

bool TTabela::CarregarLinhas(QList<Linha>& destino, QString& erroSql) const {
    QSqlDatabase db = QSqlDatabase::database(conexao_, false);
    QStringList colunas;
    for (const DefinicaoCampo& c : campos_) colunas << Citado(c.nome);
    QSqlQuery q(db);
    // Each row is copied into destino once, so the driver need not keep earlier rows for going
    // back.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(colunas.join(QLatin1String(", ")), Citado(tabela_)))) {
        erroSql = q.lastError().text();
        return false;
    }
    destino.clear();
    const int n = int(campos_.size());
    while (q.next()) {
        Linha linha;
        linha.rowid = q.value(0).toLongLong();
        linha.valores.reserve(n);
        // Column 0 is the rowid, so field i sits in column i + 1. This keeps valores in the order
        // of campos_, which the index from IndiceCampo relies on. A SQL NULL is stored as an empty
        // QVariant, the form Normalizar also gives.
        for (int i = 0; i < n; ++i) linha.valores << (q.isNull(i + 1) ? QVariant() : q.value(i + 1));
        destino << linha;
    }
    // next() returns false at the end and also on an error; without this test a partly read table
    // would be taken for a complete one.
    if (q.lastError().isValid()) {
        erroSql = q.lastError().text();
        return false;
    }
    return true;
}

bool TTabela::Open() {
    erro_.clear();
    if (Active()) return true;
    if (!ValidarDefinicao()) return false;
    // Passing false stops Qt from opening a closed connection by itself, so the check below can
    // report it.
    QSqlDatabase db = QSqlDatabase::database(conexao_, false);
    if (!db.isValid() || !db.isOpen())
        return Falhar(QStringLiteral("Erro ao abrir a tabela \"%1\": o banco de dados não está aberto.").arg(tabela_));
    // Creating the table, adding columns and the first load share one transaction, so a failure
    // halfway leaves the schema as it was.
    if (!db.transaction())
        return Falhar(QStringLiteral("Erro ao abrir a tabela \"%1\": %2").arg(tabela_, db.lastError().text()));

    QString erroSql;
    QList<Linha> novas;
    bool ok = true;
    {
        QStringList existentes;
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Citado(tabela_)));
        while (ok && q.next()) existentes << q.value(1).toString();
        if (!ok) erroSql = q.lastError().text();
        q.finish();
        if (ok && existentes.isEmpty()) {
            QStringList colunas;
            for (const DefinicaoCampo& c : campos_) colunas << Citado(c.nome) + QLatin1Char(' ') + TipoSql(c.tipo);
            ok = q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Citado(tabela_), colunas.join(QLatin1String(", "))));
            if (!ok) erroSql = q.lastError().text();
        } else if (ok) {
            for (const DefinicaoCampo& c : campos_) {
                // Only the name is compared. An existing column keeps its declared type even if
                // the definition differs, one reason cells are converted again when read. Rows
                // already stored get NULL in an added column.
                if (existentes.contains(c.nome, Qt::CaseInsensitive)) continue;
                ok = q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(Citado(tabela_), Citado(c.nome), TipoSql(c.tipo)));
                if (!ok) {
                    erroSql = q.lastError().text();
                    break;
                }
            }
        }
    }
    if (!ConcluirTransacao(db, ok, novas, erroSql))
        return Falhar(QStringLiteral("Erro ao abrir a tabela \"%1\": %2").arg(tabela_, erroSql));

    linhas_ = novas;
    // State, cache and flags are set before PublicarDados emits, so a slot that queries the table
    // already finds it open and filled.
    estado_ = EstadoTabela::Navegacao;
    bof_ = true;
    eof_ = linhas_.isEmpty();
    PublicarDados(linhas_.isEmpty() ? -1 : 0);
    return true;
}

void TTabela::Close() {
    if (!Active()) return;
    // A pending row is discarded here, not posted. The state changes before the signals, so their
    // slots see a closed, empty table.
    estado_ = EstadoTabela::Inativa;
    buffer_.clear();
    alterado_.clear();
    linhas_.clear();
    bof_ = eof_ = true;
    PublicarDados(-1);
}

// Call it only after linhas_ has been replaced. dadosAlterados goes first so models reset before
// the row is announced, and the row signal is sent even if the index did not change, because a
// reset makes a view lose its selection.
void TTabela::PublicarDados(int linha) {
    atual_ = linha;
    emit dadosAlterados();
    emit linhaAtualAlterada(atual_);
}

void TTabela::Mover(int linha) {
    // Staying on the same row emits nothing, which also ends the cycle when a slot answers
    // linhaAtualAlterada by calling IrParaLinha with that row.
    if (linha == atual_) return;
    atual_ = linha;
    emit linhaAtualAlterada(atual_);
}

// What a dataset does before it moves: a changed pending row is posted, an unchanged one
// dropped.
bool TTabela::GarantirNavegacao() {
    if (estado_ != EstadoTabela::Edicao && estado_ != EstadoTabela::Insercao) return true;
    // An insert in which no field was set is dropped here without creating a row, while an
    // explicit Post in the same state does insert one.
    if (alterado_.contains(true)) return Post();
    Cancel();
    return true;
}

void TTabela::First() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return;
    // The flags are set before Mover so that slots on linhaAtualAlterada see them already updated.
    // The row count is read after GarantirNavegacao because a post reloads the cache.
    bof_ = true;
    eof_ = linhas_.isEmpty();
    Mover(linhas_.isEmpty() ? -1 : 0);
}

void TTabela::Last() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return;
    eof_ = true;
    bof_ = linhas_.isEmpty();
    // An empty table gives 0 - 1 = -1, the value that means no current row.
    Mover(int(linhas_.size()) - 1);
}

void TTabela::Next() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return;
    // With three rows, Next from index 1 moves to 2 and leaves Eof false; the following call finds
    // 2 + 1 >= 3, sets Eof and stays. A loop that runs until Eof therefore handles the last row
    // once.
    if (atual_ < 0 || atual_ + 1 >= linhas_.size()) {
        eof_ = true;
        return;
    }
    bof_ = eof_ = false;
    Mover(atual_ + 1);
}

void TTabela::Prior() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return;
    if (atual_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = eof_ = false;
    Mover(atual_ - 1);
}

// During an insert atual_ still holds the earlier row, hence the explicit 0. On an open empty
// table -1 + 1 also gives 0.
int TTabela::RecNo() const {
    if (estado_ == EstadoTabela::Inativa || estado_ == EstadoTabela::Insercao) return 0;
    return atual_ + 1;
}

bool TTabela::IrParaLinha(int linha) {
    erro_.clear();
    if (!VerificarAtiva()) return false;
    // Checked before GarantirNavegacao, so a bad index does not post or drop the pending row.
    if (linha < 0 || linha >= linhas_.size())
        return Falhar(QStringLiteral("Linha %1 inexistente na tabela \"%2\".").arg(linha).arg(tabela_));
    if (!GarantirNavegacao()) return false;
    bof_ = eof_ = false;
    Mover(linha);
    return true;
}

// Reads the cache only, so changes still in the buffer are not seen, and a missing row or field
// records no error.
QVariant TTabela::ValorNaLinha(int linha, const QString& campo) const {
    const int i = IndiceCampo(campo);
    if (i < 0 || linha < 0 || linha >= linhas_.size())
        return {};
    return linhas_[linha].valores[i];
}

// The index returned is valid for campos_, each row's valores, buffer_ and alterado_ alike, since
// they share one order.
int TTabela::IndiceCampo(const QString& nome) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An unknown name still yields a Campo, with index -1, which reads as null and refuses writes. The
// table does not need to be open.
Campo TTabela::FieldByName(const QString& nome) {
    const int i = IndiceCampo(nome);
    if (i < 0) Falhar(QStringLiteral("Campo \"%1\" não encontrado na tabela \"%2\".").arg(nome, tabela_));
    return Campo(this, i, nome);
}

bool TTabela::Locate(const QString& campo, const QVariant& valor) {
    erro_.clear();
    if (!VerificarAtiva()) return false;
    const int i = IndiceCampo(campo);
    if (i < 0) return Falhar(QStringLiteral("Campo \"%1\" não encontrado na tabela \"%2\".").arg(campo, tabela_));
    const TipoCampo tipo = campos_[i].tipo;
    QVariant procurado;
    // The value is converted before GarantirNavegacao, so an invalid one leaves a pending edit as
    // it is.
    if (!Normalizar(tipo, valor, procurado))
        return Falhar(QStringLiteral("Valor \"%1\" inválido para o campo \"%2\".").arg(valor.toString(), campos_[i].nome));
    if (!GarantirNavegacao()) return false;
    for (int linha = 0; linha < linhas_.size(); ++linha) {
        QVariant celula;
        // SQLite can hold a value of another type than the field's, so each cell is converted too:
        // searching an Inteiro field for "7" looks for 7 and also matches a cell holding the text
        // "7". Cells that do not convert are skipped.
        if (!Normalizar(tipo, linhas_[linha].valores[i], celula)) continue;
        if (Iguais(tipo, celula, procurado)) {
            bof_ = eof_ = false;
            Mover(linha);
            return true;
        }
    }
    // No match leaves erro_ empty, which tells it apart from a failure. A changed pending row has
    // already been posted by now.
    return false;
}

bool TTabela::Edit() {
    erro_.clear();
    if (!VerificarAtiva()) return false;
    if (estado_ == EstadoTabela::Edicao || estado_ == EstadoTabela::Insercao) return true;
    if (linhas_.isEmpty()) return Append();
    // atual_ is a valid index here: it is -1 only when linhas_ is empty, and that case went to
    // Append.
    buffer_ = linhas_[atual_].valores;
    alterado_ = QList<bool>(campos_.size(), false);
    estado_ = EstadoTabela::Edicao;
    return true;
}

bool TTabela::Append() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return false;
    // The new row starts with every field null and lives only in the buffer. atual_ does not move,
    // so Cancel returns to the earlier row without any signal.
    buffer_ = QList<QVariant>(campos_.size());
    alterado_ = QList<bool>(campos_.size(), false);
    estado_ = EstadoTabela::Insercao;
    return true;
}

// Edits never touch linhas_, so dropping the buffer is enough to undo them.
void TTabela::Cancel() {
    if (estado_ != EstadoTabela::Edicao && estado_ != EstadoTabela::Insercao) return;
    estado_ = EstadoTabela::Navegacao;
    buffer_.clear();
    alterado_.clear();
}

bool TTabela::Post() {
    erro_.clear();
    if (!VerificarAtiva()) return false;
    if (estado_ == EstadoTabela::Navegacao) return true;
    const bool insercao = estado_ == EstadoTabela::Insercao;
    // Copies are needed because Cancel below empties both members.
    const QList<QVariant> valores = buffer_;
    const QList<bool> alterados = alterado_;
    // The pending row is dropped whatever happens: a failed write must not leave the cursor
    // stuck in edit state, re-posting the same bad row on every move.
    Cancel();
    // An edit with no changed field would give an UPDATE with nothing after SET. An insert goes
    // on, since a row made only of defaults is valid.
    if (!insercao && !alterados.contains(true)) return true;

    QList<int> colunas;
    // Only changed columns are written, so an update leaves the others as they stand in the
    // database. With fields a, b, c and b and c changed, the text is SET "b" = ?, "c" = ? WHERE
    // rowid = ?.
    for (int i = 0; i < campos_.size(); ++i)
        if (alterados[i]) colunas << i;
    QString sql;
    if (insercao) {
        if (colunas.isEmpty()) {
            // SQLite does not accept an empty column list, so this form inserts a row of defaults.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Citado(tabela_));
        } else {
            QStringList nomes, marcas;
            for (int i : colunas) {
                nomes << Citado(campos_[i].nome);
                marcas << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Citado(tabela_), nomes.join(QLatin1String(", ")), marcas.join(QLatin1String(", ")));
        }
    } else {
        QStringList atribuicoes;
        for (int i : colunas) atribuicoes << Citado(campos_[i].nome) + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Citado(tabela_), atribuicoes.join(QLatin1String(", ")));
    }

    QSqlDatabase db = QSqlDatabase::database(conexao_, false);
    if (!db.isOpen() || !db.transaction())
        return Falhar(QStringLiteral("Erro ao gravar na tabela \"%1\": %2").arg(tabela_, db.lastError().text()));

    QString erroSql;
    qint64 rowid = insercao ? 0 : linhas_[atual_].rowid;
    QList<Linha> novas;
    bool ok = true;
    {
        // The query has its own block so that its statement is released before ConcluirTransacao
        // commits or rolls back; SQLite may refuse to end a transaction with a statement still
        // open.
        QSqlQuery q(db);
        ok = q.prepare(sql);
        if (ok) {
            // Placeholders are filled by position: the values follow the order of colunas, and the
            // rowid must come last.
            for (int i : colunas) q.addBindValue(valores[i]);
            if (!insercao) q.addBindValue(rowid);
            ok = q.exec();
        }
        if (!ok) {
            erroSql = q.lastError().text();
        } else if (insercao) {
            rowid = q.lastInsertId().toLongLong();
        } else if (q.numRowsAffected() != 1) {
            // The UPDATE ran but matched no row, for instance because another connection deleted
            // it. It is treated as a failure so the caller learns that nothing was saved.
            ok = false;
            erroSql = QStringLiteral("o registro não existe mais.");
        }
    }
    if (!ConcluirTransacao(db, ok, novas, erroSql))
        return Falhar(QStringLiteral("Erro ao gravar na tabela \"%1\": %2").arg(tabela_, erroSql));

    // The row is looked up by rowid because the reload may also bring in or lose rows changed
    // elsewhere, which shifts positions. The last row is the fallback.
    int linha = int(novas.size()) - 1;
    for (int i = 0; i < novas.size(); ++i)
        if (novas[i].rowid == rowid) {
            linha = i;
            break;
        }
    linhas_ = novas;
    bof_ = eof_ = false;
    PublicarDados(linha);
    return true;
}

bool TTabela::Delete() {
    erro_.clear();
    if (!VerificarAtiva()) return false;
    if (estado_ == EstadoTabela::Insercao) {
        Cancel();
        return true;
    }
    // Changes pending on the row are dropped, not posted, since the row itself is about to go.
    Cancel();
    if (linhas_.isEmpty() || atual_ < 0)
        return Falhar(QStringLiteral("Não há registro para remover na tabela \"%1\".").arg(tabela_));

    QSqlDatabase db = QSqlDatabase::database(conexao_, false);
    if (!db.isOpen() || !db.transaction())
        return Falhar(QStringLiteral("Erro ao remover registro da tabela \"%1\": %2").arg(tabela_, db.lastError().text()));

    // Taken before the cache is replaced; it serves both the DELETE and the search for the next
    // row.
    const qint64 rowid = linhas_[atual_].rowid;
    QString erroSql;
    QList<Linha> novas;
    bool ok = true;
    {
        QSqlQuery q(db);
        ok = q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Citado(tabela_)));
        if (ok) {
            q.addBindValue(rowid);
            ok = q.exec();
        }
        if (!ok) {
            erroSql = q.lastError().text();
        } else if (q.numRowsAffected() != 1) {
            ok = false;
            erroSql = QStringLiteral("o registro não existe mais.");
        }
    }
    if (!ConcluirTransacao(db, ok, novas, erroSql))
        return Falhar(QStringLiteral("Erro ao remover registro da tabela \"%1\": %2").arg(tabela_, erroSql));

    // The row after the deleted one, or the new last row.
    int linha = int(novas.size()) - 1;
    // Rows are sorted by rowid, so the first greater one is the successor. From 1, 2, 5, 9,
    // deleting 5 selects 9 at index 2; deleting 9 finds none and keeps the last index, 2, which is
    // row 5. An emptied table gives -1.
    for (int i = 0; i < novas.size(); ++i)
        if (novas[i].rowid > rowid) {
            linha = i;
            break;
        }
    linhas_ = novas;
    bof_ = eof_ = linhas_.isEmpty();
    PublicarDados(linha);
    return true;
}

bool TTabela::Refresh() {
    erro_.clear();
    if (!VerificarAtiva() || !GarantirNavegacao()) return false;
    QList<Linha> novas;
    QString erroSql;
    if (!CarregarLinhas(novas, erroSql))
        return Falhar(QStringLiteral("Erro ao ler a tabela \"%1\": %2").arg(tabela_, erroSql));
    const qint64 rowid = atual_ >= 0 ? linhas_[atual_].rowid : 0;
    // Used when the current row no longer exists: the same position, limited to the new size. From
    // index 4 with three rows left, the cursor goes to 2.
    int linha = novas.isEmpty() ? -1 : qMin(qMax(atual_, 0), int(novas.size()) - 1);
    for (int i = 0; i < novas.size(); ++i)
        if (atual_ >= 0 && novas[i].rowid == rowid) {
            linha = i;
            break;
        }
    if (novas.isEmpty()) {
        bof_ = eof_ = true;
    } else if (atual_ < 0) {  // was empty: now on the first row
        bof_ = true;
        eof_ = false;
    }
    linhas_ = novas;
    PublicarDados(linha);
    return true;
}

// ---------------------------------------------------------------------------------------
// ModeloTabela

ModeloTabela::ModeloTabela(TTabela* tabela, const QList<Coluna>& colunas, QObject* pai)
    : QAbstractTableModel(pai), tabela_(tabela), colunas_(colunas) {
    // Field positions are resolved once, which holds because the table's definition does not
    // change after construction. An unknown field gets -1 and its column stays blank.
    for (const Coluna& c : colunas_) indices_ << (tabela ? tabela->IndiceCampo(c.campo) : -1);
    if (!tabela) return;
    linhas_ = tabela->RecordCount();
    connect(tabela, &TTabela::dadosAlterados, this, [this] {
        beginResetModel();
        linhas_ = tabela_ ? tabela_->RecordCount() : 0;
        endResetModel();
    });
    // The model may outlive the table; this drops its rows so that views stop showing them.
    connect(tabela, &QObject::destroyed, this, [this] {
        beginResetModel();
        linhas_ = 0;
        endResetModel();
    });
}

int ModeloTabela::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : linhas_; }

int ModeloTabela::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(colunas_.size()); }

QVariant ModeloTabela::data(const QModelIndex& indice, int papel) const {
    // The row is checked against both counts because the table replaces its cache before it
    // signals, so until the reset linhas_ may be larger than the cache.
    if (!tabela_ || !indice.isValid() || indice.row() >= linhas_ || indice.row() >= tabela_->linhas_.size() ||
        indice.column() >= colunas_.size())
        return {};
    const int campo = indices_[indice.column()];
    if (campo < 0) return {};
    const TipoCampo tipo = tabela_->campos_[campo].tipo;
    if (papel == Qt::DisplayRole)
        return TextoDoValor(tipo, tabela_->linhas_[indice.row()].valores[campo]);
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (Numerico(tipo) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

// The vertical header gets no text, which replaces the row numbers QAbstractTableModel shows by
// default.
QVariant ModeloTabela::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < colunas_.size())
        return colunas_[secao].titulo;
    return {};
}

// False also when a pending row could not be posted; the table then stays on its row and keeps the
// error.
bool ModeloTabela::IrParaLinha(int linha) { return tabela_ && tabela_->IrParaLinha(linha); }

} // namespace plataforma

#include "moc_Tabela.cpp"
