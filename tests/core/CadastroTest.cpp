/*
 * Checks the register of devices and the settings row kept in the SQLite database, both through
 * the table cursors of DataModule1 and through the cadastro functions that read, write and locate
 * rows. Each test opens its own data module after the test environment is ready and closes it
 * before the environment goes away. The tests share three pieces of global state: DataModule1, the
 * current device returned by teste::Atual(), and the dialog recorder dialogos_. A message must be
 * announced to the recorder before the call that shows it. Rows inserted with plain SQL bypass the
 * table cursor, so a Refresh has to follow them.
 */
#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Senha.h"
#include "platform/Ambiente.h"
#include "platform/Tabela.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

using cadastro::Coluna;
using cadastro::CursorApos;
using plataforma::TTabela;

class Cadastro : public teste::TesteAmbiente {
protected:
    // The base class goes first because the data module creates its database under the folder that
    // the environment provides.
    void SetUp() override {
        TesteAmbiente::SetUp();
        DataModule1 = new TDataModule1();
        ASSERT_TRUE(DataModule1->Aberto());
    }
    // Undoes SetUp in reverse, closing the database before its folder is given up. A test may
    // already have deleted the module and set the pointer to null; deleting null does nothing.
    void TearDown() override {
        delete DataModule1;
        DataModule1 = nullptr;
        TesteAmbiente::TearDown();
    }
    // Adds a row through the table cursor and fills only these four fields. The others, TP among
    // them, stay null, which later checks rely on. An ASSERT that fails in here leaves only this
    // helper, not the test that called it.
    void Adicionar(int nserie, const QString& ip, int modelo = 1) {
        TTabela* t = DataModule1->Tablemedidor;
        ASSERT_TRUE(t->Append());
        t->FieldByName(QStringLiteral("NSerie")).DefinirInteiro(nserie);
        t->FieldByName(QStringLiteral("IPClient")).DefinirString(ip);
        t->FieldByName(QStringLiteral("Modelo")).DefinirInteiro(modelo);
        t->FieldByName(QStringLiteral("Status1")).DefinirInteiro(0);
        ASSERT_TRUE(t->Post()) << t->UltimoErro().toStdString();
    }
};

TEST_F(Cadastro, PrimeiraAberturaCriaConfComSenhasEmHash) {
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("Tabelas/FendroTCP.sqlite"))));
    TTabela* conf = DataModule1->Tableconf;
    ASSERT_EQ(conf->RecordCount(), 1);
    // The built-in passwords are derived beside the start-up, so they may not be stored yet when
    // the module opens. This call must come before the fields are read.
    DataModule1->CompletarSenhasEmbutidas();
    const QString usuario = conf->FieldByName(QStringLiteral("SenhaUsuario")).AsString();
    const QString adm = conf->FieldByName(QString::fromLatin1(kCampoSenhaAdministrador)).AsString();
    const QString restrita = conf->FieldByName(QString::fromLatin1(kCampoSenhaRestrita)).AsString();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv7"), usuario));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv7"), adm));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv"), restrita));
    // Stored as hashes, not as the words (their salts and hashes are random base64, so only
    // the format is checked here).
    for (const QString& v : {usuario, adm, restrita})
        EXPECT_TRUE(v.startsWith(QStringLiteral("pbkdf2-sha256$"))) << v.toStdString();

    // Once initialised, reopening keeps the operator's password.
    conf->Edit();
    conf->FieldByName(QStringLiteral("FirstTime")).DefinirInteiro(170);
    conf->FieldByName(QStringLiteral("SenhaUsuario")).DefinirString(GerarHashSenha(QStringLiteral("abc")));
    ASSERT_TRUE(conf->Post());
    // The old module is deleted before the new one is built, so the second opening reads what was
    // stored in the file. If the defaults were applied again, the check of the operator's password
    // would fail.
    delete DataModule1;
    DataModule1 = new TDataModule1();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"),
                                   DataModule1->Tableconf->FieldByName(QStringLiteral("SenhaUsuario")).AsString()));
    EXPECT_EQ(DataModule1->Tableconf->RecordCount(), 1);
}

TEST_F(Cadastro, SoOsTestesDispensamAGravacaoSincrona) {
    // The program waits for the disk at every change of the register; tests do not.
    for (const bool sincrona : {true, false}) {
        delete DataModule1;
        // The choice is made while no module exists, because SQLite keeps the synchronous setting
        // per connection and the next module opens a new one. Running true before false also
        // leaves the setting off for whatever runs next.
        plataforma::DefinirGravacaoSincrona(sincrona);
        DataModule1 = new TDataModule1();
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao()));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), sincrona ? 2 : 0) << sincrona;
    }
}

// A first start derives the built-in words beside the start-up: a password written before they
// are stored is kept, and the words still missing get their defaults.
TEST_F(Cadastro, SenhaGravadaAntesDosPadroesDaPrimeiraPartidaFica) {
    // Only the user password is set, so the write must leave the other two to their defaults. It
    // happens right after the module opens, without first asking for the built-in passwords to be
    // completed.
    cadastro::AlteracaoConf a;
    a.SenhaUsuario = GerarHashSenha(QStringLiteral("abc"));
    ASSERT_TRUE(cadastro::GravarConf(nullptr, a));
    const std::optional<cadastro::LinhaConf> lida = cadastro::LerConf();
    ASSERT_TRUE(lida);
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("abc"), lida->SenhaUsuario));
    // This test never calls CompletarSenhasEmbutidas itself. The two missing passwords must
    // nevertheless be in place once GravarConf and LerConf have run.
    TTabela* conf = DataModule1->Tableconf;
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv7"),
                                   conf->FieldByName(QString::fromLatin1(kCampoSenhaAdministrador)).AsString()));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("zqv"),
                                   conf->FieldByName(QString::fromLatin1(kCampoSenhaRestrita)).AsString()));
    EXPECT_EQ(conf->RecordCount(), 1);
}

// The argument controls only the warning. On an empty register CadastroVazio becomes 1 either way,
// but the message and the single beep come only with true. With one row present, true shows
// nothing and sets the flag to 0.
TEST_F(Cadastro, CadastroVazioAvisaSoQuandoPedido) {
    VerificarCadastroVazio(false);
    EXPECT_EQ(CadastroVazio, 1);
    EXPECT_EQ(dialogos_.Bips(), 0);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Nenhum dispositivo foi cadastrado!"));
    VerificarCadastroVazio(true);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));
    Adicionar(10, QStringLiteral("127.0.0.2"));
    VerificarCadastroVazio(true);
    EXPECT_EQ(CadastroVazio, 0);
}

// The row is chosen by the current serial number, not by the cursor. Row 20 keeps its null TP, and
// a serial number that no row has must not fall back on some other row.
TEST_F(Cadastro, GravarRelacoesSoNaLinhaDoNumeroDeSerie) {
    Adicionar(10, QStringLiteral("127.0.0.2"));
    Adicionar(20, QStringLiteral("127.0.0.3"));
    // Widening this float directly to double gives about 13.80000019, which would not equal 13.8.
    // The exact comparison below passes only if the value is converted through its short decimal
    // form before it is stored.
    teste::Atual()->TP = 13.8f;
    teste::Atual()->TC = 200.0f;
    teste::Atual()->KE = 3;
    teste::Atual()->TipoLigacao = 48;
    teste::Atual()->TI = 15;
    teste::Atual()->NSerie = 10;
    GravarRelacoes();
    TTabela* t = DataModule1->Tablemedidor;
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    // Stored as the decimal the device meant, so every view and printout shows 13,8.
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsFloat(), 13.8);
    EXPECT_EQ(t->FieldByName(QStringLiteral("TP")).AsString(), QStringLiteral("13,8"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("tl")).AsInteger(), 48);
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 20));
    EXPECT_TRUE(t->FieldByName(QStringLiteral("TP")).IsNull());
    teste::Atual()->NSerie = 99;   // no such row: nothing written anywhere
    teste::Atual()->TP = 1.0f;
    GravarRelacoes();
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    // The second call carried TP = 1.0 for serial number 99. Row 10 still holding 13.8 shows that
    // the value did not land on an existing row.
    EXPECT_FLOAT_EQ(float(t->FieldByName(QStringLiteral("TP")).AsFloat()), 13.8f);
}

TEST_F(Cadastro, ConexaoMarcaStatusEDeixaOCursorNoDispositivoAtual) {
    Adicionar(10, QStringLiteral("127.0.0.2"));
    Adicionar(20, QStringLiteral("127.0.0.3"));
    Adicionar(30, QStringLiteral("127.0.0.4"));
    TTabela* t = DataModule1->Tablemedidor;
    // Address and serial number point to different rows on purpose. The address decides which row
    // is marked as connected, here row 20, and the serial number decides where the cursor ends,
    // here row 30. With matching values the two could not be told apart.
    teste::Atual()->IP = QStringLiteral("127.0.0.3");
    teste::Atual()->NSerie = 30;
    MarcarDispositivoConectado();
    EXPECT_EQ(t->FieldByName(QStringLiteral("NSerie")).AsInteger(), 30);
    for (int ns : {10, 20, 30}) {
        ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), ns));
        // The field was filled as Status1 and is read as STATUS1, so the lookup by name must
        // ignore case.
        EXPECT_EQ(t->FieldByName(QStringLiteral("STATUS1")).AsInteger(), ns == 20 ? 1 : 0) << ns;
    }
    // An address no row holds marks nothing (the row under the cursor stays as it was).
    t->First();
    // The cursor is on the first row and the serial number is that of row 10, but no row has this
    // address. Row 10 must stay at 0, so neither the cursor nor the serial number may stand in for
    // the address.
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    teste::Atual()->NSerie = 10;
    MarcarDispositivoConectado();
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 10));
    EXPECT_EQ(t->FieldByName(QStringLiteral("STATUS1")).AsInteger(), 0);
}

// ---- Register rows through the row module ------------------------------------------------------

class CadastroLinhas : public Cadastro {
protected:
    // Fetches the table through DataModule1 on each call, so the tests hold no pointer that would
    // go stale when the module is replaced.
    static TTabela* T() { return DataModule1->Tablemedidor; }

    // A row stored behind the cursor's back (bound values, any type), then read again.
    static void Armazenar(const QList<std::pair<Coluna, QVariant>>& valores) {
        // Names and placeholders are collected in the same order in which the values are bound
        // below. Column names cannot be bound in SQL, so they go into the text; the values are
        // bound, and an empty QVariant is stored as null.
        QStringList nomes, marcas;
        for (const auto& [coluna, valor] : valores) {
            nomes << cadastro::NomeColuna(coluna);
            marcas << QStringLiteral("?");
        }
        // Reuses the module's own connection by name. The false argument asks Qt not to open it if
        // it is closed.
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO medidor (%1) VALUES (%2)")
                                  .arg(nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')))));
        for (const auto& par : valores)
            q.addBindValue(par.second);
        ASSERT_TRUE(q.exec());
        // The insert went around the cursor, so the table has to read its rows again before a test
        // can find the new one.
        ASSERT_TRUE(T()->Refresh());
    }

    // Makes writes to one table fail on demand: the trigger aborts the statement before any row
    // changes, and its text is what the error dialog must show. Proteger("UPDATE", "medidor")
    // creates protecao_UPDATE_medidor. The trigger stays in the database, so its name has to match
    // the ones Recomecar drops.
    static void Proteger(const char* operacao, const char* tabela) {
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER protecao_%1_%2 BEFORE %1 ON %2 BEGIN SELECT "
                                          "RAISE(ABORT, 'cadastro protegido'); END")
                               .arg(QLatin1String(operacao), QLatin1String(tabela))));
    }

    // An empty, unprotected register and no dialog seen, for the next case of a table.
    void Recomecar() {
        // The triggers are dropped by the names Proteger gives them for medidor. A trigger on conf
        // is not among them and would remain for the rest of the test.
        QSqlQuery q(QSqlDatabase::database(DataModule1->NomeConexao(), false));
        for (const char* sql : {"DROP TRIGGER IF EXISTS protecao_INSERT_medidor",
                                "DROP TRIGGER IF EXISTS protecao_UPDATE_medidor", "DELETE FROM medidor"})
            ASSERT_TRUE(q.exec(QLatin1String(sql)));
        ASSERT_TRUE(T()->Refresh());
        // An announced message still pending here means that the previous case never showed it.
        // This is checked before the recorder is cleared, which would hide it.
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        dialogos_.Limpar();
    }
};

TEST_F(CadastroLinhas, ColunasComAGrafiaDoEsquema) {
    QStringList esquema;
    for (const plataforma::DefinicaoCampo& c : T()->Campos())
        esquema << c.nome;
    // Goes through the whole enumeration by number, so a column added with a misspelt name is
    // caught here. The comparison respects case on purpose, since SQLite itself would accept any
    // capitals.
    for (int i = 0; i < cadastro::kColunas; ++i) {
        const QString nome = cadastro::NomeColuna(Coluna(i));
        EXPECT_TRUE(esquema.contains(nome, Qt::CaseSensitive)) << nome.toStdString();
    }
    // Channels are counted from 1, as in the column names, whereas the arrays in the row start at
    // 0: CanalMM(10) is column G10 and is read from G[9].
    EXPECT_EQ(cadastro::NomeColuna(cadastro::CanalMM(10)), QStringLiteral("G10"));
    EXPECT_EQ(cadastro::NomeColuna(cadastro::CanalMMNG(1)), QStringLiteral("G1_NG"));
}

// Each stored value as the row reads it: the typed value, whether it converted, whether it was
// null and the text the grid shows (pt_BR decimals).
TEST_F(CadastroLinhas, LeituraDaLinhaGuardaValorConversaoETexto) {
    struct Caso {
        const char* nome;
        Coluna coluna;
        QVariant armazenado;
        double valor;
        bool ok;
        bool nulo;
        QString texto;
    };
    // SQLite keeps text even in a numeric column, so unreadable values can really occur: they give
    // 0 with ok false, and the original text is kept for display. A null also gives 0 but counts
    // as converted. A real such as 2.5 in an integer field is cut to 2 with ok still true, while
    // the text stays 2,5.
    const Caso casos[] = {
        {"inteiro", Coluna::NSerie, 1234567, 1234567, true, false, QStringLiteral("1234567")},
        {"texto em coluna inteira", Coluna::NSerie, QStringLiteral("abc"), 0, false, false, QStringLiteral("abc")},
        {"nulo", Coluna::NSerie, QVariant(), 0, true, true, QString()},
        {"real lido como inteiro", Coluna::IA, 2.5, 2, true, false, QStringLiteral("2,5")},
        {"texto em coluna real", Coluna::IA, QStringLiteral("x"), 0, false, false, QStringLiteral("x")},
        {"real", Coluna::TP, 13.8, 13.8, true, false, QStringLiteral("13,8")},
        {"canal", cadastro::CanalMM(10), 7, 7, true, false, QStringLiteral("7")},
        {"lógico", Coluna::MMHabilitada, 1, 1, true, false, QStringLiteral("True")},
        {"lógico ilegível", Coluna::MMHabilitada, QStringLiteral("talvez"), 0, false, false, QStringLiteral("talvez")},
    };
    // Maps a column to its typed field for the table above. A new case that uses another column
    // must be added here, or the default branch fails the test.
    const auto Valor = [](const cadastro::LinhaMedidor& l, Coluna c) -> double {
        switch (c) {
        case Coluna::NSerie: return l.NSerie;
        case Coluna::IA: return l.IA;
        case Coluna::TP: return l.TP;
        case Coluna::G10: return l.G[9];
        case Coluna::MMHabilitada: return l.MMHabilitada;
        default: ADD_FAILURE(); return -1;
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows pile up from case to case because nothing clears the table. Each case therefore
        // moves to the last row, the one it has just stored.
        Armazenar({{Coluna::IPClient, QStringLiteral("127.0.0.2")}, {Coluna::Modelo, 161}, {c.coluna, c.armazenado}});
        T()->Last();
        const cadastro::LinhaMedidor l = cadastro::LerLinha(T());
        EXPECT_DOUBLE_EQ(Valor(l, c.coluna), c.valor);
        EXPECT_EQ(l.Ok(c.coluna), c.ok);
        // The other two stored columns convert and the remaining ones are null, so the result for
        // the whole row must equal that of the single column under test.
        EXPECT_EQ(l.OkTodos(), c.ok);
        EXPECT_EQ(l.Nulo(c.coluna), c.nulo);
        EXPECT_EQ(l.Texto(c.coluna), c.texto);
        // A value that does not convert spoils nothing else in the row.
        EXPECT_EQ(l.IPClient, QStringLiteral("127.0.0.2"));
        EXPECT_EQ(l.Modelo, 161);
    }
    // No row under the cursor: a blank row.
    const cadastro::LinhaMedidor nenhuma = cadastro::LerLinha(nullptr);
    EXPECT_EQ(nenhuma.NSerie, 0);
    EXPECT_TRUE(nenhuma.IPClient.isEmpty());
}

// The write step: only the fields set are written, in one transaction; where the cursor ends;
// a failed write shown once, leaving the register as it was.
TEST_F(CadastroLinhas, GravacaoPosicionaOCursorEMostraAFalhaUmaVez) {
    struct Caso {
        const char* nome;
        bool inclusao;
        CursorApos apos;
        bool falha;
        int serieAtual;   // NSerieAtual while writing
        int linhaFinal;   // serial number under the cursor afterwards
    };
    // Every case starts on row 20 while the current device is another one, so the final row shows
    // which rule was applied. With NSerieAtual the cursor goes to the current device even after a
    // failed edit; if serial number 99 is not found, it lands on the first row, 10. A failed
    // insertion with LinhaGravada returns to row 20.
    const Caso casos[] = {
        {"edição, fica na linha", false, CursorApos::LinhaGravada, false, 30, 20},
        {"edição, reabre no atual", false, CursorApos::NSerieAtual, false, 30, 30},
        {"edição, reabre sem atual", false, CursorApos::NSerieAtual, false, 99, 10},
        {"edição falha, fica na linha", false, CursorApos::LinhaGravada, true, 30, 20},
        {"edição falha, reabre no atual", false, CursorApos::NSerieAtual, true, 30, 30},
        {"inclusão, fica na nova", true, CursorApos::LinhaGravada, false, 30, 40},
        {"inclusão, reabre no atual", true, CursorApos::NSerieAtual, false, 30, 30},
        {"inclusão falha, fica onde estava", true, CursorApos::LinhaGravada, true, 30, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Recomecar();
        for (int serie : {10, 20, 30})
            Armazenar({{Coluna::NSerie, serie}, {Coluna::IPClient, QStringLiteral("127.0.0.%1").arg(serie)},
                       {Coluna::Modelo, 1}, {Coluna::TP, 1.0}});
        ASSERT_TRUE(cadastro::LocalizarSerie(T(), 20));
        // The protection comes after the three rows are stored, because an INSERT trigger would
        // refuse those as well. The dialog is announced before the write that causes it.
        if (c.falha) {
            Proteger(c.inclusao ? "INSERT" : "UPDATE", "medidor");
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("cadastro protegido"));
        }
        teste::Atual()->NSerie = c.serieAtual;

        // Fields left unset are not written. An edit therefore does not touch the address, while
        // an insertion has to supply its own serial number and address.
        cadastro::AlteracaoMedidor a;
        if (c.inclusao) {
            a.NSerie = 40;
            a.IPClient = QStringLiteral("127.0.0.40");
        }
        a.Modelo = 161;
        a.TP = 13.8;
        // The value is above 2147483647, the largest signed 32-bit number, so it would be spoilt
        // if it passed through an int. Index 0 is the channel checked below as CanalMMNG(1).
        a.G_NG[0] = 4000000000LL;   // a 32-bit unsigned code is stored whole
        const bool gravou = c.inclusao ? cadastro::Incluir(nullptr, T(), a, c.apos) : cadastro::Gravar(nullptr, T(), a, c.apos);

        EXPECT_EQ(gravou, !c.falha);
        // Holds for failed writes too: the table may not be left in the middle of an edit or
        // insertion, or the next operation would start from a half-finished row.
        EXPECT_EQ(T()->Estado(), plataforma::EstadoTabela::Navegacao);
        EXPECT_EQ(cadastro::LerLinha(T()).NSerie, c.linhaFinal);
        ASSERT_EQ(dialogos_.Mostrados().size(), c.falha ? 1 : 0);
        if (c.falha) {
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        }

        // What the file holds, through the reopened cursor.
        cadastro::Reabrir(T(), c.inclusao ? 40 : 20);
        // Three rows were stored, so only a successful insertion gives four.
        EXPECT_EQ(T()->RecordCount(), c.inclusao && !c.falha ? 4 : 3);
        const cadastro::LinhaMedidor escrita = cadastro::LerLinha(T());
        // After a failed insertion there is no row 40 to inspect, so its absence is checked
        // instead. After a failed edit all three fields must hold their earlier values, which
        // shows that no part of the change was kept.
        if (c.falha && c.inclusao) {
            EXPECT_FALSE(cadastro::LocalizarSerie(T(), 40));
        } else if (c.falha) {
            EXPECT_EQ(escrita.Modelo, 1);
            EXPECT_DOUBLE_EQ(escrita.TP, 1.0);
            EXPECT_TRUE(escrita.Nulo(cadastro::CanalMMNG(1)));
        } else {
            EXPECT_EQ(escrita.Modelo, 161);
            EXPECT_DOUBLE_EQ(escrita.TP, 13.8);
            EXPECT_EQ(escrita.Texto(cadastro::CanalMMNG(1)), QStringLiteral("4000000000"));
            // Fields not set keep what is stored.
            EXPECT_EQ(escrita.IPClient, c.inclusao ? QStringLiteral("127.0.0.40") : QStringLiteral("127.0.0.20"));
            // Descricao is set neither by the stored rows nor by the change, so it has to remain
            // null instead of becoming an empty text.
            EXPECT_TRUE(escrita.Nulo(Coluna::Descricao));
        }
    }
}

TEST_F(CadastroLinhas, LocalizarPorEnderecoOuSerie) {
    for (int serie : {10, 20})
        Armazenar({{Coluna::NSerie, serie}, {Coluna::IPClient, QStringLiteral("127.0.0.%1").arg(serie)}});
    T()->First();
    EXPECT_TRUE(cadastro::LocalizarIP(T(), QStringLiteral("127.0.0.20")));
    EXPECT_EQ(cadastro::LerLinha(T()).NSerie, 20);
    EXPECT_TRUE(cadastro::LocalizarSerie(T(), 10));
    EXPECT_EQ(cadastro::LerLinha(T()).IPClient, QStringLiteral("127.0.0.10"));
    // Not found: the cursor stays.
    EXPECT_FALSE(cadastro::LocalizarIP(T(), QStringLiteral("127.0.0.2")));
    EXPECT_FALSE(cadastro::LocalizarSerie(T(), 30));
    EXPECT_EQ(cadastro::LerLinha(T()).NSerie, 10);
    // Without a table the search reports not found, so callers need no check of their own for
    // null.
    EXPECT_FALSE(cadastro::LocalizarSerie(nullptr, 10));
}

TEST_F(CadastroLinhas, ConfiguracoesLidasEGravadas) {
    // Sets two fields only. The password hash created at start-up must still be there afterwards,
    // which shows that unset fields are left out of the update.
    cadastro::AlteracaoConf a;
    a.FirstTime = 170;
    a.UltimoIPSelecionado = QStringLiteral("127.0.0.5");
    ASSERT_TRUE(cadastro::GravarConf(nullptr, a));
    const std::optional<cadastro::LinhaConf> lida = cadastro::LerConf();
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->FirstTime, 170);
    EXPECT_EQ(lida->UltimoIPSelecionado, QStringLiteral("127.0.0.5"));
    // The stored password is not among the fields written.
    EXPECT_TRUE(lida->SenhaUsuario.startsWith(QStringLiteral("pbkdf2-sha256$")));

    Proteger("UPDATE", "conf");
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("cadastro protegido"));
    cadastro::AlteracaoConf outra;
    outra.UltimoIPSelecionado = QStringLiteral("127.0.0.6");
    EXPECT_FALSE(cadastro::GravarConf(nullptr, outra));
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);
    // Reads the row again after the refused update: the address from the first write must still be
    // there, not the one that was refused.
    EXPECT_EQ(cadastro::LerConf()->UltimoIPSelecionado, QStringLiteral("127.0.0.5"));

    // With no data module, reading gives an empty optional and writing returns false, so both
    // calls can be made while the database is closed. The pointer is set to null because both
    // functions and TearDown still use it.
    delete DataModule1;
    DataModule1 = nullptr;
    EXPECT_FALSE(cadastro::LerConf());
    EXPECT_FALSE(cadastro::GravarConf(nullptr, a));
}
