/*
 * Checks a table cursor over SQLite that behaves like a dataset: rows are found or walked to,
 * changed through field accessors while in edit or insert state, and stored by Post. Each test
 * gets its own named connection and a table called medidor, opened through the fixture. Results
 * are checked twice where it matters, through the cursor and by plain SQL on the same connection,
 * so a change that exists only in the cursor is noticed. The last test puts a model on top and
 * follows its rows and signals.
 */
#include "platform/Tabela.h"
#include "support/AmbienteTeste.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <functional>
#include <limits>
#include <memory>

using namespace plataforma;

namespace {

// The declared type decides how a value is converted when it is set and how it is stored; the
// names are matched without regard to case.
const QList<DefinicaoCampo> kCampos = {
    {QStringLiteral("NSerie"), TipoCampo::Inteiro},   {QStringLiteral("IPClient"), TipoCampo::Texto},
    {QStringLiteral("Descricao"), TipoCampo::Texto},  {QStringLiteral("TP"), TipoCampo::Real},
    {QStringLiteral("MMHabilitada"), TipoCampo::Logico},
};

} // namespace

class Tabela : public teste::TesteAmbiente {
protected:
    // Qt keeps database connections in a global list by name, so the counter gives each test a
    // name of its own. The local handle goes out of scope at the end, which lets TearDown remove
    // the connection. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        teste::TesteAmbiente::SetUp();
        static int contador = 0;
        conexao_ = QStringLiteral("teste_tabela_%1").arg(++contador);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao_);
        db.setDatabaseName(Caminho(QStringLiteral("banco.sqlite")));
        ASSERT_TRUE(db.open());
    }

    // The order matters: the tables use the connection, so they go first, then it is closed, and
    // only then removed, since Qt warns when a connection is removed while still in use. The
    // handle used for closing is a temporary that is gone by the next line.
    void TearDown() override {
        tabelas_.clear();
        QSqlDatabase::database(conexao_, false).close();
        QSqlDatabase::removeDatabase(conexao_);
        teste::TesteAmbiente::TearDown();
    }

    // Builds a table without opening it. The fixture owns it, and the returned pointer stays good
    // when the vector grows, because the vector moves the unique_ptr and not the table. It ends
    // with tabelas_.clear().
    TTabela* Nova(const QList<DefinicaoCampo>& campos = kCampos) {
        tabelas_.push_back(std::make_unique<TTabela>(conexao_, QStringLiteral("medidor"), campos));
        return tabelas_.back().get();
    }

    // A function that returns a value cannot use ASSERT, so a failed Open is recorded and the
    // closed table is returned all the same.
    TTabela* Aberta() {
        TTabela* t = Nova();
        EXPECT_TRUE(t->Open()) << t->UltimoErro().toStdString();
        return t;
    }

    // Stops at the first step that fails, so a false can leave the row pending in insert state.
    // Without a description a null string is passed.
    static bool Adicionar(TTabela* t, int nserie, const QString& ip, const QString& descricao = {}) {
        return t->Append() && t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(nserie) &&
               t->FieldByName(QStringLiteral("IPClient")).DefinirString(ip) &&
               t->FieldByName(QStringLiteral("Descricao")).DefinirString(descricao) && t->Post();
    }

    // Straight from the database, bypassing the cursor.
    QVariantList Coluna(const QString& sql) {
        // Passing false takes the connection as it is, without trying to open it.
        QSqlQuery q(QSqlDatabase::database(conexao_, false));
        QVariantList valores;
        if (!q.exec(sql)) {
            // A broken query marks the test as failed, so an empty list is not taken for an empty
            // table.
            ADD_FAILURE() << sql.toStdString();
            return valores;
        }
        while (q.next()) valores << q.value(0);
        return valores;
    }

    // Changes the database without telling the open tables, which is how tests prepare
    // constraints, triggers and rows written elsewhere.
    bool Executar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(conexao_, false));
        return q.exec(sql);
    }

    // Walks the whole table from the start, so it moves the cursor and leaves it at the end; a
    // test that needs a certain row must go back to it.
    static QList<int> Series(TTabela* t) {
        QList<int> series;
        for (t->First(); !t->Eof(); t->Next()) series << t->FieldByName(QStringLiteral("NSerie")).AsInteger();
        return series;
    }

    QString conexao_;
    std::vector<std::unique_ptr<TTabela>> tabelas_;
};

TEST_F(Tabela, LocateEditPostGravaNaLinhaCerta) {
    TTabela* t = Aberta();
    ASSERT_TRUE(Adicionar(t, 1, QStringLiteral("127.0.0.1"), QStringLiteral("alfa")));
    ASSERT_TRUE(Adicionar(t, 2, QStringLiteral("127.0.0.2"), QStringLiteral("beta")));
    ASSERT_TRUE(Adicionar(t, 3, QStringLiteral("127.0.0.3"), QStringLiteral("gama")));

    // The serial number arrives as text, as the windows pass it.
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), QStringLiteral("0000002")));
    // The text "0000002" was converted to the field's integer type before comparing, so it finds
    // the row with 2.
    EXPECT_EQ(t->RecNo(), 2);
    ASSERT_TRUE(t->Edit());
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Descricao")).DefinirString(QStringLiteral("beta nova")));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("TP")).DefinirFloat(2.5));
    ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    EXPECT_EQ(t->Estado(), EstadoTabela::Navegacao);
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 2);
    // AsString follows the locale, here one with a decimal comma: 2.5 reads "2,5".
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsString(), QStringLiteral("2,5"));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT Descricao FROM medidor ORDER BY rowid")),
              (QVariantList{QStringLiteral("alfa"), QStringLiteral("beta nova"), QStringLiteral("gama")}));

    // Exact match: text is case-sensitive; a miss keeps the cursor and is no error.
    ASSERT_TRUE(t->Locate(QStringLiteral("IPCLIENT"), QStringLiteral("127.0.0.3")));
    // The field name was given in capitals and still matched; the case rule for values, tested
    // next, is the strict one.
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_FALSE(t->Locate(QStringLiteral("Descricao"), QStringLiteral("ALFA")));
    EXPECT_FALSE(t->Locate(QStringLiteral("NSerie"), 99));
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_TRUE(t->UltimoErro().isEmpty());
    // Unlike 99, which is a valid number that no row has, "abc" cannot be an integer at all, so
    // this miss does set an error.
    EXPECT_FALSE(t->Locate(QStringLiteral("NSerie"), QStringLiteral("abc")));
    EXPECT_FALSE(t->UltimoErro().isEmpty());
    EXPECT_EQ(t->RecNo(), 3);

    // A pending change is posted before the cursor moves, as a dataset does.
    ASSERT_TRUE(t->Edit());
    t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("127.0.0.33"));
    // The cursor is on row 3 with an unposted address; leaving the row stores it, as the query
    // below confirms.
    t->First();
    EXPECT_EQ(t->Estado(), EstadoTabela::Navegacao);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT IPClient FROM medidor WHERE NSerie = 3")),
              QVariantList{QStringLiteral("127.0.0.33")});

    // Cancel drops the change.
    ASSERT_TRUE(t->Edit());
    t->FieldByName(QStringLiteral("Descricao")).DefinirString(QStringLiteral("descartada"));
    // Before Post the accessor already shows the pending value; Cancel brings back the stored one,
    // "alfa", as First() had moved to row 1.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("descartada"));
    t->Cancel();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("alfa"));
}

TEST_F(Tabela, NomesDeCampoSemDiferencaDeCaixaECampoDesconhecido) {
    TTabela* t = Aberta();
    ASSERT_TRUE(Adicionar(t, 7, QStringLiteral("127.1.1.1")));
    for (const char* nome : {"NSerie", "NSERIE", "nserie", "nSeRiE"})
        EXPECT_EQ(t->FieldByName(QString::fromLatin1(nome)).AsInteger(), 7) << nome;
    for (const char* nome : {"IPClient", "IPCLIENT", "ipclient"})
        EXPECT_EQ(t->FieldByName(QString::fromLatin1(nome)).AsString(), QStringLiteral("127.1.1.1")) << nome;

    // Asking for an unknown field gives an invalid accessor and sets the error. Reading from it
    // yields empty, 0 or null.
    Campo desconhecido = t->FieldByName(QStringLiteral("Inexistente"));
    EXPECT_FALSE(desconhecido.Valido());
    EXPECT_TRUE(t->UltimoErro().contains(QStringLiteral("Inexistente")));
    EXPECT_EQ(desconhecido.AsString(), QString());
    EXPECT_EQ(desconhecido.AsInteger(), 0);
    EXPECT_TRUE(desconhecido.IsNull());

    // Writes outside edit state, and to an unknown field, are refused and reported.
    EXPECT_FALSE(t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("x")));
    EXPECT_TRUE(t->UltimoErro().contains(QStringLiteral("edição")));
    ASSERT_TRUE(t->Edit());
    // The table is in edit state now, so the refusal is due to the field being unknown.
    EXPECT_FALSE(desconhecido.DefinirString(QStringLiteral("x")));
    // The text is refused whole; its leading 12 is not taken.
    EXPECT_FALSE(t->FieldByName(QStringLiteral("NSerie")).DefinirString(QStringLiteral("12a")));
    EXPECT_TRUE(t->UltimoErro().contains(QStringLiteral("12a")));
    // Both writes were refused, so there is nothing to change, and Post still succeeds with the
    // row keeping its 7.
    EXPECT_TRUE(t->Post());
    EXPECT_EQ(Coluna(QStringLiteral("SELECT NSerie FROM medidor")), QVariantList{7});

    // A field accessor kept after its table is gone reads as null instead of crashing.
    Campo serie = t->FieldByName(QStringLiteral("NSerie"));
    EXPECT_EQ(serie.AsInteger(), 7);
    // Destroys the table, so t must not be used from here on; the accessor is the one object still
    // asked.
    tabelas_.clear();
    EXPECT_TRUE(serie.IsNull());
    EXPECT_FALSE(serie.DefinirInteiro(1));
}

TEST_F(Tabela, ValoresConvertidosPeloTipoDoCampo) {
    TTabela* t = Aberta();
    ASSERT_TRUE(t->Append());
    // Surrounding spaces and leading zeros are dropped, leaving 12345.
    EXPECT_TRUE(t->FieldByName(QStringLiteral("NSerie")).DefinirString(QStringLiteral(" 0012345 ")));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("TP")).DefinirString(QStringLiteral("13,8")));
    EXPECT_FALSE(t->FieldByName(QStringLiteral("TP")).DefinirString(QStringLiteral("1.380")));  // no group separator
    // Neither refused value disturbs the 13,8 accepted before: the field still reads 13.8 after
    // Post.
    EXPECT_FALSE(t->FieldByName(QStringLiteral("TP")).DefinirFloat(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("MMHabilitada")).DefinirLogico(true));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("IPClient")).DefinirInteiro(42));
    ASSERT_TRUE(t->Post());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 12345);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("TP")).AsFloat(), 13.8);
    // 13.8 is rounded to 14, not cut to 13.
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsInteger(), 14);
    EXPECT_TRUE(t->FieldByName(QStringLiteral("MMHabilitada")).AsBoolean());
    EXPECT_EQ(t->FieldByName(QStringLiteral("IPClient")).AsString(), QStringLiteral("42"));
    // A field never set in the insert is stored as null, and its text is empty.
    EXPECT_TRUE(t->FieldByName(QStringLiteral("Descricao")).IsNull());
    EXPECT_EQ(t->FieldByName(QStringLiteral("Descricao")).AsString(), QString());
    {
        // The same stored number is read under the C locale, so the decimal sign comes from the
        // reading and not from the database.
        teste::LocaleFixo c(QLocale::c());
        EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsString(), QStringLiteral("13.8"));
    }
    // Stored with the column's own type, not as text.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT typeof(NSerie) || typeof(TP) || typeof(MMHabilitada) FROM medidor")),
              QVariantList{QStringLiteral("integerrealinteger")});

    // An integer too large for AsInteger is reported, not wrapped.
    ASSERT_TRUE(t->Edit());
    // 2 to the 40th is 1099511627776: it fits a 64-bit integer, and so the column, but not the int
    // that AsInteger returns. Writing and posting it therefore succeed, and the read gives 0 with
    // an error.
    ASSERT_TRUE(t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(qint64(1) << 40));
    ASSERT_TRUE(t->Post());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 0);
    EXPECT_FALSE(t->UltimoErro().isEmpty());
}

TEST_F(Tabela, PostQueFalhaDeixaTabelaECursorComoEstavam) {
    // The table is made before Open so that it carries constraints; Open must accept an existing
    // table and leave them in force.
    ASSERT_TRUE(Executar(QStringLiteral("CREATE TABLE medidor (NSerie INTEGER NOT NULL UNIQUE, IPClient TEXT, "
                                        "Descricao TEXT CHECK (length(Descricao) <= 30), TP REAL, MMHabilitada INTEGER)")));
    TTabela* t = Aberta();
    ASSERT_TRUE(Adicionar(t, 1, QStringLiteral("127.0.0.1"), QStringLiteral("um")));
    ASSERT_TRUE(Adicionar(t, 2, QStringLiteral("127.0.0.2"), QStringLiteral("dois")));

    // preparar leaves a change pending that the database will refuse: every step in it must
    // succeed, and the failure must come from Post.
    struct Caso {
        const char* nome;
        std::function<bool(TTabela*)> preparar;
    };
    const std::vector<Caso> casos = {
        {"serie repetida (UNIQUE)",
         [](TTabela* t) { return t->Edit() && t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(1); }},
        {"descricao longa (CHECK)",
         [](TTabela* t) {
             // The address is valid, while the 31 letters break the limit of 30. The row must go
             // back as a whole, with no trace of 127.9.9.9.
             return t->Edit() && t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("127.9.9.9")) &&
                    t->FieldByName(QStringLiteral("Descricao")).DefinirString(QString(31, QLatin1Char('x')));
         }},
        {"inclusao sem serie (NOT NULL)",
         [](TTabela* t) { return t->Append() && t->FieldByName(QStringLiteral("IPClient")).DefinirString(QStringLiteral("127.0.0.9")); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts on row 2. The first one sets its number to 1, which row 1 already has.
        ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 2));
        ASSERT_TRUE(caso.preparar(t));
        EXPECT_FALSE(t->Post());
        EXPECT_TRUE(t->UltimoErro().startsWith(QStringLiteral("Erro ao gravar na tabela \"medidor\"")))
            << t->UltimoErro().toStdString();
        // A refused Post also gives up the pending change: the table is back in browse state on
        // row 2, even after the failed insert, with the old values.
        EXPECT_EQ(t->Estado(), EstadoTabela::Navegacao);
        EXPECT_EQ(t->RecordCount(), 2);
        EXPECT_EQ(t->RecNo(), 2);
        EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 2);
        EXPECT_EQ(t->FieldByName(QStringLiteral("IPClient")).AsString(), QStringLiteral("127.0.0.2"));
        EXPECT_EQ(Coluna(QStringLiteral("SELECT NSerie || ' ' || IPClient || ' ' || Descricao FROM medidor ORDER BY rowid")),
                  (QVariantList{QStringLiteral("1 127.0.0.1 um"), QStringLiteral("2 127.0.0.2 dois")}));
        // No transaction was left open: the next write goes through.
        ASSERT_TRUE(t->Edit());
        // TP has no constraint, so a failure here would come from what the refused Post left
        // behind.
        ASSERT_TRUE(t->FieldByName(QStringLiteral("TP")).DefinirFloat(1.0));
        EXPECT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    }
}

TEST_F(Tabela, DeleteQueFalhaDeixaALinha) {
    TTabela* t = Aberta();
    ASSERT_TRUE(Adicionar(t, 1, QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(Adicionar(t, 2, QStringLiteral("127.0.0.2")));
    // The trigger makes SQLite refuse each delete on the table, and its message has to reach
    // UltimoErro().
    ASSERT_TRUE(Executar(QStringLiteral(
        "CREATE TRIGGER proibe BEFORE DELETE ON medidor BEGIN SELECT RAISE(ABORT, 'remocao proibida'); END")));
    t->First();
    EXPECT_FALSE(t->Delete());
    EXPECT_TRUE(t->UltimoErro().contains(QStringLiteral("remocao proibida")));
    EXPECT_EQ(t->RecordCount(), 2);
    // The cursor stays on row 1, since the row it points to is still there.
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM medidor")), QVariantList{2});
}

TEST_F(Tabela, TextoComAspasOuSqlGuardadoComoTexto) {
    // Quotes and comment marks would end a literal in SQL built by joining strings, and the
    // placeholder look-alikes would be mistaken for parameters or arg() markers.
    const QStringList textos = {
        QStringLiteral("'); DROP TABLE medidor; --"),
        QStringLiteral("O'Brien \"aspas\" ; --"),
        QStringLiteral("?1 :nome @x %1 ?"),
        QStringLiteral("Tensão de fase ção"),
    };
    TTabela* t = Aberta();
    int serie = 0;
    // Each text goes into both columns, so the search by IPClient below can be checked against
    // Descricao.
    for (const QString& texto : textos) ASSERT_TRUE(Adicionar(t, ++serie, texto, texto)) << t->UltimoErro().toStdString();
    // Closing and reopening makes the rows come from the database instead of from the cursor's
    // earlier state.
    t->Close();
    ASSERT_TRUE(t->Open());
    EXPECT_EQ(t->RecordCount(), textos.size());
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        ASSERT_TRUE(t->Locate(QStringLiteral("IPClient"), texto));
        EXPECT_EQ(t->FieldByName(QStringLiteral("Descricao")).AsString(), texto);
    }
    EXPECT_EQ(Coluna(QStringLiteral("SELECT Descricao FROM medidor ORDER BY rowid")).size(), textos.size());
}

TEST_F(Tabela, RecordCountAposAppendEDelete) {
    TTabela* t = Aberta();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(t->RecordCount(), 0);
    ASSERT_TRUE(t->Append());
    EXPECT_EQ(t->RecordCount(), 0);  // not stored until posted
    ASSERT_TRUE(t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(10));
    ASSERT_TRUE(t->Post());
    EXPECT_EQ(t->RecordCount(), 1);
    for (int s : {20, 30, 40}) ASSERT_TRUE(Adicionar(t, s, {}));
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(t->RecNo(), 4);  // the appended row is current
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 40);

    // Appending while another row is current still adds at the end.
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    ASSERT_TRUE(Adicionar(t, 50, {}));
    // Row 1 was current, yet the new row is number 5, after 10, 20, 30 and 40.
    EXPECT_EQ(t->RecNo(), 5);

    // Delete in the middle: the next row becomes current.
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 20));
    ASSERT_TRUE(t->Delete());
    EXPECT_EQ(t->RecordCount(), 4);
    // Without 20 the rows are 10, 30, 40, 50, and 30 has moved into the place of the deleted one.
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 30);
    // Delete the last row: the previous one becomes current.
    t->Last();
    ASSERT_TRUE(t->Delete());
    EXPECT_EQ(t->RecordCount(), 3);
    // With 50 gone there is no next row, so the cursor falls back to 40.
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 40);
    // Delete in insert state only drops the pending row.
    ASSERT_TRUE(t->Append());
    // The row was never posted, so nothing leaves the database and the count stays at 3.
    ASSERT_TRUE(t->Delete());
    EXPECT_EQ(t->RecordCount(), 3);

    // The removal of all devices: first row, delete, until empty.
    while (!t->IsEmpty()) {
        t->First();
        // ASSERT and not EXPECT: if a delete failed, the table would never become empty and the
        // loop would not end.
        ASSERT_TRUE(t->Delete());
    }
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_TRUE(t->Eof() && t->Bof());
    // With no row to remove, Delete returns false and sets an error.
    EXPECT_FALSE(t->Delete());
    EXPECT_FALSE(t->UltimoErro().isEmpty());
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM medidor")), QVariantList{0});
}

TEST_F(Tabela, EofEBofComoUmDataset) {
    TTabela* t = Aberta();
    EXPECT_TRUE(t->Bof() && t->Eof());
    t->Next();
    EXPECT_TRUE(t->Eof());
    // Row numbers start at 1, so 0 means that there is no current row.
    EXPECT_EQ(t->RecNo(), 0);
    // Edit on an empty table starts an insert (the single settings row relies on it).
    ASSERT_TRUE(t->Edit());
    EXPECT_EQ(t->Estado(), EstadoTabela::Insercao);
    // Drops the insert that Edit began, so the three rows below are the whole table.
    t->Cancel();

    for (int s : {1, 2, 3}) ASSERT_TRUE(Adicionar(t, s, {}));
    t->Close();
    ASSERT_TRUE(t->Open());
    // Open leaves the cursor on the first row with Bof already set.
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecNo(), 1);

    t->Prior();  // before the first row
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(t->RecNo(), 1);
    t->Next();
    EXPECT_FALSE(t->Bof() || t->Eof());
    EXPECT_EQ(t->RecNo(), 2);
    t->Next();
    // Being on the last row is not yet Eof when Next() led there; it takes one more Next(). That
    // is what lets a loop over Eof() visit the last row.
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecNo(), 3);
    t->Next();  // past the last row: stays on it
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 3);
    t->Prior();
    // Stepping back from the end clears Eof and really moves, from row 3 to row 2.
    EXPECT_FALSE(t->Eof() || t->Bof());
    EXPECT_EQ(t->RecNo(), 2);
    t->Last();
    // Unlike Next(), Last() sets Eof as soon as it reaches the last row.
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 3);
    t->First();
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(Series(t), (QList<int>{1, 2, 3}));

    // A closed table refuses to move and says so.
    t->Close();
    t->Next();
    EXPECT_FALSE(t->UltimoErro().isEmpty());
    // A closed table has no current row, as an empty one.
    EXPECT_EQ(t->RecNo(), 0);
}

TEST_F(Tabela, FecharEReabrirMantemLinhasEOrdem) {
    TTabela* t = Aberta();
    for (int s : {30, 10, 20}) ASSERT_TRUE(Adicionar(t, s, QStringLiteral("127.0.0.%1").arg(s)));
    t->Close();
    EXPECT_FALSE(t->Active());
    // The rows are still in the database; a closed table just counts none.
    EXPECT_EQ(t->RecordCount(), 0);
    ASSERT_TRUE(t->Open());
    EXPECT_EQ(Series(t), (QList<int>{30, 10, 20}));  // insertion order, not key order

    // Deleting the newest row and adding another keeps insertion order.
    t->Last();
    ASSERT_TRUE(t->Delete());
    // The rows go from 30, 10, 20 to 30, 10, 5. SQLite may give the new row the number that the
    // deleted last one had, which still sorts it at the end.
    ASSERT_TRUE(Adicionar(t, 5, {}));
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 30));
    ASSERT_TRUE(t->Delete());
    ASSERT_TRUE(Adicionar(t, 1, {}));
    t->Close();
    ASSERT_TRUE(t->Open());
    // After 30 was removed and 1 added, what remains is 10, 5, 1.
    EXPECT_EQ(Series(t), (QList<int>{10, 5, 1}));

    // Close discards a pending edit.
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(999));
    // Close differs from a cursor move here: moving posts the pending 999, closing throws it away.
    t->Close();
    ASSERT_TRUE(t->Open());
    EXPECT_EQ(Series(t), (QList<int>{10, 5, 1}));

    // Rows written elsewhere appear after Refresh, the cursor staying on its row.
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 5));
    ASSERT_TRUE(Executar(QStringLiteral("INSERT INTO medidor (NSerie) VALUES (77)")));
    // The open table works on the rows it has already read, so 77 is not counted until Refresh().
    EXPECT_EQ(t->RecordCount(), 3);
    ASSERT_TRUE(t->Refresh());
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 5);
    // A row removed behind the cursor's back is not silently "updated".
    ASSERT_TRUE(Executar(QStringLiteral("DELETE FROM medidor WHERE NSerie = 5")));
    // Edit still succeeds because the table has not noticed the removal; Post is where the missing
    // row is found.
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->FieldByName(QStringLiteral("Descricao")).DefinirString(QStringLiteral("x")));
    EXPECT_FALSE(t->Post());
    EXPECT_TRUE(t->UltimoErro().contains(QStringLiteral("não existe mais")));
    // The database holds 10, 1 and 77, so the failed Post did not insert the lost row again.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM medidor")), QVariantList{3});
    ASSERT_TRUE(t->Refresh());
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 1);  // the row that took its place

    // A newer definition adds its missing column to the existing table and keeps the rows.
    t->Close();
    QList<DefinicaoCampo> maisCampos = kCampos;
    maisCampos.append({QStringLiteral("G1_NG"), TipoCampo::Inteiro});
    // A second table object over the same medidor, with one field more than the stored table has;
    // the first one is closed by now.
    TTabela* nova = Nova(maisCampos);
    ASSERT_TRUE(nova->Open()) << nova->UltimoErro().toStdString();
    EXPECT_EQ(Series(nova), (QList<int>{10, 1, 77}));
    nova->First();
    // Rows stored before the column existed read as null in it, and their other values are
    // untouched.
    EXPECT_TRUE(nova->FieldByName(QStringLiteral("g1_ng")).IsNull());
    EXPECT_EQ(nova->FieldByName(QStringLiteral("IPClient")).AsString(), QStringLiteral("127.0.0.10"));
}

TEST_F(Tabela, ModeloMostraLinhasESegueGravacoes) {
    TTabela* t = Aberta();
    ASSERT_TRUE(Adicionar(t, 1234567, QStringLiteral("127.0.0.1"), QStringLiteral("Subestação")));
    // Each pair is a field name, in any case, and the heading to show. The order of the pairs is
    // the order of the columns and need not follow the table's.
    ModeloTabela modelo(t, {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                            {QStringLiteral("IPCLIENT"), QStringLiteral("Endereço IP")},
                            {QStringLiteral("NSerie"), QStringLiteral("Nº de Série")}});
    QTableView grade;
    // A real view is attached, so the model's signals also reach an ordinary consumer during the
    // changes below.
    grade.setModel(&modelo);
    int resets = 0;
    QObject::connect(&modelo, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QList<int> linhasAtuais;
    QObject::connect(t, &TTabela::linhaAtualAlterada, [&](int linha) { linhasAtuais << linha; });

    EXPECT_EQ(modelo.columnCount(), 3);
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Endereço IP"));
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nº de Série"));
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("Subestação"));
    // The number is shown plain, without a group separator.
    EXPECT_EQ(modelo.index(0, 2).data().toString(), QStringLiteral("1234567"));

    ASSERT_TRUE(Adicionar(t, 2, QStringLiteral("127.0.0.2"), QStringLiteral("Bomba")));
    // The row was posted after the model was built, so the model follows the table without being
    // set again.
    ASSERT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.index(1, 1).data().toString(), QStringLiteral("127.0.0.2"));

    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 1234567));
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->FieldByName(QStringLiteral("Descricao")).DefinirString(QStringLiteral("Painel")));
    // The accessor shows a pending value at once, but the model keeps to the stored one until
    // Post.
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("Subestação"));  // not posted yet
    ASSERT_TRUE(t->Post());
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("Painel"));

    // A clicked row becomes the cursor's row.
    linhasAtuais.clear();
    ASSERT_TRUE(modelo.IrParaLinha(1));
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 2);
    // Model rows count from 0 and RecNo() from 1: model row 1 is the second record, with serial
    // number 2. The signal carries the model's numbering and comes once.
    EXPECT_EQ(linhasAtuais, QList<int>{1});
    // With two rows, row 5 is refused and the cursor stays where the last accepted jump put it.
    EXPECT_FALSE(modelo.IrParaLinha(5));
    EXPECT_EQ(t->RecNo(), 2);

    const int antes = resets;
    ASSERT_TRUE(t->Delete());
    // Asks for at least one reset, leaving the exact number open.
    EXPECT_GT(resets, antes);
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.index(0, 0).data().toString(), QStringLiteral("Painel"));
    t->Close();
    // Closing empties the model, and reopening fills it again with the one row left, without a new
    // setModel().
    EXPECT_EQ(modelo.rowCount(), 0);
    ASSERT_TRUE(t->Open());
    EXPECT_EQ(modelo.rowCount(), 1);
}
